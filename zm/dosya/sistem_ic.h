#pragma once
// What the platform files of the seam share with its common part (sistem.cpp): a file open for
// reading is a number, a descriptor on POSIX and a handle's value on Windows.
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace zm::sistem::ic {

// DosyaHatasi (DosyaYokHatasi for a missing file) with the reason of an error number.
[[noreturn]] void firlat(const QString& yol, int no);

// Opens a file for reading bytes.
int okumaya_ac(const QString& yol);
// Opens a document without blocking and gives its size; a folder, device, pipe or socket is
// refused before anything is read.
int belge_ac(const QString& yol, std::int64_t& boy);
// Reads `n` bytes, fewer only at the end of the file; the count read.
std::int64_t doldur(int dosya, char* hedef, std::int64_t n, const QString& yol);
void kapat(int dosya) noexcept;

// Opens a file for appending, created when missing: every write lands at its end, also when
// another process appends to it meanwhile.
int eklemeye_ac(const QString& yol);
// Writes all of `bayt`.
void yaz(int dosya, QByteArrayView bayt, const QString& yol);
// Appends all of `bayt` to a file opened by eklemeye_ac, with no other process's write inside it.
void ekle(int dosya, QByteArrayView bayt, const QString& yol);

}  // namespace zm::sistem::ic
