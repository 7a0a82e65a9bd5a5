/*
 * Runs the program from command line to exit code: the arguments are parsed first, so help and
 * usage errors are printed without starting Qt, then the log, the application object, the
 * translation and the main window are set up in that order and the event loop runs. surec_kur
 * stores the process arguments, which both the parser and the creation of the application read
 * later, so it has to run before main is called without a list. A list passed to main directly
 * must leave out the program path.
 */
#include "velora_zembra.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem_surec.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/paket.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <clocale>
#include <exception>
#include <memory>

namespace zm::velora_zembra {

using namespace Qt::StringLiterals;

namespace {

constexpr int CIK_MS = 300;
// Groups the program's windows on the Windows taskbar.
const QString UYGULAMA_KIMLIGI = u"Velora.Zembra"_s;

QStringList surec_argumanlari;  // program path first

const QString KULLANIM = u"kullanım: VeloraZembra [-h] [--katalog KATALOG] [--cik] [dosya]"_s;

QString yardim() {
    return KULLANIM + u"\n\n"_s + AD +
           u"\n\nkonumsal bağımsız değişkenler:\n  dosya\n\nseçenekler:\n"
           u"  -h, --help         bu yardımı göster ve çık\n"
           u"  --katalog KATALOG\n"
           u"  --cik              açıp hemen kapat (sınama)\n"_s;
}

// Exit code 2 with no command makes main print this text, usage line first, and return before any
// window exists.
Cozum hata(const QString& neden) { return {std::nullopt, 2, KULLANIM + u"\nVeloraZembra: hata: "_s + neden + u'\n'}; }

// Errors that no handler caught on the GUI thread end only the event that raised them.
class Uygulama : public QApplication {
public:
    using QApplication::QApplication;
    // Returning false reports the event as not handled and the loop goes on with the next one.
    // This covers only an application created by uygulama_al, not one that already existed.
    bool notify(QObject* alici, QEvent* olay) override {
        try {
            return QApplication::notify(alici, olay);
        } catch (...) {
            gunluk::beklenmeyen(std::current_exception());
            return false;
        }
    }
};

// "Open and quit at once" has no one to answer: a box would wait forever, so boxes go to the log,
// questions and choosers get no, and nothing opens a dialog or a browser.
void yanitsiz_yap(pencere::AnaPencere& p) {
    // Only the first line of a message reaches the log: "A\nB" is written as "A".
    const auto gunluge = [](const QString& baslik, const QString& metin) {
        gunluk::uyari(baslik, metin.section(u'\n', 0, 0));
    };
    p.bilgi = gunluge;
    p.uyari = gunluge;
    p.soru = [](const QString&, const QString&) { return false; };
    p.dosya_sec = [](const QString&, const QString&, bool, const QString&) { return QString(); };
    p.dosyalar_sec = [](const QString&, const QString&) { return QStringList(); };
    p.pencere_ac = [](QDialog*) { return false; };
    p.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    p.tarayici_ac = [](const QString&) { return false; };
}

// A terminate handler may not return, so this ends in abort. Terminate can also be called with no
// exception in flight, hence the null check before logging.
[[noreturn]] void sonlandir() {
    if (const std::exception_ptr h = std::current_exception()) gunluk::beklenmeyen(h);
    std::abort();
}

}  // namespace

// A result without a command means "print metin and exit with cikis": 0 for help, 2 for an error.
// Parsing stops at the first of these, so -h wins over a mistake that comes after it. Repeating
// --katalog keeps the last value.
Cozum komut_coz(const QStringList& argv) {
    static const QStringList SECENEKLER{u"katalog"_s, u"cik"_s, u"help"_s};
    Komut komut;
    bool dosya_var = false;
    bool secenek_bitti = false;
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QString& a = argv[i];
        // A lone "-" and anything after "--" count as the file, even when they start with a dash.
        // The flag, not the text, marks the slot as taken, so an empty argument also uses it up.
        if (secenek_bitti || a == u"-"_s || !a.startsWith(u'-')) {
            if (dosya_var) return hata(u"fazladan bağımsız değişken: "_s + a);
            komut.dosya = a;
            dosya_var = true;
            continue;
        }
        if (a == u"--"_s) {
            secenek_bitti = true;
            continue;
        }
        if (a == u"-h"_s) return {std::nullopt, 0, yardim()};
        if (!a.startsWith(u"--"_s)) return hata(u"tanınmayan bağımsız değişken: "_s + a);
        const qsizetype esit = a.indexOf(u'=');
        // For "--katalog=x" the '=' is at index 9, so 7 characters from index 2 give "katalog".
        // Without '=' the length -1 takes the rest.
        const QString ad = a.mid(2, esit < 0 ? -1 : esit - 2);
        QStringList adaylar;
        for (const QString& s : SECENEKLER)
            if (s == ad) adaylar = {s};
        // A unique prefix is enough, so "--kat" means katalog; an exact name is tried first so
        // that it could never be ambiguous with a longer one. The empty name in "--=x" is kept out
        // because it would match every option.
        if (adaylar.isEmpty() && !ad.isEmpty())
            for (const QString& s : SECENEKLER)
                if (s.startsWith(ad)) adaylar << s;
        if (adaylar.size() > 1)
            return hata(u"belirsiz seçenek: --"_s + ad + u" (olabilir: --"_s + adaylar.join(u", --"_s) + u")"_s);
        if (adaylar.isEmpty()) return hata(u"tanınmayan bağımsız değişken: "_s + a);
        const QString& secenek = adaylar.first();
        if (secenek == u"help"_s) {
            if (esit >= 0) return hata(u"--help bir değer almaz"_s);
            return {std::nullopt, 0, yardim()};
        }
        if (secenek == u"cik"_s) {
            if (esit >= 0) return hata(u"--cik bir değer almaz"_s);
            komut.cik = true;
            continue;
        }
        // "--katalog --cik" is an error because the next argument looks like an option, while
        // "--katalog -" is accepted. A value that starts with a dash has to be joined:
        // "--katalog=-x".
        if (esit >= 0) {
            komut.katalog = a.mid(esit + 1);
        } else if (i + 1 < argv.size() && !(argv[i + 1].startsWith(u'-') && argv[i + 1].size() > 1)) {
            komut.katalog = argv[++i];
        } else {
            return hata(u"--katalog bir değer bekler"_s);
        }
    }
    return {komut, 0, {}};
}

const QStringList& surec_kur(int argc, char** argv) {
    surec_argumanlari = sistem::komut_satiri(argc, argv);
    return surec_argumanlari;
}

// An existing application is reused and kendi stays empty; otherwise kendi owns the new one and
// the caller must keep it alive as long as the returned reference.
QApplication& uygulama_al(std::unique_ptr<QApplication>& kendi) {
    auto* uygulama = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!uygulama) {
        // Qt sees only the program path, never the program's own options.
        static int qt_argc = 1;
        // QApplication keeps references to argc and argv for its whole life, so the count, the
        // bytes and the pointer array are static.
        static QByteArray program = (surec_argumanlari.isEmpty() ? TEKNIK_AD : surec_argumanlari.first()).toLocal8Bit();
        static char* qt_argv[] = {program.data(), nullptr};
        kendi = std::make_unique<Uygulama>(qt_argc, qt_argv);
        uygulama = kendi.get();
    }
    // libxlsxwriter prints numbers through the C library: a Turkish locale would write "1234,5".
    std::setlocale(LC_NUMERIC, "C");
    return *uygulama;
}

bool turkce_kur(QCoreApplication& uygulama) {
    const QString klasor = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The application owns the translator once it is installed; on failure it is deleted here and
    // Qt's own texts stay untranslated, which does not stop the start.
    auto* ceviri = new QTranslator(&uygulama);
    ceviri->setObjectName(u"_turkce"_s);
    if (QDir(klasor).exists() && ceviri->load(QLocale(QLocale::Turkish), u"qtbase"_s, u"_"_s, klasor)) {
        uygulama.installTranslator(ceviri);
        return true;
    }
    delete ceviri;
    return false;
}

// Returns nothing when the framed window fits. Otherwise it gives the inner geometry, shrunk and
// centred: 1000x800 with margins 8, 31, 8, 8 is 1016x839 framed; in 1920x800 at (0,0) it becomes
// 1016x800 at (452,0), so the result is 1000x761 at (460,31).
std::optional<QRect> ilk_yer(QSize boyut, const QRect& serbest, const QMargins& cerceve) {
    const QSize cerceveli = boyut.grownBy(cerceve);
    if (cerceveli.width() <= serbest.width() && cerceveli.height() <= serbest.height()) return std::nullopt;
    const QSize sigan = cerceveli.boundedTo(serbest.size());
    const QPoint kose =
        serbest.topLeft() + QPoint((serbest.width() - sigan.width()) / 2, (serbest.height() - sigan.height()) / 2);
    return QRect(kose, sigan).marginsRemoved(cerceve);
}

void ekrana_sigdir(QWidget& pencere) {
    // The native window made now knows its frame (on Windows; elsewhere the window manager fits it).
    pencere.winId();
    const QWindow* pencere_kabugu = pencere.windowHandle();
    if (!pencere_kabugu || !pencere_kabugu->screen()) return;
    if (const auto yer =
            ilk_yer(pencere.size(), pencere_kabugu->screen()->availableGeometry(), pencere_kabugu->frameMargins()))
        pencere.setGeometry(*yer);
}

int main(std::optional<QStringList> argv) {
    const Cozum cozum = komut_coz(argv ? *argv : surec_argumanlari.mid(1));
    if (!cozum.komut) {
        sistem::konsola_yaz(cozum.metin, cozum.cikis != 0);
        return cozum.cikis;
    }
    const Komut& komut = *cozum.komut;
    try {
        gunluk::kur();
    } catch (const Hata& h) {
        sistem::konsola_yaz(h.mesaj() + u'\n', true);
    }
    // Set after the log is opened, because the handler writes to it.
    std::set_terminate(sonlandir);
    sistem::uygulama_kimligi_kur(UYGULAMA_KIMLIGI);

    // Declared before the window so that it is destroyed after it: widgets must not outlive the
    // application.
    std::unique_ptr<QApplication> kendi;
    QApplication* uygulama = &uygulama_al(kendi);
    uygulama->setApplicationName(AD);
    if (QFileInfo(SIMGE).isFile()) uygulama->setWindowIcon(QIcon(SIMGE));
    turkce_kur(*uygulama);

    auto pencere = std::make_unique<pencere::AnaPencere>(nullptr, komut.katalog.isEmpty());
    // The silent replies go in before the catalog and file are opened, so a message raised while
    // opening cannot block.
    if (komut.cik) yanitsiz_yap(*pencere);
    if (!komut.katalog.isEmpty()) pencere->katalog_ac(komut.katalog);
    if (!komut.dosya.isEmpty()) pencere->dosya_ac(dosya::mutlak_yol(komut.dosya));
    ekrana_sigdir(*pencere);
    pencere->show();
    // The timer can fire only once exec is running; quit then makes exec return 0.
    if (komut.cik) QTimer::singleShot(CIK_MS, uygulama, &QCoreApplication::quit);
    int sonuc = 1;
    try {
        sonuc = uygulama->exec();
    } catch (...) {
        gunluk::kapat();
        throw;
    }
    gunluk::kapat();
    return sonuc;
}

}  // namespace zm::velora_zembra
