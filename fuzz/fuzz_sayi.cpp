// Number reading in both modes, and every text form of what was read.

#include "fuzz/destek.h"
#include "zm/sayi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin = QString::fromUtf8(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    zm::fuzz::oku([&] {
        for (const auto kip : {zm::sayi::Kip::elle, zm::sayi::Kip::dosya}) {
            const auto d = zm::sayi::coz(metin, kip);
            if (!d) continue;
            zm::sayi::fiyat_yaz(d);
            zm::sayi::miktar_yaz(d);
            zm::sayi::metin(*d);
            zm::sayi::kurus(*d);
        }
    });
    return 0;
}
