/*
 * Recognises units by looking a text up in two tables built from BIRIMLER, first as it stands and
 * then folded by metin::katla. ortak does the lookup; kiyas, adi and uyusmuyor build on its result
 * and differ in what an unknown unit gives: the folded text, the text itself, or no complaint. The
 * tables are filled at their first use and only read afterwards.
 */
#include "zm/temel/birim.h"

#include "zm/temel/metin.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace zm::birim {

const tsl::ordered_map<QString, QStringList> BIRIMLER = {
    {u"adet"_s,
     {u"C62"_s, u"H87"_s, u"EA"_s, u"NAR"_s, u"SET"_s, u"adet"_s, u"ad"_s, u"ad."_s, u"adt"_s, u"tane"_s,
      u"tak\u0131m"_s, u"pcs"_s, u"pc"_s, u"piece"_s, u"pieces"_s}},
    {u"m"_s, {u"MTR"_s, u"m"_s, u"mt"_s, u"mtr"_s, u"metre"_s, u"meter"_s}},
    {u"cm"_s, {u"CMT"_s, u"cm"_s, u"santimetre"_s, u"centimetre"_s, u"centimeter"_s}},
    {u"mm"_s, {u"MMT"_s, u"mm"_s, u"milimetre"_s, u"millimetre"_s, u"millimeter"_s}},
    {u"kg"_s, {u"KGM"_s, u"kg"_s, u"kilo"_s, u"kilogram"_s}},
    {u"g"_s, {u"GRM"_s, u"g"_s, u"gr"_s, u"gram"_s}},
    {u"t"_s, {u"TNE"_s, u"ton"_s, u"t"_s, u"tonne"_s}},
    {u"m\u00b2"_s, {u"MTK"_s, u"m2"_s, u"m\u00b2"_s, u"m^2"_s, u"metrekare"_s, u"square metre"_s}},
    {u"l"_s, {u"LTR"_s, u"l"_s, u"lt"_s, u"litre"_s, u"liter"_s}},
    {u"m\u00b3"_s, {u"MTQ"_s, u"m3"_s, u"m\u00b3"_s, u"m^3"_s, u"metrek\u00fcp"_s, u"metrekup"_s, u"cubic metre"_s}},
};

namespace {

// Folded written form → short unit, built once.
const QHash<QString, QString>& ortak_tablosu() {
    // A local static is filled at the first call, and concurrent first calls wait for it. That
    // call must come after BIRIMLER has been initialised, so not from a global initialiser in
    // another file.
    static const QHash<QString, QString> tablo = [] {
        QHash<QString, QString> t;
        for (const auto& [kisa, yazimlar] : BIRIMLER) {
            // insert overwrites, so a folded form listed under two units would go to the later
            // one.
            for (const QString& yazim : yazimlar) t.insert(metin::katla(yazim), kisa);
        }
        return t;
    }();
    return tablo;
}

// The written forms as they stand → short unit, as their folded forms give it: units are mostly
// written one of these ways and then need no folding.
const QHash<QString, QString>& yazim_tablosu() {
    static const QHash<QString, QString> tablo = [] {
        QHash<QString, QString> t;
        for (const auto& [kisa, yazimlar] : BIRIMLER) {
            // The unit is read from the folded table instead of taking kisa, so both tables agree
            // even if two units share a folded form.
            for (const QString& yazim : yazimlar) t.insert(yazim, ortak_tablosu().value(metin::katla(yazim)));
        }
        return t;
    }();
    return tablo;
}

}  // namespace

std::optional<QString> ortak(const QString& birim) {
    if (birim.isEmpty()) return std::nullopt;
    if (const auto yazim = yazim_tablosu().constFind(birim); yazim != yazim_tablosu().cend()) return *yazim;
    const auto& tablo = ortak_tablosu();
    // katla drops case and spaces: "Square Metre" becomes "squaremetre", which gives "m²".
    const auto it = tablo.constFind(metin::katla(birim));
    if (it == tablo.cend()) return std::nullopt;
    return *it;
}

std::optional<QString> ortak(const std::optional<QString>& birim) { return birim ? ortak(*birim) : std::nullopt; }

QString kiyas(const QString& birim) {
    const auto kisa = ortak(birim);
    return kisa ? *kisa : metin::katla(birim);
}

QString adi(const QString& birim) { return ortak(birim).value_or(birim); }

QString adi(const std::optional<QString>& birim) { return birim ? adi(*birim) : QString(); }

QString uyusmuyor(const std::optional<QString>& katalog_birimi, const std::optional<QString>& kalem_birimi) {
    const auto katalog = ortak(katalog_birimi);
    const auto kalem = ortak(kalem_birimi);
    // An absent or unknown unit gives no complaint, and neither does "KGM" against "kilo", as both
    // are kg.
    if (!katalog || !kalem || *katalog == *kalem) return {};
    return u"katalog "_s + *katalog + u", liste "_s + *kalem;
}

}  // namespace zm::birim
