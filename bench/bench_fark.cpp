// Revision difference of two 5,000-item revisions (goal: under 50 ms) and the read-back preview
// of the 5,000-row parts-list workbook the program writes (goal: under 0.15 s), release build.
// Needs the ezl-1 stand-in: build the target kardes_ezl as well.

#include "hedef.h"
#include "ortak.h"
#include "ornek_hesap.h"
#include "zm/kitaplar/excel_liste.h"
#include "zm/fark/fark.h"
#include "zm/fark/geri_alis.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/ana/sayfa_sahibi.h"
#include "zm/pencere/fark/fark_penceresi.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

void BM_karsilastir(benchmark::State& state) {
    auto& o = olcum::ornek_hesap();
    const auto yeni = olcum::yeni_revizyon(*o.liste);
    for (auto _ : state) benchmark::DoNotOptimize(fark::karsilastir(o.liste, yeni, &*o.katalog, &o.dosya));
    olcum::hedef_ms(state, 50);
}
// The two revisions are priced side by side: CPU time is the whole process's.
BENCHMARK(BM_karsilastir)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The comparison as the window makes it, and its window filled and shown.
void BM_fark_penceresi(benchmark::State& state) {
    auto& o = olcum::ornek_hesap();
    const auto yeni = olcum::yeni_revizyon(*o.liste);
    QTemporaryDir klasor;
    QSettings ayarlar(klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
    pencere::AnaPencere w(&ayarlar, false);
    for (auto _ : state) {
        const auto f = std::make_shared<const fark::Fark>(fark::karsilastir(o.liste, yeni, &*o.katalog, &o.dosya));
        pencere::FarkPenceresi p(&w, *w.sayfa_sahibi, f, nullptr);
        p.show();
        QApplication::processEvents();
    }
    olcum::hedef_gercek_ms(state, 150);
}
BENCHMARK(BM_fark_penceresi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The sample's workbook as the program writes it, with the result it was written from.
struct GeriKitap {
    std::shared_ptr<const maliyet::Sonuc> sonuc;
    QString yol;
    GeriKitap() {
        auto& o = olcum::ornek_hesap();
        sonuc = std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(o.liste, &*o.katalog, o.dosya));
        yol = excel::cikis_yaz(o.klasor.filePath(u"geri.xlsx"_s), o.liste, sonuc,
                               std::make_shared<const maliyet::MaliyetDosyasi>(o.dosya), o.katalog->ad());
        geri_alis::onizle(yol, *sonuc, o.dosya);  // loads the validator once
    }
};

GeriKitap& geri_kitap() {
    static GeriKitap k;
    return k;
}

void BM_geri_oku(benchmark::State& state) {
    const QString& yol = geri_kitap().yol;
    for (auto _ : state) benchmark::DoNotOptimize(geri_alis::oku(yol));
}
BENCHMARK(BM_geri_oku)->Unit(benchmark::kMillisecond);

void BM_geri_onizle(benchmark::State& state) {
    const GeriKitap& k = geri_kitap();
    auto& o = olcum::ornek_hesap();
    for (auto _ : state) benchmark::DoNotOptimize(geri_alis::onizle(k.yol, *k.sonuc, o.dosya));
    olcum::hedef_ms(state, 150);
}
BENCHMARK(BM_geri_onizle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zm::olcum::pencereli_main(argc, argv); }
