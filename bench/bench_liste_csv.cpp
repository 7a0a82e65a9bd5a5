// Opening a 15 MB CSV parts list: the time, and the memory the opened list holds as a multiple of
// the file's size (resident set before and after, Linux /proc).

#include "zm/liste/liste.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 BOYUT = 15'000'000;

qint64 yerlesik_bayt() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:")) return satir.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

void CsvListesiAc(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("liste.csv"));
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("yazılamadı");
    f.write("Kod;Tanım;Adet;Birim;Üretici;Sipariş no\n");
    for (int i = 0; f.size() < BOYUT; ++i)
        f.write(QStringLiteral("K-%1;Vida M%2 x %3;%4;adet;ÖRNEK %5;V-%1\n")
                    .arg(i).arg(i % 20).arg(i % 50).arg(i % 9 + 1).arg(i % 7).toUtf8());
    f.close();
    double kat = 0;
    for (auto _ : state) {
        const qint64 once = yerlesik_bayt();
        const zm::liste::ParcaListesi l = zm::liste::csv_ac(yol);
        kat = double(yerlesik_bayt() - once) / double(QFile(yol).size());
        benchmark::DoNotOptimize(l.kalemler.size());
    }
    state.counters["bellek_kati"] = kat;
}

}  // namespace

BENCHMARK(CsvListesiAc)->Unit(benchmark::kMillisecond)->Iterations(1);
