// Fill, sort by a text column, sort by a number column and filter a 50,000-row table.
#include "zm/pencere/cerceve/tablo.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using zm::pencere::Tablo;

namespace {

// Each benchmark makes its own table and fills it from one shared data set, built on the first
// call to veri(); the sorts and the filter fill theirs before the timed loop, so only the
// operation itself is timed.
constexpr int SATIR = 50'000;

const zm::pencere::SutunTablosu SUTUNLAR{
    {u"Kod"_s, false}, {u"Tanım"_s, false}, {u"Malzeme"_s, false}, {u"Miktar"_s, true}, {u"Tutar"_s, true}};

// Parallel lists: entry i of both describes the same row, with one value per column of SUTUNLAR.
struct Veri {
    QList<QStringList> metin;
    QList<Tablo::Sayilar> sayi;
};

const Veri& veri() {
    static const Veri hazir = [] {
        Veri v;
        const QStringList malzeme{u"S235JR"_s, u"X5CrNi18-10"_s, u"Çelik"_s, u"İnox"_s, u"Alüminyum"_s};
        for (int i = 0; i < SATIR; ++i) {
            // 7919 shares no factor with 50,000, so k takes each value from 0 to 49,999 once, in
            // scattered order: 0, 7919, 15838, and at i = 7 it wraps to 5433.
            const int k = (i * 7919) % SATIR;
            const zm::Ondalik miktar(static_cast<long long>(k % 97));
            const zm::Ondalik tutar = zm::Ondalik(static_cast<long long>(k)) / zm::Ondalik(std::string_view("7"));
            v.metin.append({u"9999-%1-00"_s.arg(k), u"Parça %1 ışık şase"_s.arg(k % 1000), malzeme.at(k % 5),
                            zm::sayi::miktar_yaz(miktar), zm::sayi::yaz(tutar)});
            // Empty for the three text columns; the two numeric ones carry the unformatted values.
            v.sayi.append({std::nullopt, std::nullopt, std::nullopt, miktar, tutar});
        }
        return v;
    }();
    return hazir;
}

void Doldur(benchmark::State& durum) {
    Tablo t(SUTUNLAR);
    for (auto _ : durum) t.doldur(veri().metin, veri().sayi);
}
BENCHMARK(Doldur)->Unit(benchmark::kMillisecond);

void MetinSirala(benchmark::State& durum) {
    Tablo t(SUTUNLAR);
    t.doldur(veri().metin, veri().sayi);
    int yon = 0;
    // The direction flips on every pass, so no pass asks for the order already in place. Column 1
    // has 1,000 distinct texts, 50 rows each, so ties are common.
    for (auto _ : durum) t.sort(1, (yon++ % 2) ? Qt::DescendingOrder : Qt::AscendingOrder);
}
BENCHMARK(MetinSirala)->Unit(benchmark::kMillisecond);

void SayiSirala(benchmark::State& durum) {
    Tablo t(SUTUNLAR);
    t.doldur(veri().metin, veri().sayi);
    int yon = 0;
    for (auto _ : durum) t.sort(4, (yon++ % 2) ? Qt::DescendingOrder : Qt::AscendingOrder);
}
BENCHMARK(SayiSirala)->Unit(benchmark::kMillisecond);

void Suz(benchmark::State& durum) {
    Tablo t(SUTUNLAR);
    t.doldur(veri().metin, veri().sayi);
    int i = 0;
    // Alternating two texts makes every pass change the filter.
    for (auto _ : durum) t.suz((i++ % 2) ? u"inox"_s : u"şase 12"_s);
}
BENCHMARK(Suz)->Unit(benchmark::kMillisecond);

}  // namespace
