// The priced parts-list workbook of the 5,000-item sample with its cost summary, built and saved
// (goal: under 0.15 s, release build), and the catalogue workbook of the sample's catalogue.

#include "hedef.h"
#include "ornek_hesap.h"
#include "zm/kitaplar/excel_katalog.h"
#include "zm/kitaplar/excel_liste.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

void BM_cikis_yaz(benchmark::State& state) {
    olcum::OrnekHesap& o = olcum::ornek_hesap();
    const auto sonuc = std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(o.liste, &*o.katalog, o.dosya));
    const auto dosya = std::make_shared<const maliyet::MaliyetDosyasi>(o.dosya);
    const QString yol = o.klasor.filePath(u"Parça listesi.xlsx"_s);
    for (auto _ : state) excel::cikis_yaz(yol, o.liste, sonuc, dosya, u"Örnek.katalog.json"_s, [](double) {});
    state.counters["satir"] = static_cast<double>(sonuc->satirlar.size());
    olcum::hedef_ms(state, 150);
}
BENCHMARK(BM_cikis_yaz)->Unit(benchmark::kMillisecond);

void BM_katalog_yaz(benchmark::State& state) {
    olcum::OrnekHesap& o = olcum::ornek_hesap();
    const QString yol = o.klasor.filePath(u"Katalog.xlsx"_s);
    for (auto _ : state) excel::katalog_yaz(yol, *o.katalog);
    state.counters["kayit"] = static_cast<double>(o.katalog->kayitlar().size());
}
BENCHMARK(BM_katalog_yaz)->Unit(benchmark::kMillisecond);

}  // namespace
