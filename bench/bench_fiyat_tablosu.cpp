// A supplier's price list of 45,000 lines in A:F taken to the import's preview (read, header row
// found, columns mapped, previewed against an empty catalogue), once as it is and once with the
// note "Fiyatlar KDV hariçtir" in AB1, a cell far to the right of the list. Counters: each case's
// time ("ms_notsuz", "ms_notlu") and peak resident set above where it started ("tepe_MiB_notsuz",
// "tepe_MiB_notlu"), and the noted list's figures against the plain one's ("sure_orani",
// "tepe_orani"; goal at most 1.5 each). Then a table of 100,000 lines, read and let go: what the
// process still holds of it ("kalan_MiB", goal at most 4), the memory the reader's helper thread
// made included. Each run is a process of its own (bench/calistir.py).

#include "hedef.h"
#include "ortak.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/xlsx/excel.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace Qt::StringLiterals;
using namespace zm;

namespace {

constexpr int SATIR = 45'000;

void listeyi_yaz(const QString& yol, bool notlu, int satir = SATIR) {
    excel::Kitap kitap;
    excel::Sayfa& ws = kitap.sayfa_ekle(u"Fiyat Listesi"_s);
    std::vector<xlsx::Hucre> baslik{u"Kod"_s, u"Tanım"_s, u"Birim"_s, u"Alış fiyatı"_s, u"Para"_s, u"Tedarikçi"_s};
    if (notlu) {
        baslik.resize(27);
        baslik.emplace_back(u"Fiyatlar KDV hariçtir"_s);
    }
    ws.satir_ekle(baslik);
    std::vector<std::vector<xlsx::Hucre>> satirlar;
    for (int r = 0; r < satir; ++r)
        satirlar.push_back({u"K-%1"_s.arg(r), u"Vida M%1 ışık şase"_s.arg(r % 40), u"adet"_s,
                            Ondalik(false, 1000 + r, -2), u"TRY"_s, u"Ada Ltd"_s});
    excel::satirlari_yaz(ws, satirlar,
                         {excel::METIN, excel::METIN, excel::METIN, excel::PARA, excel::METIN, excel::METIN});
    excel::kaydet(kitap, yol);
}

struct Olcu {
    double ms = 0, tepe_mib = 0;
};

Olcu ice_al(const QString& yol, const katalog::Katalog& bos) {
    malloc_trim(0);
    olcum::tepeyi_sifirla();
    const qint64 once = olcum::durum_degeri("VmRSS:");
    QElapsedTimer sayac;
    sayac.start();
    {
        const excel::Tablo t = excel::tablo_oku(yol);
        const qsizetype baslik = katalog::baslik_satiri_bul(t.satirlar);
        const katalog::Onizleme on =
            katalog::onizle(bos, t.satirlar, baslik, katalog::baslik_eslesmesi(t.satirlar[baslik]));
        if (on.eklenecek.size() != std::size_t(SATIR)) throw std::logic_error("satırların hepsi alınmadı");
    }
    const double ms = double(sayac.nsecsElapsed()) / 1e6;
    return {ms, double(olcum::durum_degeri("VmHWM:") - once) / (1024.0 * 1024.0)};
}

void NotluListe(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString notsuz = klasor.filePath(u"notsuz.xlsx"_s), notlu = klasor.filePath(u"notlu.xlsx"_s);
    listeyi_yaz(notsuz, false);
    listeyi_yaz(notlu, true);
    const katalog::Katalog bos;
    Olcu a, b;
    for (auto _ : state) {
        a = ice_al(notsuz, bos);
        b = ice_al(notlu, bos);
    }
    state.counters["ms_notsuz"] = a.ms;
    state.counters["ms_notlu"] = b.ms;
    state.counters["tepe_MiB_notsuz"] = a.tepe_mib;
    state.counters["tepe_MiB_notlu"] = b.tepe_mib;
    state.counters["sure_orani"] = b.ms / a.ms;
    state.counters["tepe_orani"] = b.tepe_mib / a.tepe_mib;
    olcum::hedef_en_cok(state, "sure_orani", 1.5);
    olcum::hedef_en_cok(state, "tepe_orani", 1.5);
}

}  // namespace

BENCHMARK(NotluListe)->Iterations(1)->Unit(benchmark::kMillisecond);

void BuyukTabloBirakilir(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"buyuk.xlsx"_s);
    listeyi_yaz(yol, false, 100'000);
    malloc_trim(0);
    const qint64 once = olcum::durum_degeri("VmRSS:");
    for (auto _ : state) benchmark::DoNotOptimize(excel::tablo_oku(yol).satirlar.size());
    state.counters["kalan_MiB"] = double(olcum::durum_degeri("VmRSS:") - once) / (1024.0 * 1024.0);
    olcum::hedef_en_cok(state, "kalan_MiB", 4);
}
BENCHMARK(BuyukTabloBirakilir)->Iterations(1)->Unit(benchmark::kMillisecond);
