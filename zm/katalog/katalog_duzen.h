#pragma once
// The rules that guard what enters the catalogue, and a project's item settings: number fields,
// prices and currency texts.

#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <optional>

namespace zm::katalog {

// The one rule for a price or an amount, typed or read: below zero is refused with `ad` followed by
// " eksi olamaz"; zero (also "-0") and none pass. Raises `HataTuru`: DegerHatasi, or SayiHatasi
// where the refusal stands beside the number reader's own errors (the item dialog).
template <class HataTuru = DegerHatasi>
void eksiyi_reddet(const std::optional<Ondalik>& v, const QString& ad) {
    if (v && *v < sayi::SIFIR)
        throw HataTuru(ad + QStringLiteral(" eksi olamaz"));
}

// `v` unchanged when field `a` (a number field of ALANLAR) may hold it; DegerHatasi "<label> eksi
// olamaz" for a value below zero, "<label> sıfır olamaz (boş bırakın)" for a zero "paket".
std::optional<Ondalik> sayi_denetle(const QString& a, const std::optional<Ondalik>& v);

// An ISO currency code from a typed or cell text: `varsayilan` for empty text, a known name or
// sign, or any three letters in upper case; DegerHatasi "para birimi tanınmadı: "…"" otherwise.
QString para_coz(const QString& metin, const QString& varsayilan = QStringLiteral("TRY"));

}  // namespace zm::katalog
