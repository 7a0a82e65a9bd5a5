// The shared folder without a window: the locks follow the documents, the band tells who else edits
// them and what became of their files, the check runs on the clock it is given.
#include "zm/dosya/ortak_klasor.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/kilit.h"

#include "destek/dosya.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::dosya::OrtakKlasor;
using zm::test::dosya_yaz;
using zm::test::zaman_ayarla;

namespace {

const QString BASKASI = u"tekniker (BASKA-PC; başlangıç 05.03.2024 14:07)"_s;
const QString BAS = u"Katalog (Fiyatlar.katalog.json)"_s;

// What a window keeps of one shared document, and what the shared folder showed it.
struct Pencere {
    double simdi = 1000.0;
    OrtakKlasor ortak{[this] { return simdi; }};
    std::optional<QString> yol;
    bool degisti = false;
    std::optional<zm::dosya::Iz> iz;
    int yenileme = 0;
    bool yenilenir = true;
    bool ertele = false;
    QString bant;
    QStringList notlar;

    // `yenilenebilir`: the document is opened again when it changed on disk and has no change.
    explicit Pencere(bool yenilenebilir = false) {
        ortak.bant_yaz = [this](const QString& metin) { bant = metin; };
        ortak.not_yaz = [this](const QString& metin) { notlar << metin; };
        ortak.ertele = [this] { return ertele; };
        zm::dosya::OrtakBelge belge{
            u"katalog"_s, u"Katalog"_s, [this] { return yol; }, [this] { return degisti; }, [this] { return &iz; }, {}};
        if (yenilenebilir)
            belge.yenile = [this] {
                ++yenileme;
                if (yenilenir) iz.emplace(*yol);
                return yenilenir;
            };
        ortak.ekle(std::move(belge));
    }
    // Opens the file at `yol_`, as a window does: path and fingerprint, then the locks in step.
    void ac(const QString& yol_) {
        yol = yol_;
        iz.emplace(yol_);
        ortak.kilit_durumu();
    }
    bool bende() const {
        const zm::dosya::Kilit* k = ortak.kilit(u"katalog"_s);
        return k && k->bende;
    }
};

// Counts how often the document is opened for reading, as hashing it does.
struct Sayac : zm::sistem::Islemler {
    QString yol;
    int acilis = 0;
    int okumaya_ac(const QString& y) override {
        if (y == yol) ++acilis;
        return Islemler::okumaya_ac(y);
    }
};

struct OrtakKlasorTesti : ::testing::Test {
    // The minute check's timer runs on an event dispatcher.
    int argc = 1;
    char ad[10] = "ortak";
    char* argv[2] = {ad, nullptr};
    QCoreApplication uygulama{argc, argv};
    QTemporaryDir tmp;
    QString belge = tmp.filePath(u"Fiyatlar.katalog.json"_s);
    QString kilit = zm::dosya::kilit_yolu(belge);

    void SetUp() override { dosya_yaz(belge, "{\"bicim\": 1}\n"); }
};

}  // namespace

TEST_F(OrtakKlasorTesti, KilitYolGelinceAlinirKapanincaBirakilir) {
    Pencere w;
    w.degisti = true;
    w.ortak.basla();
    w.ortak.kilit_durumu();
    EXPECT_EQ(w.ortak.kilit(u"katalog"_s), nullptr);

    // Saved under a name with a change still pending: the lock beside it is this window's.
    w.yol = belge;
    w.ortak.kilit_durumu();
    EXPECT_TRUE(w.bende());
    EXPECT_TRUE(QFileInfo::exists(kilit));
    EXPECT_TRUE(w.bant.isEmpty());
    EXPECT_EQ(w.ortak.yoldaki_kilit(tmp.filePath(u"alt/../Fiyatlar.katalog.json"_s)), w.ortak.kilit(u"katalog"_s));
    EXPECT_EQ(w.ortak.yoldaki_kilit(tmp.filePath(u"Baska.katalog.json"_s)), nullptr);
    EXPECT_TRUE(w.ortak.calisiyor());
    EXPECT_EQ(w.ortak.aralik_ms(), 60000);

    w.ortak.kapat();
    EXPECT_FALSE(QFileInfo::exists(kilit));
    EXPECT_FALSE(w.ortak.calisiyor());
    EXPECT_TRUE(w.notlar.isEmpty());
}

TEST_F(OrtakKlasorTesti, BaskasininKilidiBantta) {
    struct Durum {
        const char* ad;
        bool degisti;
        QString satir;
    } const durumlar[] = {
        {"degisiklik yok", false,
         BAS + u" şu anda "_s + BASKASI +
             u" tarafından düzenleniyor. Değişiklik yaparsanız bu dosyaya kaydedemezsiniz."_s},
        {"degisiklik var", true,
         BAS + u" şu anda "_s + BASKASI +
             u" tarafından düzenleniyor: değişikliğiniz bu dosyaya kaydedilemez. O kaydedip bırakınca yeniden "
             u"kaydedin ya da \"Farklı kaydet\" ile başka bir ada kaydedin."_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        zm::test::yabanci_kilit(belge);
        Pencere w;
        w.ac(belge);
        w.degisti = d.degisti;
        w.ortak.denetle();
        EXPECT_EQ(w.bant, d.satir);
        EXPECT_FALSE(w.bende());
        w.ortak.kapat();
        // The other user's lock stays theirs.
        EXPECT_TRUE(QFileInfo::exists(kilit));
        ASSERT_TRUE(QFile::remove(kilit));
    }
}

TEST_F(OrtakKlasorTesti, BayatKilitDevralinincaBirKezNotDuser) {
    zm::test::yabanci_kilit(belge);
    zm::test::zaman_ayarla(kilit, QDateTime::currentDateTime().addSecs(-2 * zm::dosya::ESKI_KILIT));
    Pencere w;
    w.ac(belge);
    w.degisti = true;
    w.ortak.kilit_durumu();
    w.ortak.kilit_durumu();
    EXPECT_TRUE(w.bende());
    EXPECT_EQ(w.notlar, QStringList{u"Katalog dosyasındaki bayat kilit devralındı ("_s + BASKASI + u")."_s});
    EXPECT_TRUE(w.bant.isEmpty());
}

TEST_F(OrtakKlasorTesti, DakikaDenetimiBaskasininKaydiniVeSilineniIsaretler) {
    const QString kaydedildi = u" siz açtıktan sonra başka biri tarafından kaydedildi: "_s;
    const QString yok = u" artık yerinde yok: silinmiş ya da taşınmış. "_s;
    // What becomes of the file between two checks (none: deleted), and the band line then without
    // and with a change of one's own.
    struct Adim {
        const char* ad;
        std::optional<QByteArray> icerik;
        QString degismemis;
        QString degismis;
    } const adimlar[] = {
        {"baskasi kaydetti", "{\"bicim\": 1, \"kayitlar\": []}\n",
         kaydedildi + u"son hâlini görmek için yeniden açın."_s, kaydedildi + u"kaydederken sorulur."_s},
        {"silindi", std::nullopt, yok + u"Elinizdeki hâlini saklamak için kaydedin."_s,
         yok + u"Kaydederseniz bu adla yeniden yazılır."_s},
        {"baskasi geri koydu", "{\"bicim\": 2}\n", kaydedildi + u"son hâlini görmek için yeniden açın."_s,
         kaydedildi + u"kaydederken sorulur."_s},
    };
    for (const bool degisti : {false, true}) {
        SCOPED_TRACE(degisti ? "degisiklik var" : "degisiklik yok");
        dosya_yaz(belge, "{\"bicim\": 1}\n");
        Pencere w;
        w.ac(belge);
        w.degisti = degisti;
        w.ortak.denetle();
        EXPECT_FALSE(w.ortak.diskte(u"katalog"_s));
        EXPECT_TRUE(w.bant.isEmpty());
        for (const Adim& a : adimlar) {
            SCOPED_TRACE(a.ad);
            if (a.icerik)
                dosya_yaz(belge, *a.icerik);
            else
                ASSERT_TRUE(QFile::remove(belge));
            w.ortak.denetle();
            EXPECT_TRUE(w.ortak.diskte(u"katalog"_s));
            EXPECT_EQ(w.bant, BAS + (degisti ? a.degismis : a.degismemis));
            EXPECT_EQ(w.bende(), degisti);
        }
        w.ortak.kapat();
    }
}

TEST_F(OrtakKlasorTesti, DiskteDegisenYalnizDegisikligiYoksaYenilenir) {
    struct Durum {
        const char* ad;
        bool degisti;
        bool yenilenir;
        int yenileme;
        QString bant;
    } const durumlar[] = {
        {"degisiklik yok", false, true, 1, {}},
        {"degisiklik var", true, true, 0,
         BAS + u" siz açtıktan sonra başka biri tarafından kaydedildi: kaydederken sorulur."_s},
        {"yenilenemedi", false, false, 1,
         BAS + u" siz açtıktan sonra başka biri tarafından kaydedildi: son hâlini görmek için yeniden açın."_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(belge, "{\"bicim\": 1}\n");
        Pencere w(true);
        w.ac(belge);
        w.degisti = d.degisti;
        w.yenilenir = d.yenilenir;
        // Unchanged on disk: nothing to reload.
        w.ortak.denetle();
        EXPECT_EQ(w.yenileme, 0);

        dosya_yaz(belge, "{\"bicim\": 1, \"kayitlar\": []}\n");
        w.ortak.denetle();
        EXPECT_EQ(w.yenileme, d.yenileme);
        EXPECT_EQ(w.ortak.diskte(u"katalog"_s), !d.bant.isEmpty());
        EXPECT_EQ(w.bant, d.bant);
        w.ortak.kapat();
    }
}

TEST_F(OrtakKlasorTesti, EtkinlesinceDenetimAraliktanSonraVeKutuKapaliyken) {
    struct Adim {
        const char* ad;
        double simdi;
        bool ertele;
        double son_denetim;
    } const adimlar[] = {
        {"ilk etkinlesme", 1000.0, false, 1000.0},       {"bes saniye dolmadi", 1005.0, false, 1000.0},
        {"bes saniye doldu", 1005.001, false, 1005.001}, {"acik kutu bekletir", 1020.0, true, 1005.001},
        {"kutu kapandi", 1020.0, false, 1020.0},
    };
    Pencere w;
    w.ac(belge);
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.ad);
        w.simdi = a.simdi;
        w.ertele = a.ertele;
        w.ortak.etkinlesti();
        EXPECT_EQ(w.ortak.son_denetim(), a.son_denetim);
    }

    // A check put off by an open box marks nothing either.
    dosya_yaz(belge, "{\"bicim\": 1, \"kayitlar\": []}\n");
    w.ertele = true;
    w.ortak.denetle();
    EXPECT_FALSE(w.ortak.diskte(u"katalog"_s));
    w.ertele = false;
    w.ortak.denetle();
    EXPECT_TRUE(w.ortak.diskte(u"katalog"_s));
}

// The check keeps the fingerprint it had to renew: five checks of an unchanged large file read it
// once where the fingerprint was taken within the file system's clock step of the file's last write
// (a later write in that step keeps the time) or the file was only touched since, and never where
// it was opened well after its last write.
TEST_F(OrtakKlasorTesti, DegismeyenDosyaBesDenetimdeEnCokBirKezOkunur) {
    const auto simdi = [] { return QDateTime::currentDateTime(); };
    const struct {
        const char* ad;
        std::function<void(const QString&)> acmadan_once, actiktan_sonra;
        int acilis;
    } durumlar[] = {
        {"yazıldıktan hemen sonra açıldı", [&](const QString& y) { zaman_ayarla(y, simdi().addMSecs(-1500)); },
         [](const QString& y) {
             const std::int64_t yazildi = zm::sistem::durum(y).zaman;
             while (QDateTime::currentMSecsSinceEpoch() * 1'000'000 - yazildi <= zm::dosya::ZAMAN_COZUNURLUGU)
                 QThread::msleep(20);
         },
         1},
        {"açıldıktan sonra yalnızca dokunuldu", [](const QString&) {},
         [&](const QString& y) { zaman_ayarla(y, simdi().addSecs(-10)); }, 1},
        {"son yazıştan çok sonra açıldı", [&](const QString& y) { zaman_ayarla(y, simdi().addSecs(-10)); },
         [](const QString&) {}, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(belge, QByteArray(3 << 20, 'x'));
        d.acmadan_once(belge);
        Pencere w;
        w.ac(belge);
        d.actiktan_sonra(belge);
        Sayac sayac;
        sayac.yol = belge;
        {
            const zm::sistem::IslemlerYerine yerine(sayac);
            for (int i = 0; i < 5; ++i) w.ortak.denetle();
        }
        EXPECT_EQ(sayac.acilis, d.acilis);
        EXPECT_FALSE(w.ortak.diskte(u"katalog"_s));
        w.ortak.kapat();
    }
}

// A document that changed on disk and stays open as it is (the cost file, or one with changes of
// its own) is checked every minute: its size alone tells where it differs, and once found changed
// it is not read again until its file changes once more.
TEST_F(OrtakKlasorTesti, DegismisDosyaDegismedikceYenidenOkunmaz) {
    const QByteArray ilk = "{\"bicim\": 1}\n";
    // What the file becomes before three checks (none: left as it is), whether it is written just
    // now, within the clock step of the checks, how often they read it, and whether they find it
    // changed. A status found different within its clock step may still change unseen: it is
    // read again at every check until the step has passed.
    const struct {
        const char* ad;
        std::optional<QByteArray> icerik;
        bool az_once;
        int acilis;
        bool diskte;
    } adimlar[] = {
        {"boyu farklı", "{\"bicim\": 1, \"kayitlar\": []}\n", false, 0, true},
        {"boyu farklı, yine denetlendi", std::nullopt, false, 0, true},
        {"aynı boyda başka içerik", "{\"bicim\": 2}\n", false, 1, true},
        {"değişmiş, yine denetlendi", std::nullopt, false, 0, true},
        {"aynı boyda yine değişti", "{\"bicim\": 3}\n", false, 1, true},
        {"aynı boyda az önce değişti", "{\"bicim\": 4}\n", true, 3, true},
        {"eski hâline döndü", ilk, false, 1, false},
        {"eski hâlinde, yine denetlendi", std::nullopt, false, 0, false},
    };
    dosya_yaz(belge, ilk);
    zaman_ayarla(belge, QDateTime::currentDateTime().addSecs(-60));
    Pencere w;
    w.ac(belge);
    w.degisti = true;
    Sayac sayac;
    sayac.yol = belge;
    const zm::sistem::IslemlerYerine yerine(sayac);
    QDateTime yazildi = QDateTime::currentDateTime().addSecs(-50);
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.ad);
        if (a.icerik) {
            dosya_yaz(belge, *a.icerik);
            // Else saved by someone a while ago, so no clock step is pending.
            if (!a.az_once) zaman_ayarla(belge, yazildi = yazildi.addSecs(5));
        }
        sayac.acilis = 0;
        for (int i = 0; i < 3; ++i) w.ortak.denetle();
        EXPECT_EQ(sayac.acilis, a.acilis);
        EXPECT_EQ(w.ortak.diskte(u"katalog"_s), a.diskte);
    }
    w.ortak.kapat();
}
