#pragma once
// CSV parts lists: decoding, delimiter choice, header recognition and the row helpers.

#include "zm/liste.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zm::liste {

// Rows searched for a header; the delimiter is chosen from one line more.
inline constexpr int ARAMA_SATIRI = 5;

// Code page 1254 (Windows Turkish). Its five undefined bytes raise CozumlemeHatasi, naming `ad`.
QString cp1254_coz(const QByteArray& baytlar, const QString& ad);

}  // namespace zm::liste
