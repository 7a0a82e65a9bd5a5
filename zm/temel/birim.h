#pragma once
// Units: every written form or code of a known unit folds to one short unit, and only short units
// are compared. No unit is ever converted into another.

#include <QString>
#include <QStringList>
#include <optional>
#include <tsl/ordered_map.h>

namespace zm::birim {

// Short unit → its written forms: the UN/ECE Recommendation 20 codes first, then the free forms.
extern const tsl::ordered_map<QString, QStringList> BIRIMLER;

// The short unit of a written form or code; none for an empty or unknown one.
std::optional<QString> ortak(const QString& birim);
std::optional<QString> ortak(const std::optional<QString>& birim);
// The form in which two units count as one: the short unit when known ("C62" and "adet" both
// "adet"), else the folded text.
QString kiyas(const QString& birim);
// The unit as shown: its short unit when known, else the text unchanged.
QString adi(const QString& birim);
QString adi(const std::optional<QString>& birim);
// "katalog kg, liste m" when both units are known and differ; else the empty text.
QString uyusmuyor(const std::optional<QString>& katalog_birimi, const std::optional<QString>& kalem_birimi);

}  // namespace zm::birim
