#pragma once
// The price catalogue as a workbook: one sheet, one row per record in stored order.

#include "zm/katalog/katalog.h"

#include <QString>

namespace zm::excel {

// Writes "Fiyat Kataloğu" with one column per field of katalog::GORUNEN and an auto filter, and
// saves it safely. Reads the catalogue only; nothing is caught. Returns `yol`.
QString katalog_yaz(const QString& yol, const katalog::Katalog& katalog);

}  // namespace zm::excel
