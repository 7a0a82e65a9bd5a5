// A cost file: opened, priced without a list, saved and opened again.

#include "fuzz/destek.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"proje.maliyet.json"_s);
    zm::fuzz::oku([&] {
        auto dosya = zm::maliyet::MaliyetDosyasi::ac(yol);
        // Both pointers are null, so only the cost file's own values reach the calculation.
        zm::maliyet::hesapla(nullptr, nullptr, dosya);
        const QString kopya = dosya.kaydet(zm::fuzz::gecici_yol(u"kopya.zembra.json"_s));
        // A refusal from the first ac or from kaydet ends the run quietly; here it becomes
        // runtime_error, which oku lets through.
        zm::fuzz::yeniden_ac([&] { zm::maliyet::MaliyetDosyasi::ac(kopya); });
    });
    return 0;
}
