/*
 * Finds the catalogue record that prices an item. The lookup goes from the item's code, maker and
 * order number to the records in a usable unit, then to the choice among suppliers; only a raw
 * material with no direct match goes on to its equivalents. Converted prices live in copies that
 * travel in the result.
 */
#include "zm/maliyet/maliyet_bulgu.h"

#include "zm/temel/birim.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"

using namespace Qt::StringLiterals;

namespace zm::maliyet {

Aranan Aranan::kalemden(const liste::Kalem& k) {
    // Filled by position, so the order must follow the fields of Aranan; two swapped texts would
    // still compile.
    return Aranan{k.kod, k.uretici, k.siparis_no, k.birim, k.tip, k.tanim, k.malzeme, k.kg_m};
}

namespace {

// The records in the item's unit, else per-metre copies of the kilo records when the item has a
// kg/m; the flag tells whether they were converted.
std::pair<katalog::Kayitlar, bool> uyanlar(const katalog::Kayitlar& kayitlar, const Aranan& kalem) {
    katalog::Kayitlar uyan;
    for (const auto& r : kayitlar)
        if (birim::uyusmuyor(r->birim, kalem.birim).isEmpty()) uyan.push_back(r);
    if (!uyan.empty()) return {std::move(uyan), false};
    // A zero kg/m is turned away here because the package size is divided by it below.
    if (!kalem.kg_m || kalem.kg_m->sifir_mi() || birim::ortak(kalem.birim) != u"m"_s) return {{}, false};
    const Ondalik& kg_m = *kalem.kg_m;
    katalog::Kayitlar cevrilen;
    for (const auto& r : kayitlar) {
        if (birim::ortak(r->birim) != u"kg"_s) continue;
        // The record is shared with the catalogue, so the conversion works on a copy.
        auto kopya = std::make_shared<katalog::Kayit>(*r);
        kopya->birim = u"m"_s;
        // At 2.5 kg/m a price of 40 per kg becomes 100 per metre, and a package of 50 kg becomes
        // 20 m.
        if (kopya->birim_fiyat) kopya->birim_fiyat = *kopya->birim_fiyat * kg_m;
        if (kopya->paket && !kopya->paket->sifir_mi())
            kopya->paket = *kopya->paket / kg_m;
        else
            kopya->paket.reset();
        cevrilen.push_back(std::move(kopya));
    }
    const bool cevrildi = !cevrilen.empty();
    return {std::move(cevrilen), cevrildi};
}

// One of the records (at least one) with the kind of match and, among several, the reason.
Bulgu secilen_bulgu(const katalog::Kayitlar& liste, const QString& tur, const katalog::Kurlar& kurlar) {
    if (liste.size() == 1) return Bulgu{liste.front(), tur, {}, {}, liste};
    auto [kayit, neden] = katalog::sec(liste, kurlar);
    return Bulgu{
        std::move(kayit), tur + u" · "_s + neden + u", "_s + QString::number(liste.size()) + u" tedarikçi"_s, {}, {}, liste};
}

Bulgu& kg_m_bilgisi(Bulgu& b, const Aranan& kalem, bool cevrildi) {
    if (cevrildi) b.bilgi = birlestir(b.bilgi, u"kilo fiyatı × "_s + sayi::miktar_yaz(kalem.kg_m) + u" kg/m"_s);
    return b;
}

}  // namespace

Bulgu katalogdan(const katalog::Katalog* katalog, const Aranan& kalem, const katalog::Kurlar& kurlar) {
    if (!katalog) return {};
    const auto [liste, tur] = katalog->adaylar(kalem.kod, kalem.uretici, kalem.siparis_no);
    if (!liste.empty()) {
        auto [uyan, cevrildi] = uyanlar(liste, kalem);
        // A direct match in an unusable unit ends the lookup with a status; equivalents are not
        // tried.
        if (uyan.empty())
            return Bulgu{
                {}, {}, BIRIM_UYUSMUYOR + u" ("_s + birim::uyusmuyor(liste.front()->birim, kalem.birim) + u")"_s};
        Bulgu b = secilen_bulgu(uyan, cevrildi ? tur + u" · kg/m ile"_s : tur, kurlar);
        return kg_m_bilgisi(b, kalem, cevrildi);
    }
    if (kalem.tip != u"hammadde"_s) return {};

    struct Esdeger {
        katalog::Kayitlar uyan;
        bool cevrildi;
    };
    std::vector<Esdeger> kalan;
    for (const auto& [kimlik, kayitlar] : katalog->esdeger_adaylari(kalem.tanim, kalem.malzeme)) {
        auto [uyan, cevrildi] = uyanlar(kayitlar, kalem);
        // An equivalent without a usable record drops out here, so it does not make the choice
        // ambiguous.
        if (!uyan.empty()) kalan.push_back({std::move(uyan), cevrildi});
    }
    if (kalan.size() > 1)
        return Bulgu{
            {}, {}, {}, QString::number(kalan.size()) + u" eşdeğer hammadde var (aynı tanım); fiyat seçilmedi"_s};
    if (kalan.empty()) return {};
    const Esdeger& e = kalan.front();
    Bulgu b = secilen_bulgu(e.uyan, e.cevrildi ? u"eşdeğer hammadde · kg/m ile"_s : u"eşdeğer hammadde"_s, kurlar);
    // Assigned before the kg/m note is appended; the other way round the note would be
    // overwritten.
    b.bilgi = b.kayit->kod.isEmpty() ? u"katalogda sipariş no "_s + b.kayit->siparis_no + u" (eşdeğer)"_s
                                     : u"katalogda kod "_s + b.kayit->kod + u" (eşdeğer)"_s;
    return kg_m_bilgisi(b, kalem, e.cevrildi);
}

}  // namespace zm::maliyet
