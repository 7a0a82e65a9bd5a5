// The firm profile chosen by hand: its code scheme through the kod stand-in, then codes checked.

#include "fuzz/destek.h"
#include "zm/kardes/kod_bag.h"
#include "zm/liste/liste.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"profil.json"_s);
    zm::fuzz::oku([&] {
        const zm::kod_bag::Kurulum kurulum = zm::kod_bag::kur(yol);
        if (!kurulum.denetci) return;
        for (const QString& kod : {u"9999-0001-01-03-000"_s, u"9999.0001.01.00.001"_s, u"0-0"_s}) {
            zm::liste::Kalem kalem;
            kalem.kod = kod;
            kalem.tip = u"montaj"_s;
            kurulum.denetci->denetle(kalem);
        }
    });
    return 0;
}
