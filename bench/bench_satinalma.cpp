// Combining 10 projects of 5,000 items each into purchase lines (goal: under 0.2 s) and writing
// the purchase-list workbook of the result (goal: under 0.5 s), release build. The projects are
// held in memory, so reading their files is not measured. Needs the ezl-1 stand-in: build the
// target kardes_ezl as well.

#include "hedef.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/maliyet/ornek.h"
#include "zm/kitaplar/satinalma_excel.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

struct Ornek {
    QTemporaryDir klasor;
    std::vector<std::shared_ptr<const liste::ParcaListesi>> listeler;
    std::optional<katalog::Katalog> katalog;
    satinalma::SatinAlmaDosyasi dosya;

    Ornek() {
        // Ten lists from different seeds: partly the same items, partly their own.
        for (int i = 0; i < 10; ++i) {
            const QString yer = klasor.filePath(QString::number(i));
            QDir().mkpath(yer);
            auto [yol, k] = ornek::uret(5000, yer, 19112026 + static_cast<std::uint64_t>(i % 3));
            listeler.push_back(std::make_shared<const liste::ParcaListesi>(liste::ac(yol)));
            if (!katalog) katalog.emplace(std::move(k));
            dosya.projeler.push_back({yol, Ondalik(i + 1)});
        }
        hesapla();  // the catalogue's indexes are built once
    }

    satinalma::AlimSonucu hesapla() const {
        return satinalma::hesapla(dosya, &*katalog, [this](const QString& yol) {
            for (size_t i = 0; i < dosya.projeler.size(); ++i)
                if (dosya.projeler[i].yol == yol) {
                    satinalma::ProjeYuklemesi y{listeler[i], {}, {}};
                    y.dosya.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("35.50"), u"2026-11-19"_s});
                    y.dosya.kurlar.emplace(u"USD"_s, maliyet::Kur{Ondalik("32.75"), u"2026-11-19"_s});
                    y.dosya.kaynaga_bagla(*listeler[i]);
                    return y;
                }
            throw ProjeHatasi(yol);
        });
    }
};

Ornek& ornek_() {
    static Ornek o;
    return o;
}

void BM_birlestir(benchmark::State& state) {
    const Ornek& o = ornek_();
    for (auto _ : state) benchmark::DoNotOptimize(o.hesapla());
    state.counters["satir"] = static_cast<double>(o.hesapla().satirlar.size());
    olcum::hedef_ms(state, 200);
    olcum::hedef_gercek_ms(state, 200);
}
// The projects are priced on worker threads: CPU time is the whole process's, all threads together.
BENCHMARK(BM_birlestir)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The ten projects' own cost calculations alone: the share of the combining that is not ours.
void BM_maliyet_hesaplari(benchmark::State& state) {
    const Ornek& o = ornek_();
    maliyet::MaliyetDosyasi d;
    d.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("35.50"), u"2026-11-19"_s});
    d.kurlar.emplace(u"USD"_s, maliyet::Kur{Ondalik("32.75"), u"2026-11-19"_s});
    for (auto _ : state)
        for (const auto& l : o.listeler) benchmark::DoNotOptimize(maliyet::hesapla(l, &*o.katalog, d));
}
BENCHMARK(BM_maliyet_hesaplari)->Unit(benchmark::kMillisecond);

void BM_satinalma_yaz(benchmark::State& state) {
    const Ornek& o = ornek_();
    const satinalma::AlimSonucu sonuc = o.hesapla();
    const auto kars = satinalma::karsilastirma(sonuc, &*o.katalog);
    const QString yol = o.klasor.filePath(u"satinalma.xlsx"_s);
    for (auto _ : state) excel::satinalma_yaz(yol, sonuc, kars, o.katalog->ad());
    olcum::hedef_ms(state, 500);
}
BENCHMARK(BM_satinalma_yaz)->Unit(benchmark::kMillisecond);

}  // namespace
