#pragma once
// The purchase-list workbook: a summary, one sheet of purchase lines per supplier, the production
// parts without raw material and the supplier comparison.

#include "zm/xlsx/excel.h"
#include "zm/satinalma/satinalma.h"

#include <QString>
#include <array>
#include <vector>

namespace zm::excel {

// One column of a purchase-line sheet.
struct AlimSutunu {
    QString baslik;
    double genislik = 0;
    QString bicim;
    xlsx::Hucre (*deger)(const satinalma::AlimSatiri&) = nullptr;
};

extern const std::array<AlimSutunu, 15> ALIM_SUTUNLARI;

using Karsilastirma = std::vector<std::pair<const satinalma::AlimSatiri*, std::vector<satinalma::Aday>>>;

// Writes the purchase list to `yol` through the safe save and returns `yol`. Nothing is caught.
QString satinalma_yaz(const QString& yol, const satinalma::AlimSonucu& sonuc, const Karsilastirma& karsilastirma = {},
                      const QString& katalog_adi = {});

}  // namespace zm::excel
