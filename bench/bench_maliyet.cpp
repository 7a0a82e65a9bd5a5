// The cost calculation and the assembly tree on the 5,000-item sample list with its catalogue
// (goal for hesapla: under 50 ms, release build). Needs the ezl-1 stand-in: build the target
// kardes_ezl as well.

#include "zm/agac.h"
#include "zm/maliyet_hesap.h"
#include "zm/ornek.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

struct Ornek {
    QTemporaryDir klasor;
    std::shared_ptr<const liste::ParcaListesi> liste;
    std::optional<katalog::Katalog> katalog;
    maliyet::MaliyetDosyasi dosya;

    Ornek() {
        auto [yol, k] = ornek::uret(5000, klasor.path());
        liste = std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
        katalog.emplace(std::move(k));
        dosya.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("35.50"), u"2026-11-19"_s});
        dosya.kurlar.emplace(u"USD"_s, maliyet::Kur{Ondalik("32.75"), u"2026-11-19"_s});
        dosya.fire = Ondalik(3);
        dosya.genel_gider = Ondalik(10);
        dosya.kar = Ondalik(20);
        dosya.kaynaga_bagla(*liste);
        maliyet::hesapla(liste, &*katalog, dosya);  // the catalogue's indexes are built once
    }
};

Ornek& ornek_() {
    static Ornek o;
    return o;
}

void BM_hesapla(benchmark::State& state) {
    Ornek& o = ornek_();
    for (auto _ : state)
        benchmark::DoNotOptimize(maliyet::hesapla(o.liste, &*o.katalog, o.dosya));
}
BENCHMARK(BM_hesapla)->Unit(benchmark::kMillisecond);

void BM_agac_kur(benchmark::State& state) {
    Ornek& o = ornek_();
    const maliyet::Sonuc sonuc = maliyet::hesapla(o.liste, &*o.katalog, o.dosya);
    for (auto _ : state)
        benchmark::DoNotOptimize(agac::kur(o.liste, &sonuc));
}
BENCHMARK(BM_agac_kur)->Unit(benchmark::kMillisecond);

}  // namespace
