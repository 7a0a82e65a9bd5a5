// The "Maliyet" sheet's lines: what was priced with what, the rates, the totals and the suggested
// price, then the cost file's labour and extra lines.

#include "zm/kitaplar/excel_liste.h"
#include "zm/temel/paket.h"

#include <QDateTime>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::excel {

namespace {

// The keys are copied out and sorted as plain strings, which makes the order of the lines
// independent of the map's own order. An empty map gives no lines.
template <typename Harita>
QStringList sirali_kodlar(const Harita& h) {
    QStringList kodlar;
    for (const auto& [kod, deger] : h) kodlar << kod;
    std::sort(kodlar.begin(), kodlar.end());
    return kodlar;
}

}  // namespace

std::vector<OzetSatiri> maliyet_ozeti(const liste::ParcaListesi* liste, const maliyet::Sonuc& sonuc,
                                      const maliyet::MaliyetDosyasi& dosya, const QString& katalog_adi,
                                      const QDateTime& an) {
    std::vector<OzetSatiri> o;
    // The defaults are an empty cell in text format, so ekle({}) makes a blank separator line and
    // a call with a label alone makes a heading.
    const auto ekle = [&o](QString etiket, xlsx::Hucre deger = {}, const QString& bicim = METIN) {
        o.push_back({std::move(etiket), std::move(deger), bicim});
    };
    ekle(OZET_BASLIGI);
    ekle(u"Proje kodu"_s, dosya.proje_kodu);
    ekle(u"Parça listesi"_s, liste ? liste->ad() : QString());
    ekle(u"Fiyat kataloğu"_s, katalog_adi);
    ekle(u"Hazırlandı"_s, an.toString(u"dd.MM.yyyy HH:mm"_s) + u" · "_s + AD + u' ' + SURUM);
    ekle({});
    ekle(u"Kurlar (elle girildi)"_s);
    for (const QString& kod : sirali_kodlar(dosya.kurlar)) {
        const maliyet::Kur& kur = dosya.kurlar.at(kod);
        // The rate's date goes into the label, in brackets, and is left out when none was
        // recorded.
        ekle(u"  "_s + kod + (kur.tarih.isEmpty() ? QString() : u" ("_s + kur.tarih + u')'), kur.kur, KUR);
    }
    ekle({});
    for (const auto& [kod, ad] : maliyet::TUR_ADI) {
        const auto toplam = sonuc.turler.find(kod);
        // Each kind in TUR_ADI gets a line, with zero where the result has no total for it, so the
        // block keeps the same rows from one costing to the next.
        ekle(ad, toplam == sonuc.turler.end() ? Ondalik() : toplam->second, PARA);
    }
    // The percentages in the labels come from the cost file while the amounts come ready from
    // sonuc, so the two agree only if sonuc was calculated from this same dosya.
    ekle(u"Fire (malzemenin %"_s + sayi::miktar_yaz(dosya.fire) + u')', sonuc.fire, PARA);
    ekle(u"Ara toplam"_s, sonuc.ara, PARA);
    ekle(u"Genel gider (%"_s + sayi::miktar_yaz(dosya.genel_gider) + u')', sonuc.genel_gider, PARA);
    ekle(OZET_MALIYET, sonuc.maliyet, PARA);
    ekle(u"Kâr payı %"_s + sayi::miktar_yaz(dosya.kar));
    ekle(OZET_ONERILEN, sonuc.onerilen, PARA);
    for (const QString& kod : sirali_kodlar(sonuc.doviz))
        ekle(u"Önerilen fiyat ("_s + kod + u')', sonuc.doviz.at(kod), PARA);
    ekle({});
    ekle(u"Fiyatı olmayan kalem: "_s + QString::number(sonuc.fiyatsiz) + u"; kuru girilmemiş para: "_s +
         (sonuc.kursuz.isEmpty() ? u"yok"_s : sonuc.kursuz.join(u", "_s)));
    ekle(u"Önerilen fiyat yalnız öneridir; teklif ve onay VELORA TERAVIN'de."_s);
    if (!dosya.iscilik.empty()) {
        ekle({});
        ekle(u"İşçilik"_s);
        // The amount is worked out here from the two numbers in the label: 2,5 hours at 400 TL
        // gives 1000.
        for (const maliyet::Iscilik& i : dosya.iscilik)
            ekle(u"  "_s + i.ad + u": "_s + sayi::miktar_yaz(i.saat) + u" saat × "_s + sayi::miktar_yaz(i.ucret) +
                     u" TL"_s,
                 i.saat * i.ucret, PARA);
    }
    if (!dosya.ek_satirlar.empty()) {
        ekle({});
        ekle(u"Ek satırlar"_s);
        // The amount is written as stored, without conversion to TL, which is why the label names
        // its currency.
        for (const maliyet::EkSatir& e : dosya.ek_satirlar)
            ekle(u"  "_s + e.tanim + u" ("_s + maliyet::tur_etiketi(e.tur) + u", "_s + e.para + u')', e.tutar, PARA);
    }
    return o;
}

}  // namespace zm::excel
