#pragma once
// The cost module's vocabulary: the cost types, the row statuses and the rules that classify a
// parts-list item for costing. Every priced view of an item (cost, purchase list, read-back, diff)
// takes these from here.

#include "zm/temel/sayi.h"

#include <QSet>
#include <QString>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::liste {
struct Kalem;
}

namespace zm::maliyet {

// Format tag of the cost file.
inline const QString BICIM = QStringLiteral("zembra-maliyet-1");

// The label of a cost type; a code without one shows as the code itself.
QString tur_etiketi(const QString& kod);
// Parts-list item type → default cost type.
extern const tsl::ordered_map<QString, QString> VARSAYILAN_TUR;

inline const QString MALZEME = QStringLiteral("malzeme");
inline const QString ISCILIK = QStringLiteral("iscilik");
inline const QString SATIN_ALINAN = QStringLiteral("satin_alinan");
inline const QString FASON = QStringLiteral("fason");
inline const QString DIGER = QStringLiteral("diger");

// Cost types as (code, label), in the order of every total, choice list and summary. Inline, so
// that a table another module builds from them while the program starts sees them filled.
inline const std::vector<std::pair<QString, QString>> TURLER = {
    {MALZEME, QStringLiteral("Malzeme")},
    {ISCILIK, QStringLiteral("İşçilik")},
    {SATIN_ALINAN, QStringLiteral("Satın alınan")},
    {FASON, QStringLiteral("Fason")},
    {DIGER, QStringLiteral("Diğer")},
};
// Code → label, in TURLER order.
inline const tsl::ordered_map<QString, QString> TUR_ADI = [] {
    tsl::ordered_map<QString, QString> m;
    for (const auto& [kod, ad] : TURLER) m.emplace(kod, ad);
    return m;
}();

// Divisor of the percentages (scrap, overhead, margin).
inline const Ondalik YUZ{100};

// Row statuses (Satir::durum). BIRIM_UYUSMUYOR is only the beginning of its status.
inline const QString ALT_KALEMLER = QStringLiteral("alt kalemleri fiyatlanır");
inline const QString DAHIL = QStringLiteral("parça fiyatına dahil");
inline const QString FIYAT_YOK = QStringLiteral("fiyat yok");
inline const QString BIRIM_UYUSMUYOR = QStringLiteral("birim uyuşmuyor");
inline const QString MIKTAR_OKUNAMADI = QStringLiteral("miktar okunamadı");
inline const QString KURU_YOK = QStringLiteral(" kuru yok");  // after the currency code

// Under these types a self-priced part's price is only a processing fee: its raw material is still
// counted on its own.
extern const QSet<QString> HAMMADDE_AYRICA;

// The item takes a price of its own: a leaf, or a production part made of raw material only.
bool fiyatlanir_mi(const liste::Kalem& kalem);
// The cost type of an item that its cost file does not set.
QString varsayilan_tur(const liste::Kalem& kalem);
// The name an item is shown by in a message or a heading: its code, else its order number, else
// its key.
QString kalem_adi(const liste::Kalem& kalem);
// Folded description, "|" and the unit of a raw material; empty for every other item. A setting
// keeps it so that it can follow the material when only the order number changed.
QString esdeger_kimligi(const liste::Kalem& kalem);

// The non-empty parts joined by `ayrac`.
QString birlestir(const QString& a, const QString& b, const QString& ayrac = QStringLiteral("; "));

}  // namespace zm::maliyet
