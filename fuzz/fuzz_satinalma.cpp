// A purchase-list file: opened as the purchase tab opens it, its projects and counts taken as read,
// then saved and opened again.

#include "fuzz/destek.h"
#include "zm/satinalma/satinalma.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.satinalma.json"_s);
    zm::fuzz::oku([&] {
        auto belge = zm::satinalma::SatinAlmaDosyasi::ac(yol);
        // Saving hashes the projects' files, and a fuzzed path may name any file of the machine.
        for (auto& p : belge.projeler) p.yol.clear();
        const QString kopya = belge.kaydet(zm::fuzz::gecici_yol(u"kopya.satinalma.json"_s));
        zm::fuzz::yeniden_ac([&] { zm::satinalma::SatinAlmaDosyasi::ac(kopya); });
    });
    return 0;
}
