// A sheet plan.

#include "fuzz/destek.h"
#include "zm/levha/levha.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.levha.json"_s);
    // The plan itself is discarded; only how the opening ends, normally or by exception, counts.
    zm::fuzz::oku([&] { zm::levha::ac(yol); });
    return 0;
}
