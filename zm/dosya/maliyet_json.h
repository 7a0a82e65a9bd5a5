#pragma once
// JSON read without a detour through binary floating point: a number token with a fraction or an
// exponent, and an integer beyond 64 bits, keeps its literal text, so a hand-edited cost file's 0.1
// is exactly 0.1. The literal is held as a binary value of subtype pymetin::KESIN_ALTTUR. Here
// beside the plain reader (dosya::json_oku) because the catalogue, the sheet plans, the cost and
// purchase files and the exchange files all read through it; it keeps the name and namespace of
// the cost file, which it was first written for.

#include "zm/dosya/dosya.h"
#include "zm/temel/sayi.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zm::maliyet {

// A number beyond a double's range (1e999): refused as dosya::json_coz refuses it, or kept as its
// literal like a fraction, for a reader that names the value it cannot take (Python's reader makes
// an infinity of it).
enum class Tasan { reddet, tut };

// As dosya::json_coz, the fractional numbers kept as literals.
nlohmann::ordered_json kesin_coz(QByteArrayView bayt, Tasan tasan = Tasan::reddet);
// As dosya::json_oku (the same messages and fingerprint), the fractional numbers kept as literals.
std::pair<nlohmann::ordered_json, dosya::Iz> kesin_oku(const QString& yol, Tasan tasan = Tasan::reddet);

// The decimal text of a number value: a kept literal, an integer's digits, a double's shortest
// form; none for any other value.
std::optional<std::string> sayi_metni(const nlohmann::ordered_json& v);
// The decimal of a kept literal, by the outside-number rule: in the form Python's float shows
// where that float is the same value (so files read as they always have), else at the literal's
// own digits; none when it is no number the program takes.
std::optional<Ondalik> kesin_ondalik(std::string_view literal);
// Kept literals turned back into ordinary numbers, for values that are carried over unread.
nlohmann::ordered_json sade(const nlohmann::ordered_json& v);

}  // namespace zm::maliyet
