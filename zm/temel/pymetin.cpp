/*
 * Turns floats, truth values, texts and whole JSON documents into the text Python prints for them.
 * The public deger and str lead into deger_yaz, which walks a document depth first and appends
 * each piece to one result string. It sends floats to kesirli, texts and keys to tirnakli, and
 * numbers kept as literals through kesin_metni and kesin_kesirli. kesirli and tam_kesirli both
 * take their digits from en_kisa and differ only in how they lay them out. The functions share no
 * mutable state, so calls need no particular order.
 */
#include "zm/temel/pymetin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace zm::pymetin {

bool bosluk_mu(char32_t c) noexcept {
    if (c < 0x80) return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
    switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    // The range ends at U+200A: the zero-width space U+200B is not white space here, so strip
    // leaves it in place.
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

QString strip(const QString& metin) {
    const std::u32string u = metin.toStdU32String();
    // For a text of white space alone the first loop moves bas up to son, the second then stops at
    // once, and the result is empty.
    size_t bas = 0, son = u.size();
    while (bas < son && bosluk_mu(u[bas])) ++bas;
    while (son > bas && bosluk_mu(u[son - 1])) --son;
    return QString::fromStdU32String(u.substr(bas, son - bas));
}

namespace {

// The shortest digits that read back as the finite `x`, its sign, and the power of ten of the
// first digit.
struct EnKisa {
    std::string rakamlar;
    bool eksi = false;
    int us = 0;
};

// Splits the scientific form into its parts: 1250.0 is written "1.25e+03" and gives rakamlar "125"
// and us 3. x must be finite, because "inf" and "nan" hold no 'e' and the exponent could not be
// located; both callers rule them out first.
EnKisa en_kisa(double x) {
    // The longest shortest form has 24 characters, as in "-1.7976931348623157e+308", so the buffer
    // cannot run out and the error code needs no check.
    char tampon[64];
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific);
    (void)hata;
    const std::string_view bilimsel(tampon, static_cast<std::size_t>(son - tampon));
    const std::size_t e = bilimsel.find('e');
    EnKisa k;
    for (char c : bilimsel.substr(0, e)) {
        if (c == '-')
            k.eksi = true;
        else if (c != '.')
            k.rakamlar += c;
    }
    // from_chars accepts a minus sign but no plus, so a '+' is stepped over first.
    std::from_chars(bilimsel.data() + e + 1 + (bilimsel[e + 1] == '+'), bilimsel.data() + bilimsel.size(), k.us);
    return k;
}

}  // namespace

QString kesirli(double x) {
    if (std::isnan(x)) return u"nan"_s;
    if (std::isinf(x)) return x > 0 ? u"inf"_s : u"-inf"_s;

    // The shortest round-trip digits, laid out again by Python's rules.
    const auto [rakamlar, eksi, us] = en_kisa(x);
    std::string sonuc = eksi ? "-" : "";
    const int nokta = us + 1;  // digits before the point
    const int n = static_cast<int>(rakamlar.size());
    // Python's bounds for the exponent form: 0.0001 has nokta -3 and stays positional, while
    // 0.00001 has -4 and becomes "1e-05"; 1e15 has 16 and stays positional, while 1e16 has 17 and
    // becomes "1e+16".
    if (nokta <= -4 || nokta > 16) {
        sonuc += rakamlar[0];
        if (n > 1) {
            sonuc += '.';
            sonuc.append(rakamlar, 1);
        }
        char ustel[8];
        const int mutlak = us < 0 ? -us : us;
        const int uzunluk = std::snprintf(ustel, sizeof ustel, "e%c%02d", us < 0 ? '-' : '+', mutlak);
        sonuc.append(ustel, static_cast<std::size_t>(uzunluk));
    } else if (nokta <= 0) {
        // For 0.00125 the digits are "125" and nokta is -2, so two zeros follow "0.".
        sonuc += "0.";
        sonuc.append(static_cast<std::size_t>(-nokta), '0');
        sonuc += rakamlar;
    } else if (nokta >= n) {
        // For 1200.0 the digits are "12" and nokta is 4: two zeros fill the places up to the
        // point, and ".0" marks the value as a float.
        sonuc += rakamlar;
        sonuc.append(static_cast<std::size_t>(nokta - n), '0');
        sonuc += ".0";
    } else {
        sonuc.append(rakamlar, 0, static_cast<std::size_t>(nokta));
        sonuc += '.';
        sonuc.append(rakamlar, static_cast<std::size_t>(nokta));
    }
    return QString::fromLatin1(sonuc);
}

std::optional<QString> tam_kesirli(double x) {
    // The finite test is needed beside the trunc test, since an infinity equals its own trunc.
    if (!std::isfinite(x) || x != std::trunc(x)) return std::nullopt;
    // Negative zero also compares equal to 0 and ends here; en_kisa would report its sign and give
    // "-0".
    if (x == 0) return u"0"_s;
    const auto [rakamlar, eksi, us] = en_kisa(x);
    std::string sonuc = eksi ? "-" : "";
    sonuc += rakamlar;
    // A whole value's digits all lie before the point.
    sonuc.append(static_cast<std::size_t>(us + 1) - rakamlar.size(), '0');
    return QString::fromLatin1(sonuc);
}

QString dogruluk(bool deger) { return deger ? u"True"_s : u"False"_s; }

QString yok() { return u"None"_s; }

namespace {

bool yazilabilir(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    // All the categories above share this return, so of their characters only the plain space
    // counts as printable; a no-break space is escaped.
    case QChar::Separator_Space: return c == U' ';
    default: return true;
    }
}

void onaltilik(QString& hedef, char kacis, char32_t c, int basamak) {
    hedef += QLatin1Char('\\');
    hedef += QLatin1Char(kacis);
    // The width is a minimum filled with zeros: U+0007 with two digits becomes \x07.
    hedef += QString::number(c, 16).rightJustified(basamak, u'0');
}

}  // namespace

QString tirnakli(const QString& metin) {
    // A text that holds both kinds of quote falls back to ', and the loop below then escapes just
    // the ' inside it.
    const QChar tirnak = metin.contains(u'\'') && !metin.contains(u'"') ? u'"' : u'\'';
    QString sonuc;
    sonuc.reserve(metin.size() + 2);
    sonuc += tirnak;
    // By code unit pairs by hand: a lone surrogate is escaped, not replaced.
    for (qsizetype i = 0; i < metin.size(); ++i) {
        char32_t c = metin[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < metin.size() && metin[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(metin[i].unicode(), metin[i + 1].unicode());
            ++i;
        }
        if (c == tirnak.unicode() || c == U'\\') {
            sonuc += QLatin1Char('\\');
            sonuc += QChar(c);
        } else if (c == U'\t') {
            sonuc += u"\\t"_s;
        } else if (c == U'\n') {
            sonuc += u"\\n"_s;
        } else if (c == U'\r') {
            sonuc += u"\\r"_s;
        } else if (c < 0x20 || c == 0x7F) {
            onaltilik(sonuc, 'x', c, 2);
        } else if (c < 0x7F || yazilabilir(c)) {
            sonuc += QString::fromUcs4(&c, 1);
        } else if (c <= 0xFF) {
            onaltilik(sonuc, 'x', c, 2);
        } else if (c <= 0xFFFF) {
            onaltilik(sonuc, 'u', c, 4);
        } else {
            onaltilik(sonuc, 'U', c, 8);
        }
    }
    sonuc += tirnak;
    return sonuc;
}

namespace {

// Deeper than any document of ours; a hostile one cannot exhaust the stack.
constexpr int DERINLIK_SINIRI = 200;

}  // namespace

// The returned view points into the bytes held by `d`, so it is valid only while that value lives
// unchanged.
std::optional<std::string_view> kesin_metni(const nlohmann::ordered_json& d) {
    if (!d.is_binary()) return std::nullopt;
    const auto& b = d.get_binary();
    if (!b.has_subtype() || b.subtype() != KESIN_ALTTUR) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
}

bool kesin_tamsayi_mi(std::string_view literal) { return literal.find_first_of(".eE") == std::string_view::npos; }

namespace {

// Whether a literal beyond a double's range lies above it (1 or more in size) rather than below:
// the power of ten of its first significant digit, its exponent added, is not negative.
bool birden_buyuk_mu(std::string_view t) {
    if (t.starts_with('-')) t.remove_prefix(1);
    const std::size_t e = t.find_first_of("eE");
    long long us = 0;
    if (e != std::string_view::npos) {
        std::string_view ust = t.substr(e + 1);
        const bool eksi = ust.starts_with('-');
        if (eksi || ust.starts_with('+')) ust.remove_prefix(1);
        // Saturated: a file chooses how many digits it writes.
        for (const char c : ust) us = std::min(us * 10 + (c - '0'), 1'000'000'000LL);
        if (eksi) us = -us;
    }
    const std::string_view mantis = t.substr(0, e);
    const std::size_t nokta = mantis.find('.');
    const std::string_view tam = mantis.substr(0, nokta);
    const std::string_view kesir = nokta == std::string_view::npos ? std::string_view() : mantis.substr(nokta + 1);
    // The first nonzero digit's place decides: in "123e-400" it stands at 10^2, and 2 - 400 is
    // negative, so the value lies below the range. In "0.001e400" it is the third decimal, and 400
    // - 3 = 397 puts it above.
    if (const std::size_t ilk = tam.find_first_not_of('0'); ilk != std::string_view::npos)
        return static_cast<long long>(tam.size() - ilk - 1) + us >= 0;
    const std::size_t ilk = kesir.find_first_not_of('0');
    return ilk != std::string_view::npos && us - static_cast<long long>(ilk + 1) >= 0;
}

}  // namespace

double kesin_kesirli(std::string_view literal) {
    // Correctly rounded like Python's float(): an infinity beyond a double's range, zero below it.
    double x = 0;
    // On a range error from_chars leaves x untouched and does not tell overflow from underflow, so
    // the side is worked out from the text.
    if (std::from_chars(literal.data(), literal.data() + literal.size(), x).ec != std::errc::result_out_of_range)
        return x;
    const double boy = birden_buyuk_mu(literal) ? HUGE_VAL : 0.0;
    // The sign survives underflow too: "-1e-999" gives negative zero, which kesirli writes as
    // "-0.0".
    return literal.starts_with('-') ? -boy : boy;
}

namespace {

void deger_yaz(QString& hedef, const nlohmann::ordered_json& d, int derinlik) {
    using T = nlohmann::ordered_json::value_t;
    // Empty containers are let through at any depth, as they cause no further recursion.
    if ((d.is_array() || d.is_object()) && !d.empty() && derinlik >= DERINLIK_SINIRI) {
        hedef += d.is_array() ? u"[...]"_s : u"{...}"_s;
        return;
    }
    // This must precede the switch, where a kept literal would count as plain binary and print as
    // None.
    if (const auto m = kesin_metni(d)) {
        // A literal with a point or exponent is normalised through a double, so "1.50" prints as
        // 1.5. An integer is copied digit for digit, which keeps values beyond 64 bits exact; only
        // "-0" changes, since Python's int has no negative zero.
        if (!kesin_tamsayi_mi(*m))
            hedef += kesirli(kesin_kesirli(*m));
        else if (*m == "-0")
            hedef += u'0';
        else
            hedef += QString::fromLatin1(m->data(), static_cast<qsizetype>(m->size()));
        return;
    }
    switch (d.type()) {
    case T::null:
    case T::discarded:
    case T::binary: hedef += yok(); break;
    case T::boolean: hedef += dogruluk(d.get<bool>()); break;
    case T::number_integer: hedef += QString::number(d.get<std::int64_t>()); break;
    case T::number_unsigned: hedef += QString::number(d.get<std::uint64_t>()); break;
    case T::number_float: hedef += kesirli(d.get<double>()); break;
    case T::string: hedef += tirnakli(QString::fromStdString(d.get_ref<const std::string&>())); break;
    case T::array: {
        hedef += u'[';
        bool ilk = true;
        for (const auto& e : d) {
            if (!ilk) hedef += u", "_s;
            ilk = false;
            deger_yaz(hedef, e, derinlik + 1);
        }
        hedef += u']';
        break;
    }
    case T::object: {
        hedef += u'{';
        bool ilk = true;
        // ordered_json iterates in insertion order, so keys print in the order they were added, as
        // in a Python dict.
        for (const auto& [k, v] : d.items()) {
            if (!ilk) hedef += u", "_s;
            ilk = false;
            hedef += tirnakli(QString::fromStdString(k));
            hedef += u": "_s;
            deger_yaz(hedef, v, derinlik + 1);
        }
        hedef += u'}';
        break;
    }
    }
}

}  // namespace

QString deger(const nlohmann::ordered_json& d) {
    QString sonuc;
    deger_yaz(sonuc, d, 0);
    return sonuc;
}

QString str(const nlohmann::ordered_json& d) {
    // Only a text at the top level goes unquoted: "a" gives a, but ["a"] gives ['a'].
    return d.is_string() ? QString::fromStdString(d.get_ref<const std::string&>()) : deger(d);
}

}  // namespace zm::pymetin
