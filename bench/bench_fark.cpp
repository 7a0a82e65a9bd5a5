// Revision difference of two 5,000-item revisions (goal: under 50 ms) and the read-back preview
// of a 5,000-row parts-list workbook (goal: under 0.15 s), release build. Needs the ezl-1
// stand-in: build the target kardes_ezl as well.

#include "zm/fark.h"
#include "zm/geri_alis.h"
#include "zm/ornek.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

struct Ornek {
    QTemporaryDir klasor;
    std::shared_ptr<const liste::ParcaListesi> eski, yeni;
    std::optional<katalog::Katalog> katalog;
    maliyet::MaliyetDosyasi dosya;

    Ornek() {
        auto [yol, k] = ornek::uret(5000, klasor.path());
        auto l = std::make_shared<liste::ParcaListesi>(liste::ac(yol));
        eski = l;
        // The new revision: every 10th quantity raised, every 50th item gone, 100 items new.
        auto y = std::make_shared<liste::ParcaListesi>(*l);
        y->sha = u"yeni"_s;
        QList<liste::Kalem> kalemler;
        for (qsizetype i = 0; i < y->kalemler.size(); ++i) {
            liste::Kalem kalem = y->kalemler[i];
            if (i % 50 == 49)
                continue;
            if (i % 10 == 0)
                kalem.miktar += Ondalik(1);
            kalemler.append(kalem);
        }
        for (int i = 0; i < 100; ++i) {
            liste::Kalem kalem = kalemler[i];
            kalem.anahtar += u"-yeni"_s;
            kalem.kod += u"-yeni"_s;
            kalemler.append(kalem);
        }
        y->kalemler = kalemler;
        yeni = y;
        katalog.emplace(std::move(k));
        maliyet::hesapla(eski, &*katalog, dosya);  // the catalogue's indexes are built once
    }
};

Ornek& ornek_() {
    static Ornek o;
    return o;
}

void BM_karsilastir(benchmark::State& state) {
    Ornek& o = ornek_();
    for (auto _ : state)
        benchmark::DoNotOptimize(fark::karsilastir(o.eski, o.yeni, &*o.katalog, &o.dosya));
}
BENCHMARK(BM_karsilastir)->Unit(benchmark::kMillisecond);

}  // namespace
