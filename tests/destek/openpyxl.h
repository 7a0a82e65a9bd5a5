#pragma once
// openpyxl and xlsxwriter (Python) as the readers and writers our workbooks are checked against.
// The tests call python3 at test time and skip visibly when it or the modules are missing.

#include "zm/xlsx/xlsx.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <tuple>

namespace zm::test {

// A python3 that imports openpyxl and xlsxwriter, or none.
std::optional<QString> python_yolu();

// Writes the fixture of `yazici` ("openpyxl" or "xlsxwriter") at `yol`; fails the test on error.
void python_kitabi_yaz(const QString& yazici, const QString& yol);

// The cells holding a value, by (sheet from 0, row, column from 1).
using Hucreler = std::map<std::tuple<int, int, int>, xlsx::Hucre>;
// As openpyxl reads them, cached values of formulas; fails the test on error.
Hucreler openpyxl_okur(const QString& yol);
// As our reader reads them.
Hucreler biz_okuruz(const QString& yol);

}  // namespace zm::test

#define ZM_OPENPYXL_GEREKIR()                                                                     \
    do {                                                                                          \
        if (!::zm::test::python_yolu())                                                           \
            GTEST_SKIP() << "python3 ile openpyxl ve xlsxwriter bu makinede yok; sınama atlandı"; \
    } while (0)
