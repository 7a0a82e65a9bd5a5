// Writing a table through the row writer and the safe save, and reading it back: 100,000 × 20 and
// the typical 5,000 × 19. Every cell has its column's number format. The large table's rows are
// made as they are written, so the process's peak ("tepe_MiB", meaningful when one case runs
// alone, as bench/karsilastir.py runs them) is what the workbook layer holds. The typical sheet's
// rows are made beforehand, as a program writes what it holds, so its time is the layer's alone.

#include "zm/xlsx/excel.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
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
        if (c < sutun / 2) {
            // One allocation a text: QString::arg would take a third of the time measured.
            char kod[32] = "K-";
            char* p = std::to_chars(kod + 2, kod + sizeof kod, r).ptr;
            *p++ = '-';
            p = std::to_chars(p, kod + sizeof kod, c).ptr;
            *p++ = ' ';
            s.emplace_back(QString(QLatin1StringView(kod, p) % u"Çelik"_s));
        } else if (c < sutun * 3 / 4) {
            s.emplace_back(zm::Ondalik(false, r * 7 + c, -3));
        } else {
            s.emplace_back(zm::Ondalik(false, r * 13 + c, -2));
        }
    }
    return s;
}

auto satirlar(int satir_sayisi, int sutun) {
    return std::views::iota(0, satir_sayisi) | std::views::transform([sutun](int r) { return satir(r, sutun); });
}

template <std::ranges::input_range Satirlar>
void yaz(const QString& yol, Satirlar&& kaynak, int satir_sayisi, int sutun) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"Parça Listesi"_s);
    QStringList basliklar;
    for (int c = 0; c < sutun; ++c) basliklar << u"Sütun %1"_s.arg(c + 1);
    baslik_yaz(ws, basliklar, std::vector<double>(static_cast<size_t>(sutun), 14));
    double son = 0;
    satirlari_yaz(
        ws, std::forward<Satirlar>(kaynak), bicimler(sutun), [&](double o) { son = o; }, satir_sayisi);
    benchmark::DoNotOptimize(son);
    kaydet(kitap, yol);
}

void tepe(benchmark::State& state) {
    rusage k{};
    getrusage(RUSAGE_SELF, &k);
    state.counters["tepe_MiB"] = static_cast<double>(k.ru_maxrss) / 1024.0;
}

void BM_yaz(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"liste.xlsx"_s);
    const int satir_sayisi = static_cast<int>(state.range(0)), sutun = static_cast<int>(state.range(1));
    if (satir_sayisi > 10'000) {
        for (auto _ : state) yaz(yol, satirlar(satir_sayisi, sutun), satir_sayisi, sutun);
    } else {
        std::vector<Satir> hazir;
        std::ranges::copy(satirlar(satir_sayisi, sutun), std::back_inserter(hazir));
        for (auto _ : state) yaz(yol, hazir, satir_sayisi, sutun);
    }
    tepe(state);
}
BENCHMARK(BM_yaz)->Args({100'000, 20})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_yaz)->Args({5'000, 19})->Unit(benchmark::kMillisecond);

// The workbook read is kept between runs, so a run of the reading case alone holds only the reading.
QString okunacak(int satir_sayisi, int sutun) {
    const QString yol = QDir::temp().filePath(u"zm-bench-%1x%2.xlsx"_s.arg(satir_sayisi).arg(sutun));
    if (!QFile::exists(yol)) yaz(yol, satirlar(satir_sayisi, sutun), satir_sayisi, sutun);
    return yol;
}

void BM_oku(benchmark::State& state) {
    const QString yol = okunacak(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto okunan = zm::xlsx::Okuyucu(yol).satirlar(0);
        benchmark::DoNotOptimize(okunan.size());
        // Reading is measured, not giving the rows back.
        state.PauseTiming();
        okunan = {};
        state.ResumeTiming();
    }
    tepe(state);
}
BENCHMARK(BM_oku)->Args({100'000, 20})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_oku)->Args({5'000, 19})->Unit(benchmark::kMillisecond);

}  // namespace
