/*
 * Holds the text conversions to what Python prints for the same values: repr of floats and
 * strings, the names of the constants, isspace, and repr and str of JSON values. Each table pairs
 * an input with the exact expected text, so a single differing digit, quote or escape fails under
 * that text as its trace.
 */
#include "zm/temel/pymetin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// Values print as text in failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(PyMetin, KesirliPythonGibi) {
    struct Durum {
        double x;
        QString repr;
    };
    // Exponent form starts at 1e16 and below 0.0001. The digits are the fewest that read back as
    // the same double: 2e16 + 8 prints as 2.000000000000001e+16, which lies midway between two
    // doubles and rounds to the even one, the value itself.
    const Durum durumlar[] = {
        {12.0, u"12.0"_s},
        {0.1, u"0.1"_s},
        {1e16, u"1e+16"_s},
        {1e-5, u"1e-05"_s},
        {0.0001, u"0.0001"_s},
        {1234567890123456.0, u"1234567890123456.0"_s},
        {2e16 + 8, u"2.000000000000001e+16"_s},
        {1.5e300, u"1.5e+300"_s},
        {5e-324, u"5e-324"_s},
        {0.0, u"0.0"_s},
        {-0.0, u"-0.0"_s},
        {-2.5, u"-2.5"_s},
        {0.1 + 0.2, u"0.30000000000000004"_s},
        {123.456, u"123.456"_s},
        {std::numeric_limits<double>::infinity(), u"inf"_s},
        {-std::numeric_limits<double>::infinity(), u"-inf"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"nan"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.repr.toStdString());
        EXPECT_EQ(zm::pymetin::kesirli(d.x), d.repr);
    }
}

TEST(PyMetin, DogrulukVeYok) {
    EXPECT_EQ(zm::pymetin::dogruluk(true), u"True"_s);
    EXPECT_EQ(zm::pymetin::dogruluk(false), u"False"_s);
    EXPECT_EQ(zm::pymetin::yok(), u"None"_s);
}

TEST(PyMetin, TirnakliPythonGibi) {
    struct Durum {
        QString metin, repr;
    };
    const Durum durumlar[] = {
        {u"abc"_s, u"'abc'"_s},
        {u""_s, u"''"_s},
        {u"it's"_s, u"\"it's\""_s},
        {u"say \"hi\""_s, u"'say \"hi\"'"_s},
        {u"'\""_s, u"'\\'\"'"_s},
        {u"a\\b"_s, u"'a\\\\b'"_s},
        {u"a\tb\nc\r"_s, u"'a\\tb\\nc\\r'"_s},
        {u"\u0001\u007F"_s, u"'\\x01\\x7f'"_s},
        {u"Çığ ₺ İ"_s, u"'Çığ ₺ İ'"_s},
        {u"\u00A0\u00AD"_s, u"'\\xa0\\xad'"_s},
        {u"\u200B\u2028"_s, u"'\\u200b\\u2028'"_s},
        {u"😀"_s, u"'😀'"_s},
        {QString(QChar(0xD800)), u"'\\ud800'"_s},
        {u"\U000E0001"_s, u"'\\U000e0001'"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.repr.toStdString());
        EXPECT_EQ(zm::pymetin::tirnakli(d.metin), d.repr);
    }
}

TEST(PyMetin, BoslukPythonIsspaceGibi) {
    for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u001C', U'\u001F', U'\u0085', U'\u00A0', U'\u1680',
                       U'\u2000', U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
        EXPECT_TRUE(zm::pymetin::bosluk_mu(c)) << static_cast<unsigned>(c);
    // The zero width space, the Mongolian vowel separator and the byte order mark look like blanks
    // but are not whitespace to Python.
    for (char32_t c : {U'a', U'\0', U'\u001B', U'\u200B', U'\u180E', U'\uFEFF', U'_'})
        EXPECT_FALSE(zm::pymetin::bosluk_mu(c)) << static_cast<unsigned>(c);
}

TEST(PyMetin, JsonDegerleriPythonGibi) {
    using nlohmann::ordered_json;
    struct Durum {
        ordered_json deger;
        QString repr;
        QString str;
    };
    // The two texts differ just for a string standing alone; inside a list or object a string
    // keeps its quotes in both. Object keys stay in insertion order, so "b" comes before "a".
    const Durum durumlar[] = {
        {nullptr, u"None"_s, u"None"_s},
        {true, u"True"_s, u"True"_s},
        {-12, u"-12"_s, u"-12"_s},
        {18446744073709551615ull, u"18446744073709551615"_s, u"18446744073709551615"_s},
        {12.0, u"12.0"_s, u"12.0"_s},
        {1e16, u"1e+16"_s, u"1e+16"_s},
        {"it's", u"\"it's\""_s, u"it's"_s},
        {"a\u00a0b", u"'a\\xa0b'"_s, u"a\u00a0b"_s},
        {ordered_json::array({1, "x", nullptr}), u"[1, 'x', None]"_s, u"[1, 'x', None]"_s},
        {ordered_json::object(), u"{}"_s, u"{}"_s},
        {ordered_json{{"b", 1}, {"a", ordered_json::array()}}, u"{'b': 1, 'a': []}"_s, u"{'b': 1, 'a': []}"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger.dump());
        EXPECT_EQ(zm::pymetin::deger(d.deger), d.repr);
        EXPECT_EQ(zm::pymetin::str(d.deger), d.str);
    }
}
