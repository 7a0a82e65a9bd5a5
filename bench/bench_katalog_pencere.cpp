// The catalogue tab at 20,000 records: the import preview of a 20,000-row price table, and
// filling the catalogue page.
#include "hedef.h"
#include "ortak.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/maliyet/ornek.h"
#include "zm/xlsx/excel.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/katalog/ice_al_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Times four things a user waits for: recomputing the import preview, opening the import dialog,
// applying a preview, and refilling the catalogue page. katalog_kur and tablo_yaz derive their
// fields from the row number by the same formulas, which is what makes a table row match a record
// or differ from it in a known way. A change to one of them must be carried into the other, or the
// mix of new, changed and unchanged rows shifts.
constexpr int KAYIT = 20'000;

zm::katalog::Katalog katalog_kur() {
    zm::katalog::Kayitlar kayitlar;
    for (int i = 0; i < KAYIT; ++i) {
        auto k = std::make_shared<zm::katalog::Kayit>();
        k->kod = u"K-%1"_s.arg(i, 5, 10, QChar(u'0'));
        k->tanim = u"Parça %1 ışık şase"_s.arg(i % 1000);
        // Prices run from 1 to 997 and then repeat: record 996 costs 997, record 997 costs 1
        // again.
        k->birim_fiyat = zm::Ondalik(static_cast<long long>(i % 997 + 1));
        k->para = i % 3 ? u"TRY"_s : u"EUR"_s;
        k->tedarikci = u"Tedarikçi %1"_s.arg(i % 7);
        k->tarih = u"2026-01-01"_s;
        kayitlar.push_back(std::move(k));
    }
    return zm::katalog::Katalog(std::move(kayitlar));
}

// Every fourth row is new, every fourth unchanged, the rest change their price.
QString tablo_yaz(const QTemporaryDir& klasor) {
    zm::excel::Kitap kitap;
    zm::excel::Sayfa& s = kitap.sayfa_ekle(u"Fiyatlar"_s);
    const std::vector<zm::xlsx::Hucre> baslik{u"Kod"_s,  u"Tanım"_s,     u"Alış fiyatı"_s,
                                              u"Para"_s, u"Tedarikçi"_s, u"Tarih"_s};
    s.satir_ekle(baslik);
    for (int i = 0; i < KAYIT; ++i) {
        // Row 4 becomes K-20004, past the catalogue's last code K-19999, while row 5 keeps
        // K-00005.
        const int kod = i % 4 == 0 ? KAYIT + i : i;
        // Record 5 costs 6 in the catalogue and row 5 repeats that 6; record 6 costs 7 and row 6
        // asks 8. Of the 20,000 rows, 5,000 are new, 5,000 equal and 10,000 differ in price.
        const long long fiyat = i % 4 == 1 ? kod % 997 + 1 : kod % 997 + 2;
        // Description, currency, supplier and date follow kod just as in katalog_kur, so a row
        // with a known code can differ from its record in the price alone.
        const std::vector<zm::xlsx::Hucre> satir{
            u"K-%1"_s.arg(kod, 5, 10, QChar(u'0')), u"Parça %1 ışık şase"_s.arg(kod % 1000), fiyat,
            kod % 3 ? u"TRY"_s : u"EUR"_s,          u"Tedarikçi %1"_s.arg(kod % 7),          u"2026-01-01"_s};
        s.satir_ekle(satir);
    }
    const QString yol = klasor.filePath(u"fiyat.xlsx"_s);
    zm::excel::kaydet(kitap, yol);
    return yol;
}

void IceAlOnizleme(benchmark::State& durum) {
    const zm::katalog::Katalog katalog = katalog_kur();
    QTemporaryDir klasor;
    const QString yol = tablo_yaz(klasor);
    zm::pencere::IceAlPenceresi p(nullptr, katalog, yol, [](const QString&, const QString&) {});
    // The dialog is built once outside the loop, so only the recomputation is timed. The counters
    // below read the preview left by the last run and show whether the mix of rows is still the
    // intended one.
    for (auto _ : durum) p.yenile();
    durum.counters["eklenecek"] = double(p.on->eklenecek.size());
    durum.counters["guncellenecek"] = double(p.on->guncellenecek.size());
    durum.counters["ayni"] = p.on->ayni;
}
BENCHMARK(IceAlOnizleme)->Unit(benchmark::kMillisecond);

void IceAlAcma(benchmark::State& durum) {
    const zm::katalog::Katalog katalog = katalog_kur();
    QTemporaryDir klasor;
    const QString yol = tablo_yaz(klasor);
    // The dialog lives for one iteration, so its destruction is timed along with its construction.
    for (auto _ : durum) zm::pencere::IceAlPenceresi p(nullptr, katalog, yol, [](const QString&, const QString&) {});
}
BENCHMARK(IceAlAcma)->Unit(benchmark::kMillisecond);

// "Uygula" of the import dialog: the 20,000-row preview applied to the 20,000-record catalogue,
// then the catalogue page and the open 5,000-item list's result refreshed, as the window does.
void IceAlUygula(benchmark::State& durum) {
    QTemporaryDir klasor;
    const QString yol = tablo_yaz(klasor);
    // An INI file in the temporary folder keeps the run away from the user's own settings. The
    // folder is declared before the settings and so outlives them, since QSettings may still write
    // when it is destroyed.
    QSettings ayarlar(klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
    zm::pencere::AnaPencere w(&ayarlar, false);
    auto [liste, ornek_katalog] = zm::ornek::uret(5000, klasor.path());
    w.liste = std::make_shared<const zm::liste::ParcaListesi>(zm::liste::ac(liste));
    for (auto _ : durum) {
        durum.PauseTiming();
        // The previous iteration applied the table to this catalogue; without a new one, later
        // runs would meet prices that are already updated. The window is told of the change here,
        // so that this refresh stays out of the measured time.
        w.katalog = katalog_kur();
        w.katalog_degisti();
        std::optional<zm::katalog::Onizleme> on;
        {
            zm::pencere::IceAlPenceresi p(nullptr, w.katalog, yol, [](const QString&, const QString&) {});
            // The preview is copied out because the dialog ends with this block, before the clock
            // starts again.
            on = p.on;
        }
        durum.ResumeTiming();
        zm::katalog::uygula(w.katalog, *on);
        w.katalog_degisti();
    }
    durum.counters["kayit"] = double(w.katalog.kayitlar().size());
    zm::olcum::hedef_ms(durum, 300);
}
BENCHMARK(IceAlUygula)->Unit(benchmark::kMillisecond);

// The page's whole refresh: summary, every cell text, sort value and colour, the model fill and
// the filter.
void SayfaDoldur(benchmark::State& durum) {
    QTemporaryDir klasor;
    QSettings ayarlar(klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
    zm::pencere::AnaPencere w(&ayarlar, false);
    w.katalog = katalog_kur();
    for (auto _ : durum) w.katalog_sayfasi->yenile();
    durum.counters["satir"] = w.katalog_sayfasi->model->rowCount();
}
BENCHMARK(SayfaDoldur)->Unit(benchmark::kMillisecond);

}  // namespace

// Qt needs a QApplication before the first widget is constructed, so these benchmarks cannot use
// the library's stock main.
int main(int argc, char** argv) { return zm::olcum::pencereli_main(argc, argv); }
