// The cost calculation and the assembly tree on the 5,000-item sample list with its catalogue
// (goal for hesapla: under 50 ms, release build).

#include "hedef.h"
#include "ornek_hesap.h"
#include "zm/maliyet/agac.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

void BM_hesapla(benchmark::State& state) {
    olcum::OrnekHesap& o = olcum::ornek_hesap();
    for (auto _ : state) benchmark::DoNotOptimize(maliyet::hesapla(o.liste, &*o.katalog, o.dosya));
    olcum::hedef_ms(state, 50);
}
BENCHMARK(BM_hesapla)->Unit(benchmark::kMillisecond);

void BM_agac_kur(benchmark::State& state) {
    olcum::OrnekHesap& o = olcum::ornek_hesap();
    const maliyet::Sonuc sonuc = maliyet::hesapla(o.liste, &*o.katalog, o.dosya);
    for (auto _ : state) benchmark::DoNotOptimize(agac::kur(o.liste, &sonuc));
}
BENCHMARK(BM_agac_kur)->Unit(benchmark::kMillisecond);

}  // namespace
