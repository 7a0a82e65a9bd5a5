// The same rows read three ways, 5,000 to a sheet's 1,048,576: a CSV parts list (csv_ac), that CSV
// as a price table and the same rows as a price workbook (both tablo_oku). Counters: the time
// ("Time", the wall clock: the CSV reader computes the file's digest on a second thread, outside
// "CPU"); "tepe_MB" the peak the read adds to the resident set, "tepe_kati" that peak per MB of the
// CSV file (for the workbook too, so that the three compare row for row), "bellek_kati" what the
// result still holds per MB of the CSV file (Linux /proc); "MB" the file's own size. Run each in a
// process of its own (--benchmark_filter): memory an earlier case let go is room a later one grows
// into unseen. Goals: the CSV parts list at most 14 times its file at the peak; the CSV price
// table no heavier at its peak than the workbook with the same rows (the parts list, a 368-byte
// item a row, is heavier). The files stay in the temporary folder as zm-bench-csv-<rows>.csv and
// .xlsx, where bench/karsilastir_csv.py reads the CSV with pandas.

#include "hedef.h"
#include "ortak.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/liste/liste.h"
#include "zm/xlsx/excel.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Row i of the list: code, description, quantity, unit, maker, order number.
QStringList satir(int i) {
    return {u"K-%1"_s.arg(i),           u"Vida M%1 x %2"_s.arg(i % 20).arg(i % 50),
            QString::number(i % 9 + 1), u"adet"_s,
            u"ÖRNEK %1"_s.arg(i % 7),   u"V-%1"_s.arg(i)};
}
const QStringList BASLIK{u"Kod"_s, u"Tanım"_s, u"Adet"_s, u"Birim"_s, u"Üretici"_s, u"Sipariş no"_s};

QString yol(int satir_sayisi, const QString& uzanti) {
    return QDir::temp().filePath(u"zm-bench-csv-%1.%2"_s.arg(satir_sayisi).arg(uzanti));
}

QString csv_yaz(int satir_sayisi) {
    const QString y = yol(satir_sayisi, u"csv"_s);
    QFile f(y);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(BASLIK.join(u';').toUtf8() + '\n');
    for (int i = 0; i < satir_sayisi; ++i) f.write(satir(i).join(u';').toUtf8() + '\n');
    return y;
}

// The same rows as a sheet holds them: the quantity a number.
QString kitap_yaz(int satir_sayisi) {
    const QString y = yol(satir_sayisi, u"xlsx"_s);
    if (QFile::exists(y)) return y;
    zm::excel::Kitap kitap;
    zm::excel::Sayfa& sayfa = kitap.sayfa_ekle(u"Fiyat"_s);
    const std::vector<zm::xlsx::Hucre> baslik(BASLIK.cbegin(), BASLIK.cend());
    sayfa.satir_ekle(baslik);
    for (int i = 0; i < satir_sayisi; ++i) {
        const QStringList s = satir(i);
        const std::vector<zm::xlsx::Hucre> hucreler{s[0], s[1], i % 9 + 1, s[3], s[4], s[5]};
        sayfa.satir_ekle(hucreler);
    }
    kitap.dosyaya_yaz(y, {std::nullopt});
    return y;
}

// Times `oku` alone, as pandas' side is: not the measuring, nor letting the result go.
template <typename Sonuc, typename Oku>
void olc(benchmark::State& state, const QString& okunan, Oku&& oku) {
    const QString csv = csv_yaz(int(state.range(0)));
    if (csv.isEmpty() || okunan.isEmpty()) return state.SkipWithError("yazılamadı");
    const double boy = double(QFile(csv).size());
    double kat = 0, tepe = 0;
    std::optional<Sonuc> sonuc;
    for (auto _ : state) {
        state.PauseTiming();
        sonuc.reset();
        malloc_trim(0);  // what earlier iterations freed is not counted as room to grow into
        const qint64 once = zm::olcum::durum_degeri("VmRSS:");
        zm::olcum::tepeyi_sifirla();
        state.ResumeTiming();
        sonuc.emplace(oku(okunan));
        state.PauseTiming();
        kat = double(zm::olcum::durum_degeri("VmRSS:") - once) / boy;
        tepe = double(zm::olcum::durum_degeri("VmHWM:") - once) / boy;
        state.ResumeTiming();
    }
    state.counters["bellek_kati"] = kat;
    state.counters["tepe_kati"] = tepe;
    state.counters["tepe_MB"] = tepe * boy / 1e6;
    state.counters["MB"] = double(QFile(okunan).size()) / 1e6;
}

void CsvListesiAc(benchmark::State& state) {
    olc<zm::liste::ParcaListesi>(state, yol(int(state.range(0)), u"csv"_s), zm::liste::csv_ac);
    zm::olcum::hedef_en_cok(state, "tepe_kati", 14);
}

void CsvTablosuOku(benchmark::State& state) {
    olc<zm::excel::Tablo>(state, yol(int(state.range(0)), u"csv"_s),
                          [](const QString& y) { return zm::excel::tablo_oku(y); });
}

void KitapTablosuOku(benchmark::State& state) {
    olc<zm::excel::Tablo>(state, kitap_yaz(int(state.range(0))),
                          [](const QString& y) { return zm::excel::tablo_oku(y); });
}

}  // namespace

BENCHMARK(CsvListesiAc)->Arg(5'000)->Arg(100'000)->Arg(1'048'575)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvTablosuOku)->Arg(100'000)->Arg(1'048'575)->Unit(benchmark::kMillisecond);
BENCHMARK(KitapTablosuOku)->Arg(100'000)->Arg(1'048'575)->Unit(benchmark::kMillisecond);
