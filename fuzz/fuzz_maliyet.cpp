// A cost file: opened, priced without a list, and turned back into its saved form.

#include "fuzz/destek.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"proje.maliyet.json"_s);
    zm::fuzz::oku([&] {
        const auto dosya = zm::maliyet::MaliyetDosyasi::ac(yol);
        zm::maliyet::hesapla(nullptr, nullptr, dosya);
        dosya.sozluk();
    });
    return 0;
}
