// The purchase tab with 10 projects of 5,000 items each, read from their files: one project's
// count changed in the projects table until the lines are redrawn (goal: under 100 ms), and the
// whole recalculation that reads every project afresh. Offscreen; needs the ezl-1 stand-in.

#include "hedef.h"
#include "ortak.h"
#include "zm/maliyet/ornek.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

struct Ortam {
    QTemporaryDir klasor;
    std::unique_ptr<QSettings> ayarlar;
    std::unique_ptr<pencere::AnaPencere> w;
};

// Made on first use and let go by main while the application still exists.
std::unique_ptr<Ortam>& ortam() {
    static std::unique_ptr<Ortam> o;
    return o;
}

pencere::AnaPencere& pencere_() {
    auto& o = ortam();
    if (!o) {
        o = std::make_unique<Ortam>();
        o->ayarlar = std::make_unique<QSettings>(o->klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
        o->w = std::make_unique<pencere::AnaPencere>(o->ayarlar.get(), false);
        o->w->uyari = [](const QString&, const QString&) {};
        // Ten lists from different seeds: partly the same items, partly their own.
        for (int i = 0; i < 10; ++i) {
            const QString yer = o->klasor.filePath(QString::number(i));
            QDir().mkpath(yer);
            auto [yol, k] = ornek::uret(5000, yer, 19112026 + static_cast<std::uint64_t>(i % 3));
            if (i == 0) o->w->katalog = std::move(k);
            o->w->satinalma_sayfasi->dosya.ekle(yol, Ondalik(i + 1));
        }
        o->w->satinalma_sayfasi->hesapla();
    }
    return *o->w;
}

void AdetDegistir(benchmark::State& durum) {
    auto& sayfa = *pencere_().satinalma_sayfasi;
    for (auto _ : durum) {
        QTableWidgetItem* adet = sayfa.projeler->item(3, 1);
        adet->setText(adet->text() == u"2"_s ? u"3"_s : u"2"_s);
    }
    durum.counters["satir"] = double(sayfa.sonuc ? sayfa.sonuc->satirlar.size() : 0);
    olcum::hedef_ms(durum, 100);
}
BENCHMARK(AdetDegistir)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void YenidenHesapla(benchmark::State& durum) {
    auto& sayfa = *pencere_().satinalma_sayfasi;
    for (auto _ : durum) sayfa.hesapla();
}
BENCHMARK(YenidenHesapla)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return zm::olcum::pencereli_main(argc, argv, [] { ortam().reset(); });
}
