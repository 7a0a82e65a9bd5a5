#pragma once
// The revision-difference workbook: a summary sheet and one row per difference row.

#include "zm/xlsx/excel.h"
#include "zm/fark/fark.h"

#include <QString>
#include <array>

namespace zm::excel {

// One column of the "Revizyon Farkı" sheet.
struct FarkSutunu {
    QString baslik;
    double genislik = 0;
    QString bicim;
    xlsx::Hucre (*deger)(const fark::FarkSatiri&) = nullptr;
};

extern const std::array<FarkSutunu, 14> FARK_SUTUNLARI;

// Writes the difference to `yol` through the safe save and returns `yol`; unchanged rows only
// with `ayni_da`. Nothing is caught.
QString fark_yaz(const QString& yol, const fark::Fark& fark, bool ayni_da = false);

}  // namespace zm::excel
