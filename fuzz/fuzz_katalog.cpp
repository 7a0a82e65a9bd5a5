// A catalogue file, opened, saved and opened again.

#include "fuzz/destek.h"
#include "zm/katalog/katalog.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"fiyat.katalog.json"_s);
    zm::fuzz::oku([&] {
        auto katalog = zm::katalog::Katalog::ac(yol);
        const QString kopya = katalog.kaydet(zm::fuzz::gecici_yol(u"kopya.katalog.json"_s));
        zm::fuzz::yeniden_ac([&] { zm::katalog::Katalog::ac(kopya); });
    });
    return 0;
}
