// A priced parts-list workbook read back after a user edited it: every row and cost note read, and
// every cell turned into text and number as the preview turns it.

#include "fuzz/destek.h"
#include "zm/fark/geri_alis.h"
#include "zm/fark/geri_alis_ic.h"

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A cell's text never fails; its number fails only as a number that cannot be read.
void cevir(const zm::xlsx::Hucre& h) {
    try {
        zm::geri_alis::ic::hucre_metni(h);
    } catch (const zm::Hata& e) {
        throw std::runtime_error(std::string("hucre_metni başarısız: ") + e.what());
    }
    try {
        zm::geri_alis::ic::hucre_sayisi(h);
    } catch (const zm::SayiHatasi&) {
    } catch (const zm::Hata& e) {
        throw std::runtime_error(std::string("hucre_sayisi SayiHatasi dışında başarısız: ") + e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.xlsx"_s);
    zm::fuzz::oku([&] {
        const zm::geri_alis::Okunan o = zm::geri_alis::oku(yol);
        const auto hucreler = [](zm::xlsx::SatirGorunumu satir) {
            satir.dolu([](qsizetype, const zm::xlsx::Hucre& h) { cevir(h); });
        };
        for (const auto& [no, satir] : o.satirlar) hucreler(satir);
        for (const zm::xlsx::SatirGorunumu satir : o.maliyet) hucreler(satir);
    });
    return 0;
}
