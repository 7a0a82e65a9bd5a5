#pragma once
// The interactive program's start-up: the command line, the Qt application, the main window and
// the event loop.
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QApplication;
class QCoreApplication;
class QWidget;

namespace zm::velora_zembra {

// What the command line asks for.
struct Komut {
    QString dosya;
    QString katalog;
    bool cik = false;
};

// A parsed command line: the command, or the exit code and the text for the user (the help on
// standard output with 0, the usage and the fault on standard error with 2).
struct Cozum {
    std::optional<Komut> komut;
    int cikis = 0;
    QString metin;
};

// `argv` without the program path. Options may stand either side of `dosya`; "--katalog x" and
// "--katalog=x"; a unique prefix of an option's name stands for it; "--" ends the options.
Cozum komut_coz(const QStringList& argv);

// Remembers the process's command line (program path first, read wide on Windows) for main()
// without arguments, and gives it.
const QStringList& surec_kur(int argc, char** argv);

// The running application, else a new one that sees only the program path and hands the errors
// of its event handlers to the log; `kendi` then owns it. Sets the C library's number format.
QApplication& uygulama_al(std::unique_ptr<QApplication>& kendi);

// Installs Qt's own Turkish texts; false when they are not on this system.
bool turkce_kur(QCoreApplication& uygulama);

// Where a window of client size `boyut` and frame `cerceve` first goes on a screen whose free area
// (the taskbar left out) is `serbest`: none when it fits as it is, so the system places it; else
// the client rect as large as fits, its frame centred in the area.
std::optional<QRect> ilk_yer(QSize boyut, const QRect& serbest, const QMargins& cerceve);

// Before the first show: a starting size larger than its screen (a small screen, or display
// scaling) would leave the frame's edges and the status line off the screen; shrinks it to fit.
void ekrana_sigdir(QWidget& pencere);

// Runs the program and returns the exit code. `argv` without the program path; none: the
// process's own arguments.
int main(std::optional<QStringList> argv = std::nullopt);

}  // namespace zm::velora_zembra
