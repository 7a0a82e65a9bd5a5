// The rules of the ezt-1 format. TERAVIN's reader applies the same ones: both sides must accept and
// refuse exactly the same documents.

#include "zm/aktarim/teravin.h"
#include "zm/aktarim/teravin_ic.h"

#include "zm/temel/pymetin.h"

#include <QDate>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace zm::teravin {
namespace {

// ---- ISO 8601 ------------------------------------------------------------------------------

struct Okuyucu {
    // A view into text the caller owns: the string must outlive the reader, so iso_tarih_mi and
    // iso_an_mi hold it in a local variable.
    std::u32string_view m;
    size_t i = 0;

    bool bitti() const { return i == m.size(); }
    bool gor(char32_t c) const { return i < m.size() && m[i] == c; }
    bool al(char32_t c) {
        if (!gor(c)) return false;
        ++i;
        return true;
    }
    // Exactly `n` ASCII digits.
    std::optional<int> sayi(int n) {
        if (i + static_cast<size_t>(n) > m.size()) return std::nullopt;
        int v = 0;
        for (int k = 0; k < n; ++k) {
            const char32_t c = m[i + static_cast<size_t>(k)];
            if (c < U'0' || c > U'9') return std::nullopt;
            v = v * 10 + static_cast<int>(c - U'0');
        }
        // The position moves only after all n digits have matched, so a failed read leaves it
        // where it was.
        i += static_cast<size_t>(n);
        return v;
    }
};

// ISO week `hafta` of `yil`, day `gun` (1 = Monday).
bool hafta_gunu_var(int yil, int hafta, int gun) {
    if (gun < 1 || gun > 7 || hafta < 1) return false;
    // 28 December falls in the last ISO week of its year, so its week number is the number of
    // weeks: 53 for 2020, 52 for 2021. Week 53 of 2021 is therefore refused.
    const int son_hafta = QDate(yil, 12, 28).weekNumber();
    return hafta <= son_hafta;
}

// A calendar or week date at the reader's position, in one of the forms TERAVIN reads.
bool tarih_oku(Okuyucu& o) {
    const auto yil = o.sayi(4);
    if (!yil || *yil < 1) return false;
    // The character after the year settles the style for the whole date, so the mixed forms
    // 2024-0131 and 202401-31 both fail.
    const bool tireli = o.al(U'-');
    if (o.al(U'W')) {
        const auto hafta = o.sayi(2);
        if (!hafta) return false;
        // A week without a day counts as its Monday. 2024-W05 and 2024W05 are whole dates,
        // 2024W053 adds day 3, and 2024-W05- fails because its hyphen promises a digit.
        int gun = 1;
        const size_t once = o.i;
        if (tireli ? o.al(U'-') : true) {
            if (const auto g = o.sayi(1))
                gun = *g;
            else if (tireli)
                return false;
            else
                o.i = once;
        }
        return hafta_gunu_var(*yil, *hafta, gun);
    }
    const auto ay = o.sayi(2);
    if (!ay || (tireli && !o.al(U'-'))) return false;
    const auto gun = o.sayi(2);
    return gun && QDate::isValid(*yil, *ay, *gun);
}

// HH, HH:MM, HH:MM:SS[.f] or the same without colons; the fraction only after seconds.
bool saat_oku(Okuyucu& o, bool kesirli) {
    const auto rakam_var = [&] { return !o.bitti() && o.m[o.i] >= U'0' && o.m[o.i] <= U'9'; };
    const auto saat = o.sayi(2);
    if (!saat || *saat > 23) return false;
    const bool genis = o.gor(U':');
    // The hour alone is a complete time; whatever follows is left for the caller to judge.
    if (!genis && !rakam_var()) return true;
    o.al(U':');
    const auto dakika = o.sayi(2);
    if (!dakika || *dakika > 59) return false;
    // Stops after the minutes when the chosen style does not continue. A mixed form such as
    // 10:3045 also returns true here, but leaves "45" unread, and the end test in iso_an_mi
    // refuses it.
    if (genis ? !o.al(U':') : !rakam_var()) return true;
    const auto saniye = o.sayi(2);
    if (!saniye || *saniye > 59) return false;
    // Point and comma both open a fraction, which needs at least one digit. For an offset
    // `kesirli` is false, so a fraction there stays unread and the text is refused.
    if (kesirli && (o.al(U'.') || o.al(U','))) {
        if (!rakam_var()) return false;
        while (rakam_var()) ++o.i;
    }
    return true;
}

// ---- values ---------------------------------------------------------------------------------

QString metni(const ordered_json& v) { return QString::fromStdString(v.get_ref<const std::string&>()); }

// An absent key and a parent that is no object both give a null value, so lookups can be nested
// without checks in between. The reference points into the document or to the static null, so the
// document must outlive it.
const ordered_json& alan(const ordered_json& nesne, const char* ad) {
    static const ordered_json yok;
    if (!nesne.is_object()) return yok;
    const auto i = nesne.find(ad);
    return i == nesne.end() ? yok : *i;
}

bool bos_mu(const ordered_json& v) {
    // An integer held as text is zero when it consists of nothing but minus signs and zeros, which
    // needs no conversion however long it is.
    if (const auto m = pymetin::kesin_metni(v))
        return pymetin::kesin_tamsayi_mi(*m) ? m->find_first_not_of("-0") == std::string_view::npos
                                             : pymetin::kesin_kesirli(*m) == 0;
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v == 0;
    // The extra string test is needed because empty() on a JSON string value is false even for "".
    if (v.is_string() || v.is_array() || v.is_object())
        return v.empty() || (v.is_string() && v.get_ref<const std::string&>().empty());
    return true;
}

bool uuid_mu(QString m) {
    // Works on its own copy. The two prefixes are removed, then braces at either end, then every
    // hyphen, so the grouping of the digits does not matter; what is left must be exactly 32
    // hexadecimal digits in either case.
    m.remove(u"urn:"_s).remove(u"uuid:"_s);
    qsizetype bas = 0, son = m.size();
    while (bas < son && (m[bas] == u'{' || m[bas] == u'}')) ++bas;
    while (son > bas && (m[son - 1] == u'{' || m[son - 1] == u'}')) --son;
    m = m.mid(bas, son - bas).remove(u'-');
    if (m.size() != 32) return false;
    for (const QChar c : m)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

// QString::size counts UTF-16 units, so a character beyond the basic plane would count as two
// there; here it is one.
qsizetype kod_noktasi(const QString& m) { return static_cast<qsizetype>(m.toStdU32String().size()); }

bool sinirli_metin(const ordered_json& v, int sinir) { return ic::dolu_metin_mi(v) && kod_noktasi(metni(v)) <= sinir; }

// The exact binary value of a double as a decimal.
Ondalik ikili_deger(double x) {
    // frexp gives a fraction of at least 0.5 and below 1 for a nonzero x; scaled by 2^53 it is a
    // whole number, so x equals k × 2^us once 53 is taken off the exponent.
    int us = 0;
    const double m = std::frexp(std::fabs(x), &us);
    Ondalik::Tamsayi k = static_cast<unsigned long long>(std::ldexp(m, 53));
    us -= 53;
    if (us >= 0) return Ondalik(std::signbit(x), k << us, 0);
    // A negative power of two becomes a power of ten through 2^-n = 5^n × 10^-n. For 0.5, k is
    // 2^52 and n is 53, and 2^52 × 5^53 at exponent -53 is exactly one half.
    Ondalik::Tamsayi bes = 1;
    for (int n = 0; n < -us; ++n) bes *= 5;
    return Ondalik(std::signbit(x), k * bes, us);
}

// The exact sum, however many digits: the coefficients brought to the smaller exponent.
Ondalik tam_topla(const Ondalik& a, const Ondalik& b) {
    // Taking the smaller exponent keeps the scaling power from going negative. 1.5 and 0.25 become
    // 150 and 25 at exponent -2, giving 175, or 1.75.
    const int us = std::min(a.us(), b.us());
    const auto olcekli = [us](const Ondalik& d) {
        // The coefficient carries no sign of its own, so it is applied for the addition and split
        // off again in the result.
        const Ondalik::Tamsayi k =
            d.katsayi() * boost::multiprecision::pow(Ondalik::Tamsayi(10), static_cast<unsigned>(d.us() - us));
        return d.negatif() ? Ondalik::Tamsayi(-k) : k;
    };
    const Ondalik::Tamsayi t = olcekli(a) + olcekli(b);
    return Ondalik(t < 0, t < 0 ? Ondalik::Tamsayi(-t) : t, us);
}

// The general decimal reading of `toplam`: a value, a special value that equals nothing, or none
// (unreadable, or a signalling NaN that cannot be compared).
struct Toplam {
    // Empty when `ozel` is set; denetle tests the flag before it dereferences this.
    std::optional<Ondalik> deger;
    bool ozel = false;
};
// More lenient than sayi_oku, which reads the row numbers: JSON numbers and booleans are accepted
// here as well as text.
std::optional<Toplam> genel_oku(const ordered_json& v) {
    if (const auto m = pymetin::kesin_metni(v)) {
        if (pymetin::kesin_tamsayi_mi(*m)) return Toplam{Ondalik::oku(*m)};
        return Toplam{ikili_deger(pymetin::kesin_kesirli(*m))};
    }
    if (v.is_boolean()) return Toplam{Ondalik(v.get<bool>() ? 1 : 0)};
    // Integers are read from their digits rather than through a double, which could not hold the
    // larger ones exactly.
    if (v.is_number_integer()) {
        const std::string d = v.dump();
        return Toplam{Ondalik::oku(d)};
    }
    // A fractional JSON number counts at its binary value. 0.5 equals a row sum of 0.5, but 0.1 is
    // slightly more than one tenth and so does not match a sum of 0.1.
    if (v.is_number_float()) return Toplam{ikili_deger(v.get<double>())};
    if (!v.is_string()) return std::nullopt;
    const QString m = pymetin::strip(metni(v));
    // The lowered, sign-stripped copy serves only to recognise the special words; the number
    // itself is read from `m`.
    QString k = m.toLower();
    if (k.startsWith(u'+') || k.startsWith(u'-')) k.remove(0, 1);
    if (k == u"inf"_s || k == u"infinity"_s) return Toplam{std::nullopt, true};
    // NaN may be followed by digits, as in "nan123"; other trailing characters mean it is not one.
    const auto nan_mi = [&](const QString& on) {
        if (!k.startsWith(on)) return false;
        for (const QChar c : k.mid(on.size()))
            if (c < u'0' || c > u'9') return false;
        return true;
    };
    if (nan_mi(u"snan"_s)) return std::nullopt;
    if (nan_mi(u"nan"_s)) return Toplam{std::nullopt, true};
    const auto d = Ondalik::oku(m);
    if (!d) return std::nullopt;
    return Toplam{d};
}

}  // namespace

namespace ic {

bool iso_tarih_mi(const QString& metin) {
    const std::u32string m = metin.toStdU32String();
    // The accepted forms have just these lengths: 10 for 2024-01-31 and 2024-W05-3, 8 for
    // 20240131, 2024-W05 and 2024W053, 7 for 2024W05.
    if (m.size() != 7 && m.size() != 8 && m.size() != 10) return false;
    Okuyucu o{m};
    return tarih_oku(o) && o.bitti();
}

bool iso_an_mi(const QString& metin) {
    const std::u32string m = metin.toStdU32String();
    Okuyucu o{m};
    if (!tarih_oku(o)) return false;
    // A date without a time is accepted as a moment.
    if (o.bitti()) return true;
    ++o.i;  // the one separator, any character
    if (!saat_oku(o, true)) return false;
    // Z must be the last character. Otherwise a signed offset may follow, read by the same time
    // reader and thus limited to 23 hours.
    if (o.al(U'Z')) return o.bitti();
    if (o.gor(U'+') || o.gor(U'-')) {
        ++o.i;
        if (!saat_oku(o, false)) return false;
    }
    return o.bitti();
}

}  // namespace ic

QStringList denetle(const ordered_json& veri) {
    // Without the right format mark the other rules would mean nothing, so this message is
    // returned alone.
    if (!veri.is_object() || alan(veri, "bicim") != BICIM.toStdString()) return {u"biçim %1 değil"_s.arg(BICIM)};
    QStringList h;

    const ordered_json& para = alan(veri, "para_birimi");
    const QString para_kodu = para.is_string() ? metni(para) : QString();
    if (!para.is_string() || !PARALAR.contains(para_kodu)) h << u"para birimi tanınmıyor: "_s + pymetin::deger(para);

    for (const char* k : {"urun", "urun_surumu", "uretildi"})
        if (!ic::dolu_metin_mi(alan(veri, k))) h << QString::fromLatin1(k) + u" yok"_s;

    // Tested only when the field is filled, so a missing one is reported once, by the loop above.
    if (const ordered_json& u = alan(veri, "uretildi"); ic::dolu_metin_mi(u)) {
        if (!ic::iso_an_mi(pymetin::strip(metni(u))))
            h << u"uretildi ISO 8601 tarih-saat değil (%1)"_s.arg(pymetin::deger(u));
    }

    const ordered_json& kimlik = alan(alan(veri, "kaynak"), "kimlik");
    // Null, false, zero and empty values become an empty text, which fails the UUID test like any
    // other wrong text.
    if (!uuid_mu(bos_mu(kimlik) ? QString() : pymetin::str(kimlik))) h << u"kaynak.kimlik yok ya da UUID değil"_s;

    const ordered_json& satirlar = alan(veri, "satirlar");
    // Without a list of rows the check ends here: messages so far are kept, and the rules on
    // rates, rows and the total are not tried.
    if (!satirlar.is_array()) {
        h << u"satirlar liste değil"_s;
        return h;
    }

    static const ordered_json bos_nesne = ordered_json::object();
    // An absent "kurlar" counts as empty, which is enough for a TRY document. One of the wrong
    // kind is reported and then treated as empty, so the later rules still run.
    const ordered_json* kurlar = &bos_nesne;
    if (veri.contains("kurlar")) {
        if (veri.at("kurlar").is_object())
            kurlar = &veri.at("kurlar");
        else
            h << u"kurlar nesne değil"_s;
    }
    // Every entry must be valid, including those for currencies other than the quotation's.
    for (const auto& [anahtar, e] : kurlar->items()) {
        const QString k = QString::fromStdString(anahtar);
        if (k == u"TRY"_s || !PARALAR.contains(k)) {
            h << u"kurlar: %1 olamaz (TRY dışındaki ISO 4217 kodu)"_s.arg(pymetin::tirnakli(k));
            continue;
        }
        const auto kur = ic::sayi_oku(alan(e, "kur"));
        if (!kur || *kur <= sayi::SIFIR) h << u"kurlar.%1.kur sıfırdan büyük sayı (metin) olmalı"_s.arg(k);
        if (!ic::iso_tarih_mi(pymetin::str(alan(e, "tarih"))))
            h << u"kurlar.%1.tarih ISO 8601 tarih olmalı (YYYY-AA-GG)"_s.arg(k);
    }
    // Only the presence of the entry matters here; its contents were judged in the loop above.
    if (para.is_string() && para_kodu != u"TRY"_s && PARALAR.contains(para_kodu) &&
        !kurlar->contains(para_kodu.toStdString()))
        h << u"kurlar.%1 yok: teklifin para birimi %1 ise kur zorunlu"_s.arg(para_kodu);

    Ondalik toplam = sayi::SIFIR;
    int sira = 0;
    for (const ordered_json& s : satirlar) {
        const QString L = u"satır %1"_s.arg(++sira);
        const ordered_json& tur = alan(s, "tur");
        const ordered_json& rol = alan(s, "rol");
        const bool tur_var = tur.is_string() && TURLER_.contains(metni(tur));
        if (!tur_var) h << u"%1: tür tanınmıyor %2"_s.arg(L, pymetin::deger(tur));
        if (!rol.is_string() || !ROLLER.contains(metni(rol))) {
            h << u"%1: rol tanınmıyor %2"_s.arg(L, pymetin::deger(rol));
        } else if (tur_var) {
            const QStringList& izinli = ROL_TURLERI.at(metni(rol));
            if (!izinli.contains(metni(tur)))
                h << u"%1: \"%2\" satırının türü %3 olamaz (%4)"_s.arg(L, metni(rol), pymetin::deger(tur),
                                                                       izinli.join(u", "_s));
        }
        if (!sinirli_metin(alan(s, "tanim"), TANIM_SINIRI))
            h << u"%1: tanım boş ya da %2 karakterden uzun"_s.arg(L).arg(TANIM_SINIRI);
        if (!sinirli_metin(alan(s, "birim"), BIRIM_SINIRI))
            h << u"%1: birim boş ya da %2 karakterden uzun"_s.arg(L).arg(BIRIM_SINIRI);

        // Indexes follow `adlar`: 0 is the quantity, 1 and 2 are the money fields, which have
        // their own digit limit below.
        std::optional<Ondalik> sayilar[3];
        const char* adlar[3] = {"miktar", "birim_maliyet", "tutar"};
        bool okundu = true;
        for (int i = 0; i < 3; ++i) {
            const ordered_json& v = alan(s, adlar[i]);
            if (!v.is_string()) {
                h << u"%1: %2 metin yazılmalı (%3)"_s.arg(L, QString::fromLatin1(adlar[i]), pymetin::deger(v));
                okundu = false;
            } else if (!(sayilar[i] = ic::sayi_oku(v))) {
                h << u"%1: %2 sayı değil (%3; nokta ondalık, üs ve virgül yok)"_s.arg(L, QString::fromLatin1(adlar[i]),
                                                                                      pymetin::deger(v));
                okundu = false;
            }
        }
        // A row with an unreadable number is left out of the sum, so a message about the total may
        // follow as well. A row that breaks other rules still counts.
        if (!okundu) continue;
        const Ondalik& miktar = *sayilar[0];
        const Ondalik& birim_maliyet = *sayilar[1];
        const Ondalik& tutar = *sayilar[2];
        // Only the quantity has to be above zero; the unit cost and the amount are not tested for
        // sign. 9999999999 has ten whole digits and passes, 10000000000 does not.
        if (!(miktar > sayi::SIFIR && ic::iki_hane_mi(miktar) && ic::tam_hane(miktar) <= MIKTAR_TAM_HANE))
            h << u"%1: miktar sıfırdan büyük, en çok 2 ondalık ve %2 tam hane olmalı (%3)"_s.arg(L)
                     .arg(MIKTAR_TAM_HANE)
                     .arg(metni(alan(s, "miktar")));
        for (int i = 1; i < 3; ++i)
            if (!(ic::iki_hane_mi(*sayilar[i]) && ic::tam_hane(*sayilar[i]) <= TUTAR_TAM_HANE))
                h << u"%1: %2 en çok 2 ondalık ve %3 tam hane olmalı (%4)"_s.arg(L, QString::fromLatin1(adlar[i]))
                         .arg(TUTAR_TAM_HANE)
                         .arg(metni(alan(s, adlar[i])));
        // Exact at any size: the coefficients multiplied, no context rounding.
        const Ondalik carpim(miktar.negatif() != birim_maliyet.negatif(), miktar.katsayi() * birim_maliyet.katsayi(),
                             miktar.us() + birim_maliyet.us());
        // No rounding is allowed for. 2.5 × 1.30 is 3250 at exponent -3 and matches 3.25, whereas
        // 0.33 × 0.10 is 0.033, which no two-decimal amount can match.
        if (carpim != tutar)
            h << u"%1: miktar × birim maliyet (%2) ≠ tutar (%3)"_s.arg(L, QString::fromStdString(carpim.duz_metin()),
                                                                       metni(alan(s, "tutar")));
        toplam = tam_topla(toplam, tutar);
    }

    const ordered_json& yazilan = alan(veri, "toplam");
    const auto okunan = genel_oku(yazilan);
    // A missing total arrives as null and ends here. Past this test, a reading that is not special
    // is certain to hold a value.
    if (!okunan || (!okunan->ozel && !okunan->deger)) {
        h << u"toplam sayı değil"_s;
    } else if (okunan->ozel || *okunan->deger != toplam) {
        h << u"toplam %1 ≠ satır tutarlarının toplamı %2"_s.arg(pymetin::str(yazilan),
                                                                QString::fromStdString(toplam.duz_metin()));
    }
    return h;
}

}  // namespace zm::teravin
