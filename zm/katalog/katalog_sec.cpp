/*
 * Picks the record that costs an item, trying weaker grounds only when stronger ones fail:
 * preference, then price in TRY, then price within one shared currency. Prices are converted by
 * tl_karsiligi, which uses rates as given, so zero or negative rates must first be dropped with
 * gecerli_kurlar. List order matters, since ties go to the earlier record.
 */
#include "zm/katalog/katalog_sec.h"

#include "zm/temel/hata.h"

#include <set>

using namespace Qt::StringLiterals;

namespace zm::katalog {

Kurlar gecerli_kurlar(const Kurlar& kurlar) {
    Kurlar gecerli;
    for (const auto& [kod, kur] : kurlar)
        if (kur > Ondalik()) gecerli.emplace(kod, kur);
    return gecerli;
}

std::optional<Ondalik> tl_karsiligi(const Kayit& kayit, const Kurlar& kurlar) {
    if (!kayit.birim_fiyat) return std::nullopt;
    if (kayit.para == u"TRY"_s) return *kayit.birim_fiyat;
    auto it = kurlar.find(kayit.para);
    if (it == kurlar.end()) return std::nullopt;
    return *kayit.birim_fiyat * it->second;
}

std::pair<KayitP, QString> sec(const Kayitlar& liste, const Kurlar& kurlar) {
    if (liste.empty()) throw DegerHatasi(u"Seçilecek kayıt yok."_s);
    for (const KayitP& k : liste)
        if (k->tercih) return {k, u"tercih"_s};

    Kayitlar fiyatli;
    for (const KayitP& k : liste)
        if (k->birim_fiyat) fiyatli.push_back(k);
    if (fiyatli.empty()) return {liste.front(), u"fiyatsız"_s};

    // Strict "<" keeps the first of equally cheap records.
    KayitP en_ucuz;
    std::optional<Ondalik> en_dusuk;
    bool hepsi_kurlu = true;
    std::set<QString> paralar;
    for (const KayitP& k : fiyatli) {
        paralar.insert(k->para);
        auto tl = tl_karsiligi(*k, kurlar);
        if (!tl) {
            hepsi_kurlu = false;
            continue;
        }
        if (!en_dusuk || *tl < *en_dusuk) {
            en_dusuk = tl;
            en_ucuz = k;
        }
    }
    if (hepsi_kurlu) return {en_ucuz, u"en ucuz"_s};
    // Prices in one currency need no rate to be compared: 12 EUR and 9 EUR choose 9.
    if (paralar.size() == 1) {
        KayitP ucuz = fiyatli.front();
        for (const KayitP& k : fiyatli)
            if (*k->birim_fiyat < *ucuz->birim_fiyat) ucuz = k;
        return {ucuz, u"en ucuz"_s};
    }
    // Only convertible prices were compared, so an unconverted one might be cheaper; the reason
    // text says so.
    if (en_ucuz) return {en_ucuz, u"en ucuz, kur yok"_s};
    return {fiyatli.front(), u"karşılaştırılamadı"_s};
}

}  // namespace zm::katalog
