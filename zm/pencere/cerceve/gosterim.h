#pragma once
// Display texts shared by pages and dialogs.

#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"

#include <QMap>
#include <QString>
#include <optional>

namespace zm::pencere {

// Safe for rich-text labels: "&", "<" and ">" as entities; quotes and line breaks unchanged.
QString html(const QString& metin);
// A stored ISO date "YYYY-MM-DD" day first ("01.11.2026"); anything else unchanged.
QString tarih_yaz(const std::optional<QString>& iso);
// The display text of field `a` (a name of GORUNEN) of a catalogue record.
QString kayit_metni(const katalog::Kayit& k, const QString& a);
// Unit code → shown name as the parts-list page shows an ezl-1 list's units ("C62" → "adet"):
// the ezl-1 module's table; empty when the module cannot be loaded.
const QMap<QString, QString>& ezl_birimleri();
// The table for the units of `liste`: ezl_birimleri() for an ezl-1 list, an empty one otherwise.
const QMap<QString, QString>& birim_adlari(const liste::ParcaListesi& liste);
// The displayed fields in which `yeni` differs from `eski`: "Alış fiyatı: 12,5 → 13; Para: TRY → EUR".
QString farklar(const katalog::Kayit& eski, const katalog::Kayit& yeni);

}  // namespace zm::pencere
