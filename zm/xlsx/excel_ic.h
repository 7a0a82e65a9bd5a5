#pragma once
// Shared by the workbook model and its save, and with their tests only.

#include "zm/xlsx/excel.h"
#include "zm/xlsx/xlsx_ic.h"

#include <optional>
#include <string>
#include <vector>

namespace zm::excel {

// The rows of a sheet deflated before the save, on a thread of their own; the save puts them
// between <sheetData> and the rows still held.
struct Sayfa::Akis {
    xlsx::ic::Sikistirici z{true};
    std::vector<std::string> harfler;  // column letters by column - 1
    std::optional<QString> hata;       // the first cell that cannot be written, told by the save
};

// Appends row `satir_no` as XML (nothing for a row without a cell to write), styles as the saved
// file's formats. A number that is no finite value cannot be written: its message goes into
// `hata` unless that holds one already, and the cell is left out.
void satir_yaz(const Sayfa& sayfa, int satir_no, const std::vector<Sayfa::Kayit>& satir, std::string& xml,
               std::vector<std::string>& harfler, std::optional<QString>& hata);

}  // namespace zm::excel

namespace zm::excel::ic {

// Whether `ad` is the name of a temporary file that a save of the file named `hedef_adi` makes:
// its own, the ".tmp" of the archive rewrite, the zip library's, and the fixed names of earlier
// versions.
bool gecici_adi_mi(const QString& ad, const QString& hedef_adi);

// Switches off the number-stored-as-text warning in a saved workbook: entry n of `alanlar` (a
// range, or none / empty to leave the sheet alone) goes into "xl/worksheets/sheet<n>.xml". The
// file is rewritten through `yol` + ".tmp".
void uyarilari_kapat(const QString& yol, const std::vector<std::optional<QString>>& alanlar);

}  // namespace zm::excel::ic
