#pragma once
// Turkish text keys: the folds by which texts are compared and filtered, and the sort key.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zm::metin {

// One token of a sort key: a run of digits (kind 1, compared as a number of any length), a letter
// of the Turkish alphabet (kind 2, its position) or any other character (kind 0, its code point).
struct Obek {
    std::uint8_t tur = 0;
    char32_t kod = 0;      // kinds 0 and 2
    std::string rakamlar;  // kind 1: the digits without leading zeros
    friend std::strong_ordering operator<=>(const Obek& a, const Obek& b);
    friend bool operator==(const Obek& a, const Obek& b) = default;
};
using SiraAnahtari = std::vector<Obek>;

QString kucuk(const QString& metin);
QString katla(const QString& metin);
QString katla(const std::optional<QString>& metin);
QString arama(const QString& metin);
QString arama(const std::optional<QString>& metin);
// Cached (thread-safe, least recently used of at least 65536 texts dropped first).
SiraAnahtari tr_anahtar(const QString& metin);

}  // namespace zm::metin
