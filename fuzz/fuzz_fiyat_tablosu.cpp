// A supplier's price table as the catalogue import reads it: the sheet, its header and the preview.

#include "fuzz/destek.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"fiyatlar.xlsx"_s);
    zm::fuzz::oku([&] {
        const zm::excel::Tablo tablo = zm::excel::tablo_oku(yol);
        const qsizetype baslik = zm::katalog::baslik_satiri_bul(tablo.satirlar);
        if (tablo.satirlar.empty()) return;
        const auto eslesme = zm::katalog::baslik_eslesmesi(tablo.satirlar[baslik]);
        const zm::katalog::Katalog katalog;
        zm::katalog::onizle(katalog, tablo.satirlar, baslik, eslesme, u"TRY"_s, u"2026-01-01"_s).ozet();
    });
    return 0;
}
