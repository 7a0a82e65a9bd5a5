#pragma once
// The cost estimate for TERAVIN, the quotation program: the "ezt-1" document, its preview, the
// preparation from the open cost, the format's rules and the writer. BICIM, ROLLER, hazirla,
// denetle and yaz are the interface agreed with TERAVIN, which applies the same rules.

#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <tsl/ordered_map.h>
#include <vector>

namespace zm::liste {
class ParcaListesi;
}
namespace zm::maliyet {
struct Sonuc;
class MaliyetDosyasi;
}  // namespace zm::maliyet

namespace zm::teravin {

inline const QString BICIM = QStringLiteral("ezt-1");
inline const QString UZANTI = QStringLiteral(".ezt.json");
// Quotation currencies, in the order the dialog offers them.
extern const QStringList PARALAR;
// The cost-type codes of maliyet::TURLER, in its order.
extern const QStringList TURLER_;
extern const QStringList ROLLER;
// Role → the cost types its rows may carry, in the order a message lists them.
extern const tsl::ordered_map<QString, QStringList> ROL_TURLERI;
inline constexpr int TANIM_SINIRI = 200;
inline constexpr int BIRIM_SINIRI = 12;
inline constexpr int MIKTAR_TAM_HANE = 10;
inline constexpr int TUTAR_TAM_HANE = 12;
inline const QString TAKIM = QStringLiteral("takım");
inline const QString SAAT = QStringLiteral("saat");
inline const Ondalik BIR{1};

// One row of the estimate; its amount is always quantity × unit cost.
struct EztSatiri {
    QString tur;
    QString rol;
    QString tanim;
    Ondalik miktar;
    QString birim;
    Ondalik birim_maliyet;  // in the quotation currency

    Ondalik tutar() const;
    nlohmann::ordered_json sozluk() const;
};

// Everything the file will say, plus the warnings only the dialog shows.
struct EztOnizleme {
    QString para;
    Ondalik kur;         // TRY per unit of `para`; 1 for TRY
    QString kur_tarihi;  // as the cost file holds it; empty for TRY
    std::vector<EztSatiri> satirlar;
    Ondalik toplam_try;
    Ondalik onerilen;                 // in `para`
    Ondalik kar;                      // percent
    nlohmann::ordered_json eksikler;  // "fiyatsiz", "kursuz", "miktari_okunamayan"
    nlohmann::ordered_json kaynak;    // the document's "kaynak" object
    QStringList uyarilar{};

    Ondalik toplam() const;
    // The rows converted one by one against the cost total converted at once.
    Ondalik ceviri_farki() const;
    bool eksik_var() const;
    QString ozet() const;
    // The document. "uretildi" is `simdi`, else the local time now with its UTC offset; a `simdi`
    // in Qt::LocalTime counts as a moment without an offset and is written without one.
    nlohmann::ordered_json sozluk(const std::optional<QDateTime>& simdi = std::nullopt) const;
};

// The preview of the open cost in the quotation currency `para`. `liste` and `sonuc` may be null
// (nothing open yet). TeravinHatasi with a sentence for the user when it cannot be made.
EztOnizleme hazirla(const liste::ParcaListesi* liste, const maliyet::Sonuc* sonuc, const maliyet::MaliyetDosyasi& dosya,
                    const QString& para = QStringLiteral("TRY"));

// Every broken rule of the format, one Turkish sentence each, in check order; empty when the
// document is valid. Never raises for any JSON value.
QStringList denetle(const nlohmann::ordered_json& veri);

// Checks the document and writes it atomically to `yol` (unchanged, no suffix added); returns
// `yol`. TeravinHatasi when the rules are broken (nothing written); file errors pass unchanged.
QString yaz(const EztOnizleme& on, const QString& yol, const std::optional<QDateTime>& simdi = std::nullopt);

// The file name the chooser proposes: the project code, else the list's name less two extensions.
QString varsayilan_ad(const liste::ParcaListesi& liste, const maliyet::MaliyetDosyasi& dosya);

}  // namespace zm::teravin
