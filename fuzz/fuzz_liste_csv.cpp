// A CSV parts list (or the cutting list its header reveals), its assembly tree and its pricing.

#include "fuzz/destek.h"
#include "zm/maliyet/agac.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <memory>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"liste.csv"_s);
    zm::fuzz::oku([&] {
        auto liste = std::make_shared<const zm::liste::ParcaListesi>(zm::liste::csv_ac(yol));
        const zm::maliyet::Sonuc sonuc = zm::maliyet::hesapla(liste, nullptr, zm::maliyet::MaliyetDosyasi());
        zm::agac::kur(liste, &sonuc);
    });
    return 0;
}
