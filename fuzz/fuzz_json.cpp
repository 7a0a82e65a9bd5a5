// The one JSON parse every document goes through, plain and with exact fractions, and its text.

#include "fuzz/destek.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/maliyet_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QByteArrayView bayt(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    zm::fuzz::oku([&] {
        zm::dosya::json_coz(bayt).dump(1);
        zm::maliyet::sade(zm::maliyet::kesin_coz(bayt));
    });
    return 0;
}
