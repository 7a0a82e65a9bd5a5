// The parts-list and cost pages over a 5,000-item assembly: fill the priced table, filter, sort,
// build and open the whole tree, apply the cost inputs. Offscreen, interactions never asked.
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"
#include "hedef.h"
#include "ortak.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;
using zm::Ondalik;

namespace {

constexpr int MONTAJ = 50;
constexpr int PARCA = 99;  // per assembly: 1 + 50 + 50 × 99 = 5,001 items

std::shared_ptr<zm::liste::ParcaListesi> montaj() {
    auto l = std::make_shared<zm::liste::ParcaListesi>();
    l->yol = u"olcum.csv"_s;
    l->bicim = u"csv"_s;
    const auto ekle = [&](const QString& anahtar, const QString& ust, long long miktar) {
        zm::liste::Kalem k;
        k.anahtar = anahtar;
        k.kod = u"K-"_s + anahtar;
        k.tanim = u"Parça "_s + anahtar + u" ışık şase"_s;
        k.birim = u"adet"_s;
        k.miktar = Ondalik(miktar);
        if (!ust.isEmpty()) k.ustler = {{ust, Ondalik(miktar), Ondalik(miktar)}};
        l->kalemler.append(k);
    };
    ekle(u"R"_s, {}, 1);
    for (int m = 0; m < MONTAJ; ++m) {
        const QString montaj_ = u"M%1"_s.arg(m);
        ekle(montaj_, u"R"_s, 1);
        for (int p = 0; p < PARCA; ++p) ekle(u"%1-P%2"_s.arg(montaj_).arg(p), montaj_, 1 + p % 7);
    }
    l->kokler = {u"R"_s};
    l->dizini_kur();
    return l;
}

struct Ortam {
    QTemporaryDir klasor;
    std::unique_ptr<QSettings> ayarlar;
    std::unique_ptr<zm::pencere::AnaPencere> w;
};

// Made on first use and let go by main while the application still exists: a window destroyed
// from exit() would outlive the Qt state it needs.
std::unique_ptr<Ortam>& ortam() {
    static std::unique_ptr<Ortam> o;
    return o;
}

zm::pencere::AnaPencere& pencere() {
    auto& o = ortam();
    if (!o) {
        o = std::make_unique<Ortam>();
        qputenv("VL_ZEMBRA_GUNLUK", o->klasor.path().toUtf8());
        o->ayarlar = std::make_unique<QSettings>(o->klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
        o->w = std::make_unique<zm::pencere::AnaPencere>(o->ayarlar.get(), false);
        o->w->liste = montaj();
        o->w->hesapla();
    }
    return *o->w;
}

void TabloDoldur(benchmark::State& durum) {
    auto& w = pencere();
    for (auto _ : durum) w.liste_sayfasi->yenile();
}
BENCHMARK(TabloDoldur)->Unit(benchmark::kMillisecond);

void Suz(benchmark::State& durum) {
    auto& w = pencere();
    int i = 0;
    for (auto _ : durum) w.liste_sayfasi->suzgec->setText((i++ % 2) ? u"ŞASE p1"_s : u"m4"_s);
    w.liste_sayfasi->suzgec->clear();
}
BENCHMARK(Suz)->Unit(benchmark::kMillisecond);

void Sirala(benchmark::State& durum) {
    auto& w = pencere();
    int i = 0;
    for (auto _ : durum) {
        const int n = i++;
        w.liste_sayfasi->model->sort(n % 2 ? 4 : 7, n % 4 < 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}
BENCHMARK(Sirala)->Unit(benchmark::kMillisecond);

void AgaciTumAc(benchmark::State& durum) {
    auto& w = pencere();
    w.liste_sayfasi->agac_kutusu->setChecked(true);
    for (auto _ : durum) {
        w.liste_sayfasi->agac_doldur();
        w.liste_sayfasi->ac_hepsi->click();
    }
    w.liste_sayfasi->agac_kutusu->setChecked(false);
}
BENCHMARK(AgaciTumAc)->Unit(benchmark::kMillisecond);

// One item's price set, as the item-settings dialog does, with the window shown and every branch of
// the tree open, until the tree is drawn again.
void KalemDuzenleAgacAcik(benchmark::State& durum) {
    auto& w = pencere();
    w.show();
    w.liste_sayfasi->agac_kutusu->setChecked(true);
    w.liste_sayfasi->ac_hepsi->click();
    QApplication::processEvents();
    const QString anahtar = u"M7-P3"_s;
    long long fiyat = 10;
    for (auto _ : durum) {
        zm::maliyet::KalemAyari ayar;
        ayar.birim_fiyat = Ondalik(++fiyat);
        w.dosya.ayarla(anahtar, ayar);
        w.hesapla();
        QApplication::processEvents();
    }
    durum.counters["satir"] = w.liste_sayfasi->agac_model->rowCount();
    zm::olcum::hedef_ms(durum, 100);
    w.liste_sayfasi->agac_kutusu->setChecked(false);
    w.hide();
}
BENCHMARK(KalemDuzenleAgacAcik)->Unit(benchmark::kMillisecond);

void MaliyetUygula(benchmark::State& durum) {
    auto& w = pencere();
    for (auto _ : durum) w.maliyet_sayfasi->oku();
}
BENCHMARK(MaliyetUygula)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zm::olcum::pencereli_main(argc, argv, [] { ortam().reset(); });
}
