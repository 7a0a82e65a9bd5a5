// The strict reader of plan files: the first fault found ends the reading with its labelled
// message, so the order of the checks below decides which message the user sees.

#include "zm/levha/levha.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/temel/pymetin.h"
#include "zm/temel/sayi_siniri.h"

#include <QRegularExpression>
#include <climits>
#include <unordered_set>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace zm::levha {
namespace {

[[noreturn]] void hata(const QString& mesaj) { throw PlanHatasi(mesaj); }

QString u8(const std::string& s) { return QString::fromStdString(s); }

// A missing key reads as a shared null, so callers treat "absent" and "null" alike. The result is
// a reference into nesne, which has to outlive it.
const Json& al(const Json& nesne, const char* anahtar) {
    static const Json yok;
    const auto it = nesne.find(anahtar);
    return it == nesne.end() ? yok : *it;
}

// How a value shows inside a message: 'metin', 3, 2.0, None, True.
QString literal(const Json& v) {
    // Asked before the type switch, so that a number kept as exact text is not shown by the JSON
    // type that carries it.
    if (pymetin::kesin_metni(v)) return pymetin::deger(v);
    switch (v.type()) {
    case Json::value_t::boolean: return pymetin::dogruluk(v.get<bool>());
    case Json::value_t::string: return pymetin::tirnakli(u8(v.get<std::string>()));
    case Json::value_t::number_integer: return QString::number(v.get<std::int64_t>());
    case Json::value_t::number_unsigned: return QString::number(v.get<std::uint64_t>());
    case Json::value_t::number_float: return pymetin::kesirli(v.get<double>());
    case Json::value_t::array: {
        QStringList ogeler;
        for (const Json& o : v) ogeler << literal(o);
        return u'[' + ogeler.join(u", "_s) + u']';
    }
    case Json::value_t::object: {
        QStringList ogeler;
        for (const auto& [anahtar, deger] : v.items())
            ogeler << pymetin::tirnakli(u8(anahtar)) + u": "_s + literal(deger);
        return u'{' + ogeler.join(u", "_s) + u'}';
    }
    default: return pymetin::yok();
    }
}

// null, false, zero and empty texts, lists and objects count as nothing.
bool bos_mu(const Json& v) {
    if (pymetin::kesin_metni(v)) return bos_mu(maliyet::sade(v));
    switch (v.type()) {
    case Json::value_t::boolean: return !v.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // The comparison works across number types, so 0, 0.0 and -0.0 all count as nothing.
    case Json::value_t::number_float: return v == 0;
    case Json::value_t::string:
    case Json::value_t::array:
    case Json::value_t::object: return v.empty();
    default: return true;
    }
}

// A text field's value: a text as it is, anything else in its literal form.
QString metin_bicimi(const Json& v) {
    // A code given as the plain integer 12 reads as "12", while 0, false or null reads as an empty
    // text, which callers needing a value then refuse as missing.
    if (bos_mu(v)) return {};
    return v.is_string() ? u8(v.get<std::string>()) : literal(v);
}

bool sonsuz_ya_da_nan(const QString& metin) {
    // Matches the spellings of non-finite numbers, such as -Infinity, NaN or sNaN12. It only picks
    // the message for a text that has already failed to read as a number.
    static const QRegularExpression ad(u"^[+-]?(inf|infinity|s?nan\\d*)$"_s, QRegularExpression::CaseInsensitiveOption);
    return ad.match(metin).hasMatch();
}

// Reads a required, non-negative number; zero passes, and callers that cannot take zero test for
// it themselves. A missing key arrives as null and is refused here.
Ondalik _sayi(const Json& v, const QString& ad) {
    if (v.is_null() || v.is_boolean()) hata(ad + u": sayı değil ("_s + literal(v) + u')');
    std::optional<Ondalik> d;
    // The unsigned test must precede is_number_integer, which holds for unsigned values too:
    // 18446744073709551615 fetched as a signed 64-bit number would become -1.
    if (const auto kesin = pymetin::kesin_metni(v))
        d = maliyet::kesin_ondalik(*kesin);  // none beyond the exponents we hold, 1e999 included
    else if (v.is_number_unsigned())
        d = Ondalik(false, Ondalik::Tamsayi(v.get<std::uint64_t>()), 0);
    else if (v.is_number_integer())
        d = Ondalik(static_cast<long long>(v.get<std::int64_t>()));
    else if (v.is_number_float())
        d = sayi::coz(v.get<double>());
    else {
        // Texts, lists and objects are left here. Every failure on this path throws at once, so
        // the test after the chain sees an empty d only from the exact and float paths.
        const QString metin = metin_bicimi(v).trimmed();
        d = sayi::disaridan_oku(metin);
        if (!d && sonsuz_ya_da_nan(metin)) hata(ad + u": geçersiz sayı ("_s + literal(v) + u')');
        if (!d) hata(ad + u": sayı okunamadı ("_s + literal(v) + u"; ondalık nokta bekleniyor)"_s);
    }
    // Negative zero is let through: -0 is accepted, -0.5 is not.
    if (!d || (d->negatif() && !d->sifir_mi())) hata(ad + u": geçersiz sayı ("_s + literal(v) + u')');
    if (sayi::asiri_buyuk(*d)) hata(ad + u": sayı çok büyük ("_s + literal(v) + u')');
    return *d;
}

// Counts are held in 64 bits: a count that, alone or added to the running total it joins, leaves
// that range is refused instead of wrapping round.
long long _adet(const Json& v, const QString& ad, long long* toplam = nullptr) {
    if (pymetin::kesin_metni(v)) return _adet(maliyet::sade(v), ad, toplam);
    // A count must be a JSON integer: 3 passes, while "3", null and -1 are refused.
    // is_number_integer covers both signed and unsigned values, and only the signed ones need the
    // test below zero.
    if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<std::int64_t>() < 0))
        hata(ad + u": adet tam sayı olmalı ("_s + literal(v) + u')');
    // Only an unsigned value can exceed LLONG_MAX, so the comparison is made unsigned, before any
    // conversion. 9223372036854775808 does not fit; its adet stays 0 and the next check refuses
    // it.
    const bool sigar = !v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(LLONG_MAX);
    const long long adet = sigar ? v.get<long long>() : 0;
    // Subtracting keeps the test itself from overflowing, given a total that starts at zero: with
    // the total at LLONG_MAX - 5, a count of 5 passes and 6 is refused.
    if (!sigar || (toplam && adet > LLONG_MAX - *toplam)) hata(ad + u": adet çok büyük ("_s + literal(v) + u')');
    if (toplam) *toplam += adet;
    return adet;
}

// Sums the rows by code: A with 2 and A again with 3 gives A = 5. A missing list gives an empty
// map, and toplam carries on from the caller's earlier lists.
ParcaSayilari _parcalar(const Json& v, const QString& ad, long long& toplam) {
    ParcaSayilari sonuc;
    if (v.is_null()) return sonuc;
    if (!v.is_array()) hata(ad + u": liste bekleniyor"_s);
    int j = 0;
    for (const Json& e : v) {
        ++j;
        // A row that is not an object gets the same message as one without a code.
        const QString kod = e.is_object() ? metin_bicimi(al(e, "kod")).trimmed() : QString();
        if (kod.isEmpty()) hata(ad + u' ' + QString::number(j) + u". satır: kod yok"_s);
        const long long adet = _adet(al(e, "adet"), ad + u' ' + kod, &toplam);
        // This sum cannot overflow, because it never exceeds toplam, which _adet has just checked.
        // A zero count is validated but leaves no entry.
        if (adet > 0) sonuc[kod] += adet;
    }
    return sonuc;
}

std::vector<Levha> levhalar_oku(const Json& v, const QString& g) {
    std::vector<Levha> sonuc;
    long long toplam = 0;
    if (bos_mu(v)) return sonuc;
    if (!v.is_array()) hata(g + u" 1. levha: nesne değil"_s);
    int j = 0;
    for (const Json& e : v) {
        const QString l = g + u' ' + QString::number(++j);
        if (!e.is_object()) hata(l + u". levha: nesne değil"_s);
        const long long adet = _adet(al(e, "adet"), l + u". levha"_s, &toplam);
        const Json& stok = al(e, "stoktan");
        // Optional, unlike adet. It stays out of the running total because it is a share of adet:
        // of 5 sheets, 5 may come from stock but not 6.
        const long long stoktan = stok.is_null() ? 0 : _adet(stok, l + u". levhanın stoktan adedi"_s);
        if (stoktan > adet)
            hata(l + u". levha: stoktan ("_s + QString::number(stoktan) + u") kullanılan adetten ("_s +
                 QString::number(adet) + u") büyük"_s);
        // Sizes are read even when the count is 0, so a malformed size is refused on a row that
        // will be dropped; only a zero size is tolerated there.
        const Ondalik en = _sayi(al(e, "en_mm"), l + u". levhanın eni"_s);
        const Ondalik boy = _sayi(al(e, "boy_mm"), l + u". levhanın boyu"_s);
        if (adet > 0 && (en.sifir_mi() || boy.sifir_mi())) hata(l + u". levha: ölçü sıfır"_s);
        if (adet > 0) sonuc.push_back(Levha{en, boy, adet, stoktan});
    }
    return sonuc;
}

Grup _grup(const Json& g, int i) {
    const QString n = QString::number(i);
    if (!g.is_object()) hata(n + u". grup: nesne değil"_s);
    Grup grup;
    grup.hammadde = metin_bicimi(al(g, "hammadde")).trimmed();
    if (grup.hammadde.isEmpty()) hata(n + u". grup: hammadde anahtarı yok"_s);
    // From here on messages name the material as well as the group's number.
    const QString etiket = n + u". grup ("_s + grup.hammadde + u')';

    grup.levhalar = levhalar_oku(al(g, "levhalar"), etiket);
    grup.brut = _sayi(al(g, "brut_kutle_kg"), etiket + u" brüt kütle"_s);
    grup.net = _sayi(al(g, "net_kutle_kg"), etiket + u" net kütle"_s);
    if (grup.net > grup.brut)
        hata(etiket + u": net kütle ("_s + u8(grup.net.bilimsel_metin()) + u" kg) brütten ("_s +
             u8(grup.brut.bilimsel_metin()) + u" kg) büyük"_s);
    // Rows with a zero count were dropped above, so a group holding nothing else fails here unless
    // its gross mass is zero.
    if (!grup.brut.sifir_mi() && grup.levhalar.empty()) hata(etiket + u": brüt kütle var ama levha yok"_s);
    grup.malzeme = metin_bicimi(al(g, "malzeme")).trimmed();
    const Json& kalinlik = al(g, "kalinlik_mm");
    // Null and an empty text both leave the thickness unset; anything else must read as a number.
    if (!kalinlik.is_null() && kalinlik != "") grup.kalinlik = _sayi(kalinlik, etiket + u" kalınlık"_s);
    long long parca_toplami = 0;  // keeps every per-code sum of the group's three maps in range
    grup.parcalar = _parcalar(al(g, "parcalar"), etiket + u" parçalar"_s, parca_toplami);
    grup.sigmayan = _parcalar(al(g, "sigmayan"), etiket + u" sığmayan"_s, parca_toplami);
    grup.yetmeyen = _parcalar(al(g, "yetmeyen"), etiket + u" yetmeyen"_s, parca_toplami);
    // Only a JSON true sets it; a missing key, 1 or "true" gives false.
    grup.yogunluk_varsayilan = al(g, "yogunluk_varsayilan") == true;
    return grup;
}

}  // namespace

// Checks the format mark before anything else, then reads the groups in file order. An empty group
// list is accepted.
LevhaPlani sozlukten(const Json& veri, const QString& yol, const QString& sha) {
    if (!veri.is_object() || al(veri, "bicim") != BICIM.toStdString())
        hata(u"levha planı değil (biçim "_s + BICIM + u" bekleniyor)"_s);
    const Json& gruplar = al(veri, "gruplar");
    if (!gruplar.is_array()) hata(u"gruplar listesi yok"_s);

    LevhaPlani plan{yol, sha, {}};
    std::unordered_set<QString> hammaddeler;
    int i = 0;
    for (const Json& g : gruplar) {
        auto grup = std::make_shared<const Grup>(_grup(g, ++i));
        // Names are compared after trimming, so "X" and " X " clash. The group has been read in
        // full by now, so its own faults are reported before the duplicate.
        if (!hammaddeler.insert(grup->hammadde).second)
            hata(QString::number(i) + u". grup: aynı hammadde ("_s + grup->hammadde + u") iki grupta"_s);
        plan.gruplar.push_back(std::move(grup));
    }
    // A source record of another type is ignored, not refused.
    if (const Json& kaynak = al(veri, "kaynak"); kaynak.is_object()) plan.kaynak = maliyet::sade(kaynak);
    plan.kok = metin_bicimi(al(veri, "kok")).trimmed();
    plan.uretildi = metin_bicimi(al(veri, "uretildi"));
    return plan;
}

// Turns file, value and plan errors alike into PlanHatasi, so callers need to catch just that type
// for them.
LevhaPlani ac(const QString& yol) {
    const auto ilk_satir = [](const Hata& h) { return h.mesaj().section(u'\n', 0, 0); };
    try {
        // Sizes and masses keep every digit the file gives them, never through a binary float.
        const auto [veri, iz] = maliyet::kesin_oku(yol, maliyet::Tasan::tut);
        const QString sha = dosya::sha256(yol);
        try {
            return sozlukten(veri, yol, sha);
        } catch (const PlanHatasi& h) {
            // sozlukten knows nothing of the file's name in its messages, so it is put in front
            // here; the outer handler then passes the error on unchanged.
            throw PlanHatasi(dosya::dosya_adi(yol) + u": "_s + h.mesaj());
        }
    } catch (const PlanHatasi&) {
        throw;
    } catch (const DosyaHatasi& h) {
        throw PlanHatasi(ilk_satir(h));
    } catch (const DegerHatasi& h) {
        throw PlanHatasi(ilk_satir(h));
    }
}

}  // namespace zm::levha
