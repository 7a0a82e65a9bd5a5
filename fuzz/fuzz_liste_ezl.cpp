// An ezl-1 parts list checked by the validator stand-in, and its assembly tree.

#include "fuzz/destek.h"
#include "zm/maliyet/agac.h"
#include "zm/liste/liste.h"

#include <memory>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.ezl.json"_s);
    zm::fuzz::oku([&] {
        auto liste = std::make_shared<const zm::liste::ParcaListesi>(zm::liste::ezl_ac(yol));
        zm::agac::kur(liste, nullptr);
    });
    return 0;
}
