#pragma once
// The rules that guard what enters the catalogue: number fields and currency texts.

#include "zm/temel/sayi.h"

#include <QString>
#include <optional>

namespace zm::katalog {

// `v` unchanged when field `a` (a number field of ALANLAR) may hold it; DegerHatasi "<label> eksi
// olamaz" for a value below zero, "<label> sıfır olamaz (boş bırakın)" for a zero "paket".
std::optional<Ondalik> sayi_denetle(const QString& a, const std::optional<Ondalik>& v);

// An ISO currency code from a typed or cell text: `varsayilan` for empty text, a known name or
// sign, or any three letters in upper case; DegerHatasi "para birimi tanınmadı: "…"" otherwise.
QString para_coz(const QString& metin, const QString& varsayilan = QStringLiteral("TRY"));

}  // namespace zm::katalog
