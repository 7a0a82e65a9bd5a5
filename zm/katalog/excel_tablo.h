#pragma once
// Price tables for the catalogue import: one sheet of a workbook, or a CSV file, as typed rows.
// Here rather than in zm/xlsx/ because a CSV table is read as a parts-list CSV is.

#include "zm/xlsx/xlsx.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zm::excel {

// A price table: the sheet names of a workbook (empty for CSV), the sheet read (none for CSV)
// and its rows.
struct Tablo {
    QStringList adlar;
    std::optional<QString> secili;
    xlsx::Satirlar satirlar;
};
Tablo tablo_oku(const QString& yol, const std::optional<QString>& sayfa = std::nullopt);

}  // namespace zm::excel
