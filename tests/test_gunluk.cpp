/*
 * Exercises the daily log through its free functions: opening, entry layout, appending, removal of
 * old days, folder choice, unexpected errors and concurrent writers. The fixture points the log at
 * a temporary folder by an environment variable and replaces the clock, so file names and line
 * prefixes can be compared exactly. The log's state is shared by the whole process, which is why a
 * test's teardown closes it and takes the clock away again. Most checks read the file back from
 * disk as UTF-8 lines ending in CR LF. The last test starts this same program twice, and those
 * child runs do their writing in the GunlukYazici test.
 */
#include "zm/dosya/gunluk.h"

#include "destek/dosya.h"
#include "destek/ortam.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"
#include "zm/dosya/sistem_surec.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
namespace gunluk = zm::gunluk;

// Lets gtest print a QString as readable text in failures. It has to stand outside the unnamed
// namespace: gtest finds it by argument-dependent lookup, which searches the global namespace
// where QString lives.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives each test its own log folder and a clock that stands still until the test moves it.
class Gunluk : public testing::Test {
protected:
    // Sets the folder's name without creating the folder, so tests can check that nothing was
    // written by checking that it does not exist. The fixed time gives the file 2026-12-15.log and
    // the prefix 13:04:05.
    void SetUp() override {
        ASSERT_TRUE(gecici.isValid());
        klasor = gecici.filePath(u"gunluk"_s);
        zm::sistem::ortama_yaz("VL_ZEMBRA_GUNLUK", klasor);
        saate_kur(QDateTime(QDate(2026, 12, 15), QTime(13, 4, 5)));
    }
    // The order matters: closing an open log writes a line and needs the clock, and the clock
    // function holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override {
        gunluk::kapat();
        gunluk::saat_ayarla({});
        qunsetenv("VL_ZEMBRA_GUNLUK");
    }

    // The installed function reads the member at each call, so a later change of simdi is seen at
    // once.
    void saate_kur(const QDateTime& an) {
        simdi = an;
        gunluk::saat_ayarla([this] { return simdi; });
    }
    QString gun_dosyasi(const QString& ad = u"2026-12-15.log"_s) const { return klasor + u'/' + ad; }
    QByteArray icerik(const QString& ad = u"2026-12-15.log"_s) const { return zm::test::dosya_oku(gun_dosyasi(ad)); }
    // The file's lines without their CR LF; fails when a line feed comes without its CR.
    QStringList satirlar(const QString& ad = u"2026-12-15.log"_s) const {
        const QByteArray b = icerik(ad);
        // Each CR LF pair also contains one LF, so the two counts differ as soon as a lone LF
        // appears.
        EXPECT_EQ(b.count('\n'), b.count("\r\n")) << "yalnız LF var";
        EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n"));
        QStringList s = QString::fromUtf8(b).split(u"\r\n"_s);
        // The closing CR LF leaves an empty last piece: "a\r\nb\r\n" splits into a, b and an empty
        // string. An empty file splits into one empty string, so this gives an empty list.
        s.removeLast();
        return s;
    }

    QTemporaryDir gecici;
    QString klasor;
    // The moment the log's clock reports.
    QDateTime simdi;
};

TEST_F(Gunluk, KapaliykenHicbirSeyYazilmaz) {
    gunluk::bilgi(u"Olay"_s);
    gunluk::uyari(u"Olay"_s, u"ayrıntı"_s);
    gunluk::hata(u"Olay"_s, std::runtime_error("x"));
    gunluk::kapat();
    // Three entries and a close before any opening must not even create the folder.
    EXPECT_FALSE(QFileInfo::exists(klasor));

    gunluk::kur();
    gunluk::kapat();
    gunluk::bilgi(u"Sonra"_s);
    // The opening and closing lines; the entry sent after closing is dropped.
    EXPECT_EQ(satirlar().size(), 2);
}

TEST_F(Gunluk, AcilisVeKapanis) {
    const QString yol = gunluk::kur();
    EXPECT_EQ(yol, gun_dosyasi());
    EXPECT_EQ(gunluk::kur(), yol);  // the second call writes nothing
    gunluk::kapat();
    gunluk::kapat();

    // The file must start with text, without a UTF-8 byte order mark.
    EXPECT_FALSE(icerik().startsWith("\xEF\xBB\xBF"));
    const QStringList s = satirlar();
    ASSERT_EQ(s.size(), 2);
    // The version is escaped because its dots would otherwise match any character. The process id
    // and the two words after it vary from run to run, so just their shape is checked.
    const QRegularExpression acilis(u"^13:04:05 \\| BİLGİ \\| Açıldı \\| VELORA ZEMBRA "_s +
                                    QRegularExpression::escape(zm::SURUM) +
                                    u" · kaynak · pid [0-9]+ · \\S+ \\S+ · Qt 6\\.[0-9.]+$"_s);
    EXPECT_TRUE(acilis.match(s[0]).hasMatch()) << s[0].toStdString();
    EXPECT_EQ(s[1], u"13:04:05 | BİLGİ | Kapandı"_s);
}

TEST_F(Gunluk, KayitBicimleri) {
    struct Durum {
        std::function<void()> yaz;
        QString satir;
    };
    // Fields are joined by " | ", and an empty detail adds no trailing separator. Percent signs
    // and bars in the text must come out as they went in: the "%1 yüzde %s" case would show any
    // second round of placeholder filling.
    const Durum durumlar[] = {
        {[] { gunluk::bilgi(u"Parça listesi açıldı"_s, u"a.ezl.json · 12 kalem"_s); },
         u"13:04:05 | BİLGİ | Parça listesi açıldı | a.ezl.json · 12 kalem"_s},
        {[] { gunluk::bilgi(u"Olay"_s); }, u"13:04:05 | BİLGİ | Olay"_s},
        {[] { gunluk::uyari(u"Olay"_s, u""_s); }, u"13:04:05 | UYARI | Olay"_s},
        {[] { gunluk::uyari(u"%1 yüzde %s"_s, u"a | b %2"_s); }, u"13:04:05 | UYARI | %1 yüzde %s | a | b %2"_s},
        {[] { gunluk::hata(u"Kaydedilemedi"_s, u"k.json"_s); }, u"13:04:05 | HATA | Kaydedilemedi | k.json"_s},
    };
    gunluk::kur();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.satir.toStdString());
        d.yaz();
        // Read while the log is still open, so an entry has to be in the file by the time the call
        // returns.
        EXPECT_EQ(satirlar().last(), d.satir);
    }
}

TEST_F(Gunluk, HataIstisnasininRaporu) {
    gunluk::kur();
    gunluk::hata(u"Kaydedilemedi"_s, zm::DosyaHatasi(u"/a/k.json"_s, u"izin yok"_s), u"k.json"_s);
    gunluk::kapat();
    const QStringList s = satirlar();
    // Keeps the fixed indexes below in range before they are used.
    ASSERT_GE(s.size(), 5);
    EXPECT_EQ(s[1], u"13:04:05 | HATA | Kaydedilemedi | k.json"_s);
    EXPECT_EQ(s[2], u"Yığın izi (en son çağrı en altta):"_s);
    EXPECT_TRUE(s[3].startsWith(u"  #"_s));
    // The report ends with the exception's type and message, just before the closing line. The
    // caller's detail, k.json, stands on the entry's first line instead.
    EXPECT_EQ(s[s.size() - 2], u"DosyaHatasi: /a/k.json: izin yok"_s);
    EXPECT_EQ(s.last(), u"13:04:05 | BİLGİ | Kapandı"_s);
}

TEST_F(Gunluk, GunDosyasinaEklenir) {
    zm::test::dosya_yaz(gun_dosyasi(), "09:00:00 | BİLGİ | Önceki\r\n");
    gunluk::kur();
    gunluk::kapat();
    const QStringList s = satirlar();
    // The earlier line, then the opening and closing lines of this run.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], u"09:00:00 | BİLGİ | Önceki"_s);
}

TEST_F(Gunluk, EskiGunlerSilinir) {
    struct Durum {
        QString ad;
        bool kalir;
    };
    // The clock says 15 December 2026, so 15 November is 30 days back and stays, while 14 November
    // is 31 days back and goes. A name counts as a day file when it starts with a real date in
    // full form and ends in .log: month 13, a one-digit month and the .txt ending are all left
    // alone, but extra text after the date does not protect a file.
    const Durum durumlar[] = {
        {u"2026-11-14.log"_s, false}, {u"2026-11-14 eski.log"_s, false}, {u"2025-02-01.log"_s, false},
        {u"2026-11-15.log"_s, true},  {u"2026-11-14.txt"_s, true},       {u"notlar.log"_s, true},
        {u"2026-13-01.log"_s, true},  {u"2026-1-14x.log"_s, true},       {u"2026-12-15.log"_s, true},
    };
    for (const auto& d : durumlar) zm::test::dosya_yaz(gun_dosyasi(d.ad), "x\r\n");
    // Makes a folder whose name and date would qualify it for removal if it were a file.
    ASSERT_TRUE(QDir().mkpath(gun_dosyasi(u"2026-11-01.log"_s)));  // a folder is left alone

    gunluk::kur();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString());
        EXPECT_EQ(QFileInfo::exists(gun_dosyasi(d.ad)), d.kalir);
    }
    EXPECT_TRUE(QFileInfo(gun_dosyasi(u"2026-11-01.log"_s)).isDir());

    // Capital letters are no day file. Tried on its own: where letter case does not tell names
    // apart, "2026-11-14.log" above was this very file.
    gunluk::kapat();
    zm::test::dosya_yaz(gun_dosyasi(u"2026-11-14.LOG"_s), "x\r\n");
    gunluk::kur();
    EXPECT_TRUE(QFileInfo::exists(gun_dosyasi(u"2026-11-14.LOG"_s)));
}

TEST_F(Gunluk, GeceYarisindanSonraAyniDosya) {
    saate_kur(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
    gunluk::kur();
    // Two seconds pass and the date changes while the log stays open.
    saate_kur(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)));
    gunluk::bilgi(u"Gece"_s);
    // The returned path follows the clock's new date, yet the entry above went to the file opened
    // before midnight and the new day's file is not created.
    EXPECT_EQ(gunluk::kur(), gun_dosyasi(u"2026-12-16.log"_s));
    EXPECT_EQ(satirlar().last(), u"00:00:01 | BİLGİ | Gece"_s);
    EXPECT_FALSE(QFileInfo::exists(gun_dosyasi(u"2026-12-16.log"_s)));
}

TEST_F(Gunluk, KlasorVeDosyaYolu) {
    struct Durum {
        QByteArray ozel, yerel, ev;
        QString beklenen;
    };
    // The log's own variable wins and is used as it is; next comes LOCALAPPDATA, then the home
    // folder, both with VeloraZembra/gunluk appended. An empty variable counts as unset.
    const Durum durumlar[] = {
        {"/g/klasor", "/yerel", "/ev", u"/g/klasor"_s},
        {"", "/yerel", "/ev", u"/yerel/VeloraZembra/gunluk"_s},
#ifdef Q_OS_WIN
        // Windows names the account's profile folder itself, whatever the variables say.
        {"", "", "/ev", QDir::homePath() + u"/VeloraZembra/gunluk"_s},
#else
        {"", "", "/ev", u"/ev/VeloraZembra/gunluk"_s},
#endif
    };
    {
        // The block ends before the checks below because those expect the fixture's folder again,
        // not the values tried here.
        zm::test::OrtamDegiskeni ozel("VL_ZEMBRA_GUNLUK", std::nullopt), yerel("LOCALAPPDATA", std::nullopt),
            ev("HOME", std::nullopt);
        for (const auto& d : durumlar) {
            SCOPED_TRACE(d.beklenen.toStdString());
            ozel.ata(d.ozel);
            yerel.ata(d.yerel);
            ev.ata(d.ev);
            EXPECT_EQ(gunluk::klasor(), d.beklenen);
        }
    }
    EXPECT_EQ(gunluk::dosya_yolu(QDate(2026, 12, 9)), klasor + u"/2026-12-09.log"_s);
    EXPECT_EQ(gunluk::dosya_yolu(), gun_dosyasi());
    // Working out a path must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(klasor));
}

TEST_F(Gunluk, KurulamayanKlasorHataVerirGunlukKapaliKalir) {
    // An ordinary file where the path needs a folder makes creating the log folder fail on any
    // platform.
    zm::test::dosya_yaz(gecici.filePath(u"dosya"_s), "x");
    qputenv("VL_ZEMBRA_GUNLUK", gecici.filePath(u"dosya/gunluk"_s).toUtf8());
    EXPECT_THROW(gunluk::kur(), zm::DosyaHatasi);

    qputenv("VL_ZEMBRA_GUNLUK", klasor.toUtf8());
    // The folder is usable again, but the failed opening left the log closed, so this entry must
    // vanish.
    gunluk::bilgi(u"Kapalı"_s);
    EXPECT_FALSE(QFileInfo::exists(klasor));
    gunluk::kur();
    // Just the opening line, as the log has not been closed yet.
    EXPECT_EQ(satirlar().size(), 1);
}

[[noreturn]] void bozuk_at() { throw std::runtime_error("bozuk ağaç"); }

// Runs f and hands back what it threw, of whatever type, as the pointer gunluk::beklenmeyen takes.
// Null means f returned normally.
std::exception_ptr yakala(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST_F(Gunluk, BeklenmeyenKapaliykenDosyayaYazilir) {
    struct Durum {
        std::exception_ptr deger;
        QString ilk, son;
    };
    // The first line carries type and message, the last line the same without the prefix. A thrown
    // int has no message: the first line then ends in "int: " and the last is the bare type name.
    const Durum durumlar[] = {
        {yakala(bozuk_at), u"13:04:05 | HATA | Beklenmeyen hata | runtime_error: bozuk ağaç"_s,
         u"runtime_error: bozuk ağaç"_s},
        {yakala([] { throw zm::SayiHatasi(u"sayı okunamadı: \"x\""_s); }),
         u"13:04:05 | HATA | Beklenmeyen hata | SayiHatasi: sayı okunamadı: \"x\""_s,
         u"SayiHatasi: sayı okunamadı: \"x\""_s},
        {yakala([] { throw 42; }), u"13:04:05 | HATA | Beklenmeyen hata | int: "_s, u"int"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.son.toStdString());
        // Starts each case with no file, so the first and last lines belong to that case's report.
        QDir(klasor).removeRecursively();
        // The log folder is returned, not the day file's path.
        EXPECT_EQ(gunluk::beklenmeyen(d.deger), klasor);
        const QStringList s = satirlar();
        ASSERT_GE(s.size(), 4);
        EXPECT_EQ(s.first(), d.ilk);
        EXPECT_EQ(s[1], u"Yığın izi (en son çağrı en altta):"_s);
        EXPECT_EQ(s.last(), d.son);
    }
}

TEST_F(Gunluk, BeklenmeyenAcikGunluge) {
    gunluk::kur();
    gunluk::beklenmeyen(yakala(bozuk_at));
    gunluk::kapat();
    const QStringList s = satirlar();
    // With the log open, the report lands between the opening and closing lines.
    EXPECT_EQ(s[1], u"13:04:05 | HATA | Beklenmeyen hata | runtime_error: bozuk ağaç"_s);
    EXPECT_EQ(s[s.size() - 2], u"runtime_error: bozuk ağaç"_s);
    EXPECT_EQ(s.last(), u"13:04:05 | BİLGİ | Kapandı"_s);
}

TEST_F(Gunluk, BeklenmeyenYazilamazsaStandartHataya) {
    zm::test::dosya_yaz(gecici.filePath(u"dosya"_s), "x");
    // Runs through an ordinary file, so the folder cannot be made and the report has to go
    // elsewhere.
    const QString olmaz = gecici.filePath(u"dosya/gunluk"_s);
    qputenv("VL_ZEMBRA_GUNLUK", olmaz.toUtf8());
    testing::internal::CaptureStderr();
    // The folder that was meant is still returned, even though nothing could be written there.
    EXPECT_EQ(gunluk::beklenmeyen(yakala(bozuk_at)), olmaz);
    const std::string cikti = testing::internal::GetCapturedStderr();
    EXPECT_NE(cikti.find("Yığın izi"), std::string::npos);
    EXPECT_NE(cikti.find("runtime_error: bozuk ağaç\n"), std::string::npos);
}

// Entries of many threads never interleave: each two-line entry stays together.
TEST_F(Gunluk, IsParcaciklariKayitlariBolmez) {
    gunluk::kur();
    // Eight threads with 200 entries of two lines each make 3200 lines, and the opening and
    // closing lines bring the file to 3202.
    constexpr int ISCI = 8, KAYIT = 200;
    std::vector<std::thread> isciler;
    for (int t = 0; t < ISCI; ++t) {
        isciler.emplace_back([t] {
            for (int i = 0; i < KAYIT; ++i) gunluk::bilgi(u"Olay %1"_s.arg(t), u"%1\nsürüyor %1"_s.arg(t));
        });
    }
    for (auto& i : isciler) i.join();
    gunluk::kapat();
    const QStringList s = satirlar();
    ASSERT_EQ(s.size(), 2 + ISCI * KAYIT * 2);
    // Starts after the opening line and steps by two, so a single split entry puts the following
    // pairs out of step and fails.
    for (int i = 1; i + 1 < s.size(); i += 2) {
        // Section 2 is the event, such as "Olay 3"; dropping its first five characters leaves the
        // thread number, which both lines of the pair must carry.
        const QString t = s[i].section(u" | "_s, 2, 2).mid(5);
        ASSERT_EQ(s[i], u"13:04:05 | BİLGİ | Olay %1 | %1"_s.arg(t));
        ASSERT_EQ(s[i + 1], u"sürüyor "_s + t);
    }
}

#ifdef Q_OS_WIN
// Where the file system has no byte-range locks, entries are appended without the lock.
TEST_F(Gunluk, KilitlenemeyenDosyayaKilitsizEklenir) {
    // Stands in for the system calls, counting the requests for an append lock and refusing them
    // all.
    struct Kilitsiz : zm::sistem::Islemler {
        int deneme = 0;
        bool ekleme_kilitle(int) override {
            ++deneme;
            return false;
        }
    } kilitsiz;
    {
        // Limits the replacement to this block, so the log must also be closed inside it for the
        // last attempt to be counted.
        const zm::sistem::IslemlerYerine yerine(kilitsiz);
        gunluk::kur();
        gunluk::bilgi(u"Kilitsiz"_s, u"a.ezl.json"_s);
        gunluk::kapat();
    }
    // One attempt each for the opening line, the entry and the closing line.
    EXPECT_EQ(kilitsiz.deneme, 3);
    const QStringList s = satirlar();
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(s[0].startsWith(u"13:04:05 | BİLGİ | Açıldı | "_s)) << s[0].toStdString();
    EXPECT_EQ(s[1], u"13:04:05 | BİLGİ | Kilitsiz | a.ezl.json"_s);
    EXPECT_EQ(s[2], u"13:04:05 | BİLGİ | Kapandı"_s);
}
#endif

// Two programs of one user writing the same day's log at once (IkiProgramAyniGunuPaylasir): enough
// entries each that their writing overlaps for long, whichever starts first.
constexpr int PROGRAM_KAYDI = 2000;

// One of the two programs: this suite run again with ZM_GUNLUK_YAZICI set to its name, the log
// folder from VL_ZEMBRA_GUNLUK. Both open the log before either writes, which is where a file
// opened for appending that only seeks to its end once overwrites the other's entries; they start
// writing within a millisecond or so of each other.
TEST(GunlukYazici, AyniGuneYazar) {
    const QString ad = qEnvironmentVariable("ZM_GUNLUK_YAZICI");
    // In an ordinary run of the suite the variable is unset and this test has nothing to do.
    if (ad.isEmpty()) GTEST_SKIP() << "IkiProgramAyniGunuPaylasir başlatır";
    // There is no fixture in this process, so the clock is fixed here to get the same day file and
    // prefix in both programs.
    gunluk::saat_ayarla([] { return QDateTime(QDate(2026, 12, 15), QTime(13, 4, 5)); });
    gunluk::kur();
    const QDir klasor(gunluk::klasor());
    // Written after the log is open, so two such files mean that both programs have it open.
    zm::test::dosya_yaz(klasor.filePath(u"hazir-"_s + ad), {});
    // If the other program dies early, this one fails after two minutes instead of waiting for
    // ever.
    const auto son = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (klasor.entryList({u"hazir-*"_s}, QDir::Files).size() < 2) {
        ASSERT_LT(std::chrono::steady_clock::now(), son) << "öbür program hazır olmadı";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < PROGRAM_KAYDI; ++i) gunluk::bilgi(u"Yazıcı "_s + ad, QString::number(i));
    gunluk::kapat();
    gunluk::saat_ayarla({});
}

TEST_F(Gunluk, IkiProgramAyniGunuPaylasir) {
#ifdef Q_OS_WIN
    const QString program = zm::sistem::program_klasoru() + u"/test_gunluk.exe"_s;
#else
    const QString program = zm::sistem::program_klasoru() + u"/test_gunluk"_s;
#endif
    const QStringList adlar{u"A"_s, u"B"_s};
    std::vector<std::unique_ptr<QProcess>> programlar;
    for (const QString& ad : adlar) {
        auto p = std::make_unique<QProcess>();
        // The copied environment already holds the log folder set by the fixture, so both children
        // write to the folder this test reads.
        auto ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(u"ZM_GUNLUK_YAZICI"_s, ad);
        p->setProcessEnvironment(ortam);
        // Puts both output streams together, so the message for a failed child shows everything it
        // printed.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, {u"--gtest_filter=GunlukYazici.*"_s});
        programlar.push_back(std::move(p));
    }
    for (auto& p : programlar) {
        // Five minutes leave a child time to reach its own two-minute limit and report that
        // itself.
        ASSERT_TRUE(p->waitForFinished(300'000)) << p->errorString().toStdString();
        ASSERT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    const QStringList s = satirlar();
    QHash<QString, int> kac;
    // The two programs' entries may be mixed in any order, so lines are counted instead of
    // compared by position.
    for (const QString& satir : s) ++kac[satir];
    EXPECT_EQ(kac.value(u"13:04:05 | BİLGİ | Kapandı"_s), 2);
    for (const QString& ad : adlar) {
        SCOPED_TRACE(ad.toStdString());
        int eksik = 0;
        // Counts the entries that do not occur exactly once, which covers lost, damaged and
        // doubled ones.
        for (int i = 0; i < PROGRAM_KAYDI; ++i)
            eksik += kac.value(u"13:04:05 | BİLGİ | Yazıcı %1 | %2"_s.arg(ad).arg(i)) != 1;
        EXPECT_EQ(eksik, 0) << "kaybolan ya da bozulan kayıt";
    }
    // Each program adds its entries plus an opening and a closing line: 2 × 2002 = 4004. A surplus
    // or broken line would show up here.
    EXPECT_EQ(s.size(), 2 * (PROGRAM_KAYDI + 2));
}

}  // namespace
