// The smoke test's window, cost-file, workbook, revision and purchase steps in their order on the
// sample, and that each holds the program to the sample's and the run's own figures: once a figure
// the run typed or generated is another, the step that rests on it fails, naming what differs.
#include "destek_gui/pencere.h"
#include "kurulum/adim_yardim.h"
#include "kurulum/adimlar.h"
#include "kurulum/ornek_bilgi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using zm::kurulum::Ek;
using zm::kurulum::Ortam;

namespace {

struct PencereAdimlari : ::testing::Test {
    static inline std::unique_ptr<QTemporaryDir> klasor;
    static inline std::unique_ptr<Ortam> o;
    static inline QStringList hatalar;  // of the steps run in order

    static void SetUpTestSuite() {
        zm::test::gunluk_metni();  // the log in a folder of its own
        klasor = std::make_unique<QTemporaryDir>();
        o = std::make_unique<Ortam>();
        o->gecici = klasor->path().toStdU16String();
        const std::pair<const char*, Ek (*)(Ortam&)> adimlar[] = {
            {"pencere", zm::kurulum::pencere},
            {"sirala_suz", zm::kurulum::sirala_suz},
            {"agac", zm::kurulum::agac_gorunumu},
            {"maliyet", zm::kurulum::maliyet},
            {"katalog", zm::kurulum::katalog_gidis_donus},
            {"xlsx", zm::kurulum::xlsx},
            {"geri_al", zm::kurulum::geri_al},
            {"revizyon", zm::kurulum::revizyon},
            {"satinalma", zm::kurulum::satinalma},
        };
        for (const auto& [ad, adim] : adimlar) {
            try {
                adim(*o);
            } catch (const std::exception& h) {
                hatalar << QString::fromUtf8(ad) + u": "_s + QString::fromUtf8(h.what());
            }
        }
    }
    static void TearDownTestSuite() {
        if (o->p) o->p->close();
        o.reset();
        klasor.reset();
    }
};

TEST_F(PencereAdimlari, OrnekteSiraylaGecer) { EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString(); }

// What a step's failure says.
QString hatasi(Ek (*adim)(Ortam&)) {
    try {
        adim(*PencereAdimlari::o);
    } catch (const std::exception& h) {
        return QString::fromUtf8(h.what());
    }
    return u"geçti"_s;
}

TEST_F(PencereAdimlari, BeklenenRakamBaskaysaAdimDurur) {
    ASSERT_TRUE(hatalar.isEmpty());
    Ortam& ortam = *o;
    zm::pencere::AnaPencere& p = ortam.pencere();
    // The root, the sub-assemblies, then the first production part.
    const QString ilk = ortam.ornek_bilgisi().anahtarlar.value(1 + 100);
    const QString eski_revizyon = zm::kurulum::gecici_yol(ortam, u"r00.ezl.json"_s);
    struct Durum {
        const char* ad;
        Ek (*adim)(Ortam&);
        std::function<void()> boz;
        QString hata;  // what the failure begins with
    };
    const Durum durumlar[] = {
        {"ağaç: kök toplamı kayıtlardan", zm::kurulum::agac_gorunumu,
         [&] {
             ortam.girdiler.fiyatlar.insert(ilk, {zm::Ondalik("1"), u"TRY"_s});
         },
         u"['"_s},
        {"Parça Listesi: satır tutarları", zm::kurulum::xlsx,
         [&] { ortam.girdiler.kurlar[u"EUR"_s] = zm::Ondalik("50"); }, u"Parça Listesi: "_s},
        {"revizyon: ayarlar yerinde", zm::kurulum::revizyon, [&] { ortam.girdiler.fire = zm::Ondalik(4); },
         u"maliyet dosyasında kâr "_s},
        {"revizyon: maliyet farkı", zm::kurulum::revizyon,
         [&] { ortam.miktarlar[eski_revizyon][ilk] += zm::Ondalik(1); }, u"maliyet farkı "_s},
        {"katalog kitabı: fiyatlar", zm::kurulum::katalog_gidis_donus,
         [&] {
             const auto& kayitlar = p.katalog.kayitlar();
             auto kopya = std::make_shared<zm::katalog::Kayit>(*kayitlar.front());
             *kopya->birim_fiyat += zm::Ondalik(1);
             p.katalog.guncelle(0, kopya);
         },
         u"katalog.xlsx: "_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const zm::kurulum::Girdiler girdiler = ortam.girdiler;
        const auto miktarlar = ortam.miktarlar;
        d.boz();
        const QString hata = hatasi(d.adim);
        EXPECT_NE(hata, u"geçti"_s);
        EXPECT_TRUE(hata.startsWith(d.hata)) << hata.toStdString();
        ortam.girdiler = girdiler;
        ortam.miktarlar = miktarlar;
        p.liste_sayfasi->agac_kutusu->setChecked(false);
    }
}

}  // namespace
