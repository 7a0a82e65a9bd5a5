#pragma once
// The rules that guard what enters the catalogue, and a project's item settings: number fields,
// prices, currency and date texts; parts-list items as new records.

#include "zm/katalog/katalog.h"
#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <optional>
#include <vector>

namespace zm::liste {
struct Kalem;
}

namespace zm::katalog {

// The one rule for a price or an amount, typed or read: below zero is refused with `ad` followed by
// " eksi olamaz"; zero (also "-0") and none pass. Raises `HataTuru`: DegerHatasi, or SayiHatasi
// where the refusal stands beside the number reader's own errors (the item dialog).
template <class HataTuru = DegerHatasi>
void eksiyi_reddet(const std::optional<Ondalik>& v, const QString& ad) {
    if (v && *v < sayi::SIFIR) throw HataTuru(ad + QStringLiteral(" eksi olamaz"));
}

// `v` unchanged when field `a` (a number field of ALANLAR) may hold it; DegerHatasi "<label> eksi
// olamaz" for a value below zero, "<label> sıfır olamaz (boş bırakın)" for a zero "paket".
std::optional<Ondalik> sayi_denetle(const QString& a, const std::optional<Ondalik>& v);

// An ISO currency code from a typed or cell text: `varsayilan` for empty text, a known name or
// sign, or any three letters in upper case; DegerHatasi "para birimi tanınmadı: "…"" otherwise.
QString para_coz(const QString& metin, const QString& varsayilan = QStringLiteral("TRY"));

// A typed or cell date, trimmed, as "YYYY-MM-DD" from "05.01.2025", "5/1/2025", "2025-1-5" or
// "05.01.25"; empty for empty text; DegerHatasi "tarih okunamadı: …" otherwise.
QString tarih_coz(const QString& metin);

// A new record of a parts-list item, without a price: an item with a code is known by the code
// alone, one without by its maker and order number.
Kayit kalem_kaydi(const liste::Kalem& kalem);

// The items as records without a price, each item once and only when the catalogue knows it under
// no supplier, added as one change; how many were added.
qsizetype fiyatsizlari_ekle(Katalog& katalog, const std::vector<const liste::Kalem*>& kalemler);

}  // namespace zm::katalog
