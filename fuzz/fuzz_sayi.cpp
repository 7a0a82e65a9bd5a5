// Number reading in both modes, and the text forms that show a number as read. Rounding to kuruş
// is arithmetic, which refuses values beyond its 28 digits by design; it is not fuzzed here.

#include "fuzz/destek.h"
#include "zm/temel/sayi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin = QString::fromUtf8(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    zm::fuzz::oku([&] {
        for (const auto kip : {zm::sayi::Kip::elle, zm::sayi::Kip::dosya}) {
            const auto d = zm::sayi::coz(metin, kip);
            if (!d) continue;
            zm::sayi::miktar_yaz(d);
            zm::sayi::metin(*d);
            d->bilimsel_metin();
        }
    });
    return 0;
}
