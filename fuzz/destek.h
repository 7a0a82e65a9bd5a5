#pragma once
// What every fuzz target shares: the input written as a file in a private temporary folder, and
// the reader run on a thread with the 1 MiB stack that Windows gives a program's main thread.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace zm::fuzz {

// The path of `ad` in this process's own temporary folder (removed when the process ends).
QString gecici_yol(const QString& ad);
// Writes the bytes as that file, replacing it, and returns its path.
QString dosyaya_yaz(const std::uint8_t* veri, std::size_t boy, const QString& ad);

// Runs `is` on a thread with a 1 MiB stack and waits for it; what it throws goes on here.
void kucuk_yiginda(const std::function<void()>& is);

// Runs a reader on a small stack: its own refusal (zm::Hata) is the expected end of a bad input;
// an arithmetic error (which names no file or row) or any other exception goes on and ends the run
// as a finding.
void oku(const std::function<void()>& is);

// Loads the ezl-1 validator once, or ends the run: a target whose reader stands behind it would
// otherwise meet only its refusal and compare nothing.
void dogrulayici_gerekli();

// Opens a document the program has just saved from what it read: a refusal (zm::Hata) goes on as a
// finding, since whatever a reader takes in must be written in a form it takes in again.
void yeniden_ac(const std::function<void()>& is);

}  // namespace zm::fuzz
