// Item lookups against a large catalogue: 5,000 items against 20,000 records (goal: under 50 ms
// for all 5,000, release build). Needs the ezl-1 stand-in: build the target kardes_ezl as well.

#include "hedef.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_paylas.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::katalog;

namespace {

constexpr int KAYIT = 20000;
constexpr int KALEM = 5000;

// A quarter of the records carry a code, a quarter a maker and an order number, the rest an order
// number only; every item has two suppliers.
Katalog buyuk_katalog() {
    Kayitlar kayitlar;
    for (int i = 0; i < KAYIT; ++i) {
        const int kalem = i / 2;
        Kayit k;
        switch (kalem % 4) {
        case 0: k.kod = u"ZM-%1"_s.arg(kalem); break;
        case 1:
            k.uretici = u"Üretici %1"_s.arg(kalem % 37);
            k.siparis_no = u"SN %1"_s.arg(kalem);
            break;
        default: k.siparis_no = u"SIP-%1"_s.arg(kalem);
        }
        k.tanim = u"Parça %1"_s.arg(kalem);
        k.birim_fiyat = Ondalik(10 + i % 7);
        k.para = i % 3 ? u"TRY"_s : u"EUR"_s;
        k.tedarikci = i % 2 ? u"Tedarikçi A"_s : u"Tedarikçi B"_s;
        kayitlar.push_back(std::make_shared<Kayit>(std::move(k)));
    }
    return Katalog(std::move(kayitlar));
}

struct Aranan {
    QString kod, uretici, siparis_no;
};

std::vector<Aranan> kalemler() {
    std::vector<Aranan> a;
    for (int i = 0; i < KALEM; ++i) {
        const int kalem = (i * 7) % (KAYIT / 2 + 500);  // some items are not in the catalogue
        switch (kalem % 4) {
        case 0: a.push_back({u"ZM-%1"_s.arg(kalem), {}, {}}); break;
        case 1: a.push_back({{}, u"ÜRETİCİ %1"_s.arg(kalem % 37), u"SN%1"_s.arg(kalem)}); break;
        default: a.push_back({{}, {}, u"sip-%1"_s.arg(kalem)});
        }
    }
    return a;
}

void BM_bul(benchmark::State& durum) {
    const Katalog katalog = buyuk_katalog();
    const auto aranan = kalemler();
    const Kurlar kurlar{{u"EUR"_s, Ondalik(35)}};
    hazirla(katalog);
    for (auto _ : durum)
        for (const Aranan& a : aranan) benchmark::DoNotOptimize(katalog.bul(a.kod, a.uretici, a.siparis_no, kurlar));
    durum.SetItemsProcessed(durum.iterations() * KALEM);
    zm::olcum::hedef_ms(durum, 50);
}
BENCHMARK(BM_bul)->Unit(benchmark::kMillisecond);

// The first lookup of a fresh catalogue, which builds the index.
void BM_dizinle(benchmark::State& durum) {
    const Katalog ornek = buyuk_katalog();
    for (auto _ : durum) {
        durum.PauseTiming();
        const Katalog katalog(ornek.kayitlar());
        durum.ResumeTiming();
        benchmark::DoNotOptimize(katalog.adaylar());
    }
}
BENCHMARK(BM_dizinle)->Unit(benchmark::kMillisecond);

}  // namespace
