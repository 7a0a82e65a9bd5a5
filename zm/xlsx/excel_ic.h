#pragma once
// Shared by the workbook model and its save only.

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
