/*
 * Turns a cost document into JSON and back, and carries it from opening to saving. ac reads the
 * file together with its iz, sozlukten checks the tree and builds the object, ayarla edits it and
 * raises degisti, and kaydet writes the tree built by sozluk and only then takes over the new path
 * and iz. Reading accepts loosely empty values, but a number or text it cannot interpret throws,
 * so no half-read object is returned. Numbers are written as text, which keeps their decimals
 * exact.
 */
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_dosya_ic.h"
#include "zm/dosya/dosya.h"

#include "zm/katalog/katalog_duzen.h"
#include "zm/levha/levha.h"
#include "zm/liste/liste.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/dosya/sistem.h"
#include "zm/temel/pymetin.h"
#include "zm/temel/sayi_siniri.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::maliyet {

namespace {

using Json = nlohmann::ordered_json;

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

QString yeni_kimlik() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Missing, null or empty in the loose sense of the older files (false, 0, "", [], {}).
bool bos(const Json* v) {
    // Accepts a null pointer, so the result of uye can be passed straight in. A text counts as
    // empty only without characters: "0" is not empty, while the JSON number 0 is.
    if (!v || v->is_null()) return true;
    if (v->is_boolean()) return !v->get<bool>();
    if (v->is_string()) return v->get_ref<const std::string&>().empty();
    if (v->is_structured()) return v->empty();
    if (const auto m = sayi_metni(*v)) {
        const auto d = sayi::disaridan_oku(*m);
        return d && d->sifir_mi();
    }
    return false;
}

// The pointer leads into `nesne` and holds only while that object lives unchanged.
const Json* uye(const Json& nesne, const char* ad) {
    const auto b = nesne.find(ad);
    return b == nesne.end() ? nullptr : &*b;
}

// Only absence throws here; a null member passes and is left to the reader that converts it.
const Json& gerekli(const Json& nesne, const char* ad) {
    const Json* v = uye(nesne, ad);
    if (!v) throw DegerHatasi(u"'"_s + QLatin1StringView(ad) + u"'"_s);
    return *v;
}

// A text taken without conversion: a number or a truth value another program wrote there is kept
// in the form the sibling programs print it ("5", "12.5", "True"); a list or an object is refused.
QString metin_al(const Json& v, const QString& yer) {
    if (v.is_string()) return qs(v.get<std::string>());
    if (v.is_boolean() || sayi_metni(v)) return pymetin::str(v);
    throw DegerHatasi(yer + u" metin değil"_s);
}

// An optional text member: missing or null is empty.
QString metin_uyesi(const Json& nesne, const char* ad, const QString& yer) {
    const Json* v = uye(nesne, ad);
    if (!v || v->is_null()) return {};
    return metin_al(*v, yer + u" '"_s + QLatin1StringView(ad) + u"'"_s);
}

// A number text or a JSON number, at its exact value.
Ondalik sayi_al(const Json& v, const QString& yer) {
    std::optional<std::string> metin;
    if (v.is_string())
        metin = v.get<std::string>();
    else
        metin = sayi_metni(v);
    if (!metin) throw DegerHatasi(yer + u" sayı değil: "_s + qs(v.is_binary() ? std::string("?") : v.dump()));
    // Blanks around a number text are dropped before parsing.
    const auto d = sayi::disaridan_oku(QString::fromStdString(*metin).trimmed());
    if (!d) throw DegerHatasi(yer + u" sayı değil: "_s + qs(*metin));
    // A text can be a valid number and still be refused for its size, before it reaches any
    // calculation.
    if (sayi::asiri_buyuk(*d)) throw DegerHatasi(yer + u" çok büyük: "_s + qs(*metin));
    return *d;
}

Ondalik sayi_uyesi(const Json& nesne, const char* ad, const QString& yer) {
    return sayi_al(gerekli(nesne, ad), yer + u" '"_s + QLatin1StringView(ad) + u"'"_s);
}

// An object, or nothing for a missing or empty value; anything else is refused.
const Json* nesne_al(const Json* v, const QString& yer) {
    // Because emptiness is loose, "kurlar": [] reads as no rates, while "kurlar": [1] is refused.
    if (bos(v)) return nullptr;
    if (!v->is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
    return v;
}

const Json* dizi_al(const Json* v, const QString& yer) {
    // The mirror case of nesne_al: {} or "" stands for an empty list, while {"a": 1} is refused.
    if (bos(v)) return nullptr;
    if (!v->is_array()) throw DegerHatasi(yer + u" bir liste değil"_s);
    return v;
}

// The "levha_plani" object of a save to `hedef`: the plan's path relative to it where it has one.
std::optional<Json> plan_sozlugu(const MaliyetDosyasi& d, const std::optional<QString>& hedef) {
    if (d.levha_plani.empty()) return std::nullopt;
    const auto al = [&](const QString& ad) {
        const auto b = d.levha_plani.find(ad);
        return b == d.levha_plani.end() ? QString() : b->second;
    };
    Json v{{"dosya", ss(al(u"dosya"_s))}, {"sha256", ss(al(u"sha256"_s))}};
    // The plan in memory goes before the recorded one. plan_yolu resolves the old relative place
    // against `yol`, which kaydet changes only after the write, so saving into another folder
    // still finds the plan and works out a new relative path.
    const std::optional<QString> plan_yol = d.plan ? std::optional(d.plan->yol) : d.plan_yolu();
    if (plan_yol && !plan_yol->isEmpty() && hedef && !hedef->isEmpty()) {
        const QDir klasor = QFileInfo(dosya::mutlak_yol(*hedef)).absoluteDir();
        // Without a relative path the member is left out, and the absolute "dosya" alone leads to
        // the plan.
        if (const auto goreli = dosya::goreli_yol(klasor, *plan_yol)) v["goreli"] = ss(*goreli);
    }
    return v;
}

}  // namespace

// A new document starts with its own identity and with the lira at rate 1. sozlukten builds on
// this constructor and replaces both where the file supplies them.
MaliyetDosyasi::MaliyetDosyasi() : kimlik(yeni_kimlik()) { kurlar.emplace(u"TRY"_s, Kur{Ondalik(1), {}}); }

QString MaliyetDosyasi::ad() const { return yol && !yol->isEmpty() ? dosya::dosya_adi(*yol) : u"Yeni maliyet"_s; }

// Returns a copy, with defaults for an unknown key; a change takes effect only when it is handed
// back through ayarla.
KalemAyari MaliyetDosyasi::ayar(const QString& anahtar) const {
    const auto b = kalemler.find(anahtar);
    return b == kalemler.end() ? KalemAyari{} : b->second;
}

// An empty setting removes the entry instead of storing a blank one. With `kalem` the identity is
// taken afresh from the item; without it the one already in `ayar` is kept. Either way the
// document counts as changed.
void MaliyetDosyasi::ayarla(const QString& anahtar, KalemAyari ayar, const liste::Kalem* kalem) {
    if (ayar.bos_mu()) {
        kalemler.erase(anahtar);
    } else {
        if (kalem) ayar.esdeger = esdeger_kimligi(*kalem);
        kalemler.insert_or_assign(anahtar, std::move(ayar));
    }
    degisti = true;
}

Json MaliyetDosyasi::sozluk(const std::optional<QString>& hedef) const {
    Json v = Json::object();
    v["bicim"] = ss(BICIM);
    v["kimlik"] = ss(kimlik);
    // Taken at each call, so two trees of an unchanged document can differ in this member;
    // sozlukten does not read it.
    v["kaydedildi"] = ss(dosya::kayit_zamani());
    v["proje_kodu"] = proje_kodu.isEmpty() ? Json(nullptr) : Json(ss(proje_kodu));
    v["kaynak"] = kaynak;
    // An ordered_json object keeps its members in a vector, so adding a key to `v` can move the
    // others. This reference, like `isc`, `ek` and `kal` below, must be finished with before the
    // next key is added.
    Json& k = v["kurlar"] = Json::object();
    for (const auto& [kod, kur] : kurlar)
        k[ss(kod)] = Json{{"kur", ss(sayi::metin(kur.kur))}, {"tarih", ss(kur.tarih)}};
    v["oranlar"] = Json{
        {"fire", ss(sayi::metin(fire))}, {"genel_gider", ss(sayi::metin(genel_gider))}, {"kar", ss(sayi::metin(kar))}};
    Json& isc = v["iscilik"] = Json::array();
    for (const Iscilik& i : iscilik)
        isc.push_back(Json{{"ad", ss(i.ad)}, {"saat", ss(sayi::metin(i.saat))}, {"ucret", ss(sayi::metin(i.ucret))}});
    Json& ek = v["ek_satirlar"] = Json::array();
    for (const EkSatir& e : ek_satirlar)
        ek.push_back(Json{
            {"tanim", ss(e.tanim)}, {"tur", ss(e.tur)}, {"tutar", ss(sayi::metin(e.tutar))}, {"para", ss(e.para)}});

    // Code-point order: UTF-8 bytes compare that way, UTF-16 units do not.
    std::vector<std::pair<std::string, const KalemAyari*>> sirali;
    sirali.reserve(kalemler.size());
    // Points into `kalemler`, which must not change until the loop below is done.
    for (const auto& [anahtar, a] : kalemler) sirali.emplace_back(ss(anahtar), &a);
    std::sort(sirali.begin(), sirali.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Json& kal = v["kalemler"] = Json::object();
    for (const auto& [anahtar, a] : sirali) {
        Json s = Json::object();
        // Empty texts are left out, and metin_uyesi reads a missing member back as empty, so
        // nothing is lost.
        const auto koy = [&](const char* ad, const QString& deger) {
            if (!deger.isEmpty()) s[ad] = ss(deger);
        };
        koy("tur", a->tur);
        // A price of zero is written as well, unlike no price. Being text, it is not loosely empty
        // to the reader and comes back as zero.
        if (a->birim_fiyat) s["birim_fiyat"] = ss(sayi::metin(*a->birim_fiyat));
        koy("para", a->para);
        koy("not", a->not_);
        koy("esdeger", a->esdeger);
        kal[anahtar] = std::move(s);
    }
    // An absent or empty target falls back to the document's own path as the base of the relative
    // place.
    if (auto plan_ = plan_sozlugu(*this, hedef && !hedef->isEmpty() ? hedef : yol))
        v["levha_plani"] = std::move(*plan_);
    return v;
}

// Builds the document from a parsed tree and throws DegerHatasi at the first value it refuses,
// naming the place. Neither path nor iz is set here; ac adds them.
MaliyetDosyasi MaliyetDosyasi::sozlukten(const Json& v) {
    const Json* bicim = v.is_object() ? uye(v, "bicim") : nullptr;
    if (!bicim || !bicim->is_string() || qs(bicim->get<std::string>()) != BICIM)
        throw DegerHatasi(u"ZEMBRA maliyet dosyası değil (biçim "_s + BICIM + u" bekleniyor)."_s);

    MaliyetDosyasi d;
    // Drops the constructor's lira entry so that the rates keep the file's order; insert_or_assign
    // would leave that entry in first place.
    d.kurlar.clear();
    if (const Json* k = uye(v, "kaynak"); k && !k->is_null()) {
        if (!k->is_object()) throw DegerHatasi(u"'kaynak' bir nesne değil"_s);
        d.kaynak = sade(*k);
    }
    if (const Json* p = uye(v, "proje_kodu"); !bos(p)) d.proje_kodu = metin_al(*p, u"'proje_kodu'"_s);

    if (const Json* kurlar = nesne_al(uye(v, "kurlar"), u"'kurlar'"_s))
        for (const auto& [kod, kur] : kurlar->items()) {
            const QString yer = u"kur "_s + qs(kod);
            if (!kur.is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
            d.kurlar.insert_or_assign(qs(kod),
                                      Kur{sayi_uyesi(kur, "kur", yer), ic::iso_tarih(metin_uyesi(kur, "tarih", yer))});
        }
    // A file without a lira rate gets it at the end, since amounts in the base currency need one.
    if (!d.kurlar.contains(u"TRY"_s)) d.kurlar.emplace(u"TRY"_s, Kur{Ondalik(1), {}});

    if (const Json* o = nesne_al(uye(v, "oranlar"), u"'oranlar'"_s)) {
        // A missing percentage is zero, but one that is present must read as a number.
        const auto oran = [&](const char* ad) { return uye(*o, ad) ? sayi_uyesi(*o, ad, u"oran"_s) : Ondalik(); };
        d.fire = oran("fire");
        d.genel_gider = oran("genel_gider");
        d.kar = oran("kar");
    }

    if (const Json* dizi = dizi_al(uye(v, "iscilik"), u"'iscilik'"_s))
        for (const Json& i : *dizi) {
            const QString yer = u"işçilik satırı"_s;
            if (!i.is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
            // All three members are fetched before any is converted, so a missing one is reported
            // ahead of a malformed one.
            const Json& ad = gerekli(i, "ad");
            const Json& saat = gerekli(i, "saat");
            const Json& ucret = gerekli(i, "ucret");
            d.iscilik.push_back(Iscilik{metin_al(ad, yer + u" 'ad'"_s), sayi_al(saat, yer + u" 'saat'"_s),
                                        sayi_al(ucret, yer + u" 'ucret'"_s)});
        }
    if (const Json* dizi = dizi_al(uye(v, "ek_satirlar"), u"'ek_satirlar'"_s))
        for (const Json& e : *dizi) {
            const QString yer = u"ek satır"_s;
            if (!e.is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
            const Json& tanim = gerekli(e, "tanim");
            const Json& tur = gerekli(e, "tur");
            const Json& tutar = gerekli(e, "tutar");
            EkSatir s{metin_al(tanim, yer + u" 'tanim'"_s), metin_al(tur, yer + u" 'tur'"_s),
                      sayi_al(tutar, yer + u" 'tutar'"_s)};
            // Without the member the default currency of EkSatir stays; a member that is present
            // has to be a text.
            if (uye(e, "para")) s.para = metin_al(*uye(e, "para"), yer + u" 'para'"_s);
            d.ek_satirlar.push_back(std::move(s));
        }

    if (const Json* kalemler = nesne_al(uye(v, "kalemler"), u"'kalemler'"_s))
        for (const auto& [anahtar, a] : kalemler->items()) {
            const QString yer = u"kalem "_s + qs(anahtar);
            if (!a.is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
            KalemAyari k;
            k.tur = metin_uyesi(a, "tur", yer);
            // A null, an empty text or the JSON number 0 means no price of its own, while the text
            // "0" is a real price of zero.
            if (const Json* f = uye(a, "birim_fiyat"); !bos(f)) k.birim_fiyat = sayi_al(*f, yer + u" 'birim_fiyat'"_s);
            k.para = metin_uyesi(a, "para", yer);
            k.not_ = metin_uyesi(a, "not", yer);
            k.esdeger = metin_uyesi(a, "esdeger", yer);
            d.kalemler.insert_or_assign(qs(anahtar), std::move(k));
        }

    // A plan record that is not an object is passed over, not refused.
    if (const Json* lp = uye(v, "levha_plani"); lp && lp->is_object()) {
        const QString yer = u"'levha_plani'"_s;
        const QString dosya_ = metin_uyesi(*lp, "dosya", yer);
        const QString goreli = metin_uyesi(*lp, "goreli", yer);
        const QString sha = metin_uyesi(*lp, "sha256", yer);
        // A digest without either path is dropped, which leaves the record empty as if no plan had
        // been bound; plan_yukle then searches for one.
        if (!dosya_.isEmpty() || !goreli.isEmpty())
            for (const auto& [ad, deger] : {std::pair{u"dosya"_s, dosya_}, {u"goreli"_s, goreli}, {u"sha256"_s, sha}})
                if (!deger.isEmpty()) d.levha_plani.emplace(ad, deger);
    }

    const Json* kimlik = uye(v, "kimlik");
    if (!bos(kimlik)) {
        const auto sayi_ = sayi_metni(*kimlik);
        if (!kimlik->is_string() && !sayi_) throw DegerHatasi(u"'kimlik' metin değil"_s);
        // An identity written as a number is kept as that number's text.
        d.kimlik = kimlik->is_string() ? qs(kimlik->get<std::string>()) : qs(*sayi_);
    } else {
        // The identity made by the constructor stays, and the document is marked changed so that
        // it is known to need saving; otherwise each opening would produce a different one.
        d.degisti = true;
    }
    return d;
}

MaliyetDosyasi MaliyetDosyasi::ac(const QString& yol) {
    // The content and its iz come from one call, so the iz that kaydet later hands on belongs to
    // what was loaded. Errors of the reading itself are outside the try and pass without the added
    // file name.
    auto [v, iz] = kesin_oku(yol);
    try {
        MaliyetDosyasi d = sozlukten(v);
        d.yol = yol;
        d.iz = iz;
        return d;
    } catch (const DegerHatasi& h) {
        throw DegerHatasi(QFileInfo(yol).fileName() + u": "_s + h.mesaj());
    } catch (const AritmetikHatasi& h) {
        throw DegerHatasi(QFileInfo(yol).fileName() + u": "_s + h.mesaj());
    }
}

// Saves to the given path, else to the document's own, and returns the path used. The document's
// state changes only after the write: when it throws, `iz`, `yol` and `degisti` are as before.
QString MaliyetDosyasi::kaydet(const std::optional<QString>& hedef_, bool zorla) {
    const QString hedef = hedef_ && !hedef_->isEmpty() ? *hedef_ : yol.value_or(QString());
    if (hedef.isEmpty()) throw DegerHatasi(u"Maliyet dosyasının yolu yok."_s);
    const Json icerik = sozluk(hedef);
    // The stored iz describes the file at `yol`. For a document opened from one file and saved to
    // another it says nothing about the target, so none is passed.
    const bool kendisi = yol && !yol->isEmpty() && dosya::ayni_dosya(hedef, *yol);
    const dosya::Iz yeni = dosya::json_yaz(hedef, icerik, kendisi ? iz : std::nullopt, zorla);
    iz = yeni;
    yol = hedef;
    degisti = false;
    return hedef;
}

std::optional<QString> MaliyetDosyasi::kaynak_adi() const {
    const Json* d = kaynak.is_object() ? uye(kaynak, "dosya") : nullptr;
    if (!d || !d->is_string()) return std::nullopt;
    const QString ad = qs(d->get<std::string>());
    // Written as a bare name; a hand-edited folder part must not steer where we read.
    const qsizetype ayrac = std::max({ad.lastIndexOf(u'/'), ad.lastIndexOf(u'\\'), ad.lastIndexOf(u':')});
    if (ayrac >= 0 || ad.isEmpty() || ad == u"."_s || ad == u".."_s) return std::nullopt;
    return ad;
}

// Looks for the list beside the cost file. A document that was never saved has no folder and so no
// answer; whether the file exists is left to the caller.
std::optional<QString> MaliyetDosyasi::liste_yolu() const {
    const auto ad_ = kaynak_adi();
    if (!ad_ || !yol || yol->isEmpty()) return std::nullopt;
    return QFileInfo(dosya::mutlak_yol(*yol)).absoluteDir().filePath(*ad_);
}

namespace {
// Maps compare by content: the file sorts the settings, so the order read is not the order set.
template <typename Harita>
bool ayni_icerik(const Harita& a, const Harita& b) {
    // Keys are unique, so with equal sizes it is enough to find each entry of `a` in `b`.
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
        const auto bulunan = b.find(k);
        if (bulunan == b.end() || !(bulunan->second == v)) return false;
    }
    return true;
}
}  // namespace

bool operator==(const MaliyetDosyasi& a, const MaliyetDosyasi& b) {
    // The source is reparsed into plain json, whose sorted keys make member order irrelevant;
    // ordered_json would compare it. The order of labour and extra lines does count, and the
    // loaded `plan` is not compared, only its record.
    return nlohmann::json::parse(a.kaynak.dump()) == nlohmann::json::parse(b.kaynak.dump()) &&
           a.proje_kodu == b.proje_kodu && ayni_icerik(a.kurlar, b.kurlar) && a.fire == b.fire &&
           a.genel_gider == b.genel_gider && a.kar == b.kar && a.iscilik == b.iscilik &&
           a.ek_satirlar == b.ek_satirlar && ayni_icerik(a.kalemler, b.kalemler) && a.kimlik == b.kimlik &&
           ayni_icerik(a.levha_plani, b.levha_plani) && a.yol == b.yol && a.iz == b.iz && a.degisti == b.degisti;
}

namespace ic {

// A date that cannot be parsed is kept as written, so an odd date does not stop the file from
// opening.
QString iso_tarih(const QString& t) {
    try {
        return katalog::tarih_coz(t);
    } catch (const DegerHatasi&) {
        return t;
    }
}

}  // namespace ic

}  // namespace zm::maliyet
