#pragma once
// Parts list: the one item model that every reader (ezl-1, CSV, cutting list) fills, and the
// opener that picks the reader by the file's name.

#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <tsl/ordered_map.h>
#include <vector>

namespace zm {
class EzlDogrulayici;
}

namespace zm::liste {

// Maker word of unbranded raw material: the cutting lists' items and the catalogue's records of them.
inline const QString MARKASIZ = QStringLiteral("MARKASIZ");

// One assembly edge into an item: the parent's key, how many of the item one parent holds, and
// the parent's total. Their product is the edge's share of the item's quantity.
struct UstPay {
    QString anahtar{};
    Ondalik miktar{};
    Ondalik toplam{};
    friend bool operator==(const UstPay&, const UstPay&) = default;
};

}  // namespace zm::liste

// Moved bit for bit (no member points into its own object): a list of a million items grows in
// place instead of holding its old and new room at once.
Q_DECLARE_TYPEINFO(zm::liste::UstPay, Q_RELOCATABLE_TYPE);

namespace zm::liste {

struct Kalem {
    QString anahtar{};
    QString tip{};
    QString tanim{};
    QString birim{};
    Ondalik miktar{};
    QString kod{};
    QString uretici{};
    QString siparis_no{};
    QString malzeme{};
    QString revizyon{};
    bool yaprak = true;
    bool kestirim = false;
    QStringList alanlar{};
    QString hata{};
    QList<UstPay> ustler{};
    bool hammaddeli = false;
    std::optional<Ondalik> kg_m{};
    QString bilgi{};
    friend bool operator==(const Kalem&, const Kalem&) = default;
};

}  // namespace zm::liste

Q_DECLARE_TYPEINFO(zm::liste::Kalem, Q_RELOCATABLE_TYPE);

namespace zm::liste {

// Header entries in file order; values as the file holds them (texts in practice).
using Ust = tsl::ordered_map<QString, QVariant>;

namespace detay {
// Seeded as QHash seeds its keys: a file's keys cannot be chosen to collide.
struct AnahtarOzeti {
    std::size_t operator()(const QString& anahtar) const noexcept { return qHash(anahtar, QHashSeed::globalSeed()); }
};
}  // namespace detay

// Key → position in `kalemler`. It keeps each key's hash beside its place, so a search compares
// texts only on a matching hash, and its entries lie in one array.
using AnahtarDizini =
    tsl::ordered_map<QString, qsizetype, detay::AnahtarOzeti, std::equal_to<QString>,
                     std::allocator<std::pair<QString, qsizetype>>, std::vector<std::pair<QString, qsizetype>>>;

namespace detay {
// The key index, built once under a lock: the Excel worker reads the same list. A copied list
// starts without an index and builds its own.
class KalemDizini {
public:
    KalemDizini() = default;
    KalemDizini(const KalemDizini&) {}
    KalemDizini& operator=(const KalemDizini&);
    const AnahtarDizini& harita(const QList<Kalem>& kalemler) const;
    // An index made elsewhere from the same items.
    void ver(AnahtarDizini harita) const;

private:
    mutable std::mutex kilit_;
    mutable std::atomic<bool> hazir_{false};
    mutable AnahtarDizini harita_;
};
}  // namespace detay

// An opened parts list. Read-only once its reader has returned.
class ParcaListesi {
public:
    QString yol;
    QString bicim;  // "ezl-1" or "csv"
    QString sha;
    QList<Kalem> kalemler;
    Ust ust;
    QStringList uyarilar;
    QStringList taninmayan;
    QStringList kokler;

    // The file's name without its folder.
    QString ad() const;
    // The item with exactly this key (the later one where two share it), or none.
    const Kalem* kalem(const QString& anahtar) const;
    // Builds the key index now; the readers call it so that a list handed to another thread is
    // never written to again.
    void dizini_kur() const { dizin_.harita(kalemler); }
    // The same with the index a reader made while reading: key → position, the later on a tie.
    void dizini_kur(AnahtarDizini dizin) const { dizin_.ver(std::move(dizin)); }

private:
    detay::KalemDizini dizin_;
};

// Opens a parts list by its lower-cased name: ".json" as ezl-1, ".csv"/".txt" as CSV (a cutting
// list is recognised by its header). Raises AcmaHatasi; the readers' errors pass unchanged.
ParcaListesi ac(const QString& yol);
// An ezl-1 list checked by the loaded validator (or the one given); every error it reports
// refuses the file. Quantities are multiplied down the assembly tree; an edge quantity the number
// rule refuses, or a total beyond the arithmetic's range, refuses it too (AcmaHatasi naming it).
ParcaListesi ezl_ac(const QString& yol);
ParcaListesi ezl_ac(const QString& yol, const EzlDogrulayici& dogrulayici);

// The rows of a CSV file and the delimiter it was split with. Decoded as UTF-8 (one BOM dropped),
// else as code page 1254 (CozumlemeHatasi for its undefined bytes); file errors pass unchanged.
struct CsvOkuma {
    QList<QStringList> satirlar;
    QChar ayrac = u';';
};
CsvOkuma csv_oku(const QString& yol);
// The same rows handed to `ver` one at a time as they are split, so that a reader keeping them in a
// form of its own never holds them twice; returns the delimiter.
QChar csv_satirlari(const QString& yol, const std::function<void(QStringList& satir)>& ver);
// What a CSV file may hold: a sheet's rows and columns (a spreadsheet program holds no more, and
// every row read takes room), those rows about 500 bytes long (a sheet's CSV export takes 90 to
// 150), and as texts (price tables, cutting lists) the cells of a sheet's rows 64 columns wide,
// since an empty cell costs a text's room whatever its bytes. A file beyond one of them raises
// DosyaHatasi naming the file by its name, as the list's other refusals do.
inline constexpr std::int64_t CSV_SINIRI = std::int64_t{512} << 20;
inline constexpr qsizetype CSV_SATIR_SINIRI = 1'048'576;
inline constexpr qsizetype CSV_SUTUN_SINIRI = 16'384;
inline constexpr qsizetype CSV_HUCRE_SINIRI = CSV_SATIR_SINIRI * 64;

// A CSV parts list, or the cutting list its header reveals.
ParcaListesi csv_ac(const QString& yol);

}  // namespace zm::liste
