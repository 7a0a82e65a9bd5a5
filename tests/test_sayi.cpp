/*
 * Checks the decimal type Ondalik and the zm::sayi functions that read and write its values,
 * mostly through tables whose rows hold an input and the exact text expected back. Text enters
 * through D, which takes the strict machine form, or through oku, which runs coz in one of its two
 * modes and turns refusals into comparable text. Results are mostly compared by bilimsel_metin
 * rather than by value, because == treats 12.5 and 12.50 as equal and would miss a wrong exponent.
 * The later tests cover the written forms: grouped Turkish text for people and plain text with a
 * point for files.
 */
#include "zm/temel/sayi.h"
#include "zm/temel/sayi_ic.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::Yuvarlama;
using zm::sayi::Kip;

// Values print as text in failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Goes straight to the strict constructor, so commas, blanks and "TL" are not accepted here.
// Unreadable text throws DegerHatasi, so a typo in a table row fails the test instead of yielding
// a number.
Ondalik D(const char* s) { return Ondalik(std::string_view(s)); }

// One case of a table of sums, differences, products and quotients.
struct Islem {
    const char* a;
    // One of '+', '-', '*' or '/'; hesapla treats every character other than the first three as a
    // division.
    char islem;
    const char* b;
    const char* sonuc;

    // The operands are read at full length and only the operation rounds:
    // 0.12345678901234567890123456785 has 29 digits, and adding 0 brings it down to 28.
    Ondalik hesapla() const {
        const Ondalik x = D(a), y = D(b);
        return islem == '+' ? x + y : islem == '-' ? x - y : islem == '*' ? x * y : x / y;
    }
};

// What coz gives, in one comparable text: "-" for none, "!" + message for SayiHatasi, else the
// decimal's str() (so the exponent shows: "12.50", "1E+3").
QString sonuc(const std::function<std::optional<Ondalik>()>& f) {
    // Only SayiHatasi becomes text. Another exception type leaves the function and fails the test,
    // so a refusal of the wrong kind cannot pass as an expected one.
    try {
        const auto d = f();
        return d ? QString::fromStdString(d->bilimsel_metin()) : u"-"_s;
    } catch (const zm::SayiHatasi& h) {
        return u"!"_s + h.mesaj();
    }
}

// Capturing by reference is sound because sonuc calls the lambda before it returns.
QString oku(const QString& girdi, Kip kip) {
    return sonuc([&] { return zm::sayi::coz(girdi, kip); });
}

}  // namespace

// Reads each text in both modes, which differ only where dots could be thousands separators: one
// to three digits, then groups of exactly three, and no comma. For "12.500" elle takes 12500,
// while dosya refuses and asks for a comma. "1234.567" and "1.2345" do not fit that grouping, so
// their dot is a decimal point in both modes; "1,234" is 1.234 in both, since a single comma is
// always the decimal sign.
TEST(SayiCoz, MetinIkiKipte) {
    struct Durum {
        QString girdi, elle, dosya;
    };
    // %1 is the input as typed, blanks and "TL" included; %2 is the cleaned text without its dots,
    // leading zeros kept ("0500"); %3 is the cleaned text with its first dot turned into a comma,
    // so "1.250.000" gives "1,250.000".
    const QString belirsiz = u"!belirsiz sayı \"%1\": binlik mi ondalık mı belli değil (%2 ya da %3); virgüllü yazın"_s;
    const QString okunamadi = u"!sayı okunamadı: \"%1\""_s;
    // The last rows sit on the length limit. "1," with 198 fives and E-100 has exponent -298, so
    // written out it is "0." plus 298 digits, exactly 300 characters, and is accepted; one more
    // five makes 301 and is refused. The exponent limit looks at the adjusted exponent: 102 nines
    // are refused because theirs is 101, and "0,01E-99" because it equals 1E-101.
    const Durum durumlar[] = {
        {u""_s, u"-"_s, u"-"_s},
        {u"   "_s, u"-"_s, u"-"_s},
        {u" \t\u00A0\u202F "_s, u"-"_s, u"-"_s},
        {u"₺"_s, u"-"_s, u"-"_s},
        {u" TL "_s, u"-"_s, u"-"_s},
        {u"%"_s, u"-"_s, u"-"_s},
        {u"12.500"_s, u"12500"_s, belirsiz.arg(u"12.500"_s, u"12500"_s, u"12,500"_s)},
        {u"1.250.000"_s, u"1250000"_s, belirsiz.arg(u"1.250.000"_s, u"1250000"_s, u"1,250.000"_s)},
        {u"-12.500"_s, u"-12500"_s, belirsiz.arg(u"-12.500"_s, u"-12500"_s, u"-12,500"_s)},
        {u"0.500"_s, u"500"_s, belirsiz.arg(u"0.500"_s, u"0500"_s, u"0,500"_s)},
        {u" 12.500 TL"_s, u"12500"_s, belirsiz.arg(u" 12.500 TL"_s, u"12500"_s, u"12,500"_s)},
        {u"12.5"_s, u"12.5"_s, u"12.5"_s},
        {u"1234.567"_s, u"1234.567"_s, u"1234.567"_s},
        {u"1.2345"_s, u"1.2345"_s, u"1.2345"_s},
        {u"1,234"_s, u"1.234"_s, u"1.234"_s},
        {u"1.234,56"_s, u"1234.56"_s, u"1234.56"_s},
        {u"1,234.56"_s, u"1234.56"_s, u"1234.56"_s},
        {u"12.500,00"_s, u"12500.00"_s, u"12500.00"_s},
        {u"12,50"_s, u"12.50"_s, u"12.50"_s},
        {u"1.234.5"_s, okunamadi.arg(u"1.234.5"_s), okunamadi.arg(u"1.234.5"_s)},
        {u"1,2,3"_s, okunamadi.arg(u"1,2,3"_s), okunamadi.arg(u"1,2,3"_s)},
        {u" 1\u00A0250,75\u202F₺ "_s, u"1250.75"_s, u"1250.75"_s},
        {u"1 250,75 ₺"_s, u"1250.75"_s, u"1250.75"_s},
        {u"18 TL"_s, u"18"_s, u"18"_s},
        {u"18 tl"_s, okunamadi.arg(u"18 tl"_s), okunamadi.arg(u"18 tl"_s)},
        {u"%18"_s, u"18"_s, u"18"_s},
        {u"12T%L"_s, okunamadi.arg(u"12T%L"_s), okunamadi.arg(u"12T%L"_s)},  // "TL" goes before "%"
        {u"+7"_s, u"7"_s, u"7"_s},
        {u"-0,5"_s, u"-0.5"_s, u"-0.5"_s},
        {u"-0"_s, u"-0"_s, u"-0"_s},
        {u"5-"_s, okunamadi.arg(u"5-"_s), okunamadi.arg(u"5-"_s)},
        {u"1e3"_s, u"1E+3"_s, u"1E+3"_s},
        {u"2,5E-3"_s, u"0.0025"_s, u"0.0025"_s},
        {u",5"_s, u"0.5"_s, u"0.5"_s},
        {u"5,"_s, u"5"_s, u"5"_s},
        {u"NaN"_s, okunamadi.arg(u"NaN"_s), okunamadi.arg(u"NaN"_s)},
        {u"Infinity"_s, okunamadi.arg(u"Infinity"_s), okunamadi.arg(u"Infinity"_s)},
        {u"-inf"_s, okunamadi.arg(u"-inf"_s), okunamadi.arg(u"-inf"_s)},
        {u"1e999999999"_s, okunamadi.arg(u"1e999999999"_s), okunamadi.arg(u"1e999999999"_s)},
        {u"e5"_s, okunamadi.arg(u"e5"_s), okunamadi.arg(u"e5"_s)},
        {u"1e"_s, okunamadi.arg(u"1e"_s), okunamadi.arg(u"1e"_s)},
        {u"."_s, okunamadi.arg(u"."_s), okunamadi.arg(u"."_s)},
        {u"1\n2"_s, okunamadi.arg(u"1\n2"_s), okunamadi.arg(u"1\n2"_s)},
        {u"\n 12\u2003\u001C"_s, u"12"_s, u"12"_s},  // every kind of white space at the ends
        {u"\u0661\u0662,\u0665"_s, u"12.5"_s, u"12.5"_s},
        {u"\u0661\u0662.\u0665\u0660\u0660"_s, u"12500"_s,
         belirsiz.arg(u"\u0661\u0662.\u0665\u0660\u0660"_s, u"\u0661\u0662\u0665\u0660\u0660"_s,
                      u"\u0661\u0662,\u0665\u0660\u0660"_s)},
        {u"12²"_s, okunamadi.arg(u"12²"_s), okunamadi.arg(u"12²"_s)},
        // No amount needs an adjusted exponent beyond ±100; a larger one is written in a million digits.
        {u"1E+100"_s, u"1E+100"_s, u"1E+100"_s},
        {u"9,9E+100"_s, u"9.9E+100"_s, u"9.9E+100"_s},
        {u"1E+101"_s, okunamadi.arg(u"1E+101"_s), okunamadi.arg(u"1E+101"_s)},
        {u"1E+999999"_s, okunamadi.arg(u"1E+999999"_s), okunamadi.arg(u"1E+999999"_s)},
        {u"1E-100"_s, u"1E-100"_s, u"1E-100"_s},
        {u"0,01E-99"_s, okunamadi.arg(u"0,01E-99"_s), okunamadi.arg(u"0,01E-99"_s)},
        {u"0E+101"_s, okunamadi.arg(u"0E+101"_s), okunamadi.arg(u"0E+101"_s)},
        {QString(102, u'9'), okunamadi.arg(QString(102, u'9')), okunamadi.arg(QString(102, u'9'))},
        // Nor one whose file form, which never uses an exponent, is longer than 300 characters.
        {u"1,"_s + QString(198, u'5') + u"E-100"_s, u"1."_s + QString(198, u'5') + u"E-100"_s,
         u"1."_s + QString(198, u'5') + u"E-100"_s},
        {u"1,"_s + QString(199, u'5') + u"E-100"_s, okunamadi.arg(u"1,"_s + QString(199, u'5') + u"E-100"_s),
         okunamadi.arg(u"1,"_s + QString(199, u'5') + u"E-100"_s)},
    };
    for (const auto& d : durumlar) {
        // The rows share the same assertion lines, so the trace is what names the failing input.
        SCOPED_TRACE(d.girdi.toStdString());
        EXPECT_EQ(oku(d.girdi, Kip::elle), d.elle);
        EXPECT_EQ(oku(d.girdi, Kip::dosya), d.dosya);
    }
}

// Values that are not text go through the same function, and the outcome must not depend on
// implicit conversions or on binary floating point noise.
TEST(SayiCoz, MetinOlmayanDegerler) {
    using zm::sayi::coz;
    EXPECT_EQ(sonuc([] { return coz(std::optional<QString>{}); }), u"-"_s);
    EXPECT_EQ(sonuc([] { return coz(std::optional<QString>{u"12,5"_s}, Kip::dosya); }), u"12.5"_s);
    // A bool converts silently to the integer 1 or 0 in C++, so it needs a refusal of its own.
    EXPECT_EQ(sonuc([] { return coz(true); }), u"!sayı değil: True"_s);
    EXPECT_EQ(sonuc([] { return coz(false, Kip::dosya); }), u"!sayı değil: False"_s);
    EXPECT_EQ(sonuc([] { return coz(7); }), u"7"_s);
    EXPECT_EQ(sonuc([] { return coz(0); }), u"0"_s);
    // The magnitude, 2^63, does not fit in a signed long long, so negating the argument in its own
    // type would overflow.
    EXPECT_EQ(sonuc([] { return coz(std::numeric_limits<long long>::min()); }), u"-9223372036854775808"_s);
    // Above the signed range: a detour through long long would turn this into -1.
    EXPECT_EQ(sonuc([] { return coz(std::numeric_limits<unsigned long long>::max()); }), u"18446744073709551615"_s);
    EXPECT_EQ(sonuc([] { return coz(D("12.50")); }), u"12.50"_s);
    // The double is taken by its shortest text that reads back the same, not by its exact binary
    // value, which begins 0.1000000000000000055.
    EXPECT_EQ(sonuc([] { return coz(0.1); }), u"0.1"_s);
    EXPECT_EQ(sonuc([] { return coz(1e16); }), u"1E+16"_s);
    EXPECT_EQ(sonuc([] { return coz(12.0); }), u"12.0"_s);
    // The float is widened to double first, so the digits are those of the double nearest to
    // nothing but the float itself, not "2.675".
    EXPECT_EQ(sonuc([] { return coz(2.675f); }), u"2.674999952316284"_s);
    EXPECT_EQ(sonuc([] { return coz(-1e-5); }), u"-0.00001"_s);
    EXPECT_EQ(sonuc([] { return coz(std::numeric_limits<double>::infinity()); }), u"!sayı okunamadı: \"inf\""_s);
    EXPECT_EQ(sonuc([] { return coz(std::numeric_limits<double>::quiet_NaN()); }), u"!sayı okunamadı: \"nan\""_s);
    // Finite as a double, but its exponent is past the limit of 100 that also applies to text.
    EXPECT_EQ(sonuc([] { return coz(1e300); }), u"!sayı okunamadı: \"1e+300\""_s);
}

// EXPECT_THROW also matches through a base class, so code that catches DegerHatasi gets the
// refusals of coz as well.
TEST(SayiCoz, HatasiDegerHatasidir) { EXPECT_THROW(zm::sayi::coz(u"abc"_s), zm::DegerHatasi); }

// The limit of ±999999 applies to the adjusted exponent, that of the first digit, not to the one
// written. "12345e999995" is 1.2345E+999999 and fits; "0.01e-999997" is 1E-999999 and fits too.
// Leading zeros are dropped from the number and the exponent, while trailing zeros stay. Unlike
// coz, blanks are not trimmed.
TEST(Ondalik, OkumaAraligi) {
    struct Durum {
        const char* metin;
        const char* str;  // "-" when refused
    };
    const Durum durumlar[] = {
        {"1e999999", "1E+999999"},
        {"1e1000000", "-"},
        {"1e-999999", "1E-999999"},
        {"1e-1000000", "-"},
        {"0.01e-999997", "1E-999999"},
        {"12345e999995", "1.2345E+999999"},
        {"0e-1000000", "-"},
        {"00012.3400", "12.3400"},
        {"1e00000000000000000000000003", "1E+3"},
        {"123456789012345678901234567890.12345", "123456789012345678901234567890.12345"},
        {"1E+3", "1E+3"},
        {"+.5e-1", "0.05"},
        {" 1", "-"},
        {"1_000", "-"},
        {"0x10", "-"},
        {"--1", "-"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        // oku reports a refusal as an empty optional, whereas the constructor used by D throws for
        // the same kind of text.
        const auto o = Ondalik::oku(std::string_view(d.metin));
        EXPECT_EQ(o ? o->bilimsel_metin() : std::string("-"), d.str);
    }
    EXPECT_THROW(D("abc"), zm::DegerHatasi);
}

// duz_metin never uses an exponent. bilimsel_metin uses one when the stored exponent is positive
// or the adjusted one is below -6: 0.000001 stays plain, 1E-7 does not, and 123E-10 becomes
// 1.23E-8. Both keep the sign of a negative zero and the trailing zeros.
TEST(Ondalik, MetinBicimleri) {
    struct Durum {
        const char* deger;
        const char* duz;
        const char* str;
    };
    const Durum durumlar[] = {
        {"1234.50", "1234.50", "1234.50"},
        {"1E+3", "1000", "1E+3"},
        {"1E-7", "0.0000001", "1E-7"},
        {"0.000001", "0.000001", "0.000001"},
        {"123E-10", "0.0000000123", "1.23E-8"},
        {"-0.00", "-0.00", "-0.00"},
        {"0E+3", "0", "0E+3"},
        {"-12.5E+2", "-1250", "-1.25E+3"},
        {"12345678901234567890123456789012345", "12345678901234567890123456789012345",
         "12345678901234567890123456789012345"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        EXPECT_EQ(D(d.deger).duz_metin(), d.duz);
        EXPECT_EQ(D(d.deger).bilimsel_metin(), d.str);
    }
}

TEST(Ondalik, Aritmetik) {
    // The two rows with 1E-999999 show the lower end: 1E-1000009 can still be held, but 1E-1000039
    // lies below the lowest exponent, -1000026, and becomes a zero with that exponent.
    const Islem durumlar[] = {
        {"15", '/', "2.5", "6"},
        {"1040.0", '/', "1000", "1.04"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"-1", '/', "8", "-0.125"},
        {"1E+3", '/', "1", "1E+3"},
        {"100", '/', "4", "25"},
        {"0.00", '/', "5", "0.00"},
        {"1", '/', "32", "0.03125"},
        {"12.50", '+', "1.5", "14.00"},
        {"-0", '+', "0", "0"},
        {"-0", '+', "-0", "-0"},
        {"1.0", '-', "1", "0.0"},
        {"-5", '+', "3", "-2"},
        {"3", '-', "5", "-2"},
        {"0", '+', "1.5", "1.5"},
        {"0.00", '+', "1234567890123456789012345678", "1234567890123456789012345678"},
        {"9999999999999999999999999999", '+', "1", "1.000000000000000000000000000E+28"},
        {"1E+30", '+', "1", "1.000000000000000000000000000E+30"},
        {"1", '+', "1E-40", "1.000000000000000000000000000"},
        {"1", '-', "1E-40", "1.000000000000000000000000000"},
        {"0.12345678901234567890123456785", '+', "0", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", '+', "0", "0.1234567890123456789012345678"},
        {"1.1", '*', "1.1", "1.21"},
        {"0.01", '*', "100", "1.00"},
        {"-0.00", '*', "5", "-0.00"},
        {"-2", '*', "-3.5", "7.0"},
        {"1E+999999", '*', "0", "0E+999999"},
        {"1E-999999", '*', "1E-10", "1E-1000009"},
        {"1E-999999", '*', "1E-40", "0E-1000026"},
        {"1234567890123456789", '*', "1234567890123456789", "1.524157875323883675019051999E+36"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.a) + d.islem + d.b);
        const Ondalik r = d.hesapla();
        EXPECT_EQ(r.bilimsel_metin(), d.sonuc);
    }
}

// Coefficients up to 2^64 - 1 are held in a machine word, larger ones on the heap: results that
// cross that line in either direction, and values compared across the two forms.
TEST(Ondalik, MakineSozcuguSiniri) {
    // Some rows cross the line only while the operands are aligned: 9999999999999999999 + 0.1
    // needs the coefficient 99999999999999999991, and 1 + 1E-25 needs 10^25 + 1. In others the
    // result crosses it, such as 2^32 * 2^32 = 2^64.
    const Islem durumlar[] = {
        {"18446744073709551615", '+', "1", "18446744073709551616"},
        {"18446744073709551616", '-', "1", "18446744073709551615"},
        {"-18446744073709551615", '-', "1", "-18446744073709551616"},
        {"18446744073709551616", '-', "18446744073709551616", "0"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"-4294967296", '*', "4294967295.5", "-18446744071562067968.0"},
        {"9999999999999999999", '+', "0.1", "9999999999999999999.1"},
        {"0.1", '+', "1E-19", "0.1000000000000000001"},
        {"1", '+', "1E-25", "1.0000000000000000000000001"},
        {"1E+19", '-', "1", "9999999999999999999"},
        {"36893488147419103232", '/', "2", "18446744073709551616"},
        {"36893488147419103232", '/', "4", "9223372036854775808"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.a) + d.islem + d.b);
        const Ondalik r = d.hesapla();
        EXPECT_EQ(r.bilimsel_metin(), d.sonuc);
        // Compares a computed value with one read from text, so both ways of reaching a number
        // must agree whichever form holds the coefficient.
        EXPECT_EQ(r, D(d.sonuc));
    }
    // The left coefficient is too large for a word and the right one fits, so equality has to
    // align the exponents across the two forms.
    EXPECT_EQ(D("18446744073709551620"), D("1844674407370955162E+1"));
    EXPECT_LT(D("18446744073709551615"), D("18446744073709551616"));
    // For negative values the order of the magnitudes is reversed.
    EXPECT_GT(D("-18446744073709551615"), D("-18446744073709551616"));
    // With the exponent -1 on both sides the coefficients are 2^64 - 1 and 2^64, one unit apart on
    // either side of the line.
    EXPECT_LT(D("1844674407370955161.5"), D("18446744073709551616E-1"));
    // Rescaling to one decimal multiplies the coefficient by ten, which pushes a value that fitted
    // in a word out of it.
    EXPECT_EQ(D("1844674407370955162").niceleme(D("0.1"), Yuvarlama::yarim_yukari).bilimsel_metin(),
              "1844674407370955162.0");
    // A tie: the last kept digit, 5, is odd, so half even rounds up, to 2^64.
    EXPECT_EQ(D("18446744073709551615.5").niceleme(D("1"), Yuvarlama::yarim_cift).bilimsel_metin(),
              "18446744073709551616");
    // The flag and the sign of the coefficient combine: true negates, and with a coefficient that
    // is already negative the two cancel out to a positive value.
    EXPECT_EQ(Ondalik(true, Ondalik::Tamsayi("-18446744073709551616"), -2).bilimsel_metin(), "184467440737095516.16");
    // katsayi gives the magnitude alone; the sign is not part of it.
    EXPECT_EQ(D("-18446744073709551616").katsayi(), Ondalik::Tamsayi("18446744073709551616"));
    // 2^64 is a power of two and so exact as a double, which makes the exact comparison valid.
    EXPECT_EQ(D("18446744073709551616").double_degeri(), 18446744073709551616.0);
}

// The coefficient's digits on both sides of the machine word, as its text counts them.
TEST(Ondalik, BasamakSayisi) {
    // Zero counts as one digit whatever its exponent, trailing zeros count (-12.50 has four), and
    // the exponent adds none (1E+3 has one).
    for (const char* metin : {"0", "-0.00", "7", "1E+3", "-12.50", "9999999999999999999", "18446744073709551615",
                              "18446744073709551616", "-100000000000000000000", "1.2345678901234567890123456789E-40"}) {
        SCOPED_TRACE(metin);
        const Ondalik d = D(metin);
        EXPECT_EQ(d.basamak_sayisi(), static_cast<std::int64_t>(d.katsayi().str().size()));
    }
}

// A large coefficient is shared by the copies of its value: each copy outlives the others.
TEST(Ondalik, BuyukDegerKopyalari) {
    const char* metin = "0.3333333333333333333333333333";
    // Kept in an optional so that the original can be destroyed on demand, before its copies. The
    // quotient has 28 digits, too many for a machine word.
    std::optional<Ondalik> asil = D("1") / D("3");
    Ondalik kopya = *asil, tasinan = *asil;
    // Moves tasinan onto itself and then copies it: the value must survive the self-move, or
    // atanan would receive an emptied one.
    Ondalik atanan = tasinan = std::move(tasinan);
    asil.reset();
    EXPECT_EQ(kopya.bilimsel_metin(), metin);
    EXPECT_EQ(atanan.bilimsel_metin(), metin);
    // Self-copy: releasing the old coefficient before taking hold of the new one would destroy the
    // very value being copied.
    kopya = kopya;
    // Goes from a large coefficient to a small one, so atanan gives up its share while kopya still
    // needs it.
    atanan = Ondalik(5);
    EXPECT_EQ(kopya.bilimsel_metin(), metin);
    Ondalik son = std::move(kopya);
    EXPECT_EQ(son.bilimsel_metin(), metin);
    EXPECT_EQ(atanan, Ondalik(5));
    std::vector<Ondalik> liste(1000, son);
    // Shifts every element by one place; index 0 is now 7 and index 1 the first of the thousand
    // shared values.
    liste.insert(liste.begin(), D("7"));
    EXPECT_EQ(liste.back().bilimsel_metin(), metin);
    // Read by several threads at once, as priced lists are.
    std::vector<std::thread> isler;
    for (int i = 0; i < 4; ++i)
        isler.emplace_back([&liste] {
            for (int j = 0; j < 20; ++j) {
                // Each pass copies and destroys a thousand values with the same coefficient while
                // three other threads do likewise, so taking and dropping a share must be
                // thread-safe.
                const std::vector<Ondalik> okunan = liste;
                // Three times 28 threes is exactly 28 nines: nothing is rounded, so the product is
                // not 1.
                EXPECT_EQ(okunan[1] * Ondalik(3), D("0.9999999999999999999999999999"));
            }
        });
    // The threads hold a reference to liste, so they must end before it is cleared.
    for (auto& is : isler) is.join();
    liste.clear();
    EXPECT_EQ(son.bilimsel_metin(), metin);
}

// Division by zero throws even for 0 / 0, and so does a result past the largest exponent; no
// infinity or NaN is returned.
TEST(Ondalik, AritmetikHatalari) {
    EXPECT_THROW(D("1") / D("0"), zm::AritmetikHatasi);
    EXPECT_THROW(D("0") / D("0.00"), zm::AritmetikHatasi);
    EXPECT_THROW(D("9E+999999") * D("10"), zm::AritmetikHatasi);
    // The addend is one unit in the 28th digit (999999 - 27 = 999972), so the carry runs through
    // all the nines and lifts the exponent to 1000000.
    EXPECT_THROW(D("9.999999999999999999999999999E+999999") + D("1E+999972"), zm::AritmetikHatasi);
}

// Comparison goes by value: trailing zeros, the exponent form and the sign of zero make no
// difference.
TEST(Ondalik, DegerIleKarsilastirma) {
    EXPECT_EQ(D("12.5"), D("12.50"));
    EXPECT_EQ(D("-0"), D("0.000"));
    EXPECT_EQ(D("1E+3"), D("1000"));
    EXPECT_EQ(D("1E+3"), Ondalik(1000));
    EXPECT_NE(D("12.5"), D("12.51"));
    EXPECT_LT(D("0.1"), D("0.11"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_LT(D("-0.001"), D("0"));
    EXPECT_LT(D("1E-5"), D("0.0001"));
    // The right side has 31 digits. Rounding it to 28 first would make the two equal, so the
    // comparison must use all the digits.
    EXPECT_GT(D("1E+30"), D("999999999999999999999999999999.9"));
    EXPECT_LT(D("-1E+30"), D("-999999999999999999999999999999.9"));
}

// niceleme gives the result the exponent of the quantum, adding zeros or rounding as needed. Half
// up sends ties away from zero, so -0.005 becomes -0.01, while half even gives -0.00 and keeps the
// sign. 12344.5 to tens is no tie, as 4.5 is below 5, and both modes give 1.234E+4.
TEST(Ondalik, Niceleme) {
    struct Durum {
        const char* deger;
        const char* kuantum;
        const char* yukari;  // half up
        const char* cift;    // half even
    };
    const Durum durumlar[] = {
        {"2.675", "0.01", "2.68", "2.68"},
        {"2.665", "0.01", "2.67", "2.66"},
        {"-0.005", "0.01", "-0.01", "-0.00"},
        {"-0.001", "0.01", "-0.00", "-0.00"},
        {"1.004999", "0.01", "1.00", "1.00"},
        {"12", "0.01", "12.00", "12.00"},
        {"1E+3", "0.01", "1000.00", "1000.00"},
        {"0", "0.0001", "0.0000", "0.0000"},
        {"12345.5", "1", "12346", "12346"},
        {"12344.5", "1E+1", "1.234E+4", "1.234E+4"},
        {"0.0004", "1", "0", "0"},
        {"99999999999999999999999999.99", "0.01", "99999999999999999999999999.99", "99999999999999999999999999.99"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.deger) + " → " + d.kuantum);
        EXPECT_EQ(D(d.deger).niceleme(D(d.kuantum), Yuvarlama::yarim_yukari).bilimsel_metin(), d.yukari);
        EXPECT_EQ(D(d.deger).niceleme(D(d.kuantum), Yuvarlama::yarim_cift).bilimsel_metin(), d.cift);
    }
    // Beyond 28 digits the result cannot be held: the arithmetic's invalid operation.
    EXPECT_THROW(D("1E+26").niceleme(zm::sayi::KURUS, Yuvarlama::yarim_yukari), zm::AritmetikHatasi);
    // Fits in 28 digits until it is rounded: the tie carries to 10^26, which needs 27 digits and
    // two decimals, 29 in all.
    EXPECT_THROW(D("99999999999999999999999999.995").niceleme(zm::sayi::KURUS, Yuvarlama::yarim_yukari),
                 zm::AritmetikHatasi);
    // The exponent is one below -1000026, the lowest a result can have, and 1 written at that
    // scale would need over a million digits.
    EXPECT_THROW(D("1").niceleme(Ondalik(false, 1, -1000027), Yuvarlama::yarim_cift), zm::AritmetikHatasi);
    // yaz without a digit count rounds to a fixed number of decimals too, so it passes on the same
    // error instead of printing a shortened amount.
    EXPECT_THROW(zm::sayi::yaz(D("1E+26")), zm::AritmetikHatasi);
}

// Only zeros after the decimal point go: 1000 stays as it is, and 1E+3 is written out as 1000 so
// that no positive exponent remains.
TEST(Ondalik, Sadelestirme) {
    struct Durum {
        const char* deger;
        const char* sonuc;
    };
    const Durum durumlar[] = {
        {"16.000", "16"}, {"7.30", "7.3"},   {"1E+3", "1000"},   {"1000", "1000"},
        {"0.000", "0"},   {"-2.50", "-2.5"}, {"0.125", "0.125"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        EXPECT_EQ(D(d.deger).ondaliklari_sadelestir().bilimsel_metin(), d.sonuc);
    }
}

TEST(Ondalik, DoubleDegeri) {
    EXPECT_EQ(D("0.1").double_degeri(), 0.1);
    EXPECT_EQ(D("-1234.50").double_degeri(), -1234.5);
    // Out of the range of double the conversion gives infinity or zero and does not throw, unlike
    // the arithmetic.
    EXPECT_EQ(D("1E+999999").double_degeri(), std::numeric_limits<double>::infinity());
    // -0.0 == 0.0 holds for doubles, so the sign of the zero is not tested here.
    EXPECT_EQ(D("-1E-999999").double_degeri(), 0.0);
}

// Dots group the thousands and a comma marks the decimals. Rounding comes before grouping,
// otherwise 999.995 would miss the separator in "1.000,00".
TEST(SayiYaz, TurkceBicimler) {
    using zm::sayi::yaz;
    struct Durum {
        const char* deger;
        // Number of decimals to round or pad to; nullopt keeps the decimals the value has.
        std::optional<int> basamak;
        QString beklenen;
    };
    const Durum durumlar[] = {
        {"12345.675", 2, u"12.345,68"_s},
        {"12345.675", 0, u"12.346"_s},
        {"12345.675", 4, u"12.345,6750"_s},
        {"12345.675", std::nullopt, u"12.345,675"_s},
        {"7", 2, u"7,00"_s},
        {"0", 2, u"0,00"_s},
        {"-12345.675", 2, u"-12.345,68"_s},
        {"1234567.891", 2, u"1.234.567,89"_s},
        {"999.995", 2, u"1.000,00"_s},
        {"100", 0, u"100"_s},
        {"1E+3", std::nullopt, u"1.000"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        EXPECT_EQ(yaz(D(d.deger), d.basamak), d.beklenen);
    }
    EXPECT_EQ(yaz(std::nullopt), QString());
    // The third argument stands in for a missing value, whatever the digit count says.
    EXPECT_EQ(yaz(std::nullopt, 2, u"—"_s), u"—"_s);
    EXPECT_EQ(yaz(std::nullopt, std::nullopt, u"yok"_s), u"yok"_s);
}

// A price drops its trailing zeros and then shows two to four decimals: 16.000 gives "16,00",
// 0.125 keeps three, and 185.33333 is cut to four. Zeros that come from the rounding stay, so
// 0.99995 gives "1,0000". A quantity also drops trailing zeros but is never rounded. The file form
// keeps the zeros as stored, with a point and no grouping.
TEST(SayiYaz, FiyatMiktarVeDosya) {
    struct Durum {
        const char* deger;
        QString fiyat, miktar, dosya;
    };
    const Durum durumlar[] = {
        {"902.85", u"902,85"_s, u"902,85"_s, u"902.85"_s},
        {"8113.1", u"8.113,10"_s, u"8.113,1"_s, u"8113.1"_s},
        {"185.333", u"185,333"_s, u"185,333"_s, u"185.333"_s},
        {"185.33333", u"185,3333"_s, u"185,33333"_s, u"185.33333"_s},
        {"1200", u"1.200,00"_s, u"1.200"_s, u"1200"_s},
        {"7.30", u"7,30"_s, u"7,3"_s, u"7.30"_s},
        {"16.000", u"16,00"_s, u"16"_s, u"16.000"_s},
        {"0.125", u"0,125"_s, u"0,125"_s, u"0.125"_s},
        {"1000", u"1.000,00"_s, u"1.000"_s, u"1000"_s},
        {"-2.50", u"-2,50"_s, u"-2,5"_s, u"-2.50"_s},
        {"1234.50", u"1.234,50"_s, u"1.234,5"_s, u"1234.50"_s},
        {"1E+3", u"1.000,00"_s, u"1.000"_s, u"1000"_s},
        {"1E-7", u"0,0000"_s, u"0,0000001"_s, u"0.0000001"_s},
        {"0.99995", u"1,0000"_s, u"0,99995"_s, u"0.99995"_s},
        {"1.2E+10", u"12.000.000.000,00"_s, u"12.000.000.000"_s, u"12000000000"_s},
        {"-0.0012300", u"-0,0012"_s, u"-0,00123"_s, u"-0.0012300"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        EXPECT_EQ(zm::sayi::fiyat_yaz(D(d.deger)), d.fiyat);
        EXPECT_EQ(zm::sayi::miktar_yaz(D(d.deger)), d.miktar);
        EXPECT_EQ(zm::sayi::metin(D(d.deger)), d.dosya);
        EXPECT_EQ(zm::sayi::metin(std::optional<Ondalik>(D(d.deger))), d.dosya);
    }
    EXPECT_EQ(zm::sayi::fiyat_yaz(std::nullopt), QString());
    EXPECT_EQ(zm::sayi::miktar_yaz(std::nullopt), QString());
    // The file form passes a missing value on as missing, while the display forms turn it into
    // empty text.
    EXPECT_EQ(zm::sayi::metin(std::optional<Ondalik>{}), std::nullopt);
}

TEST(SayiKurus, YarimYukariIkiOndalik) {
    struct Durum {
        const char* deger;
        const char* sonuc;
    };
    const Durum durumlar[] = {
        {"2.675", "2.68"},    {"-0.005", "-0.01"}, {"12", "12.00"},   {"0.015", "0.02"},
        {"1.004999", "1.00"}, {"1E+3", "1000.00"}, {"0.125", "0.13"}, {"-0.125", "-0.13"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        EXPECT_EQ(zm::sayi::metin(zm::sayi::kurus(D(d.deger))), QString::fromLatin1(d.sonuc));
    }
    EXPECT_EQ(zm::sayi::metin(zm::sayi::kurus(Ondalik(12))), u"12.00"_s);
}

// The order shows in the results: blanks go before "TL" is looked for, so "T L" vanishes entirely.
// Removal is a single pass, so the "TL" that forms when the inner one leaves "TTLL" stays.
TEST(SayiTemiz, TemizlemeAdimlari) {
    struct Durum {
        QString girdi, temiz;
    };
    const Durum durumlar[] = {
        {u"  1 250,75 ₺\n"_s, u"1250,75"_s}, {u"T L"_s, u""_s}, {u"TTLL"_s, u"TL"_s}, {u"%1%"_s, u"1"_s},
        {u"1\u2003 2"_s, u"1\u20032"_s},  // only the four blanks go from the inside
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.girdi.toStdString());
        EXPECT_EQ(zm::sayi::ic::temiz(d.girdi), d.temiz);
    }
}

// Compared as text because the exponent matters: as a quantum, KURUS sets the number of decimals.
TEST(SayiSabitler, SifirVeKurus) {
    EXPECT_EQ(zm::sayi::SIFIR.bilimsel_metin(), "0");
    EXPECT_EQ(zm::sayi::KURUS.bilimsel_metin(), "0.01");
}

TEST(SayiYaz, EnBuyukUsteliSerbestBicimdeYazar) {
    // Written out on the text, never as a million-digit integer.
    const QString s = zm::sayi::miktar_yaz(D("1E+999999"));
    // 1E+999999 is a 1 and 999999 zeros, a million digits, with a separator before every group of
    // three after the first digit: 999999 / 3 = 333333.
    EXPECT_EQ(s.size(), 1000000 + 333333);
    EXPECT_TRUE(s.startsWith(u"1.000.000"_s));
    // A price needs at least two decimals and therefore goes through the rounding, whose 28 digits
    // cannot hold this value.
    EXPECT_THROW(zm::sayi::fiyat_yaz(D("1E+999999")), zm::AritmetikHatasi);
}
