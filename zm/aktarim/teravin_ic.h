#pragma once
// Number and text forms shared by the ezt-1 document, its preparation and its rules, and with
// their tests only.

#include "zm/aktarim/teravin.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zm::teravin::ic {

QString para_metni(const Ondalik& d);  // 12.30; unrounded when it has more decimals
QString sayi_metni(const Ondalik& d);  // 2.5; no trailing zeros, never -0
// A text of ASCII digits with an optional sign and decimals, blanks around it; none otherwise.
std::optional<Ondalik> sayi_oku(const nlohmann::ordered_json& v);
// A text that is not blank.
bool dolu_metin_mi(const nlohmann::ordered_json& v);
// White space runs as single spaces, at most `sinir` characters with "…" as the last.
QString kisalt(const QString& metin, int sinir = TANIM_SINIRI);
QString yuzde_metni(const Ondalik& d);  // %12,5
bool iki_hane_mi(const Ondalik& d);     // exact at any size
// Digits before the decimal point, leading zeros not counted.
int tam_hane(const Ondalik& d);
// ISO 8601 readings: a date alone (7, 8 or 10 characters), and a date with an optional time.
bool iso_tarih_mi(const QString& metin);
bool iso_an_mi(const QString& metin);

}  // namespace zm::teravin::ic
