#pragma once
// The cost page's inputs as typed: reading them into values with the reasons for every refusal, and
// writing the accepted ones into a cost file whose cost can then still be calculated. The page only
// collects the texts and shows the messages.

#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zm::maliyet {

// The texts of the inputs, each table row's cells in column order; a missing cell reads as empty.
struct GirdiMetinleri {
    QString proje{};
    QString fire{};
    QString genel{};
    QString kar{};
    QList<QStringList> kurlar{};   // currency, rate, date
    QList<QStringList> iscilik{};  // name, hours, hourly wage
    QList<QStringList> ek{};       // description, type label, amount, currency
};

// What reading accepted. A percentage that is none was refused and keeps the cost file's value;
// labour and extra lines carry their row's 1-based number.
struct Girdiler {
    QString proje_kodu{};
    std::optional<Ondalik> fire{};
    std::optional<Ondalik> genel_gider{};
    std::optional<Ondalik> kar{};
    KurTablosu kurlar{};  // accepted rows in table order, "TRY" at the end when no row gave it
    std::vector<std::pair<int, Iscilik>> iscilik{};
    std::vector<std::pair<int, EkSatir>> ek_satirlar{};
    // Per rate row, the ISO date of an accepted row other than "TRY"; empty for every other row.
    QStringList kur_tarihleri{};
    // One message per refused value, in the order of the checks.
    QStringList sorunlar{};
};

// Reads every input; a rate without a date is dated `bugun`. Never raises for bad input.
Girdiler girdileri_oku(const GirdiMetinleri& metinler, const QDate& bugun);

struct GirdiUygulamasi {
    // The values refused because the cost could not be calculated with them.
    QStringList sorunlar{};
    // The cost of the cost file as it now stands; none when it cannot be calculated at all.
    std::optional<Sonuc> sonuc{};
};

// Writes the accepted inputs into `dosya` (the tables replace the old ones whole) and marks it
// changed when its content changed. A value with which the cost could no longer be calculated
// (an amount beyond 28 digits) is not applied while the cost file calculates without it: a
// percentage or a rate keeps its previous value, a labour or extra line is left out.
GirdiUygulamasi girdileri_uygula(MaliyetDosyasi& dosya, const Girdiler& girdiler,
                                 const std::shared_ptr<const liste::ParcaListesi>& liste,
                                 const katalog::Katalog* katalog);

}  // namespace zm::maliyet
