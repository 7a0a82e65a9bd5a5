// Preparing the cost estimate: the open cost summarised into rows that TERAVIN can recompute exactly.

#include "zm/aktarim/teravin.h"
#include "zm/aktarim/teravin_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace zm::teravin {
namespace {

std::string utf8(const QString& m) { return m.toStdString(); }

// A missing key gives an empty string, just as a key with an empty value does, and the callers
// treat both as absent.
QString ust_metni(const liste::ParcaListesi& liste, const QString& anahtar) {
    const auto i = liste.ust.find(anahtar);
    return i == liste.ust.end() ? QString() : i->second.toString();
}

// Empty entries are left out of the parts list object, while the cost file's name and the project
// code stay in as null, so those two keys are present in every result.
ordered_json kaynak_nesnesi(const liste::ParcaListesi& liste, const maliyet::MaliyetDosyasi& dosya) {
    ordered_json pl = ordered_json::object();
    const std::pair<const char*, QString> alanlar[] = {
        {"dosya", liste.ad()},
        {"sha256", liste.sha},
        {"bicim", liste.bicim},
        {"belge_kimligi", ust_metni(liste, u"belge_kimligi"_s)},
    };
    for (const auto& [ad, deger] : alanlar)
        if (!deger.isEmpty()) pl[ad] = utf8(deger);

    const QString liste_kodu = ust_metni(liste, u"proje_kodu"_s);
    // The cost file's own project code wins; the code from the parts list fills in only when that
    // one is empty.
    const QString proje = !dosya.proje_kodu.isEmpty() ? dosya.proje_kodu : liste_kodu;
    ordered_json k = ordered_json::object();
    k["kimlik"] = utf8(dosya.kimlik);
    k["maliyet_dosyasi"] = dosya.yol ? ordered_json(utf8(dosya::dosya_adi(*dosya.yol))) : ordered_json(nullptr);
    k["parca_listesi"] = std::move(pl);
    k["proje_kodu"] = proje.isEmpty() ? ordered_json(nullptr) : ordered_json(utf8(proje));
    return k;
}

}  // namespace

// Missing input, an unknown currency or an unusable rate or rate date stops the preparation with
// TeravinHatasi. Gaps in the cost itself do not: they end up in eksikler and uyarilar, and the
// caller still gets a preview.
EztOnizleme hazirla(const liste::ParcaListesi* liste, const maliyet::Sonuc* sonuc, const maliyet::MaliyetDosyasi& dosya,
                    const QString& para) {
    if (!liste || !sonuc) throw TeravinHatasi(u"Önce bir parça listesi açın."_s);
    if (!PARALAR.contains(para))
        throw TeravinHatasi(u"TERAVIN bu para birimini tanımıyor: %1 (%2)."_s.arg(para, PARALAR.join(u", "_s)));

    // A rate of zero or below prices nothing, as in the cost calculation.
    const katalog::Kurlar kurlar = maliyet::gecerli_kurlar(dosya);
    // For TRY the rate stays one and the date empty, so the conversion below only rounds.
    Ondalik kur = BIR;
    QString kur_tarihi;
    if (para != u"TRY"_s) {
        const auto k = kurlar.find(para);
        if (k == kurlar.end())
            throw TeravinHatasi(
                u"%1 kuru yok. Maliyet sekmesinde %1 kurunu (1 %1 = ? TL) girin; tutarlar teklifin "
                u"para birimine bu kurla çevrilir."_s.arg(para));
        kur = k->second;
        // The valid rates give just the number, so the date comes from the cost file's own entry
        // for the same currency.
        kur_tarihi = dosya.kurlar.at(para).tarih;
        if (!ic::iso_tarih_mi(kur_tarihi))
            throw TeravinHatasi(
                u"%1 kurunun tarihi %2. Maliyet sekmesinde kur tarihini yazın (GG.AA.YYYY): TERAVIN "
                u"kurun hangi güne ait olduğunu ister."_s.arg(para, kur_tarihi.isEmpty() ? u"yok"_s : u"okunamadı"_s));
    }
    // TL to the offer's currency, rounded after the division: at a rate of 40, 1000 TL becomes 25.
    // Each row is rounded by itself, so the rows may differ slightly from a converted total. At a
    // rate of 3, two rows of 10 TL give 3.33 + 3.33 = 6.66, while 20 TL gives 6.67.
    const auto cevir = [&](const Ondalik& tl) { return sayi::kurus(tl / kur); };

    std::vector<EztSatiri> satirlar;
    // A lump-sum row has a quantity of one, so quantity times unit price is the amount itself and
    // no rounding difference can arise. The amount must already be in the offer's currency.
    const auto takim = [&](const QString& tur, const QString& rol, const QString& tanim, const Ondalik& tutar) {
        satirlar.push_back({tur, rol, ic::kisalt(tanim), BIR, TAKIM, sayi::kurus(tutar)});
    };

    // Item sums per cost type; a type outside the five (a hand-edited cost file) counts as "diger".
    tsl::ordered_map<QString, std::pair<Ondalik, int>> kalemler;
    // Filling in the types first fixes the row order, because the map keeps insertion order
    // whatever order the items come in.
    for (const QString& t : TURLER_) kalemler.emplace(t, std::pair{sayi::SIFIR, 0});
    for (const maliyet::Satir& s : sonuc->satirlar) {
        // An item without an amount is left out of the count too, so the number in the row's
        // description covers just the items behind its sum.
        if (!s.tutar_tl) continue;
        auto& [tl, n] = kalemler[TURLER_.contains(s.tur) ? s.tur : maliyet::DIGER];
        tl += *s.tutar_tl;
        ++n;
    }
    // The exact TL sum is converted once per type, which keeps rounding differences from piling up
    // item by item.
    for (const auto& [tur, toplam] : kalemler)
        if (!toplam.first.sifir_mi())
            takim(tur, u"kalemler"_s, u"%1 — parça listesi (%2 kalem)"_s.arg(maliyet::TUR_ADI.at(tur)).arg(toplam.second),
                  cevir(toplam.first));

    if (!sonuc->fire.sifir_mi())
        takim(maliyet::MALZEME, u"fire"_s, u"Fire (%1)"_s.arg(ic::yuzde_metni(dosya.fire)), cevir(sonuc->fire));

    for (const maliyet::Iscilik& i : dosya.iscilik) {
        // Labour is rounded in TL first, so the converted amount starts from the same figure that
        // the hours check below compares with.
        const Ondalik tutar = sayi::kurus(i.saat * i.ucret);
        if (tutar.sifir_mi()) continue;
        const QString ad = i.ad.trimmed().isEmpty() ? u"İşçilik"_s : i.ad.trimmed();
        // Hours and rate go out as they are only if their product needs no rounding: 2.5 × 300.10
        // = 750.25 qualifies, 1.25 × 10.01 = 12.5125 does not. Another currency would need a
        // converted hourly rate, whose rounding could break the product, so such labour becomes a
        // lump sum with the hours and rate in its text.
        const bool saatli = para == u"TRY"_s && ic::iki_hane_mi(i.saat) && ic::iki_hane_mi(i.ucret) &&
                            i.saat > sayi::SIFIR && i.saat * i.ucret == tutar;
        if (saatli)
            satirlar.push_back({maliyet::ISCILIK, u"iscilik"_s, ic::kisalt(ad), i.saat, SAAT, i.ucret});
        else
            takim(maliyet::ISCILIK, u"iscilik"_s,
                  u"%1 (%2 saat × %3 TL)"_s.arg(ad, sayi::miktar_yaz(i.saat), sayi::fiyat_yaz(i.ucret)), cevir(tutar));
    }

    for (const maliyet::EkSatir& e : dosya.ek_satirlar) {
        const auto k = kurlar.find(e.para);
        // A row in a currency without a valid rate produces nothing here; the warning about such
        // currencies is built from sonuc, not from this loop.
        if (k == kurlar.end() || e.tutar.sifir_mi()) continue;
        const QString tur = TURLER_.contains(e.tur) ? e.tur : maliyet::DIGER;
        const QString ad = e.tanim.trimmed().isEmpty() ? u"Ek satır"_s : e.tanim.trimmed();
        // An amount already in the offer's currency skips the trip through TL and its two
        // roundings. Otherwise 100 USD at 40 is 4000 TL, and in a EUR offer at 50 it becomes 80
        // EUR, with the original amount kept in the description.
        if (e.para == para)
            takim(tur, u"ek"_s, ad, sayi::kurus(e.tutar));
        else
            takim(tur, u"ek"_s, u"%1 (%2 %3)"_s.arg(ad, sayi::fiyat_yaz(e.tutar), e.para),
                  cevir(sayi::kurus(e.tutar * k->second)));
    }

    if (!sonuc->genel_gider.sifir_mi())
        takim(maliyet::DIGER, u"genel_gider"_s, u"Genel gider payı (%1)"_s.arg(ic::yuzde_metni(dosya.genel_gider)),
              cevir(sonuc->genel_gider));

    // The same gaps are recorded twice: here as data for the document, and below as sentences for
    // the user.
    ordered_json kursuz = ordered_json::array();
    for (const QString& p : sonuc->kursuz) kursuz.push_back(utf8(p));
    ordered_json eksikler = ordered_json::object();
    eksikler["fiyatsiz"] = sonuc->fiyatsiz;
    eksikler["kursuz"] = std::move(kursuz);
    eksikler["miktari_okunamayan"] = sonuc->hatali;

    QStringList uyarilar;
    if (sonuc->fiyatsiz) uyarilar << u"%1 kalemin fiyatı yok: maliyet eksik."_s.arg(sonuc->fiyatsiz);
    if (!sonuc->kursuz.isEmpty())
        uyarilar << u"Kuru girilmemiş para: %1; o paradaki kalemler hesaba girmedi."_s.arg(sonuc->kursuz.join(u", "_s));
    if (sonuc->hatali) uyarilar << u"%1 kalemin miktarı okunamadı: hesaba girmedi."_s.arg(sonuc->hatali);
    if (satirlar.empty()) uyarilar << u"Gidecek satır yok (maliyet sıfır)."_s;
    if (!dosya.yol || dosya.degisti)
        uyarilar << u"Maliyet kaydedilmemiş: TERAVIN aynı maliyetten gelen satırları ancak maliyet kaydedilmişse "
                    u"tanır (kimlik dosyada)."_s;

    // The total stays in TL while the suggested price is converted. Profit gets no row of its own;
    // its value travels in kar.
    return EztOnizleme{.para = para,
                       .kur = kur,
                       .kur_tarihi = kur_tarihi,
                       .satirlar = std::move(satirlar),
                       .toplam_try = sonuc->maliyet,
                       .onerilen = cevir(sonuc->onerilen),
                       .kar = dosya.kar,
                       .eksikler = std::move(eksikler),
                       .kaynak = kaynak_nesnesi(*liste, dosya),
                       .uyarilar = std::move(uyarilar)};
}

}  // namespace zm::teravin
