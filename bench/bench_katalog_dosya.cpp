// Saving and opening a catalogue of 250,000 records, two or three distributors' full price lists
// (about 67 MB on disk): the wall time of each, and the memory as a multiple of the file's size,
// "tepe_kati" the peak while it runs and "bellek_kati" what the catalogue holds after it (resident
// set and its high-water mark, Linux /proc). The file stays in the temporary folder as
// zm-bench-katalog.katalog.json.

#include "ortak.h"
#include "zm/katalog/katalog.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::katalog;

namespace {

constexpr int KAYIT = 250'000;

// Every record as a distributor's list fills it: code, maker, order number, description, pack,
// price, supplier and date; one supplier of each item preferred.
Katalog buyuk_katalog() {
    Kayitlar kayitlar;
    kayitlar.reserve(KAYIT);
    for (int i = 0; i < KAYIT; ++i) {
        const int kalem = i / 2;
        Kayit k;
        k.kod = u"ZM-%1"_s.arg(kalem, 6, 10, QChar(u'0'));
        k.uretici = u"Üretici %1"_s.arg(kalem % 37);
        k.siparis_no = u"SN-%1-%2"_s.arg(kalem).arg(i % 2 ? u"B"_s : u"A"_s);
        k.tanim = u"Cıvata M%1 x %2 DIN 933 8.8 galvaniz"_s.arg(kalem % 24 + 3).arg(kalem % 90 + 10);
        k.birim = u"adet"_s;
        k.paket = Ondalik(100);
        k.birim_fiyat = Ondalik("12.3456");
        k.para = i % 3 ? u"TRY"_s : u"EUR"_s;
        k.tedarikci = i % 2 ? u"Tedarikçi A"_s : u"Tedarikçi B"_s;
        k.tarih = u"2026-03-01"_s;
        k.tercih = i % 2 == 0;
        kayitlar.push_back(std::make_shared<Kayit>(std::move(k)));
    }
    return Katalog(std::move(kayitlar));
}

QString yol() { return QDir::temp().filePath(u"zm-bench-katalog.katalog.json"_s); }

// The memory `is` adds, as multiples of the file's size: at its peak and what is left after it.
// `once` runs untimed before each run.
template <typename Once, typename Is>
void olc(benchmark::State& durum, Once&& once_, Is&& is) {
    double kat = 0, tepe = 0, boy = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        once_();
        malloc_trim(0);  // what earlier iterations freed is not counted as room to grow into
        const qint64 once = olcum::durum_degeri("VmRSS:");
        olcum::tepeyi_sifirla();
        durum.ResumeTiming();
        is();
        durum.PauseTiming();
        malloc_trim(0);  // what is left is what the result holds
        boy = double(QFile(yol()).size());
        kat = double(olcum::durum_degeri("VmRSS:") - once) / boy;
        tepe = double(olcum::durum_degeri("VmHWM:") - once) / boy;
        durum.ResumeTiming();
    }
    durum.counters["tepe_kati"] = tepe;
    durum.counters["bellek_kati"] = kat;
    durum.counters["MB"] = boy / 1e6;
}

void KatalogKaydet(benchmark::State& durum) {
    Katalog katalog = buyuk_katalog();
    olc(
        durum, [] {}, [&] { katalog.kaydet(yol(), true); });
}
BENCHMARK(KatalogKaydet)->Unit(benchmark::kMillisecond)->UseRealTime();

void KatalogAc(benchmark::State& durum) {
    buyuk_katalog().kaydet(yol());
    std::optional<Katalog> acilan;
    olc(
        durum, [&] { acilan.reset(); }, [&] { acilan.emplace(Katalog::ac(yol())); });
    if (!acilan || acilan->kayitlar().size() != size_t(KAYIT)) durum.SkipWithError("kayıtlar eksik");
}
BENCHMARK(KatalogAc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
