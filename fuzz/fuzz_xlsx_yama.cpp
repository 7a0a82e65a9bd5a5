// Patching a workbook in place: read, one cell of each kind written, saved elsewhere, and the cells
// written read back by the cell reader as they were written.

#include "fuzz/destek.h"
#include "zm/xlsx/xlsx.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"yama.xlsx"_s);
    const QString yamali = zm::fuzz::gecici_yol(u"yamali.xlsx"_s);
    zm::fuzz::oku([&] {
        zm::xlsx::Yama yama(yol);
        if (yama.sayfa_adlari().isEmpty()) return;
        yama.satirlar(0);
        const int son = yama.son_satir(0);
        yama.yaz(0, son + 1, 1, zm::xlsx::Hucre(u"metin"_s));
        yama.yaz(0, 1, 2, zm::xlsx::Hucre(zm::Ondalik("12.5")), u"#,##0.00"_s);
        yama.kaydet(yamali);
        // A sheet the reader refuses once written is a refusal too.
        const auto satirlar = zm::xlsx::Okuyucu(yamali).satirlar(0);
        if (satirlar.at(0).at(1) != zm::xlsx::Hucre(12.5) || satirlar.at(son).at(0) != zm::xlsx::Hucre(u"metin"_s))
            throw std::logic_error("yazılan hücre okunanla aynı değil");
    });
    return 0;
}
