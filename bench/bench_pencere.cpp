// The main window offscreen: start-up until the window is shown (goal: under 0.3 s), opening
// the 5,000-item sample list with its catalogue until the priced table is filled (goal: under
// 0.25 s), and its priced parts-list export from the action to the saved workbook, in the
// background (goal: under 0.3 s) and inline. Release build; needs the ezl-1 stand-in (kardes_ezl).

#include "hedef.h"
#include "zm/maliyet/ornek.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/ana/excel_cikisi.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

QApplication& uygulama() {
    static int argc = 1;
    static char ad[] = "bench_pencere";
    static char* argv[] = {ad, nullptr};
    static QApplication* u = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VL_ZEMBRA_PROFIL", "yok");
        return new QApplication(argc, argv);
    }();
    return *u;
}

struct Ornek {
    QTemporaryDir klasor;
    QString liste;
    QString katalog;
    QSettings ayarlar{klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat};

    Ornek() {
        auto [yol, k] = ornek::uret(5000, klasor.path());
        liste = yol;
        katalog = klasor.filePath(u"ornek.katalog.json"_s);
        k.kaydet(katalog);
    }
};

Ornek& ornek_() {
    static Ornek o;
    return o;
}

void sessiz(pencere::AnaPencere& p) {
    p.soru = [](const QString&, const QString&) { return true; };
    p.bilgi = [](const QString&, const QString&) {};
    p.uyari = [](const QString&, const QString&) {};
}

void BM_acilis(benchmark::State& state) {
    uygulama();
    QTemporaryDir klasor;
    QSettings ayarlar(klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
    for (auto _ : state) {
        pencere::AnaPencere p(&ayarlar, false);
        p.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(p.isVisible());
    }
    olcum::hedef_ms(state, 300);
}
BENCHMARK(BM_acilis)->Unit(benchmark::kMillisecond);

void BM_liste_ac(benchmark::State& state) {
    uygulama();
    Ornek& o = ornek_();
    pencere::AnaPencere p(&o.ayarlar, false);
    sessiz(p);
    p.katalog_ac(o.katalog);
    for (auto _ : state) {
        p.dosya_ac(o.liste);
        benchmark::DoNotOptimize(p.liste_sayfasi->model->rowCount());
    }
    olcum::hedef_ms(state, 250);
}
BENCHMARK(BM_liste_ac)->Unit(benchmark::kMillisecond);

// From the action to the workbook under its name: snapshot, worker, save; then the poll's report.
void BM_excel_cikar(benchmark::State& state) {
    uygulama();
    Ornek& o = ornek_();
    pencere::AnaPencere p(&o.ayarlar, false);
    sessiz(p);
    p.katalog_ac(o.katalog);
    p.dosya_ac(o.liste);
    p.arka_plan = state.range(0) != 0;
    const QString yol = o.klasor.filePath(u"cikis.xlsx"_s);
    for (auto _ : state) {
        if (!p.excel_cikar(yol)) state.SkipWithError("dışa aktarma başlamadı");
        if (!p.arka_plan) continue;
        while (!p.cikis()->durum->bitti.load(std::memory_order_acquire)) QApplication::processEvents();
        p.cikis()->bak();
    }
    state.counters["satir"] = double(p.sonuc->satirlar.size());
    if (p.arka_plan) olcum::hedef_gercek_ms(state, 300);
}
BENCHMARK(BM_excel_cikar)->ArgName("arka_plan")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
