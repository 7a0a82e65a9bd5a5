/*
 * Holds the record's identity, its JSON form and the rule that an item has at most one preferred
 * supplier. Reading and writing both walk ALANLAR through its member pointers, so a field added
 * there is carried in the file without further code here. The constructor settles double
 * preferences and takes a fresh stamp; later changes end in `bozuldu`, which drops both lookup
 * indexes and renews the stamp.
 */
#include "zm/katalog/katalog.h"
#include "zm/dosya/dosya.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog_dizin.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/temel/pymetin.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi_siniri.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <string>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// One counter serves the whole process and starts at 1, so two catalogues never get the same
// stamp; it is atomic because catalogues may be built on different threads.
std::uint64_t yeni_damga() {
    static std::atomic<std::uint64_t> sayac{0};
    return ++sayac;
}

// The file key of a field: `not_` is written as "not".
std::string anahtar(const Alan& a) { return a.ad == u"not_"_s ? std::string("not") : a.ad.toStdString(); }

QString json_metni(const nlohmann::ordered_json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).trimmed();
    // A number kept at its digits reads in a text field as the float it always was.
    if (pymetin::kesin_metni(v)) return json_metni(maliyet::sade(v));
    return QString::fromStdString(v.dump()).trimmed();
}

// Exact digits are tried first, so that such a number never passes through a double. A boolean
// fits no branch, leaves `d` empty and is refused with the field's label.
std::optional<Ondalik> json_sayisi(const nlohmann::ordered_json& v, const Alan& a) {
    const auto kesin = pymetin::kesin_metni(v);
    std::optional<Ondalik> d;
    if (kesin)
        d = maliyet::kesin_ondalik(*kesin);
    else if (v.is_string())
        d = sayi::disaridan_oku(QString::fromStdString(v.get<std::string>()).trimmed());
    else if (v.is_number_integer() || v.is_number_unsigned())
        d = sayi::disaridan_oku(v.dump());
    else if (v.is_number_float())
        d = sayi::coz(v.get<double>());
    const QString yazi =
        kesin ? QString::fromUtf8(kesin->data(), qsizetype(kesin->size())) : QString::fromStdString(v.dump());
    if (!d) throw DegerHatasi(a.etiket + u" sayı değil: "_s + yazi);
    if (sayi::asiri_buyuk(*d)) throw DegerHatasi(a.etiket + u" çok büyük: "_s + yazi);
    return d;
}

}  // namespace

const Alan* alan(const QString& ad) {
    for (const Alan& a : GORUNEN)
        if (a.ad == ad) return &a;
    return nullptr;
}

// The prefix keeps the kinds of identity apart: code "10" gives "k:10", order number "10" alone
// gives "s:10", and the two never count as one item. It is two characters long, which
// `tercihleri_duzelt` relies on when it cuts it off for a warning.
QString Kayit::kimlik() const {
    if (!kod.isEmpty()) return u"k:"_s + kod;
    const QString anahtar = eslesme_anahtari(uretici, siparis_no);
    if (!anahtar.isEmpty()) return u"e:"_s + anahtar;
    if (!siparis_no.isEmpty()) return u"s:"_s + metin::katla(siparis_no);
    return {};
}

// Two suppliers of one item share `kimlik` and differ here; this is what the clash check compares.
QString Kayit::tam_kimlik() const {
    const QString k = kimlik();
    return k.isEmpty() ? k : k + u'|' + metin::katla(tedarikci);
}

nlohmann::ordered_json Kayit::sozluk() const {
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    for (const Alan& a : ALANLAR) {
        if (a.metin) {
            const QString& m = this->*a.metin;
            if (!m.isEmpty()) d[anahtar(a)] = m.toStdString();
        } else if (const auto& s = this->*a.sayi) {
            // Numbers are written as JSON text, not as JSON numbers, so no reader rounds them to a
            // binary float.
            d[anahtar(a)] = sayi::metin(*s).toStdString();
        }
    }
    if (tercih) d["tercih"] = true;
    return d;
}

Kayit Kayit::sozlukten(const nlohmann::ordered_json& d) {
    if (!d.is_object()) throw DegerHatasi(u"kayıt bir nesne değil: "_s + QString::fromStdString(d.dump()));
    Kayit k;
    for (const Alan& a : ALANLAR) {
        auto it = d.find(anahtar(a));
        // A missing or null member keeps the default of Kayit: no "para" means TRY, no price means
        // absent.
        if (it == d.end() || it->is_null()) continue;
        if (a.metin)
            k.*a.metin = json_metni(*it);
        else
            k.*a.sayi = json_sayisi(*it, a);
    }
    auto t = d.find("tercih");
    // Only a JSON true sets the preference; 1 or the text "true" leaves it off.
    k.tercih = t != d.end() && t->is_boolean() && t->get<bool>();
    return k;
}

AlanDegeri alan_metni(const Kayit& kayit, const QString& a) {
    const Alan* al = alan(a);
    if (!al) throw DegerHatasi(u"bilinmeyen alan: "_s + a);
    if (al->metin) return kayit.*al->metin;
    if (al->sayi) return kayit.*al->sayi;
    return kayit.tercih ? u"evet"_s : QString();
}

Katalog::Katalog(Kayitlar kayitlar, std::optional<QString> yol_, std::optional<dosya::Iz> iz_)
    : yol(std::move(yol_)), iz(std::move(iz_)), kayitlar_(std::move(kayitlar)), degisim_(yeni_damga()) {
    // Clears flags in the shared records themselves, so other holders of these pointers see it.
    // `degisti` stays false even when a flag was cleared.
    uyarilar = tercihleri_duzelt();
}

// Defaulted here and not in the header, because unique_ptr needs Dizin and EsdegerDizini as
// complete types to destroy them.
Katalog::Katalog(Katalog&&) noexcept = default;
Katalog& Katalog::operator=(Katalog&&) noexcept = default;
Katalog::~Katalog() = default;

QString Katalog::ad() const { return yol && !yol->isEmpty() ? dosya::dosya_adi(*yol) : u"Yeni katalog"_s; }

void Katalog::bozuldu() {
    dizin_.reset();
    esdeger_dizini_.reset();
    degisti = true;
    degisim_ = yeni_damga();
}

// With records A, B and C of one item all preferred, a call without `oncelikliler` keeps A and
// warns for B and for C. With {C} given, C keeps the flag and A and B lose it silently.
QStringList Katalog::tercihleri_duzelt(const Kayitlar& oncelikliler) {
    // Per item, the first preferred record among `oncelikliler`: it keeps the flag over every other
    // record of its item, whatever their places, and takes no warning.
    QHash<QString, const Kayit*> kazanan;
    for (const KayitP& r : oncelikliler)
        if (r->tercih)
            if (const QString k = r->kimlik(); !kazanan.contains(k)) kazanan.insert(k, r.get());
    QStringList uyari;
    QHash<QString, QString> gorulen;  // identity → supplier of its first preferred record
    for (const KayitP& r : kayitlar_) {
        if (!r->tercih) continue;
        const QString k = r->kimlik();
        if (const auto oncelikli = kazanan.constFind(k); oncelikli != kazanan.constEnd()) {
            // Compared by address, so an equal copy elsewhere in the catalogue does not keep the
            // flag too.
            r->tercih = *oncelikli == r.get();
            continue;
        }
        auto it = gorulen.constFind(k);
        if (it == gorulen.constEnd()) {
            gorulen.insert(k, r->tedarikci);
            continue;
        }
        r->tercih = false;
        uyari << k.mid(2) + u": birden çok tercih edilen tedarikçi vardı; ilki ("_s + (it->isEmpty() ? u"—"_s : *it) +
                     u") kaldı."_s;
    }
    return uyari;
}

}  // namespace zm::katalog
