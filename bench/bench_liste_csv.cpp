// Opening a CSV parts list of 5,000 and of 100,000 rows: the time ("Time", the wall clock: the reader
// computes the file's digest on a second thread, outside "CPU"), and the memory as a multiple of
// the file's size: "bellek_kati" what the opened list still holds, "tepe_kati" the peak while it
// is read (resident set and its high-water mark, Linux /proc). The goal is the bound README
// accepts: about twelve times the file's size (12.4 to 13 measured), at most 14 at the peak. The
// file stays in the temporary folder as zm-bench-csv-<rows>.csv, where bench/karsilastir_csv.py
// reads it with pandas.

#include "hedef.h"
#include "ortak.h"
#include "zm/liste/liste.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>

namespace {

QString dosya_yaz(int satir) {
    const QString yol = QDir::temp().filePath(QStringLiteral("zm-bench-csv-%1.csv").arg(satir));
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("Kod;Tanım;Adet;Birim;Üretici;Sipariş no\n");
    for (int i = 0; i < satir; ++i)
        f.write(QStringLiteral("K-%1;Vida M%2 x %3;%4;adet;ÖRNEK %5;V-%1\n")
                    .arg(i)
                    .arg(i % 20)
                    .arg(i % 50)
                    .arg(i % 9 + 1)
                    .arg(i % 7)
                    .toUtf8());
    return yol;
}

void CsvListesiAc(benchmark::State& state) {
    const QString yol = dosya_yaz(int(state.range(0)));
    if (yol.isEmpty()) return state.SkipWithError("yazılamadı");
    const double boy = double(QFile(yol).size());
    double kat = 0, tepe = 0;
    // Only the reading is timed, as pandas' side is: not the measuring, nor letting the list go.
    std::optional<zm::liste::ParcaListesi> l;
    for (auto _ : state) {
        state.PauseTiming();
        l.reset();
        malloc_trim(0);  // what earlier iterations freed is not counted as room to grow into
        const qint64 once = zm::olcum::durum_degeri("VmRSS:");
        zm::olcum::tepeyi_sifirla();
        state.ResumeTiming();
        l.emplace(zm::liste::csv_ac(yol));
        state.PauseTiming();
        kat = double(zm::olcum::durum_degeri("VmRSS:") - once) / boy;
        tepe = double(zm::olcum::durum_degeri("VmHWM:") - once) / boy;
        state.ResumeTiming();
    }
    state.counters["bellek_kati"] = kat;
    state.counters["tepe_kati"] = tepe;
    state.counters["MB"] = boy / 1e6;
    zm::olcum::hedef_en_cok(state, "tepe_kati", 14);
}

}  // namespace

BENCHMARK(CsvListesiAc)->Arg(5'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
