#pragma once
// The firm's rule for the record a cost uses: the preferred supplier, else the cheapest in TRY.

#include "zm/katalog/katalog.h"

#include <QString>
#include <optional>
#include <utility>

namespace zm::katalog {

// The rates that price anything: a rate of zero or below is no rate.
Kurlar gecerli_kurlar(const Kurlar& kurlar);

// The record's purchase price in TRY, unrounded; none without a price or a rate.
std::optional<Ondalik> tl_karsiligi(const Kayit& kayit, const Kurlar& kurlar = {});

// One of the given record objects (never a copy) and the reason: "tercih", "fiyatsız", "en ucuz",
// "en ucuz, kur yok" or "karşılaştırılamadı". `liste` holds at least one record.
std::pair<KayitP, QString> sec(const Kayitlar& liste, const Kurlar& kurlar = {});

}  // namespace zm::katalog
