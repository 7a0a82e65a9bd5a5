// The read-back against the parts-list workbook the program writes itself: untouched, and after
// LibreOffice has opened and saved it again, nothing is taken and nothing is refused.
#include "destek/soffice.h"
#include "zm/kitaplar/excel_liste.h"
#include "zm/fark/geri_alis.h"
#include "zm/maliyet/ornek.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

// The sample list with its catalogue, some project prices in a foreign currency, types and notes.
struct Donus : ::testing::Test {
    // Declared first, so it is destroyed last: every path the fixture builds lies in this folder.
    QTemporaryDir klasor;
    std::shared_ptr<const liste::ParcaListesi> liste;
    std::optional<katalog::Katalog> katalog;
    std::shared_ptr<maliyet::MaliyetDosyasi> dosya = std::make_shared<maliyet::MaliyetDosyasi>();
    std::shared_ptr<const maliyet::Sonuc> sonuc;
    QString yol;

    // Builds the chain the tests start from: a sample list and catalogue, a cost file with edits,
    // the result computed from them, and the workbook written from that result.
    void SetUp() override {
        auto [liste_yolu, k] = ornek::uret(120, klasor.path());
        liste = std::make_shared<const liste::ParcaListesi>(liste::ac(liste_yolu));
        katalog.emplace(std::move(k));
        dosya->kurlar[u"EUR"_s] = {Ondalik("35.10"), u"2026-11-19"_s};
        int i = 0;
        for (const liste::Kalem& kalem : liste->kalemler) {
            // The counter rises only for items that can be priced, because the first test
            // short-circuits. The 7th, 14th, 21st and so on get the settings below.
            if (!maliyet::fiyatlanir_mi(kalem) || ++i % 7 != 0) continue;
            maliyet::KalemAyari a;
            a.birim_fiyat = Ondalik("902.85");
            a.para = u"EUR"_s;
            // The double space is deliberate: a read-back that collapsed blanks would report the
            // note as changed.
            a.not_ = u"iç  boşluklu not"_s;
            // At i = 7 the type is FASON, at 14 it is empty, at 21 FASON again, so both kinds
            // reach the workbook.
            a.tur = i % 2 ? maliyet::FASON : QString();
            dosya->ayarla(kalem.anahtar, a, &kalem);
        }
        // Must follow the loop, since the calculation takes the settings stored there.
        sonuc = std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(liste, &*katalog, *dosya));
        yol = excel::cikis_yaz(klasor.filePath(u"ornek Parça Listesi.xlsx"_s), liste, sonuc, dosya, katalog->ad());
    }

    // The whole summary text, with each result line counted as unchanged and the other four counts
    // at zero.
    QString beklenen() const {
        return u"0 kalem değişecek, "_s + QString::number(sonuc->satirlar.size()) +
               u" aynı, 0 hatalı, 0 bulunamayan, 0 salt okunur değişiklik (alınmaz)"_s;
    }
};

}  // namespace

TEST_F(Donus, DegismemisKitapHicBirSeyAlmaz) {
    const geri_alis::GeriOnizleme on = geri_alis::onizle(yol, *sonuc, *dosya);
    EXPECT_EQ(on.ozet(), beklenen());
    EXPECT_TRUE(on.notlar.isEmpty()) << on.notlar.join(u'\n').toStdString();
}

TEST_F(Donus, LibreOfficeKaydettiktenSonraDaAyni) {
    ZM_SOFFICE_GEREKIR();
    QString hata;
    const QDir cikti(klasor.filePath(u"lo"_s));
    ASSERT_TRUE(QDir().mkpath(cikti.path()));
    // The converted copy has the same extension as its source, so it goes to a folder of its own
    // and leaves the workbook at yol alone.
    const auto kaydedilen = test::soffice_donustur(yol, cikti.path(), u"xlsx"_s, &hata);
    ASSERT_TRUE(kaydedilen) << hata.toStdString();
    const geri_alis::GeriOnizleme on = geri_alis::onizle(*kaydedilen, *sonuc, *dosya);
    EXPECT_EQ(on.ozet(), beklenen());
    // A wrong summary gives just counts; these loops name the row, heading and both values behind
    // them.
    for (const auto& s : on.salt)
        ADD_FAILURE() << s.satir << " " << s.baslik.toStdString() << ": " << s.eski.toStdString() << " → "
                      << s.yeni.toStdString();
    for (const auto& [no, m] : on.hatali) ADD_FAILURE() << no << " " << m.toStdString();
    EXPECT_TRUE(on.notlar.isEmpty()) << on.notlar.join(u'\n').toStdString();
}
