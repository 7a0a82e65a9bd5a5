// A catalogue file.

#include "fuzz/destek.h"
#include "zm/katalog/katalog.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"fiyat.katalog.json"_s);
    zm::fuzz::oku([&] { zm::katalog::Katalog::ac(yol); });
    return 0;
}
