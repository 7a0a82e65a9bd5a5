// Writing a table through the row writer and the safe save, and reading it back: 100,000 × 20 and
// the typical 5,000 × 19. Every cell has its column's number format. The rows are made as they are
// written, so the process's peak ("tepe_MiB", meaningful when one case runs alone, as
// bench/karsilastir.py runs them) is what the workbook layer holds.

#include "zm/excel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ranges>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace zm::excel;
using zm::xlsx::Hucre;
using zm::xlsx::Satir;

namespace {

// Half the columns texts, a quarter quantities, a quarter prices.
QStringList bicimler(int sutun) {
    QStringList l;
    for (int c = 0; c < sutun; ++c) l << (c < sutun / 2 ? METIN : c < sutun * 3 / 4 ? SAYI : PARA);
    return l;
}

Satir satir(int r, int sutun) {
    Satir s;
    s.reserve(static_cast<size_t>(sutun));
    for (int c = 0; c < sutun; ++c) {
        if (c < sutun / 2) s.emplace_back(u"K-%1-%2 Çelik"_s.arg(r).arg(c));
        else if (c < sutun * 3 / 4) s.emplace_back(zm::Ondalik(false, r * 7 + c, -3));
        else s.emplace_back(zm::Ondalik(false, r * 13 + c, -2));
    }
    return s;
}

void yaz(const QString& yol, int satir_sayisi, int sutun) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"Parça Listesi"_s);
    QStringList basliklar;
    for (int c = 0; c < sutun; ++c) basliklar << u"Sütun %1"_s.arg(c + 1);
    _baslik(ws, basliklar, std::vector<double>(static_cast<size_t>(sutun), 14));
    double son = 0;
    _satirlari_yaz(ws, std::views::iota(0, satir_sayisi) | std::views::transform([&](int r) { return satir(r, sutun); }),
                   bicimler(sutun), [&](double o) { son = o; }, satir_sayisi);
    benchmark::DoNotOptimize(son);
    _kaydet(kitap, yol);
}

void tepe(benchmark::State& state) {
    rusage k{};
    getrusage(RUSAGE_SELF, &k);
    state.counters["tepe_MiB"] = static_cast<double>(k.ru_maxrss) / 1024.0;
}

void BM_yaz(benchmark::State& state) {
    QTemporaryDir klasor;
    for (auto _ : state) yaz(klasor.filePath(u"liste.xlsx"_s), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    tepe(state);
}
BENCHMARK(BM_yaz)->Args({100'000, 20})->Args({5'000, 19})->Unit(benchmark::kMillisecond)->Iterations(3);

// The workbook read is kept between runs, so a run of the reading case alone holds only the reading.
QString okunacak(int satir_sayisi, int sutun) {
    const QString yol = QDir::temp().filePath(u"zm-bench-%1x%2.xlsx"_s.arg(satir_sayisi).arg(sutun));
    if (!QFile::exists(yol)) yaz(yol, satir_sayisi, sutun);
    return yol;
}

void BM_oku(benchmark::State& state) {
    const QString yol = okunacak(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const auto okunan = zm::xlsx::Okuyucu(yol).satirlar(0);
        benchmark::DoNotOptimize(okunan.data());
    }
    tepe(state);
}
BENCHMARK(BM_oku)->Args({100'000, 20})->Args({5'000, 19})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
