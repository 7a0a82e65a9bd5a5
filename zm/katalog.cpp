/*
 * Converts catalogue records to and from JSON and looks up single values, driven by the field
 * table ALANLAR. Its member pointers let sozluk, sozlukten and alan_metni reach fields without
 * naming them, so a row added there takes effect in all three. The `tercih` flag has no member
 * pointer and is handled separately in each.
 */
#include "zm/katalog.h"

#include "zm/hata.h"

#include <string>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

Alan metin_alani(const char16_t* ad, const char16_t* etiket, QString Kayit::*uye)
{
    return Alan{QString::fromUtf16(ad), QString::fromUtf16(etiket), true, uye, nullptr};
}

Alan sayi_alani(const char16_t* ad, const char16_t* etiket, std::optional<Ondalik> Kayit::*uye)
{
    return Alan{QString::fromUtf16(ad), QString::fromUtf16(etiket), false, nullptr, uye};
}

// The file key of a field: `not_` is written as "not".
std::string anahtar(const Alan& a)
{
    return a.ad == u"not_"_s ? std::string("not") : a.ad.toStdString();
}

// Values other than strings are taken as their JSON text, so 12 becomes "12" instead of raising an
// error.
QString json_metni(const nlohmann::ordered_json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).trimmed();
    return QString::fromStdString(v.dump()).trimmed();
}

// Strings and integers are parsed from their text, while floats go through sayi::coz. Booleans,
// arrays and objects match no branch, leave `d` empty and end in the exception.
std::optional<Ondalik> json_sayisi(const nlohmann::ordered_json& v, const Alan& a)
{
    std::optional<Ondalik> d;
    if (v.is_string())
        d = Ondalik::oku(QString::fromStdString(v.get<std::string>()).trimmed());
    else if (v.is_number_integer() || v.is_number_unsigned())
        d = Ondalik::oku(v.dump());
    else if (v.is_number_float())
        d = sayi::coz(v.get<double>());
    if (!d)
        throw DegerHatasi(a.etiket + u" sayı değil: "_s + QString::fromStdString(v.dump()));
    return d;
}

}  // namespace

const std::vector<Alan> ALANLAR = {
    metin_alani(u"kod", u"Kod", &Kayit::kod),
    metin_alani(u"uretici", u"Üretici", &Kayit::uretici),
    metin_alani(u"siparis_no", u"Sipariş no", &Kayit::siparis_no),
    metin_alani(u"tanim", u"Tanım", &Kayit::tanim),
    metin_alani(u"birim", u"Birim", &Kayit::birim),
    sayi_alani(u"paket", u"Boy / paket", &Kayit::paket),
    sayi_alani(u"birim_fiyat", u"Alış fiyatı", &Kayit::birim_fiyat),
    metin_alani(u"para", u"Para", &Kayit::para),
    sayi_alani(u"liste_fiyati", u"Liste fiyatı", &Kayit::liste_fiyati),
    sayi_alani(u"iskonto_yuzde", u"İskonto %", &Kayit::iskonto_yuzde),
    metin_alani(u"tedarikci", u"Tedarikçi", &Kayit::tedarikci),
    metin_alani(u"tarih", u"Tarih", &Kayit::tarih),
    metin_alani(u"not_", u"Not", &Kayit::not_),
};

// Must stay below ALANLAR: namespace-scope objects with dynamic initialisation are built in order
// of definition within a file, and this one copies that vector. The same holds for SAYI_ALANLARI.
const std::vector<Alan> GORUNEN = [] {
    std::vector<Alan> g = ALANLAR;
    g.push_back(Alan{u"tercih"_s, u"Tercih"_s, true, nullptr, nullptr});
    return g;
}();

const std::vector<QString> SAYI_ALANLARI = [] {
    std::vector<QString> s;
    for (const Alan& a : ALANLAR)
        if (!a.metin_mi)
            s.push_back(a.ad);
    return s;
}();

// The result points into GORUNEN, so its address never equals that of an ALANLAR element; compare
// by `ad`.
const Alan* alan(const QString& ad)
{
    for (const Alan& a : GORUNEN)
        if (a.ad == ad)
            return &a;
    return nullptr;
}

nlohmann::ordered_json Kayit::sozluk() const
{
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    for (const Alan& a : ALANLAR) {
        if (a.metin) {
            const QString& m = this->*a.metin;
            if (!m.isEmpty())
                d[anahtar(a)] = m.toStdString();
        } else if (const auto& s = this->*a.sayi) {
            // Numbers are written as strings, not JSON numbers. A present zero is still written,
            // which keeps it distinct from an absent value.
            d[anahtar(a)] = sayi::metin(*s).toStdString();
        }
    }
    if (tercih)
        d["tercih"] = true;
    return d;
}

Kayit Kayit::sozlukten(const nlohmann::ordered_json& d)
{
    if (!d.is_object())
        throw DegerHatasi(u"kayıt bir nesne değil: "_s + QString::fromStdString(d.dump()));
    Kayit k;
    for (const Alan& a : ALANLAR) {
        auto it = d.find(anahtar(a));
        // A missing or null key keeps the member's default: `para` stays "TRY" and numbers stay
        // absent.
        if (it == d.end() || it->is_null())
            continue;
        if (a.metin)
            k.*a.metin = json_metni(*it);
        else
            k.*a.sayi = json_sayisi(*it, a);
    }
    auto t = d.find("tercih");
    // Only a JSON true sets the flag; 1 or "true" gives false without an error.
    k.tercih = t != d.end() && t->is_boolean() && t->get<bool>();
    return k;
}

AlanDegeri alan_metni(const Kayit& kayit, const QString& a)
{
    const Alan* al = alan(a);
    if (!al)
        throw DegerHatasi(u"bilinmeyen alan: "_s + a);
    if (al->metin)
        return kayit.*al->metin;
    if (al->sayi)
        return kayit.*al->sayi;
    // Only "tercih" has neither pointer, so no other name gets here.
    return kayit.tercih ? u"evet"_s : QString();
}

}  // namespace zm::katalog
