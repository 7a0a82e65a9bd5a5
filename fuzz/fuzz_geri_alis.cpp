// A priced parts-list workbook read back after a user edited it: every row and cost note read,
// every cell turned into text and number as the preview turns it, the preview against a small
// priced project whose items the seed workbook names, and the preview applied. Applied settings
// are the ones in force, so the same workbook previewed again changes nothing.

#include "fuzz/destek.h"
#include "zm/fark/geri_alis.h"
#include "zm/fark/geri_alis_ic.h"
#include "zm/katalog/katalog.h"

#include <memory>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A cell's text never fails; its number fails only as a number that cannot be read.
void cevir(const zm::xlsx::Hucre& h) {
    try {
        zm::geri_alis::ic::hucre_metni(h);
    } catch (const zm::Hata& e) {
        throw std::runtime_error(std::string("hucre_metni başarısız: ") + e.what());
    }
    try {
        zm::geri_alis::ic::hucre_sayisi(h);
    } catch (const zm::SayiHatasi&) {
    } catch (const zm::Hata& e) {
        throw std::runtime_error(std::string("hucre_sayisi SayiHatasi dışında başarısız: ") + e.what());
    }
}

zm::liste::Kalem kalem(const QString& kod, const char* miktar, const QString& tanim, const QString& birim) {
    zm::liste::Kalem k;
    k.anahtar = u"k:"_s + kod;
    k.kod = kod;
    k.tanim = tanim;
    k.birim = birim;
    k.miktar = zm::Ondalik(miktar);
    return k;
}

// K1 from the catalogue, K2 at a project price in EUR, and a bought part named by maker and
// order number only.
struct Proje {
    std::shared_ptr<zm::liste::ParcaListesi> liste = std::make_shared<zm::liste::ParcaListesi>();
    zm::katalog::Katalog katalog;
    zm::maliyet::MaliyetDosyasi dosya;

    Proje() {
        zm::liste::Kalem alinan = kalem({}, "1", u"Silindir"_s, u"adet"_s);
        alinan.anahtar = u"e:festo|dsn-20"_s;
        alinan.uretici = u"Festo"_s;
        alinan.siparis_no = u"DSN-20"_s;
        liste->kalemler = {kalem(u"K1"_s, "4", u"Vida M8"_s, u"adet"_s), kalem(u"K2"_s, "2.5", u"Sac 2 mm"_s, u"kg"_s),
                           alinan};
        liste->sha = u"sha"_s;
        auto r = std::make_shared<zm::katalog::Kayit>();
        r->kod = u"K1"_s;
        r->birim_fiyat = zm::Ondalik("1.25");
        r->tedarikci = u"A"_s;
        katalog = zm::katalog::Katalog({r});
        dosya.kurlar[u"EUR"_s] = {zm::Ondalik("35.10"), u"2026-01-02"_s};
        dosya.kurlar[u"USD"_s] = {zm::Ondalik("32.40"), u"2026-01-02"_s};
        zm::maliyet::KalemAyari ayar;
        ayar.birim_fiyat = zm::Ondalik(7);
        ayar.para = u"EUR"_s;
        dosya.ayarla(u"k:K2"_s, ayar);
    }
    zm::maliyet::Sonuc sonuc() const { return zm::maliyet::hesapla(liste, &katalog, dosya); }
};

void onizle_ve_uygula(const QString& yol) {
    Proje p;
    const zm::geri_alis::GeriOnizleme on = zm::geri_alis::onizle(yol, p.sonuc(), p.dosya);
    on.ozet();
    const auto [uygulanan, yazilan] = zm::geri_alis::uygula(on, p.dosya, p.liste.get(), &p.katalog, u"2026-01-01"_s);
    if (uygulanan != int(on.degisecek.size()))
        throw std::runtime_error("uygula " + std::to_string(uygulanan) + " değişiklik döndürdü, önizleme " +
                                 std::to_string(on.degisecek.size()));
    const zm::geri_alis::GeriOnizleme yine = zm::geri_alis::onizle(yol, p.sonuc(), p.dosya);
    if (!yine.degisecek.empty())
        throw std::runtime_error("uygulanan önizlemeden sonra yine " + std::to_string(yine.degisecek.size()) +
                                 " değişiklik, ilki satır " + std::to_string(yine.degisecek.front().satir) + ": " +
                                 yine.ozet().toStdString());
    (void)yazilan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    zm::fuzz::dogrulayici_gerekli();
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.xlsx"_s);
    zm::fuzz::oku([&] {
        const zm::geri_alis::Okunan o = zm::geri_alis::oku(yol);
        const auto hucreler = [](zm::xlsx::SatirGorunumu satir) {
            satir.dolu([](qsizetype, const zm::xlsx::Hucre& h) { cevir(h); });
        };
        for (const auto& [no, satir] : o.satirlar) hucreler(satir);
        for (const zm::xlsx::SatirGorunumu satir : o.maliyet) hucreler(satir);
        onizle_ve_uygula(yol);
    });
    return 0;
}
