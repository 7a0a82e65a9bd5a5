#pragma once
// The text forms that Python gives values, for messages and files shared with the sibling programs,
// which print them that way: floats ("12.0", "1e+16"), True/False/None and quoted texts.

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace zm::pymetin {

// str.isspace for one character (includes U+001C–U+001F and U+0085, unlike QChar::isSpace).
bool bosluk_mu(char32_t c) noexcept;
// str.strip(): white space by bosluk_mu removed at both ends.
QString strip(const QString& metin);

// repr of a float: the shortest text that reads back to the same value ("12.0", "0.1", "1e+16",
// "1e-05", "inf", "-inf", "nan").
QString kesirli(double x);
// A whole float without its ".0": the digits of that shortest text, however many ("12", "-3", "1"
// and 101 zeros for 1e+101). None for a float that is not a finite whole number.
std::optional<QString> tam_kesirli(double x);

QString dogruluk(bool deger);  // "True" / "False"
QString yok();                 // "None"

// repr of a str: 'abc', or "it's" when the text holds ' but no ", with Python's escapes.
QString tirnakli(const QString& metin);

// A JSON number kept as its literal text by the reader that avoids binary floating point
// (maliyet::kesin_coz): a binary value of this subtype, which no JSON text can produce.
inline constexpr std::uint8_t KESIN_ALTTUR = 0x5A;
// The literal of such a value; none for any other value.
std::optional<std::string_view> kesin_metni(const nlohmann::ordered_json& deger);
// Whether a kept literal has no point and no exponent: Python's reader makes an int of it, of
// any size.
bool kesin_tamsayi_mi(std::string_view literal);
// The float that Python's reader makes of a kept literal with a point or an exponent (an infinity
// beyond a double's range, as for 1e999).
double kesin_kesirli(std::string_view literal);

// repr of the value that Python's JSON reader makes of `deger`: None, True, 12, 12.5, 'text',
// [..] and {'key': ..}. Containers nested deeper than a sane limit print as "...".
QString deger(const nlohmann::ordered_json& deger);
// str() of such a value: a text as it is, anything else as its repr.
QString str(const nlohmann::ordered_json& deger);

}  // namespace zm::pymetin
