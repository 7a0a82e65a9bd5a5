// Rows that gather into one item: 100,000 CSV rows of one code with an unreadable quantity, and
// 40,000 cutting-list rows of one sheet with a mass of zero (each row adds to the item's note and
// its errors). The goal: "kat", the time of opening them over the time of opening the same rows as
// distinct items, stays near 1, so the reading is linear in the rows.

#include "hedef.h"
#include "zm/liste/liste.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

enum Tur { CSV, KESIM };

QString dosya_yaz(Tur tur, bool tek) {
    const int satir = tur == CSV ? 100'000 : 40'000;
    const QString yol =
        QDir::temp().filePath(QStringLiteral("zm-bench-birikim-%1-%2.csv").arg(int(tur)).arg(tek ? 1 : 0));
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(tur == CSV ? "Kod;Adet\n" : "Profil;Malzeme;Kesim boyu (mm);Kalınlık (mm);Adet;Kütle (kg)\n");
    for (int i = 0; i < satir; ++i) {
        const QByteArray ayrim = tek ? QByteArray() : QByteArray::number(i);
        f.write(tur == CSV ? "K" + ayrim + ";x\n" : "A;S" + ayrim + ";;5;1;0\n");
    }
    return yol;
}

double acilis_ms(const QString& yol) {
    const auto bas = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(zm::liste::csv_ac(yol));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
}

void BirikenSatirlar(benchmark::State& state) {
    const Tur tur = Tur(state.range(0));
    const QString tek = dosya_yaz(tur, true), ayri = dosya_yaz(tur, false);
    if (tek.isEmpty() || ayri.isEmpty()) return state.SkipWithError("yazılamadı");
    double ayri_ms = acilis_ms(ayri);
    for (int i = 0; i < 2; ++i) ayri_ms = std::min(ayri_ms, acilis_ms(ayri));
    double tek_ms = 0;
    for (auto _ : state) tek_ms += acilis_ms(tek);
    state.counters["kat"] = tek_ms / double(state.iterations()) / ayri_ms;
    zm::olcum::hedef_en_cok(state, "kat", 1.5);
}

}  // namespace

BENCHMARK(BirikenSatirlar)->Arg(CSV)->Arg(KESIM)->Unit(benchmark::kMillisecond);
