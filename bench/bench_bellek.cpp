// A large generated ezl-1 list taken down the whole road in one process: opened, priced, its tree
// built, its priced workbook written and read back, combined into a purchase list and compared
// with a revision of itself. Counters: "tepe_MiB" the peak resident set from the run's start on,
// the generated files made (goal under 500 MiB at 100,000 items, for a process that runs it once:
// bench/calistir.py gives each run a process of its own), "liste_KiB_kalem" what the opened list
// holds per item (goal under 1 KiB). Needs the ezl-1 stand-in: build kardes_ezl as well.

#include "hedef.h"
#include "ornek_hesap.h"
#include "ortak.h"
#include "zm/fark/fark.h"
#include "zm/fark/geri_alis.h"
#include "zm/kitaplar/excel_liste.h"
#include "zm/maliyet/agac.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/maliyet/ornek.h"
#include "zm/satinalma/satinalma.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

void BuyukListe(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir klasor;
    auto [yol, katalog] = ornek::uret(n, klasor.path());
    double kalem_basi = 0;
    for (auto _ : state) {
        malloc_trim(0);
        zm::olcum::tepeyi_sifirla();
        const qint64 once = zm::olcum::durum_degeri("VmRSS:");
        const auto liste = std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
        malloc_trim(0);
        kalem_basi = double(zm::olcum::durum_degeri("VmRSS:") - once) / 1024.0 / n;

        maliyet::MaliyetDosyasi dosya;
        dosya.kaynaga_bagla(*liste);
        const auto sonuc = std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(liste, &katalog, dosya));
        benchmark::DoNotOptimize(agac::kur(liste, &*sonuc).dugum);
        const QString kitap = excel::cikis_yaz(klasor.filePath(u"liste.xlsx"_s), liste, sonuc,
                                               std::make_shared<const maliyet::MaliyetDosyasi>(dosya), katalog.ad());
        benchmark::DoNotOptimize(geri_alis::onizle(kitap, *sonuc, dosya));
        const satinalma::SatinAlmaDosyasi alim({{yol, Ondalik(2)}});
        benchmark::DoNotOptimize(satinalma::hesapla(alim, &katalog, [&](const QString&) {
            satinalma::ProjeYuklemesi y{liste, dosya, {}};
            return y;
        }));
        benchmark::DoNotOptimize(fark::karsilastir(liste, olcum::yeni_revizyon(*liste), &katalog, &dosya));
    }
    state.counters["tepe_MiB"] = double(zm::olcum::durum_degeri("VmHWM:")) / (1024.0 * 1024.0);
    state.counters["liste_KiB_kalem"] = kalem_basi;
    if (n >= 100'000) {
        zm::olcum::hedef_en_cok(state, "tepe_MiB", 500);
        zm::olcum::hedef_en_cok(state, "liste_KiB_kalem", 1);
    }
}

}  // namespace

BENCHMARK(BuyukListe)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
