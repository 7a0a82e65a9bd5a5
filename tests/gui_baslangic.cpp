// The program's start: the command line as a table, and the built executable's exit codes and log.
#include "velora_zembra.h"

#include "destek/dosya.h"
#include "destek/ortam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using zm::velora_zembra::komut_coz;

// Checks the program's start from the inside and from the outside. The first tables call komut_coz
// and ilk_yer directly and compare what they return, and one test fits a real widget to the
// screen. The later tests run the built executable as a child process through calistir, which
// points its log and home at a test folder, and compare exit code, output and error text. Where
// the log matters, gunluk_metni reads it from that folder once the run has ended.
TEST(KomutSatiri, Tablo) {
    struct Durum {
        const char* ad;
        QStringList argv;
        int cikis;
        QString dosya{};
        QString katalog{};
        bool cik = false;
    };
    // Option names may be shortened while they stay unique: in the row --kat k.json --c, --kat
    // takes k.json as the catalogue and --c sets cik. After a bare -- the same text --cik is a
    // file name instead.
    const Durum durumlar[] = {
        {"bos", {}, 0},
        {"yalniz dosya", {u"a.ezl.json"_s}, 0, u"a.ezl.json"_s},
        {"secenek dosyadan sonra",
         {u"b.zembra.json"_s, u"--katalog"_s, u"a.katalog.json"_s},
         0,
         u"b.zembra.json"_s,
         u"a.katalog.json"_s},
        {"secenek dosyadan once",
         {u"--katalog"_s, u"a.katalog.json"_s, u"b.zembra.json"_s},
         0,
         u"b.zembra.json"_s,
         u"a.katalog.json"_s},
        {"esittir ile", {u"--katalog=k.json"_s}, 0, {}, u"k.json"_s},
        {"esittir ile bos deger", {u"--katalog="_s}, 0},
        {"benzersiz onek", {u"--kat"_s, u"k.json"_s, u"--c"_s}, 0, {}, u"k.json"_s, true},
        {"onek ve esittir", {u"--k=x"_s}, 0, {}, u"x"_s},
        {"cik", {u"--cik"_s}, 0, {}, {}, true},
        {"cift tireden sonra konumsal", {u"--"_s, u"--cik"_s}, 0, u"--cik"_s},
        {"yardim", {u"-h"_s}, 0},
        {"uzun yardim onekle", {u"--he"_s, u"dosya"_s}, 0},
        {"tanınmayan secenek", {u"--yok"_s}, 2},
        {"tek tireli bilinmeyen", {u"-x"_s}, 2},
        {"ikinci konumsal", {u"a.csv"_s, u"b.csv"_s}, 2},
        {"degersiz katalog", {u"--katalog"_s}, 2},
        {"katalog degeri yerine secenek", {u"--katalog"_s, u"--cik"_s}, 2},
        {"cik deger almaz", {u"--cik=1"_s}, 2},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto c = komut_coz(d.argv);
        EXPECT_EQ(c.cikis, d.cikis);
        // Help also exits with 0 but yields no command, so the expected code can't tell it from a
        // normal row and the arguments are looked at. The match is literal: a help row spelt
        // another way has to be added here.
        const bool yardim = d.argv.contains(u"-h"_s) || d.argv.contains(u"--he"_s);
        if (d.cikis == 2 || yardim) {
            EXPECT_FALSE(c.komut.has_value());
            EXPECT_TRUE(c.metin.startsWith(u"kullanım: VeloraZembra"_s));
            continue;
        }
        ASSERT_TRUE(c.komut.has_value());
        EXPECT_EQ(c.komut->dosya, d.dosya);
        EXPECT_EQ(c.komut->katalog, d.katalog);
        EXPECT_EQ(c.komut->cik, d.cik);
    }
}

TEST(KomutSatiri, YardimMetni) {
    const auto c = komut_coz({u"--help"_s});
    EXPECT_TRUE(c.metin.contains(u"VELORA ZEMBRA"_s));
    EXPECT_TRUE(c.metin.contains(u"açıp hemen kapat (sınama)"_s));
}

// Windows screens as they are met: frame 8 pixels each side and a 31-pixel title bar (in the
// scaled pixels the window works in), the taskbar outside the free area.
TEST(IlkYer, Tablo) {
    // With the usual frame this size takes 8 + 1400 + 8 = 1416 by 31 + 860 + 8 = 899 pixels,
    // exactly the free area of the second row, where no new place is expected yet.
    const QSize boyut(1400, 860);
    struct Durum {
        const char* ad;
        QRect serbest;
        std::optional<QRect> yer;
        QMargins cerceve = QMargins(8, 31, 8, 8);
    };
    // In the 125% row the height shrinks to 824 - 31 - 8 = 785, while the width stays 1400 and is
    // centred with its frame: (1536 - 1416) / 2 + 8 = 68. On the second screen the origin counts
    // too: x is 1968 + 8 = 1976.
    const Durum durumlar[] = {
        {"1920x1080 %100: sigar, yeri sistemin", QRect(0, 0, 1920, 1040), std::nullopt},
        {"tam sigar", QRect(0, 0, 1416, 899), std::nullopt},
        {"1366x768", QRect(0, 0, 1366, 728), QRect(8, 31, 1350, 689)},
        {"1920x1080 %125: yalniz yukseklik", QRect(0, 0, 1536, 824), QRect(68, 31, 1400, 785)},
        {"1920x1080 %150", QRect(0, 0, 1280, 688), QRect(8, 31, 1264, 649)},
        {"gorev cubugu solda, ikinci ekran", QRect(1968, 0, 1318, 768), QRect(1976, 31, 1302, 729)},
        {"cerceve bilinmiyor", QRect(0, 0, 1366, 728), QRect(0, 0, 1366, 728), QMargins()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yer = zm::velora_zembra::ilk_yer(boyut, d.serbest, d.cerceve);
        EXPECT_EQ(yer, d.yer);
        if (yer) {
            // Holds apart from the table's numbers: with its frame put back, the window must lie
            // wholly in the free area.
            EXPECT_TRUE(d.serbest.contains(yer->marginsAdded(d.cerceve)));
        }
    }
}

TEST(IlkYer, BuyukPencereEkranaSigar) {
    QWidget pencere;
    const QRect serbest = QGuiApplication::primaryScreen()->availableGeometry();
    pencere.resize(serbest.size() + QSize(600, 300));
    zm::velora_zembra::ekrana_sigdir(pencere);
    pencere.show();
    EXPECT_TRUE(serbest.contains(pencere.frameGeometry()))
        << pencere.frameGeometry().width() << "x" << pencere.frameGeometry().height();
}

namespace {

struct Calisma {
    int cikis;
    QString cikti;
    QString hata;
};

// Variables set for one run over the defaults below; a none value removes the variable.
using Degiskenler = std::vector<std::pair<QString, std::optional<QString>>>;

Calisma calistir(const QStringList& argumanlar, const QString& gunluk_klasoru, int sure_ms = 120000,
                 const Degiskenler& degiskenler = {}) {
    QProcess surec;
    // The child inherits the test's environment; log, home and configuration folder are then moved
    // into the caller's folder, away from the user's own.
    auto ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(u"VL_ZEMBRA_GUNLUK"_s, gunluk_klasoru);
    ortam.insert(u"VL_ZEMBRA_PROFIL"_s, u"yok"_s);
    ortam.insert(u"HOME"_s, gunluk_klasoru);
    ortam.insert(u"XDG_CONFIG_HOME"_s, gunluk_klasoru);
    // Applied last, so a caller's value wins over the defaults above. Removing is not the same as
    // setting an empty text: the child then sees no such variable at all.
    for (const auto& [ad, deger] : degiskenler) {
        if (deger)
            ortam.insert(ad, *deger);
        else
            ortam.remove(ad);
    }
    surec.setProcessEnvironment(ortam);
    surec.start(QStringLiteral(ZM_PROGRAM), argumanlar);
    // Also false when the program could not be started, with the same result. A child still
    // running is killed as surec goes out of scope.
    if (!surec.waitForFinished(sure_ms)) return {-1, {}, u"zaman aşımı"_s};
    return {surec.exitCode(), QString::fromLocal8Bit(surec.readAllStandardOutput()),
            QString::fromLocal8Bit(surec.readAllStandardError())};
}

}  // namespace

TEST(Program, CikisKodlari) {
    QTemporaryDir klasor;
    struct Durum {
        const char* ad;
        QStringList argv;
        int cikis;
        QString cikti{};
        QString hata{};
    };
    // An unknown option exits with 2, a missing report file after --duman with 1. A text left out
    // is contained in any output, so such a row checks only the other stream.
    const Durum durumlar[] = {
        {"yardim", {u"-h"_s}, 0, u"açıp hemen kapat (sınama)"_s},
        {"bilinmeyen secenek", {u"--yok"_s}, 2, {}, u"kullanım: VeloraZembra"_s},
        {"raporsuz duman", {u"--cik"_s, u"--duman"_s}, 1, {}, u"--duman bir rapor dosyası bekler"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Calisma c = calistir(d.argv, klasor.path());
        EXPECT_EQ(c.cikis, d.cikis) << c.hata.toStdString();
        EXPECT_TRUE(c.cikti.contains(d.cikti)) << c.cikti.toStdString();
        EXPECT_TRUE(c.hata.contains(d.hata)) << c.hata.toStdString();
    }
}

namespace {

// The one day log the run wrote into `klasor`; empty when there is none or several.
QString gunluk_metni(const QString& klasor) {
    const QStringList gunlukler = QDir(klasor).entryList({u"*.log"_s});
    // Callers search the text for records, so the empty answer makes their checks fail instead of
    // passing on the wrong log.
    if (gunlukler.size() != 1) return {};
    QFile f(QDir(klasor).filePath(gunlukler.first()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(Program, CikAcarVeKapatir) {
    QTemporaryDir klasor;
    const Calisma c = calistir({u"--cik"_s}, klasor.path());
    ASSERT_EQ(c.cikis, 0) << c.hata.toStdString();
    const QString metin = gunluk_metni(klasor.path());
    EXPECT_TRUE(metin.contains(u"Açıldı"_s));
    EXPECT_TRUE(metin.contains(u"Kapandı"_s));
}

// Nobody is there to close a warning box: a file that does not open is only logged.
TEST(Program, CikAcilamayanDosyadaDaKendiligindenBiter) {
    QTemporaryDir klasor;
    // Neither file exists. A box waiting for an answer would hold the program until the 60 seconds
    // run out, and calistir would return -1 instead of 0.
    const Calisma c =
        calistir({u"--cik"_s, u"--katalog"_s, klasor.filePath(u"yok.katalog.json"_s), klasor.filePath(u"missing.csv"_s)},
                 klasor.path(), 60000);
    ASSERT_EQ(c.cikis, 0) << c.hata.toStdString();
    const QString metin = gunluk_metni(klasor.path());
    EXPECT_TRUE(metin.contains(u"Katalog açılamadı"_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"Parça listesi açılamadı | missing.csv"_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"Kapandı"_s));
}

// A smoke test whose temporary folder cannot be made stops at once: the console says why, no report
// is written, and the user's log folder, named or the default one in the home folder, gets nothing.
TEST(Program, DumanGeciciKlasorAcilamazsaKullaniciGunlugunuYazmaz) {
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(u"tmp"_s);  // no folder can be made inside a file
    zm::test::dosya_yaz(dosya, "x");
    const QString rapor = klasor.filePath(u"rapor.json"_s);
    for (const bool adli : {true, false}) {
        SCOPED_TRACE(adli ? "VL_ZEMBRA_GUNLUK" : "varsayılan klasör");
        const QString ev = klasor.filePath(adli ? u"ev1"_s : u"ev2"_s);
        ASSERT_TRUE(QDir().mkpath(ev));
        // TMPDIR names the plain file, so no temporary folder can be made. calistir first sets the
        // log folder to ev; the first round then names a folder not yet made, the second removes
        // the variable so that the default applies.
        const Calisma c = calistir({u"--duman"_s, rapor}, ev, 60000,
                                   {{u"TMPDIR"_s, dosya},
                                    {u"VL_ZEMBRA_GUNLUK"_s, adli ? std::optional(ev + u"/gunluk"_s) : std::nullopt},
                                    {u"LOCALAPPDATA"_s, std::nullopt}});
        EXPECT_EQ(c.cikis, 1);
        EXPECT_TRUE(c.hata.contains(u"VeloraZembra: duman testi yarıda kaldı, rapor yazılmadı: DosyaHatasi: "_s) &&
                    c.hata.contains(u"geçici klasör açılamadı"_s))
            << c.hata.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rapor));
        // Hidden entries count as well, and in the first round not even the named log folder may
        // appear. Joining the names shows on failure what was written.
        EXPECT_EQ(
            QDir(ev).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u", "_s).toStdString(), "");
    }
}
