// A priced parts-list workbook read back after a user edited it: every row and cost note read.

#include "fuzz/destek.h"
#include "zm/fark/geri_alis.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.xlsx"_s);
    zm::fuzz::oku([&] { zm::geri_alis::oku(yol); });
    return 0;
}
