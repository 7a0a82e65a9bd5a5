#pragma once
// The priced parts-list workbook: the "Parça Listesi" sheet, whose columns (zm/fark/liste_sutunlari.h)
// the Excel read-back takes back, and the cost summary.

#include "zm/fark/liste_sutunlari.h"
#include "zm/xlsx/excel.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/xlsx/xlsx.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zm::excel {

// Item key → the code check's text for that item, for the "Kod denetimi" column.
using KodDenetimi = QHash<QString, QString>;

// One line of the "Maliyet" sheet: label (column A), value (column B) and the value's format.
struct OzetSatiri {
    QString etiket;
    xlsx::Hucre deger;
    QString bicim = METIN;
    friend bool operator==(const OzetSatiri&, const OzetSatiri&) = default;
};

// The labels written bold on the "Maliyet" sheet.
inline const QString OZET_BASLIGI = QStringLiteral("VELORA ZEMBRA — maliyet özeti");
inline const QString OZET_MALIYET = QStringLiteral("Maliyet");
inline const QString OZET_ONERILEN = QStringLiteral("ÖNERİLEN FİYAT (TL)");

// The cost summary's lines, in sheet order, as prepared at `an` (local time).
std::vector<OzetSatiri> maliyet_ozeti(const liste::ParcaListesi* liste, const maliyet::Sonuc& sonuc,
                                      const maliyet::MaliyetDosyasi& dosya, const QString& katalog_adi,
                                      const QDateTime& an);

// The priced parts-list workbook: "Parça Listesi" (one row per cost row) and "Maliyet". Reads its
// inputs only, so a worker thread can write it from a snapshot while the window goes on; reports
// progress through `ilerleme` on its own thread (the row writer up to 0.8, 0.9 after the summary,
// 1.0 after the save). Nothing is caught; the target is touched only by the safe save. Returns
// `yol`.
QString cikis_yaz(const QString& yol, std::shared_ptr<const liste::ParcaListesi> liste,
                  std::shared_ptr<const maliyet::Sonuc> sonuc, std::shared_ptr<const maliyet::MaliyetDosyasi> dosya,
                  const QString& katalog_adi = {}, const Ilerleme& ilerleme = {},
                  std::shared_ptr<const KodDenetimi> kod_denetimi = {});

}  // namespace zm::excel
