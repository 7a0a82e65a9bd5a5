#pragma once
// A step of the number reader, shared with its tests only.

#include <QString>

namespace zm::sayi::ic {

// A number text as the reader parses it: white space trimmed at either end, spaces (no-break ones
// too), tabs and "₺" dropped wherever they stand, then "TL" and "%".
QString temiz(const QString& metin);

}  // namespace zm::sayi::ic
