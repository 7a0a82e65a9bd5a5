// The item-code check over a 5,000-item list shaped like the smoke test's sample list.

#include "zm/kardes/kod_bag.h"
#include "zm/liste/liste.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a list of one root and 100 assemblies with 49 parts each, 5,001 items, and times a code
// checker over it. Assembly j = 37 gets the prefix 9999-0001-04-07-, to which 000 is added for the
// assembly itself and 001 to 049 for its parts. The checker and the list are made before the loop,
// so neither is part of the figure.
zm::liste::ParcaListesi ornek_liste() {
    zm::liste::ParcaListesi pl;
    pl.kalemler << zm::liste::Kalem{.anahtar = u"kok"_s, .tip = u"montaj"_s, .kod = u"9999-0001-00-00-000"_s};
    for (int j = 0; j < 100; ++j) {
        const QString montaj = u"9999-0001-%1-%2-"_s.arg(j / 10 + 1, 2, 10, QChar(u'0')).arg(j % 10, 2, 10, QChar(u'0'));
        pl.kalemler << zm::liste::Kalem{.anahtar = montaj + u"000"_s, .tip = u"montaj"_s, .kod = montaj + u"000"_s};
        for (int i = 1; i <= 49; ++i) {
            const QString kod = montaj + u"%1"_s.arg(i, 3, 10, QChar(u'0'));
            // Parts under odd assemblies are bought ones: they keep a key but have an empty code.
            const bool uretim = j % 2 == 0;
            pl.kalemler << zm::liste::Kalem{
                .anahtar = kod, .tip = uretim ? u"uretim"_s : u"hazir"_s, .kod = uretim ? kod : QString()};
        }
    }
    return pl;
}

void BM_denetci_liste(benchmark::State& durum) {
    const zm::kod_bag::Denetci denetci(zm::kod_bag::modul().Sema({}), u"ölçüm"_s);
    const zm::liste::ParcaListesi pl = ornek_liste();
    for (auto _ : durum) benchmark::DoNotOptimize(denetci.liste(pl));
    durum.SetItemsProcessed(durum.iterations() * pl.kalemler.size());
}
BENCHMARK(BM_denetci_liste)->Unit(benchmark::kMillisecond);

}  // namespace
