#pragma once
// A benchmark's goal, stated beside the benchmark itself and read by bench/calistir.py, which
// prints the median of several runs against it. Each goal is a counter of the benchmark:
// "hedef_ms" bounds the CPU time of one iteration, "hedef_gercek_ms" its wall time (both in
// milliseconds), "hedef_<sayac>" the benchmark's own counter <sayac> from above and
// "hedef_enaz_<sayac>" from below.

#include <benchmark/benchmark.h>
#include <string>

namespace zm::olcum {

inline void hedef_ms(benchmark::State& durum, double ms) { durum.counters["hedef_ms"] = ms; }

inline void hedef_gercek_ms(benchmark::State& durum, double ms) { durum.counters["hedef_gercek_ms"] = ms; }

inline void hedef_en_cok(benchmark::State& durum, const std::string& sayac, double deger) {
    durum.counters["hedef_" + sayac] = deger;
}

inline void hedef_en_az(benchmark::State& durum, const std::string& sayac, double deger) {
    durum.counters["hedef_enaz_" + sayac] = deger;
}

}  // namespace zm::olcum
