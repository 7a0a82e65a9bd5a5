#pragma once
// Excel read-back: a priced parts-list workbook that the program wrote and a user edited comes
// back as project settings of the cost file: first a preview, then, once confirmed, applied.
// Only the program's own columns are taken; edits of the parts-list columns are only reported.

#include "zm/fark/fark.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/sayi.h"
#include "zm/xlsx/xlsx.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::katalog {
class Katalog;
}

namespace zm::geri_alis {

// The sheet read back.
inline const QString SAYFA = QStringLiteral("Parça Listesi");

// Folded cost-type label or the code itself → code; labour is never read back.
const tsl::ordered_map<QString, QString>& tur_tablosu();

// Read-only text column header → the item field it shows.
struct SaltSutun {
    QString baslik;
    QString liste::Kalem::*alan;
};
const std::vector<SaltSutun>& salt_sutunlar();

// One workbook row that changes its item's setting.
struct Degisiklik {
    int satir = 0;
    QString anahtar;
    maliyet::KalemAyari eski;
    maliyet::KalemAyari yeni;
    std::vector<fark::AlanFarki> farklar;  // "Birim fiyat", "Tür", "Not": at most one each, in this order
    std::optional<Ondalik> fiyat{};        // the new project price when it changed
    QString para{};
};

// An edit of a read-only column: reported, never taken.
struct SaltDegisiklik {
    int satir = 0;
    QString anahtar;
    QString baslik;
    QString eski;
    QString yeni;
    friend bool operator==(const SaltDegisiklik&, const SaltDegisiklik&) = default;
};

using SatirMesaji = std::pair<int, QString>;

struct GeriOnizleme {
    std::vector<Degisiklik> degisecek{};
    int ayni = 0;
    std::vector<SatirMesaji> hatali{};
    std::vector<SatirMesaji> bulunamayan{};
    std::vector<SaltDegisiklik> salt{};
    QStringList notlar{};

    // "3 kalem değişecek, 12 aynı, 1 hatalı, 0 bulunamayan, 2 salt okunur değişiklik (alınmaz)".
    QString ozet() const;
};

// (sheet row, column from 0) of a formula cell without a stored value.
using FormulHucreleri = QSet<std::pair<int, int>>;

// What `oku` finds in the workbook.
struct Okunan {
    QStringList basliklar;                                      // header row, trimmed, not folded
    xlsx::Satirlar sayfa;                                       // the sheet's cells, which `satirlar` shows
    std::vector<std::pair<int, xlsx::SatirGorunumu>> satirlar;  // filled rows below it, with sheet row numbers
    FormulHucreleri formuller;
    xlsx::Satirlar maliyet;  // every row of the "Maliyet" sheet
};

// Reads the sheet SAYFA (else the first sheet) with its header row among rows 1–10 recognised by
// "Kod" and "Birim fiyat". DegerHatasi "<name> açılamadı: …" for a file that is no readable
// workbook, and the header message when no header row is found.
Okunan oku(const QString& yol);

// Matches the workbook's rows to the rows of `sonuc` and compares them with the prices in force
// and the cost file's settings. Changes nothing. Errors of `oku` and of loading the ezl-1
// validator pass unchanged.
GeriOnizleme onizle(const QString& yol, const maliyet::Sonuc& sonuc, const maliyet::MaliyetDosyasi& dosya);

// Writes the previewed settings into the cost file and, with a catalogue, each changed price into
// it; returns (changes applied, catalogue records written). Every catalogue write is tried on a
// copy first: a refusal (DegerHatasi) leaves the cost file and the catalogue untouched. `bugun`
// ("YYYY-MM-DD"), empty for today.
std::pair<int, int> uygula(const GeriOnizleme& on, maliyet::MaliyetDosyasi& dosya,
                           const liste::ParcaListesi* liste = nullptr, katalog::Katalog* katalog = nullptr,
                           const QString& bugun = {});

}  // namespace zm::geri_alis
