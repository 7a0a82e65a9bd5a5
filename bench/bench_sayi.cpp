// Throughput of reading and writing numbers and of the decimal arithmetic.
// Goal: coz + metin at 1,000,000 values per second or more on one core (release build).

#include "zm/temel/sayi.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;
using zm::Ondalik;

namespace {

// Cells as they come from parts lists and price tables.
const std::vector<QString>& hucreler() {
    static const std::vector<QString> h = [] {
        std::vector<QString> v;
        const QString kaliplar[] = {u"1.234,56"_s, u"12,5"_s,      u"1250.75 ₺"_s, u"18 TL"_s,    u"0,125"_s,
                                    u"%18"_s,      u"902,85"_s,    u"8113.1"_s,    u"-2,50"_s,    u"1 250,75"_s,
                                    u"4"_s,        u"185,33333"_s, u"1,234.56"_s,  u"12500,00"_s, u"0.5"_s};
        for (int i = 0; i < 64; ++i)
            for (const QString& k : kaliplar) v.push_back(i % 2 || !k.front().isDigit() ? k : QString::number(i) + k);
        return v;
    }();
    return h;
}

void CozMetin(benchmark::State& durum, zm::sayi::Kip kip) {
    const auto& h = hucreler();
    for (auto _ : durum) {
        for (const QString& m : h) benchmark::DoNotOptimize(zm::sayi::metin(*zm::sayi::coz(m, kip)));
    }
    durum.SetItemsProcessed(durum.iterations() * static_cast<int64_t>(h.size()));
}
BENCHMARK_CAPTURE(CozMetin, elle, zm::sayi::Kip::elle);
BENCHMARK_CAPTURE(CozMetin, dosya, zm::sayi::Kip::dosya);

void FiyatYaz(benchmark::State& durum) {
    std::vector<Ondalik> d;
    for (const QString& m : hucreler()) d.push_back(*zm::sayi::coz(m));
    for (auto _ : durum) {
        for (const Ondalik& x : d) benchmark::DoNotOptimize(zm::sayi::fiyat_yaz(x));
    }
    durum.SetItemsProcessed(durum.iterations() * static_cast<int64_t>(d.size()));
}
BENCHMARK(FiyatYaz);

// A cost line: quantity × price, converted by a rate, a percentage added, rounded to kuruş and summed.
void MaliyetSatiri(benchmark::State& durum) {
    const Ondalik miktar("12.5"), fiyat("185.3333"), kur("34.8712"), oran("17.5"), yuz(100);
    for (auto _ : durum) {
        Ondalik toplam;
        for (int i = 0; i < 100; ++i) {
            const Ondalik tutar = zm::sayi::kurus(miktar * fiyat * kur);
            toplam += zm::sayi::kurus(tutar + tutar * oran / yuz);
        }
        benchmark::DoNotOptimize(toplam);
    }
    durum.SetItemsProcessed(durum.iterations() * 100);
}
BENCHMARK(MaliyetSatiri);

void Islem(benchmark::State& durum, char islem) {
    const Ondalik a("1234.5678"), b("3.14159");
    for (auto _ : durum) {
        benchmark::DoNotOptimize(islem == '+' ? a + b : islem == '*' ? a * b : a / b);
    }
    durum.SetItemsProcessed(durum.iterations());
}
BENCHMARK_CAPTURE(Islem, topla, '+');
BENCHMARK_CAPTURE(Islem, carp, '*');
BENCHMARK_CAPTURE(Islem, bol, '/');

}  // namespace
