#pragma once
// The platform seam's calls about the running process: its command line, its identity on the
// taskbar, its console, its environment.
#include <QString>
#include <QStringList>

namespace zm::sistem {

// The process's command line, program path first. On Windows it is read wide, so that a path
// outside the ANSI code page arrives whole; elsewhere it is `argv` in the locale's encoding.
QStringList komut_satiri(int argc, char** argv);

// The application user-model id that groups the program's windows on the Windows taskbar; a
// refusal is ignored, and nothing happens elsewhere.
void uygulama_kimligi_kur(const QString& kimlik);

// A Windows GUI program has no console: its standard output and error go to the console it was
// started from, where they are not redirected already. Nothing happens elsewhere.
void konsola_baglan();

// Writes a text for the user to standard error (`hata`) or output. A Windows console gets it wide,
// so that Turkish letters show whatever its code page; a file or a pipe gets the locale's encoding.
void konsola_yaz(const QString& metin, bool hata);

// Sets an environment variable of this process, read back by qEnvironmentVariable. On Windows the
// text goes in wide, so that letters outside the ANSI code page arrive whole.
void ortama_yaz(const char* ad, const QString& deger);

}  // namespace zm::sistem
