#pragma once
// What a saved workbook says about the look of its cells and columns, read from its XML members,
// so that tests can check number formats, bold, fills, widths, hidden columns, panes and filters
// of the file itself rather than of the model that wrote it.

#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace zm::test {

struct HucreBicimi {
    QString sayi_bicimi;  // format code; empty for General
    bool kalin = false;
    std::optional<QString> dolgu;  // RGB of a solid fill ("DCE6F1")
    friend bool operator==(const HucreBicimi&, const HucreBicimi&) = default;
};

struct SutunBicimi {
    std::optional<double> genislik;
    bool gizli = false;
};

struct SayfaBicimi {
    std::map<std::pair<int, int>, HucreBicimi> hucreler;  // (row, column) from 1; written cells only
    std::map<int, SutunBicimi> sutunlar;                  // column from 1
    QString donuk;        // top-left cell of the frozen pane; empty when nothing is frozen
    QString suzgec;       // auto-filter range; empty when none
    QString uyari_alani;  // sqref of the number-stored-as-text switch; empty when none
    bool secili = false;  // the sheet's tab is selected

    // The style of a written cell; fails the test when the cell is not in the file.
    HucreBicimi hucre(int satir, int sutun) const;
};

// Sheet `sayfa` (from 0, worksheet order) of the workbook at `yol`; fails the test on error.
SayfaBicimi sayfa_bicimi(const QString& yol, int sayfa);

}  // namespace zm::test
