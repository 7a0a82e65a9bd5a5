#pragma once
// LibreOffice headless as a real consumer of the workbooks we write. Each call uses its own user
// profile, so suites running in parallel never share one.

#include <QString>
#include <optional>

namespace zm::test {

// Path of `soffice`, or none when LibreOffice is not on this machine.
std::optional<QString> soffice_yolu();

// Converts `girdi` into `hedef_klasor` with the filter `bicim` ("csv", "xlsx", or a full filter
// text such as "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
// for every sheet). Returns the written file's path, or none when LibreOffice refused or wrote
// nothing; `hata` then holds what it printed.
std::optional<QString> soffice_donustur(const QString& girdi, const QString& hedef_klasor, const QString& bicim,
                                        QString* hata = nullptr);

}  // namespace zm::test

// Skips the test with a visible note when LibreOffice is missing.
#define ZM_SOFFICE_GEREKIR()                                                                                      \
    do {                                                                                                          \
        if (!::zm::test::soffice_yolu()) GTEST_SKIP() << "LibreOffice (soffice) bu makinede yok; sınama atlandı"; \
    } while (0)
