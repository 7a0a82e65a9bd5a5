// A purchase-list file: opened as the purchase tab opens it, its projects and counts taken as read.

#include "fuzz/destek.h"
#include "zm/satinalma/satinalma.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.satinalma.json"_s);
    zm::fuzz::oku([&] { zm::satinalma::SatinAlmaDosyasi::ac(yol); });
    return 0;
}
