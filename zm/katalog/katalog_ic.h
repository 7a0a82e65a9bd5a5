#pragma once
// A cell reader of the price-table import, shared with its tests only.

#include "zm/xlsx/xlsx.h"

#include <QString>

namespace zm::katalog::ic {

// A date cell as "YYYY-MM-DD", any other cell through tarih_coz.
QString tarih(const xlsx::Hucre& v);

}  // namespace zm::katalog::ic
