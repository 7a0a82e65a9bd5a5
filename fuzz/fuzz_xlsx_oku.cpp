// A workbook read as values and as formulas, every sheet.

#include "fuzz/destek.h"
#include "zm/xlsx/xlsx.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"kitap.xlsx"_s);
    zm::fuzz::oku([&] {
        const zm::xlsx::Okuyucu kitap(yol);
        // One Okuyucu serves both passes over a sheet, values before formulas; a refusal leaves
        // the loop, so the sheets after it go unread in that run.
        for (qsizetype i = 0; i < kitap.sayfa_adlari().size(); ++i)
            for (const auto kip : {zm::xlsx::Okuma::degerler, zm::xlsx::Okuma::formuller}) kitap.satirlar(i, kip);
    });
    return 0;
}
