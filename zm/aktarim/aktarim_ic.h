#pragma once
// Shared by the LUMIKAR and DARVENTO transfers and with their tests only.

#include "zm/aktarim/aktarim.h"
#include "zm/katalog/katalog.h"
#include "zm/xlsx/xlsx.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace zm::aktarim::ic {

// For each catalogue item the record costing uses, with the item's number of records.
std::vector<std::pair<katalog::KayitP, int>> secilenler(const katalog::Katalog& katalog, const katalog::Kurlar& kurlar);
// `fiyat` in `para` converted to `hedef` through TRY, rounded to kuruş; unchanged between equal
// codes; none without a rate, and a rate of zero or below is none.
std::optional<Ondalik> cevir(const Ondalik& fiyat, const QString& para, const QString& hedef,
                             const katalog::Kurlar& kurlar);
// Position of the first worksheet whose folded title is in `adlar`, else `sira` when there are
// that many sheets, else none.
std::optional<qsizetype> sayfa_bul(const QStringList& sayfa_adlari, const QStringList& adlar, qsizetype sira);

// Material rows of the preview, from the list's raw-material items priced per kilogram.
void malzeme_onizle(Onizleme& on, const xlsx::Okuyucu& wb, const katalog::Katalog& katalog,
                    const liste::ParcaListesi& liste, const katalog::Kurlar& kurlar);

}  // namespace zm::aktarim::ic
