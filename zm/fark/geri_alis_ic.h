#pragma once
// The cell readers of the Excel read-back, shared by its reader and its preview and with their
// tests only.

#include "zm/temel/sayi.h"
#include "zm/xlsx/xlsx.h"

#include <QString>
#include <optional>

namespace zm::geri_alis::ic {

// Whether the sheet member `uye` (the sheet read back) holds a formula element. Read in pieces
// within the reader's own limits of size and ratio, so a huge or crafted member is refused at
// once and never sits in memory whole. XlsxHatasi when it cannot be read.
bool formul_var_mi(const xlsx::Arsiv& arsiv, const QString& uye);

// The plain text form of a cell (Python's str of the value).
QString duz_metin(const xlsx::Hucre& v);
// A cell as the preview compares it: whole floats without ".0", dates as "05.01.2024", trimmed.
QString hucre_metni(const xlsx::Hucre& v);
// A cell as an exact decimal, floats by their shortest text; text read in file mode. SayiHatasi.
std::optional<Ondalik> hucre_sayisi(const xlsx::Hucre& v);

}  // namespace zm::geri_alis::ic
