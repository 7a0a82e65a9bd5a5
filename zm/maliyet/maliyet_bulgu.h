#pragma once
// The one catalogue lookup of an item that costing, the purchase list and the raw-material price
// transfer share: match, unit check with the kilo-to-metre conversion, supplier choice, and the
// equivalents of an unknown raw material.

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <optional>
#include <utility>

namespace zm::liste {
struct Kalem;
}

namespace zm::maliyet {

// What the lookup reads of an item; the purchase list fills it from its own lines.
struct Aranan {
    QString kod{};
    QString uretici{};
    QString siparis_no{};
    QString birim{};
    QString tip{};
    QString tanim{};
    QString malzeme{};
    std::optional<Ondalik> kg_m{};

    static Aranan kalemden(const liste::Kalem& k);
};

// The result of one lookup. `durum` is set only without a record; `kayitlar` are the usable
// records the choice was made among (converted copies included), never added to the catalogue.
struct Bulgu {
    katalog::KayitP kayit{};
    QString kaynak{};
    QString durum{};
    QString bilgi{};
    katalog::Kayitlar kayitlar{};

    qsizetype adaylar() const { return static_cast<qsizetype>(kayitlar.size()); }
};

// Never raises for a missing or unusable record; the catalogue's own errors (the validator module
// its index needs) pass unchanged. `katalog` may be null.
Bulgu katalogdan(const katalog::Katalog* katalog, const Aranan& kalem, const katalog::Kurlar& kurlar = {});

}  // namespace zm::maliyet
