#pragma once
// Revision difference: two revisions of a parts list priced with one catalogue and one cost file,
// matched item by item; and the cost-file settings whose item has left the list.

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/sayi.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <tsl/ordered_map.h>
#include <vector>

namespace zm::katalog {
class Katalog;
}

namespace zm::fark {

// One changed field: its label, the old and the new text.
struct AlanFarki {
    QString etiket;
    QString eski;
    QString yeni;
    friend bool operator==(const AlanFarki&, const AlanFarki&) = default;
};

// An item field the comparison checks, by the field's name, and the label of its change.
struct Alan {
    QString ad;
    QString etiket;
};

// Compared fields in the order their changes are listed.
inline const std::vector<Alan> ALANLAR = {
    {QStringLiteral("tip"), QStringLiteral("Tip")},           {QStringLiteral("tanim"), QStringLiteral("Tanım")},
    {QStringLiteral("birim"), QStringLiteral("Birim")},       {QStringLiteral("malzeme"), QStringLiteral("Malzeme")},
    {QStringLiteral("revizyon"), QStringLiteral("Revizyon")}, {QStringLiteral("yaprak"), QStringLiteral("Alt kalem")},
};

// Fields compared only for a raw material whose key changed, before ALANLAR.
inline const std::vector<Alan> CIFT_ALANLARI = {
    {QStringLiteral("uretici"), QStringLiteral("Üretici")},
    {QStringLiteral("siparis_no"), QStringLiteral("Sipariş no")},
};

inline const QString EKLENDI = QStringLiteral("eklendi");
inline const QString CIKTI = QStringLiteral("çıktı");
inline const QString DEGISTI = QStringLiteral("değişti");
inline const QString AYNI = QStringLiteral("aynı");
// Row states in display order.
inline const QStringList DURUMLAR = {EKLENDI, CIKTI, DEGISTI, AYNI};

// One item key of the difference. Differences are new minus old. The items are those of the
// difference's own lists (null: the side lacks it), so a row is read while its Fark lives.
struct FarkSatiri {
    QString anahtar;
    QString durum;
    const liste::Kalem* eski = nullptr;
    const liste::Kalem* yeni = nullptr;
    std::vector<AlanFarki> degisenler{};
    std::optional<Ondalik> eski_tutar{};
    std::optional<Ondalik> yeni_tutar{};

    // The new item, else the old one.
    const liste::Kalem* kalem() const;
    // A missing side counts 0.
    Ondalik miktar_farki() const;
    // A missing side counts 0; none when a present side has no amount.
    std::optional<Ondalik> tutar_farki() const;
    // "Miktar: 2 → 3; Tanım: Mil → Mil uzun"; empty when nothing changed.
    QString degisen_metni() const;
};

// The whole difference. It owns both lists and both results, so its rows stay readable however
// long a window or a workbook keeps it.
struct Fark {
    std::vector<FarkSatiri> satirlar;
    std::shared_ptr<const liste::ParcaListesi> eski_liste;
    std::shared_ptr<const liste::ParcaListesi> yeni_liste;
    maliyet::Sonuc eski_sonuc;
    maliyet::Sonuc yeni_sonuc;
    QStringList uyarilar;

    // Each state of DURUMLAR with its number of rows, in DURUMLAR order. std::out_of_range for a
    // row in any other state.
    tsl::ordered_map<QString, int> sayac() const;
    Ondalik maliyet_farki() const;
    Ondalik onerilen_farki() const;
};

// Prices both lists with the same catalogue (may be null) and cost file (null: a new one) and
// matches their items by key. Changes neither list; errors of the calculation pass unchanged.
Fark karsilastir(std::shared_ptr<const liste::ParcaListesi> eski, std::shared_ptr<const liste::ParcaListesi> yeni,
                 const katalog::Katalog* katalog = nullptr, const maliyet::MaliyetDosyasi* dosya = nullptr);

// New key → the old raw material it replaces: where one equivalence identity leaves exactly one
// unmatched item on each side. The pointers point into `eski`.
QHash<QString, const liste::Kalem*> esdeger_ciftleri(const liste::ParcaListesi& eski, const liste::ParcaListesi& yeni);

// Keys of settings whose item the list no longer holds, in code-point order.
QStringList sahipsiz_ayarlar(const maliyet::MaliyetDosyasi& dosya, const liste::ParcaListesi& liste);
// Removes them and returns how many; the cost file counts as changed only when one went.
int sahipsizleri_sil(maliyet::MaliyetDosyasi& dosya, const liste::ParcaListesi& liste);

}  // namespace zm::fark
