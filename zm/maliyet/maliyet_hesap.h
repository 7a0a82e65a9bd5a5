#pragma once
// The cost calculation: one row per parts-list item, the amounts per cost type, scrap, overhead,
// cost and the suggested price. Amounts are rounded to kuruş only where a row, a labour or extra
// line, or one of the totals is formed.

#include "zm/katalog/katalog.h"
#include "zm/levha/levha.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::maliyet {

// One cost row. `kalem` points into the list that the result keeps alive.
struct Satir {
    // `miktar` defaults to the item's quantity; a given value, 0 included, stays.
    Satir(const liste::Kalem& kalem_, QString tur_, std::optional<Ondalik> miktar_ = std::nullopt);

    // Texts and pointers first, amounts after them: no padding between the two.
    const liste::Kalem* kalem;
    QString tur;
    QString para{};
    QString kaynak{};
    QString tedarikci{};
    QString durum{};
    QString not_{};
    QString bilgi{};
    // (quantity per parent, parent total) of the parents whose own price leaves this material out.
    std::vector<std::pair<Ondalik, Ondalik>> parcalar{};
    // Only where a sheet plan applies: held apart so that every other row is smaller.
    std::shared_ptr<const levha::Uygulama> levha{};
    Ondalik miktar;
    std::optional<Ondalik> birim_fiyat{};
    std::optional<Ondalik> kur{};
    std::optional<Ondalik> tutar_tl{};

    // No price, with the status "fiyat yok" or the unit status.
    bool fiyatsiz() const;
    // Priced through its parts, or wholly inside its parents' own prices.
    bool hesap_disi() const;
    // Status and information joined by " · ".
    QString durum_metni() const;
};

using TurToplamlari = tsl::ordered_map<QString, Ondalik>;

// The five cost types, each at zero.
TurToplamlari sifir_turler();

struct Sonuc {
    std::vector<Satir> satirlar{};
    TurToplamlari turler = sifir_turler();
    Ondalik fire{};
    Ondalik ara{};
    Ondalik genel_gider{};
    Ondalik maliyet{};
    Ondalik onerilen{};
    tsl::ordered_map<QString, Ondalik> doviz{};
    int fiyatsiz = 0;
    QStringList kursuz{};
    int hatali = 0;
    int yaprak = 0;
    QStringList levha_uyarilari{};
    Ondalik firesiz{};
    // What the rows point into.
    std::shared_ptr<const liste::ParcaListesi> liste{};
    std::shared_ptr<const levha::LevhaPlani> plan{};
};

// Prices `liste` (may be null) from the cost file and the catalogue (may be null). Changes none of
// its inputs; the catalogue's own errors pass unchanged.
Sonuc hesapla(std::shared_ptr<const liste::ParcaListesi> liste, const katalog::Katalog* katalog,
              const MaliyetDosyasi& dosya);

// The rates that price anything: a rate of zero or below is no rate.
katalog::Kurlar gecerli_kurlar(const MaliyetDosyasi& dosya);

}  // namespace zm::maliyet
