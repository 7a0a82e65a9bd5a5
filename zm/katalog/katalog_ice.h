#pragma once
// Importing a supplier's price table: header recognition, cell readers, one row to one record,
// the preview of what the import would change, and applying a confirmed preview.

#include "zm/katalog/katalog.h"
#include "zm/xlsx/xlsx.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::katalog {

using xlsx::Hucre;
using xlsx::Satir;
using xlsx::SatirGorunumu;
using xlsx::Satirlar;

// Field name (of ALANLAR, or "tercih") → 0-based column, in the order the fields were found.
using Eslesme = tsl::ordered_map<QString, qsizetype>;

// Folded header text → field name.
extern const tsl::ordered_map<QString, QString> ICE_BASLIKLAR;
// Folded words meaning yes and no; the empty text is a no.
extern const QSet<QString> EVET;
extern const QSet<QString> HAYIR;

// The row among the first `sinir` with the most recognised fields (at least 2, the earlier on a
// tie); 0 when none has two.
qsizetype baslik_satiri_bul(const Satirlar& satirlar, qsizetype sinir = 10);
// The recognised headers of a row; the first column of a field wins.
Eslesme baslik_eslesmesi(SatirGorunumu baslik_satiri);

// A cell as the import reads a text field: trimmed text, whole floats without ".0", dates as
// "YYYY-MM-DD", truth values as "1" and "0".
QString hucre_metni(const Hucre& v);
bool evet_mi(const Hucre& v);

// One data row as a new record with a purchase price, a currency and an identity; DegerHatasi
// with a short reason when the row is refused.
Kayit satir_kaydi(SatirGorunumu r, const Eslesme& eslesme, const QString& varsayilan_para = QStringLiteral("TRY"));

struct Guncelleme {
    int satir = 0;
    qsizetype konum = 0;
    Kayit eski;
    Kayit yeni;
};

// What an import would do, built against one state of one catalogue.
struct Onizleme {
    std::vector<std::pair<int, Kayit>> eklenecek;
    std::vector<Guncelleme> guncellenecek;
    int ayni = 0;
    std::vector<std::pair<int, QString>> hatali;
    int bos = 0;
    // Katalog::degisim() when the preview was built; uygula refuses any other state.
    std::uint64_t katalog_degisimi = 0;

    // "3 eklenecek, 1 güncellenecek, 12 aynı, 2 hatalı, 4 boş satır atlandı".
    QString ozet() const;
};

// Rows are numbered from 1 with the header row counted. `bugun` ("YYYY-MM-DD") defaults to the
// local date. DegerHatasi when the columns can neither price nor identify a row.
Onizleme onizle(const Katalog& katalog, const Satirlar& satirlar, qsizetype baslik_no, const Eslesme& eslesme,
                const QString& varsayilan_para = QStringLiteral("TRY"), const QString& bugun = {});

// Writes the preview into the catalogue (in memory) and returns (added, updated). DegerHatasi,
// changing nothing, when the catalogue changed since the preview was built.
std::pair<qsizetype, qsizetype> uygula(Katalog& katalog, const Onizleme& on);

}  // namespace zm::katalog
