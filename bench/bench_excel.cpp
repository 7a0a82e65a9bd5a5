// Writing a 100,000 × 20 table through the row writer and the safe save, and reading it back.

#include "zm/excel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm::excel;
using zm::xlsx::Hucre;
using zm::xlsx::Satir;

namespace {

constexpr int SATIR = 100'000;
constexpr int SUTUN = 20;

const QStringList& bicimler() {
    static const QStringList b = [] {
        QStringList l;
        for (int c = 0; c < SUTUN; ++c) l << (c < 10 ? METIN : c < 15 ? SAYI : PARA);
        return l;
    }();
    return b;
}

const std::vector<Satir>& satirlar() {
    static const std::vector<Satir> s = [] {
        std::vector<Satir> rows;
        rows.reserve(SATIR);
        for (int r = 0; r < SATIR; ++r) {
            Satir satir;
            satir.reserve(SUTUN);
            for (int c = 0; c < 10; ++c) satir.emplace_back(u"K-%1-%2 Çelik"_s.arg(r).arg(c));
            for (int c = 10; c < 15; ++c) satir.emplace_back(zm::Ondalik(false, r * 7 + c, -3));
            for (int c = 15; c < 20; ++c) satir.emplace_back(zm::Ondalik(false, r * 13 + c, -2));
            rows.push_back(std::move(satir));
        }
        return rows;
    }();
    return s;
}

void yaz(const QString& yol) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"Parça Listesi"_s);
    QStringList basliklar;
    for (int c = 0; c < SUTUN; ++c) basliklar << u"Sütun %1"_s.arg(c + 1);
    _baslik(ws, basliklar, std::vector<double>(SUTUN, 14));
    double son = 0;
    _satirlari_yaz(ws, satirlar(), bicimler(), [&](double o) { son = o; }, SATIR);
    benchmark::DoNotOptimize(son);
    _kaydet(kitap, yol);
}

void BM_yaz(benchmark::State& state) {
    QTemporaryDir klasor;
    satirlar();
    for (auto _ : state) yaz(klasor.filePath(u"liste.xlsx"_s));
}
BENCHMARK(BM_yaz)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_oku(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"liste.xlsx"_s);
    yaz(yol);
    for (auto _ : state) {
        const auto okunan = zm::xlsx::Okuyucu(yol).satirlar(0);
        benchmark::DoNotOptimize(okunan.data());
    }
}
BENCHMARK(BM_oku)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
