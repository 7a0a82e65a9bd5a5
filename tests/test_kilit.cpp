/*
 * Exercises the lock file that sits beside a shared document: its name and content, how an owner
 * is read from it, when it counts as stale, how it is taken, refreshed, released and taken over,
 * and how `esle` fits a lock object to a document's path and pending changes. The lifecycle tests
 * work on real files in a temporary folder. Time comes from a clock moved by hand or from a
 * modification time set on the file, so there is no waiting for a limit to pass. Races and server
 * errors come from `AraIslemler`, which has to be installed through `IslemlerYerine` before the
 * call under test and stays in force for that object's scope.
 */
#include "zm/dosya/kilit.h"
#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"
#include "zm/dosya/sistem.h"

#include "destek/dosya.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>
#include <nlohmann/json.hpp>

#ifdef Q_OS_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using zm::dosya::Kilit;
using zm::dosya::Sahip;
using zm::test::dosya_oku;
using zm::test::dosya_yaz;

namespace {

// `applicationPid` is static and needs no application object, so it can run during static
// initialisation.
const qint64 BENIM_PID = QCoreApplication::applicationPid();

// A monotonic clock the test moves by hand.
struct ElleSaat {
    double t = 1000.0;
    // The returned function holds a pointer to this object, so the clock has to outlive each
    // `Kilit` that was given it; the tests declare it first.
    Kilit::Saat saat() {
        return [this] { return t; };
    }
};

// The assertions return from this helper only, so after a failure here the calling test still runs
// on. Writing the file resets its time, so call this after the content is in place.
void zaman_ayarla(const QString& yol, const QDateTime& zaman) {
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zaman, QFileDevice::FileModificationTime));
}

// File times come in nanoseconds and are turned into seconds. Tests compare the result with
// `isaret` for exact equality, so both have to go through the same conversion.
double mtime(const QString& yol) { return static_cast<double>(zm::sistem::durum(yol).zaman) / 1e9; }

// A lock file as another program would have written it.
QByteArray kilit_icerigi(const QString& bilgisayar, qint64 pid, const QString& kimlik) {
    // `ordered_json` keeps the keys in the order written here. The start time is fixed and long
    // past, yet tests treat such a lock as fresh: age is judged by the file's modification time,
    // not by this field.
    return QByteArray::fromStdString(nlohmann::ordered_json{{"bicim", "zembra-kilit-1"},
                                                            {"kullanici", "tekniker"},
                                                            {"bilgisayar", bilgisayar.toStdString()},
                                                            {"pid", pid},
                                                            {"basladi", "2024-03-05T14:07:09+03:00"},
                                                            {"surum", "0.1.2"},
                                                            {"kimlik", kimlik.toStdString()}}
                                         .dump() +
                                     "\n");
}

Sahip sahip(const QString& kullanici, const QString& bilgisayar, qint64 pid = 0, const QString& basladi = {},
            const QString& kimlik = {}, double isaret = 0.0) {
    Sahip s;
    s.kullanici = kullanici;
    s.bilgisayar = bilgisayar;
    s.pid = pid;
    s.basladi = basladi;
    s.kimlik = kimlik;
    s.isaret = isaret;
    return s;
}

// Pins the local time zone for one test.
class SaatDilimi {
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    explicit SaatDilimi(const char* tz) : eski_(qgetenv("TZ")) { sec(tz); }
    ~SaatDilimi() {
        // A null array means the variable was not set at all, which differs from set but empty;
        // each state is restored as it was.
        eski_.isNull() ? qunsetenv("TZ") : qputenv("TZ", eski_);
        // The C library keeps its own parsed copy of the zone, so changing the variable has no
        // dependable effect on it until `tzset` runs.
        tzset();
    }
    // May be called repeatedly within one test; `eski_` is left alone, so the destructor still
    // restores the zone from before the first change.
    void sec(const char* tz) {
#ifdef Q_OS_WIN
        // Windows' C runtime reads TZ as a name and the hours west of UTC (Turkey: +3 since 2016).
        tz = std::string_view(tz) == "Europe/Istanbul" ? "TRT-3" : std::string_view(tz) == "UTC" ? "UTC0" : tz;
#endif
        qputenv("TZ", tz);
        tzset();
    }

private:
    QByteArray eski_;
};

// A child process that lives until its input closes: the shell's `read`, cmd's `set /p`.
void bekleyen_surec(QProcess& p) {
#ifdef Q_OS_WIN
    p.start(u"cmd.exe"_s, {u"/d"_s, u"/c"_s, u"set /p x="_s});
#else
    p.start(u"/bin/sh"_s, {u"-c"_s, u"read x"_s});
#endif
    // Waiting for the start makes `processId` valid for the caller, which has to close the input
    // later to let the child end.
    EXPECT_TRUE(p.waitForStarted());
}

// Gives the id of a process that has surely ended. The system may hand the number out again later,
// so callers rely on that not happening within the test.
qint64 biten_surec() {
    QProcess p;
    bekleyen_surec(p);
    // The id has to be read while the child is running; QProcess reports 0 once it has finished.
    const qint64 pid = p.processId();
    // Closing the pipe gives the child end of input, which ends its read and so the process.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished());
    EXPECT_GT(pid, 0);
    return pid;
}

// Each test gets a new folder. Members are initialised in order of declaration, so `tmp` has to
// stay ahead of the paths built from it. The document itself is not created: locking needs only
// its path, and an empty folder therefore means that no lock was left behind.
class Klasor : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString belge = tmp.filePath(u"Ortak Fiyatlar Şığ.katalog.json"_s);
    QString kilit_dosyasi = tmp.filePath(u"~$Ortak Fiyatlar Şığ.katalog.json.kilit"_s);
    // Hidden and system files are listed too, since a plain listing would pass over a leftover
    // lock carrying such an attribute.
    QStringList icindekiler() const {
        return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // Prefixing the local name guarantees a different one on whatever machine runs the test: "PC1"
    // becomes "BASKA-PC-PC1".
    QString baska_bilgisayar = u"BASKA-PC-"_s + zm::dosya::ben().second;
};

// Steps of the shared folder that the test bends: a take-over racing with another program, a create
// or write that the server refuses.
class AraIslemler : public zm::sistem::Islemler {
public:
    // Both hooks fire once, around the next rename, and receive its source and target.
    std::function<void(const QString&kaynak, const QString&hedef)> tasimadan_once, tasidiktan_sonra;
    // Replaces the exclusive create when set. Returning no value stands for "the file already
    // exists"; throwing stands for a refusal by the server.
    std::function<std::optional<int>(const QString&)> yeni_yerine;
    // Unlike the rename hooks this one stays set and runs before each write. By then the lock file
    // has been created, so an exception thrown here leaves an empty file for the lock code to deal
    // with.
    std::function<void()> yazmadan_once;
    // Counts attempts, including those answered by `yeni_yerine`, so it shows how often a create
    // was tried and not how often it succeeded.
    int yeni_sayisi = 0;
    int islem_sayisi = 0;  // every step through the seam

    int okumaya_ac(const QString& y) override {
        ++islem_sayisi;
        return Islemler::okumaya_ac(y);
    }
    std::optional<int> yeni(const QString& y) override {
        ++yeni_sayisi;
        ++islem_sayisi;
        return yeni_yerine ? yeni_yerine(y) : Islemler::yeni(y);
    }
    void yaz(int fd, QByteArrayView b, const QString& y) override {
        ++islem_sayisi;
        if (yazmadan_once) yazmadan_once();
        Islemler::yaz(fd, b, y);
    }
    void tasi(const QString& k, const QString& h) override {
        ++islem_sayisi;
        // The hook is emptied before it is called, so a second rename, such as the one that puts a
        // file back, does not set off the same interference again.
        if (tasimadan_once) std::exchange(tasimadan_once, nullptr)(k, h);
        Islemler::tasi(k, h);
        // Reached only if the rename did not throw.
        if (tasidiktan_sonra) std::exchange(tasidiktan_sonra, nullptr)(k, h);
    }
    void sil(const QString& y) override {
        ++islem_sayisi;
        Islemler::sil(y);
    }
    void dokun(const QString& y) override {
        ++islem_sayisi;
        Islemler::dokun(y);
    }
};

}  // namespace

// ---- Names, owner, probes --------------------------------------------------------------------

TEST(KilitYolu, BelgeninYanindaAdiKorunur) {
    QTemporaryDir tmp;
    const QString cwd = QDir::currentPath();
    struct Durum {
        QString belge, beklenen;
    } durumlar[] = {
        {tmp.filePath(u"a.zembra.json"_s), tmp.filePath(u"~$a.zembra.json.kilit"_s)},
        {tmp.filePath(u"Ortak Fiyatlar Şığ.katalog.json"_s), tmp.filePath(u"~$Ortak Fiyatlar Şığ.katalog.json.kilit"_s)},
        {u"alt/./x/../b.json"_s, cwd + u"/alt/~$b.json.kilit"_s},
    };
    // The last row is relative and unclean: "alt/./x/../b.json" is resolved against the current
    // directory and reduced to "alt/b.json" before the prefix and suffix are added to the file
    // name.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.belge.toStdString());
        EXPECT_EQ(zm::dosya::kilit_yolu(d.belge), QDir::toNativeSeparators(d.beklenen));
    }
    // Working out the name must not create anything, neither the lock nor the document.
    EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(Ben, OrtamDegiskenleriSirayla) {
    const QByteArray eski[] = {qgetenv("USERNAME"), qgetenv("USER"), qgetenv("COMPUTERNAME")};
    // Mirrors the expected fallback: the system's host name if COMPUTERNAME gives nothing, and a
    // question mark if that is empty too.
    const QString makine = QSysInfo::machineHostName().isEmpty() ? u"?"_s : QSysInfo::machineHostName();
    struct Durum {
        const char *username, *user, *computername;
        QString kullanici, bilgisayar;
    } durumlar[] = {
        {"ali", "veli", "CAD-07", u"ali"_s, u"CAD-07"_s},
        {"", "veli", nullptr, u"veli"_s, makine},
        {nullptr, nullptr, "", u"?"_s, makine},
    };
    for (const auto& d : durumlar) {
        // A null pointer removes the variable, while "" sets it to empty. Both have to fall
        // through to the next source: in the second row the empty USERNAME gives way to USER,
        // hence "veli".
        const auto ayarla = [](const char* ad, const char* deger) { deger ? qputenv(ad, deger) : qunsetenv(ad); };
        ayarla("USERNAME", d.username);
        ayarla("USER", d.user);
        ayarla("COMPUTERNAME", d.computername);
        EXPECT_EQ(zm::dosya::ben(), std::pair(d.kullanici, d.bilgisayar));
    }
    const char* adlar[] = {"USERNAME", "USER", "COMPUTERNAME"};
    // The saved values are matched to the names by position, so the two arrays have to keep the
    // same order. A failed expectation above does not return, so the environment is restored in
    // that case as well.
    for (int i = 0; i < 3; ++i) eski[i].isNull() ? qunsetenv(adlar[i]) : qputenv(adlar[i], eski[i]);
}

TEST(PidCanli, YasayanVeBitenSurecler) {
    EXPECT_TRUE(zm::dosya::pid_canli(BENIM_PID));
#ifdef Q_OS_WIN
    // No process 1 here: another program's live process.
    QProcess canli;
    bekleyen_surec(canli);
    EXPECT_TRUE(zm::dosya::pid_canli(canli.processId()));
    canli.closeWriteChannel();
    EXPECT_TRUE(canli.waitForFinished());
#else
    EXPECT_TRUE(zm::dosya::pid_canli(1));  // another user's process when not root: refused, but alive
#endif
    // 0 and negative ids would address process groups; they are never probed.
    for (const qint64 pid : {qint64(0), qint64(-1), qint64(-BENIM_PID), qint64(1) << 40}) {
        SCOPED_TRACE(pid);
        // The largest value, 1 << 40, has 32 zero low bits. Narrowed to a 32-bit id it would
        // become 0 and address the caller's own process group, so it has to be rejected before any
        // conversion.
        EXPECT_FALSE(zm::dosya::pid_canli(pid));
    }
    EXPECT_FALSE(zm::dosya::pid_canli(biten_surec()));
}

#ifdef Q_OS_LINUX
TEST(PidCanli, BeklenmemisBitenSurecOlmusSayilir) {
    const pid_t cocuk = ::fork();
    // `_exit` ends the child without running exit handlers or flushing buffers inherited from the
    // test program, which would otherwise repeat its output.
    if (cocuk == 0) ::_exit(0);
    ASSERT_GT(cocuk, 0);
    // Give it time to end; it stays a zombie until reaped below.
    for (int i = 0; i < 200 && zm::dosya::pid_canli(cocuk); ++i) QThread::msleep(10);
    // The loop waits at most 200 × 10 ms = 2 s. A zombie still has its id, so signal 0 to it
    // succeeds; the probe therefore has to look at the process state as well to call it dead.
    EXPECT_FALSE(zm::dosya::pid_canli(cocuk));
    ::waitpid(cocuk, nullptr, 0);
}
#endif

TEST(TarihMetni, YerelSaatVeBozukDegerler) {
    SaatDilimi dilim("UTC");
    struct Durum {
        const char* tz;
        QString iso, beklenen;
    } durumlar[] = {
        {"Europe/Istanbul", u"2024-03-05T14:07:09+03:00"_s, u"05.03.2024 14:07"_s},
        {"UTC", u"2024-03-05T14:07:09+03:00"_s, u"05.03.2024 11:07"_s},
        {"UTC", u"2024-03-05T14:07:09"_s, u"05.03.2024 14:07"_s},
        {"UTC", u"2024-03-05"_s, u"05.03.2024 00:00"_s},
        {"UTC", u""_s, u""_s},
        {"UTC", QString(), u""_s},
        {"UTC", u"tarih değil"_s, u""_s},
        {"UTC", u"2024-13-45T99:00"_s, u""_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.iso.toStdString() + " " + d.tz);
        // The zone changes per row: 14:07:09 at +03:00 reads 14:07 in Istanbul and 11:07 in UTC.
        // Text without an offset is taken as local time, a bare date as midnight, and seconds are
        // dropped.
        dilim.sec(d.tz);
        EXPECT_EQ(zm::dosya::tarih_metni(d.iso), d.beklenen);
    }
}

TEST(Sahip, MetinBaslangicVarsaEkler) {
    const SaatDilimi dilim("Europe/Istanbul");
    struct Durum {
        Sahip sahip;
        QString beklenen;
    } durumlar[] = {
        {sahip(u"tekniker"_s, u"CAD-07"_s, 0, u"2024-03-05T14:07:09+03:00"_s),
         u"tekniker (CAD-07; başlangıç 05.03.2024 14:07)"_s},
        {sahip(u"tekniker"_s, u"CAD-07"_s, 0, u"dün"_s), u"tekniker (CAD-07)"_s},
        {sahip(u"tekniker"_s, u"CAD-07"_s), u"tekniker (CAD-07)"_s},
        {{}, u"? (?)"_s},
    };
    // A start time that cannot be parsed is left out together with its label, so "dün" gives the
    // same text as no start time at all.
    for (const auto& d : durumlar) EXPECT_EQ(d.sahip.metin(), d.beklenen);
}

// ---- The lock file and its lifecycle --------------------------------------------------------

TEST_F(Klasor, IkiNesneSiraylaAlirVeBirakir) {
    // Both objects live in one process and so share user, computer and pid; only `kimlik` tells
    // their locks apart.
    Kilit k1(belge), k2(belge);
    EXPECT_EQ(k1.yol, QDir::toNativeSeparators(kilit_dosyasi));
    // No value means only that no other owner was found. A failed create gives the same answer, so
    // `bende` has to be checked to know that the lock is held.
    EXPECT_EQ(k1.al(), std::nullopt);
    EXPECT_TRUE(k1.bende);

    const std::optional<Sahip> sahip = k2.al();
    ASSERT_TRUE(sahip);
    EXPECT_EQ(sahip->pid, BENIM_PID);
    EXPECT_EQ(sahip->kimlik, k1.kimlik);
    EXPECT_FALSE(k2.bende);
    // The owner met by a failed attempt stays in `son`, where `esle` can show it later without
    // reading the file.
    EXPECT_EQ(k2.son->kimlik, k1.kimlik);

    k1.birak();
    EXPECT_FALSE(k1.bende);
    EXPECT_EQ(k2.al(), std::nullopt);
    EXPECT_TRUE(k2.bende);
    EXPECT_NE(k2.kimlik, k1.kimlik);
    k2.birak();
    EXPECT_TRUE(icindekiler().isEmpty());
}

TEST_F(Klasor, KilitDosyasiTekSatirJson) {
    Kilit k(belge);
    ASSERT_EQ(k.al(), std::nullopt);
    const auto [kullanici, bilgisayar] = zm::dosya::ben();
    const QString satir = QString::fromUtf8(dosya_oku(kilit_dosyasi));
    // The pattern fixes key order and the space after each colon and comma. Reading is not that
    // strict: `kilit_icerigi` writes compact JSON without those spaces, and its locks are
    // understood too.
    const QRegularExpression bicim(
        u"^\\{\"bicim\": \"zembra-kilit-1\", \"kullanici\": \"(.*)\", \"bilgisayar\": \"(.*)\", \"pid\": (\\d+), "
        "\"basladi\": \"(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d)\", \"surum\": \"(.*)\", "
        "\"kimlik\": \"([0-9a-f]{32})\"\\}\\n$"_s);
    const QRegularExpressionMatch m = bicim.match(satir);
    ASSERT_TRUE(m.hasMatch()) << satir.toStdString();
    EXPECT_EQ(m.captured(1), kullanici);
    EXPECT_EQ(m.captured(2), bilgisayar);
    EXPECT_EQ(m.captured(3).toLongLong(), BENIM_PID);
    // The parsed text carries its offset, so `secsTo` compares instants and the local zone plays
    // no part. Five seconds allow for a slow run.
    EXPECT_LE(qAbs(QDateTime::fromString(m.captured(4), Qt::ISODate).secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(m.captured(5), zm::SURUM);
    EXPECT_EQ(m.captured(6), k.kimlik);

    const std::optional<Sahip> okunan = k.oku();
    ASSERT_TRUE(okunan);
    EXPECT_EQ(okunan->kimlik, k.kimlik);
    EXPECT_EQ(okunan->isaret, mtime(kilit_dosyasi));
    EXPECT_EQ(okunan->isaret, k.oku()->isaret);
}

TEST_F(Klasor, TutulanKilitTekrarAlinmazDosyayaDokunulmaz) {
    Kilit k(belge);
    ASSERT_EQ(k.al(), std::nullopt);
    // Moving the time back 30 s makes a stray touch visible even where the file system stores
    // coarse times.
    zaman_ayarla(kilit_dosyasi, QDateTime::currentDateTime().addSecs(-30));
    const zm::sistem::Durum once = zm::sistem::durum(kilit_dosyasi);
    AraIslemler ara;
    // Declared after `ara`, so it is destroyed first and the seam does not point at a dead object.
    const zm::sistem::IslemlerYerine yerine(ara);
    EXPECT_EQ(k.al(), std::nullopt);
    EXPECT_EQ(ara.yeni_sayisi, 0);
    // A lock already held is answered from memory: no create, and the file keeps its state.
    EXPECT_EQ(zm::sistem::durum(kilit_dosyasi), once);
}

TEST_F(Klasor, OkunamayanKilitSoruIsaretliSahip) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QString kullanici;
        qint64 pid;
    } durumlar[] = {
        {"boş", "", u"?"_s, 0},
        {"BOM ile", "\xEF\xBB\xBF{\"kullanici\": \"ali\", \"pid\": 5}", u"?"_s, 0},
        {"JSON değil", "{\"kullanici\": \"ali\", ", u"?"_s, 0},
        {"dizi", "[1, 2]", u"?"_s, 0},
        {"UTF-8 değil", "{\"kullanici\": \"\xFF\"}", u"?"_s, 0},
        {"boş değerler", "{\"kullanici\": \"\", \"bilgisayar\": null, \"pid\": 0, \"kimlik\": false}", u"?"_s, 0},
        {"pid metin", "{\"kullanici\": \"ali\", \"pid\": \" 1234 \"}", u"ali"_s, 1234},
        {"pid kesirli", "{\"pid\": 12.9}", u"?"_s, 12},
        {"pid okunamaz", "{\"pid\": \"abc\"}", u"?"_s, 0},
        {"metin olmayan değerler", "{\"kullanici\": 12.0, \"pid\": true}", u"12.0"_s, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(kilit_dosyasi, d.icerik);
        // An unreadable file still yields an owner, with "?" and pid 0, because the lock exists
        // and must block. Damage to the text as a whole, such as the byte order mark, discards
        // even a readable name. Single odd values are converted instead: " 1234 " becomes 1234,
        // 12.9 becomes 12, `true` becomes 1.
        const std::optional<Sahip> s = Kilit(belge).oku();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->kullanici, d.kullanici);
        EXPECT_EQ(s->bilgisayar, u"?"_s);
        EXPECT_EQ(s->pid, d.pid);
        EXPECT_EQ(s->kimlik, QString());
        EXPECT_EQ(s->isaret, mtime(kilit_dosyasi));
    }
    QFile::remove(kilit_dosyasi);
    // A missing file gives no owner at all, which keeps "free" apart from "held by someone
    // unknown".
    EXPECT_EQ(Kilit(belge).oku(), std::nullopt);
}

TEST_F(Klasor, BayatlikYasSurecVeGozlemle) {
    ElleSaat saat;
    Kilit k(belge, saat.saat());
    // `isaret` is the lock's time mark in seconds, and the second argument of `bayat_mi` is the
    // present on that same scale.
    const Sahip yabanci = sahip(u"x"_s, baska_bilgisayar, 0, {}, u"a"_s, 5000.0);

    // Age: strictly more than 3600 s.
    EXPECT_FALSE(k.bayat_mi(yabanci, 5000.0 + 3600));
    // The hand clock has not moved between these two calls, so the watch rule cannot be what turns
    // the answer.
    EXPECT_TRUE(k.bayat_mi(yabanci, 5000.0 + 3600.001));

    // Watch: strictly more than 300 s unchanged under this object's own clock.
    Kilit w(belge, saat.saat());
    // The first call only starts the watch, at 1000. The next falls at 1300, exactly 300 s later
    // and not yet stale; the one at 1300.5 is. The age stays 1 s throughout, so the age rule has
    // no part in it.
    EXPECT_FALSE(w.bayat_mi(yabanci, 5001.0));
    saat.t += 300;
    EXPECT_FALSE(w.bayat_mi(yabanci, 5001.0));
    saat.t += 0.5;
    EXPECT_TRUE(w.bayat_mi(yabanci, 5001.0));

    // A lock refreshed every minute, or replaced by a new file, restarts the watch.
    Kilit t(belge, saat.saat());
    Sahip tazelenen = yabanci;
    for (int i = 0; i < 10; ++i) {
        // Ten rounds cover 600 s, twice the limit, but each brings a new `isaret` and so starts
        // the count again.
        EXPECT_FALSE(t.bayat_mi(tazelenen, tazelenen.isaret));
        saat.t += 60;
        tazelenen.isaret += 60;
    }
    saat.t += 250;
    Sahip yeni = tazelenen;
    yeni.kimlik = u"b"_s;
    // By now 310 s have passed since the last call, which would be stale for an unchanged lock.
    // The new mark and identity start a new watch instead.
    EXPECT_FALSE(t.bayat_mi(yeni, yeni.isaret));
    saat.t += 100;
    // Only 100 s count here, although 410 s have gone by since the last sighting of the earlier
    // lock.
    EXPECT_FALSE(t.bayat_mi(yeni, yeni.isaret));
}

TEST_F(Klasor, BuBilgisayardaOlmusSurecHemenBayat) {
    const QString bu = zm::dosya::ben().second;
    const qint64 olu = biten_surec();
    struct Durum {
        const char* ad;
        Sahip sahip;
        bool bayat;
    } durumlar[] = {
        {"ölü süreç", sahip(u"x"_s, bu, olu), true},
        {"harf büyüklüğü farklı ad", sahip(u"x"_s, bu.toLower() == bu ? bu.toUpper() : bu.toLower(), olu), true},
        {"yaşayan süreç", sahip(u"x"_s, bu, BENIM_PID), false},
        {"pid yok", sahip(u"x"_s, bu, 0), false},
        {"başka bilgisayar", sahip(u"x"_s, baska_bilgisayar, olu), false},
    };
    for (auto d : durumlar) {
        SCOPED_TRACE(d.ad);
        // With an age of 1 s and a clock that has just started, neither time rule applies and only
        // the process check can decide. A pid counts only if the computer name matches, ignoring
        // case; pid 0 proves nothing.
        d.sahip.isaret = 1000.0;
        ElleSaat saat;
        EXPECT_EQ(Kilit(belge, saat.saat()).bayat_mi(d.sahip, 1001.0), d.bayat);
    }
}

TEST_F(Klasor, BayatKilitDevralinir) {
    const QDateTime simdi = QDateTime::currentDateTime();
    struct Durum {
        const char* ad;
        QString bilgisayar;
        qint64 pid;
        QDateTime zaman;
        double izlenen;  // seconds watched before the second attempt
    } durumlar[] = {
        {"bir saatten eski", baska_bilgisayar, 0, simdi.addSecs(-3700), 0},
        {"süreci ölmüş", zm::dosya::ben().second, biten_surec(), simdi, 0},
        {"300 saniyeden uzun izlenmiş", baska_bilgisayar, 0, simdi, 301},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(kilit_dosyasi, kilit_icerigi(d.bilgisayar, d.pid, u"eskikimlik"_s));
        // Has to follow the write, which would set the time back to now.
        zaman_ayarla(kilit_dosyasi, d.zaman);
        ElleSaat saat;
        Kilit k(belge, saat.saat());
        // Watching needs an earlier look: the first attempt fails and starts the watch at 1000,
        // the second comes at 1301, past the 300 s limit. The other rows are stale at first sight.
        if (d.izlenen > 0) {
            ASSERT_TRUE(k.al());
            EXPECT_FALSE(k.bende);
            saat.t += d.izlenen;
        }
        EXPECT_EQ(k.al(), std::nullopt);
        EXPECT_TRUE(k.bende);
        ASSERT_TRUE(k.devralinan);
        EXPECT_EQ(k.devralinan->kimlik, u"eskikimlik"_s);
        EXPECT_EQ(k.oku()->kimlik, k.kimlik);
        // The stale file is moved aside during a take-over, so this also checks that the moved
        // copy has been deleted.
        EXPECT_EQ(icindekiler(), QStringList{QFileInfo(kilit_dosyasi).fileName()});
        k.birak();
    }
}

TEST_F(Klasor, TazeleVeBirakYalnizcaKendiKilidine) {
    ElleSaat saat;
    Kilit k(belge, saat.saat());
    ASSERT_EQ(k.al(), std::nullopt);
    zaman_ayarla(kilit_dosyasi, QDateTime::currentDateTime().addSecs(-120));
    const double eski = mtime(kilit_dosyasi);
    // Without the 120 s set back above, a refresh within the same clock tick might not show as a
    // later time.
    EXPECT_TRUE(k.tazele());
    EXPECT_GT(mtime(kilit_dosyasi), eski);

    // Someone judged it stale and put their own lock in its place.
    const QByteArray baskasinin = kilit_icerigi(baska_bilgisayar, 0, u"yenisahip"_s);
    dosya_yaz(kilit_dosyasi, baskasinin);
    EXPECT_FALSE(k.tazele());
    // Ownership is decided by the identity on disk, not by the flag in memory. Finding another's
    // lock drops the flag and leaves that file untouched.
    EXPECT_FALSE(k.bende);
    EXPECT_EQ(dosya_oku(kilit_dosyasi), baskasinin);

    ASSERT_TRUE(QFile::remove(kilit_dosyasi));
    ASSERT_EQ(k.al(), std::nullopt);
    dosya_yaz(kilit_dosyasi, baskasinin);
    // Here the object still believes it holds the lock, so `birak` has to compare identities
    // before it deletes anything.
    k.birak();
    EXPECT_FALSE(k.bende);
    EXPECT_EQ(dosya_oku(kilit_dosyasi), baskasinin);

    ASSERT_TRUE(QFile::remove(kilit_dosyasi));
    ASSERT_EQ(k.al(), std::nullopt);
    ASSERT_TRUE(QFile::remove(kilit_dosyasi));
    // A lock that has vanished is not created again by the refresh; the object merely stops
    // holding it.
    EXPECT_FALSE(k.tazele());
    EXPECT_FALSE(k.bende);
    EXPECT_TRUE(icindekiler().isEmpty());
}

TEST_F(Klasor, BaskasiBayatKilidiYokSayarDokunmaz) {
    ElleSaat saat;
    Kilit k(belge, saat.saat());
    dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, u"x"_s));
    ASSERT_TRUE(k.baskasi());
    EXPECT_EQ(k.son->kimlik, u"x"_s);

    zaman_ayarla(kilit_dosyasi, QDateTime::currentDateTime().addSecs(-4000));
    // A stale lock counts as no owner, and the remembered one is cleared too. The file stays,
    // since taking over is the business of `al`.
    EXPECT_EQ(k.baskasi(), std::nullopt);
    EXPECT_EQ(k.son, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(kilit_dosyasi));
}

TEST_F(Klasor, DevralmaArasindaYenilenenKilitKorunur) {
    // Between the staleness test and the rename, a colleague takes the lock afresh ("araya"); in the
    // second case yet another lock ("enyeni") appears before the moved file can be put back: the
    // moved file is then deleted and the take-over recorded, the new lock left standing.
    struct Durum {
        const char* ad;
        const char* sonra;  // written at the lock path right after the rename, or none
        QString beklenen_sahip;
        std::optional<QString> devralinan;
    } durumlar[] = {
        {"geri konur", nullptr, u"araya"_s, std::nullopt},
        {"geri konamaz, tasinan silinir, yenisine dokunulmaz", "enyeni", u"enyeni"_s, u"eski"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, u"eski"_s));
        zaman_ayarla(kilit_dosyasi, QDateTime::currentDateTime().addSecs(-4000));
        AraIslemler ara;
        // The new content lands after the lock was judged stale but before the rename, so the
        // rename carries off a valid lock. This can be noticed only by reading the identity in the
        // moved file.
        ara.tasimadan_once = [&](const QString&, const QString&) {
            dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, u"araya"_s));
        };
        if (d.sonra) {
            ara.tasidiktan_sonra = [&](const QString&, const QString&) {
                dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, QString::fromUtf8(d.sonra)));
            };
        }
        const zm::sistem::IslemlerYerine yerine(ara);
        ElleSaat saat;
        Kilit k(belge, saat.saat());
        // In the first row the path is free after the rename and "araya" is put back. In the
        // second "enyeni" already occupies it, and putting the file back would destroy a live
        // lock.
        const std::optional<Sahip> sahip = k.al();
        ASSERT_TRUE(sahip);
        EXPECT_EQ(sahip->kimlik, d.beklenen_sahip);
        EXPECT_FALSE(k.bende);
        EXPECT_EQ(k.oku()->kimlik, d.beklenen_sahip);
        // Identities are compared in optional form, so that "no take-over recorded" can be told
        // from a recorded one.
        EXPECT_EQ(k.devralinan ? std::optional(k.devralinan->kimlik) : std::nullopt, d.devralinan);
        EXPECT_EQ(icindekiler(), QStringList{QFileInfo(kilit_dosyasi).fileName()});
    }
}

TEST_F(Klasor, BayatSanilanKilitYenilenmisseTasinmaz) {
    // The holder released its lock and took a new one between our read and the take-over.
    dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, u"eski"_s));
    double t = 0;
    int soru = 0;
    // The clock doubles as the point of interference. The first attempt asks it once; the second
    // question comes while `al` is judging the old lock again, and the file is replaced at that
    // moment.
    Kilit k(belge, [&] {
        if (++soru == 2) dosya_yaz(kilit_dosyasi, kilit_icerigi(baska_bilgisayar, 0, u"yeni"_s));
        return t;
    });
    ASSERT_TRUE(k.al());
    // 301 s make the lock first seen stale, so only a fresh read before the rename can save its
    // replacement.
    t += 301;
    AraIslemler ara;
    bool tasindi = false;
    ara.tasimadan_once = [&](const QString&, const QString&) { tasindi = true; };
    const zm::sistem::IslemlerYerine yerine(ara);
    const std::optional<Sahip> sahip = k.al();
    ASSERT_TRUE(sahip);
    EXPECT_EQ(sahip->kimlik, u"yeni"_s);
    // Unlike the race inside the rename, this change is caught beforehand, so nothing is moved and
    // nothing has to be put back.
    EXPECT_FALSE(tasindi);
    EXPECT_FALSE(k.bende);
    EXPECT_FALSE(k.devralinan);
    EXPECT_EQ(icindekiler(), QStringList{QFileInfo(kilit_dosyasi).fileName()});
}

TEST_F(Klasor, UcDenemeTukenirseDiskteOlanDoner) {
    AraIslemler ara;
    ara.yeni_yerine = [](const QString&) { return std::nullopt; };  // "exists", then gone at every look
    const zm::sistem::IslemlerYerine yerine(ara);
    Kilit k(belge);
    EXPECT_EQ(k.al(), std::nullopt);
    // Each try is told that the file exists and then finds none to read. The limit of three keeps
    // this from looping forever; the result is neither an owner nor an error, and the lock is not
    // held.
    EXPECT_EQ(ara.yeni_sayisi, 3);
    EXPECT_FALSE(k.bende);
    EXPECT_TRUE(k.hata.isEmpty());
}

TEST_F(Klasor, OlusturmaHatasiHataAlanindaKalir) {
    AraIslemler ara;
    ara.yeni_yerine = [](const QString& y) -> std::optional<int> { throw zm::DosyaHatasi(y, u"erişim izni yok"_s); };
    {
        const zm::sistem::IslemlerYerine yerine(ara);
        Kilit k(belge);
        EXPECT_EQ(k.al(), std::nullopt);
        EXPECT_FALSE(k.bende);
        EXPECT_EQ(k.hata, k.yol + u": erişim izni yok"_s);
    }
    // A write that fails after the create (disk full, quota, network) is a failed lock too, never
    // an error for the caller.
    AraIslemler bozuk_yazma;
    bozuk_yazma.yazmadan_once = [&] { throw zm::DosyaHatasi(kilit_dosyasi, u"diskte yer kalmadı"_s); };
    // Lives longer than the failing seam below, so the same object can try again with working file
    // operations.
    Kilit k(belge);
    {
        const zm::sistem::IslemlerYerine yerine(bozuk_yazma);
        std::optional<Sahip> sonuc;
        EXPECT_NO_THROW(sonuc = k.al());
        EXPECT_EQ(sonuc, std::nullopt);
    }
    EXPECT_EQ(k.hata, kilit_dosyasi + u": diskte yer kalmadı"_s);
    // The half-made file is gone, so its own owner is not blocked by it.
    EXPECT_FALSE(k.bende);
    EXPECT_EQ(k.kimlik.size(), 32);
    EXPECT_TRUE(icindekiler().isEmpty());
    // A direct `al` tries again after a failure and clears the old error once it succeeds; `esle`
    // deliberately does not retry.
    EXPECT_EQ(k.al(), std::nullopt);
    EXPECT_TRUE(k.bende);
    EXPECT_TRUE(k.hata.isEmpty());
    k.birak();
}

// The folder was unreachable for a moment: the refresh lost sight of the lock, and when the folder
// came back the file with this object's identity was there again. It is ours, by `al` or by
// `baskasi`, and released like any held lock.
TEST_F(Klasor, KaybolupDonenKendiKilidiGeriAlinir) {
    struct Durum {
        const char* ad;
        bool al_ile;
    };
    for (const Durum d : {Durum{"al", true}, Durum{"baskasi", false}}) {
        SCOPED_TRACE(d.ad);
        Kilit k(belge);
        ASSERT_EQ(k.al(), std::nullopt);
        const QString kimlik = k.kimlik;
        const QString uzakta = tmp.filePath(u"uzakta"_s);
        // A rename keeps the content, so the file that comes back still carries this object's
        // identity.
        ASSERT_TRUE(QFile::rename(kilit_dosyasi, uzakta));
        EXPECT_FALSE(k.tazele());
        EXPECT_FALSE(k.bende);
        k.hata = u"klasöre ulaşılamadı"_s;  // a creation tried while it was away
        ASSERT_TRUE(QFile::rename(uzakta, kilit_dosyasi));

        // Even `baskasi`, which otherwise only looks, takes the lock back when the identity on
        // disk is its own. Otherwise the object would be shut out by its own file.
        EXPECT_EQ(d.al_ile ? k.al() : k.baskasi(), std::nullopt);
        EXPECT_TRUE(k.bende);
        EXPECT_TRUE(k.hata.isEmpty());
        EXPECT_EQ(k.son, std::nullopt);
        EXPECT_EQ(k.kimlik, kimlik);
        EXPECT_TRUE(k.tazele());
        k.birak();
        EXPECT_TRUE(icindekiler().isEmpty());
    }
}

// ---- Fitting the lock to the document ---------------------------------------------------------

TEST_F(Klasor, EsleKarariTablosu) {
    using zm::dosya::esle;
    // No lock kept, no change: an object, no file.
    auto [k0, s0] = esle(nullptr, belge, false);
    // `esle` takes over the kept lock, the document's path and whether changes are pending, and
    // hands back the lock to keep along with the owner to show.
    ASSERT_TRUE(k0);
    EXPECT_EQ(s0, std::nullopt);
    EXPECT_TRUE(icindekiler().isEmpty());

    // First change takes it; the same path spelled otherwise keeps the same object. Identity is
    // told by behaviour: a freed object's address may come back for the next one.
    Kilit* ilk = k0.get();
    auto [k1, s1] = esle(std::move(k0), belge, true);
    EXPECT_EQ(k1.get(), ilk);
    EXPECT_TRUE(k1->bende);
    const QString ilk_kimlik = k1->kimlik;
    // The path is cleaned as text, "/./alt/../" falling away, so the folder "alt" need not exist.
    const QString baska_yazim = tmp.path() + u"/./alt/../"_s + QFileInfo(belge).fileName();
    QFile::remove(kilit_dosyasi);  // held: nothing on disk is looked at
    auto [k2, s2] = esle(std::move(k1), baska_yazim, true);
    EXPECT_EQ(k2.get(), ilk);
    EXPECT_TRUE(k2->bende);
    EXPECT_EQ(k2->kimlik, ilk_kimlik);
    EXPECT_EQ(s2, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(kilit_dosyasi));

    // Saved under a new name with changes still pending: old lock released, new one taken.
    auto [k3, s3] = esle(std::move(k2), belge, false);
    // The call just before, with no change pending, gave the lock up, so it is taken here directly
    // to have one that the change of name must release.
    ASSERT_EQ(k3->al(), std::nullopt);
    const QString eski_kimlik = k3->kimlik;
    const QString yeni_belge = tmp.filePath(u"yeni ad.katalog.json"_s);
    auto [k4, s4] = esle(std::move(k3), yeni_belge, true);
    EXPECT_EQ(k4->dosya, zm::dosya::mutlak_yol(yeni_belge));
    EXPECT_NE(k4->kimlik, eski_kimlik);
    EXPECT_TRUE(k4->bende);
    // Finding just the new lock proves both halves: the old file was removed and the new one
    // created.
    EXPECT_EQ(icindekiler(), QStringList{u"~$yeni ad.katalog.json.kilit"_s});

    // The document loses its path: released, nothing kept.
    auto [k5, s5] = esle(std::move(k4), QString(), true);
    EXPECT_EQ(k5, nullptr);
    EXPECT_EQ(s5, std::nullopt);
    EXPECT_TRUE(icindekiler().isEmpty());
}

TEST_F(Klasor, EsleYabanciSahibiVeSonuVerir) {
    using zm::dosya::esle;
    Kilit tutan(belge);
    ASSERT_EQ(tutan.al(), std::nullopt);

    auto [k, sahip] = esle(nullptr, belge, true);
    ASSERT_TRUE(sahip);
    EXPECT_EQ(sahip->kimlik, tutan.kimlik);
    EXPECT_FALSE(k->bende);

    // Change given up: the owner last seen is shown again, without a new read.
    tutan.birak();
    auto [k2, sahip2] = esle(std::move(k), belge, false);
    // The holder's file is already gone, so this owner can only come from memory.
    ASSERT_TRUE(sahip2);
    EXPECT_EQ(sahip2->kimlik, tutan.kimlik);

    // Right after a successful take, no owner.
    auto [k3, sahip3] = esle(std::move(k2), belge, true);
    EXPECT_EQ(sahip3, std::nullopt);
    // With the holder gone the retry succeeds, and the remembered owner has to be cleared or it
    // would be shown beside a lock of our own.
    EXPECT_TRUE(k3->bende);
    auto [k4, sahip4] = esle(std::move(k3), belge, false);
    EXPECT_EQ(sahip4, std::nullopt);
    // Giving up the change also releases the held lock, leaving the folder empty.
    EXPECT_TRUE(icindekiler().isEmpty());
}

TEST_F(Klasor, EsleBasarisizOlusturmayiYinelemez) {
    AraIslemler ara;
    ara.yeni_yerine = [&](const QString& y) -> std::optional<int> { throw zm::DosyaHatasi(y, u"ağ yolu bulunamadı"_s); };
    const zm::sistem::IslemlerYerine yerine(ara);
    auto [k, s] = zm::dosya::esle(nullptr, belge, true);
    EXPECT_EQ(k->hata, k->yol + u": ağ yolu bulunamadı"_s);
    EXPECT_EQ(ara.yeni_sayisi, 1);
    // Every later edit and recalculation, change pending or not: not a single file operation.
    const int once = ara.islem_sayisi;
    // The sequence includes a step without changes, since going back to "changed" must not count
    // as a new occasion to try. On a dead network path each attempt could stall the edit that
    // caused it.
    for (const bool degisti : {true, true, false, true}) {
        SCOPED_TRACE(degisti);
        auto [k2, s2] = zm::dosya::esle(std::move(k), belge, degisti);
        EXPECT_EQ(s2, std::nullopt);
        EXPECT_FALSE(k2->hata.isEmpty());
        // `k` was moved from in the call above, so the lock has to be handed back for the next
        // round.
        k = std::move(k2);
    }
    EXPECT_EQ(ara.islem_sayisi, once);

    // Another path makes a new lock object, which tries anew.
    auto [k3, s3] = zm::dosya::esle(std::move(k), tmp.filePath(u"baska.katalog.json"_s), true);
    // The count goes from 1 to 2, one attempt for the new path. The seam still refuses, so the new
    // object ends with an error of its own.
    EXPECT_EQ(ara.yeni_sayisi, 2);
    EXPECT_FALSE(k3->hata.isEmpty());
}
