// Sorting a table column of 100,000 texts the Turkish way: each text's key once, then the sort.

#include "zm/temel/metin.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Item descriptions as parts lists hold them: words with Turkish letters, sizes and norms.
std::vector<QString> metinler(std::size_t adet) {
    const QStringList adlar = {u"Profil"_s,   u"Cıvata"_s,    u"Somun"_s, u"Sac Levha"_s,  u"Boru"_s,
                               u"Rulman"_s,   u"İzolasyon"_s, u"Şase"_s,  u"Çelik Lama"_s, u"Ğ-Kama"_s,
                               u"Öncü Mil"_s, u"Ünite"_s,     u"kablo"_s, u"IŞIK"_s,       u"Pim"_s};
    const QStringList normlar = {u"DIN 933"_s, u"ISO 4762"_s, u"S235JR"_s, u"AISI 304"_s, u"EN 10219"_s};
    std::mt19937 rastgele(12345);
    std::vector<QString> sonuc;
    sonuc.reserve(adet);
    for (std::size_t i = 0; i < adet; ++i) {
        const auto r = [&](int n) { return static_cast<int>(rastgele() % static_cast<unsigned>(n)); };
        sonuc.push_back(u"%1 %2x%3x%4 %5 L=%6"_s.arg(adlar[r(adlar.size())])
                            .arg(r(200) + 1)
                            .arg(r(200) + 1)
                            .arg(r(12) + 1)
                            .arg(normlar[r(normlar.size())])
                            .arg(i));
    }
    return sonuc;
}

void siralama(benchmark::State& durum) {
    const auto kaynak = metinler(static_cast<std::size_t>(durum.range(0)));
    for (auto _ : durum) {
        std::vector<zm::metin::SiraAnahtari> anahtarlar;
        anahtarlar.reserve(kaynak.size());
        for (const QString& m : kaynak) anahtarlar.push_back(zm::metin::tr_anahtar(m));
        std::vector<int> sira(kaynak.size());
        std::iota(sira.begin(), sira.end(), 0);
        std::stable_sort(sira.begin(), sira.end(), [&](int a, int b) { return anahtarlar[a] < anahtarlar[b]; });
        benchmark::DoNotOptimize(sira.data());
    }
    durum.SetItemsProcessed(durum.iterations() * durum.range(0));
}
BENCHMARK(siralama)->Arg(100000)->Unit(benchmark::kMillisecond);

// A column that fits the cache: from the second sort on, every key comes from it.
BENCHMARK(siralama)->Name("siralama_onbellekten")->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
