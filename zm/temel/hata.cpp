/*
 * Builds each error's message at construction, with a UTF-8 copy beside it so that what() returns
 * a pointer without converting.
 */
#include "zm/temel/hata.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace zm {

Hata::Hata(QString mesaj) : mesaj_(std::move(mesaj)), utf8_(mesaj_.toStdString()) {}

// The base is built first, so it reads yol and neden before they are moved from.
DosyaHatasi::DosyaHatasi(QString yol, QString neden, Tur tur)
    : Hata(yol.isEmpty() ? neden : yol + u": "_s + neden), yol_(std::move(yol)), neden_(std::move(neden)), tur_(tur) {}

AcmaHatasi::AcmaHatasi(QStringList hatalar) : Hata(hatalar.join(QLatin1Char('\n'))), hatalar_(std::move(hatalar)) {}

}  // namespace zm
