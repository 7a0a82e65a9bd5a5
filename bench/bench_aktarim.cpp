// A price transfer of 5,000 prices into a LUMIKAR workbook of 20,000 rows. Goal: under 0.5 s.

#include "hedef.h"
#include "zm/aktarim/aktarim.h"
#include "zm/xlsx/excel.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Measures a whole price transfer and, separately, its preview, both on one Ortam that is built at
// first use and then shared. A transfer writes into the workbook it is given, so the timed code
// works on yol, a copy that tazele makes from the untouched asil while the clock is stopped.
// Preview and transfer get the same path, one after the other.
constexpr int SATIR = 20'000;
constexpr int FIYAT = 5'000;

QString kod(int i) { return u"K%1"_s.arg(i, 6, 10, QChar(u'0')); }

struct Ortam {
    // Declared first because asil and yol take their paths from it.
    QTemporaryDir klasor;
    QString asil = klasor.filePath(u"asil.xlsx"_s);
    QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);
    zm::katalog::Katalog katalog;

    Ortam() {
        zm::excel::Kitap wb;
        wb.sayfa_ekle(u"Malzeme"_s).satir_ekle(std::vector<zm::xlsx::Hucre>{u"Malzeme"_s});
        wb.sayfa_ekle(u"İşçilik"_s);
        zm::excel::Sayfa& hazir = wb.sayfa_ekle(u"Hazır ve Norm"_s);
        hazir.satir_ekle(std::vector<zm::xlsx::Hucre>{u"Kod"_s, u"Birim fiyat"_s, u"Açıklama"_s});
        for (int i = 1; i < SATIR; ++i)
            hazir.satir_ekle(std::vector<zm::xlsx::Hucre>{kod(i), zm::Ondalik(10), u"Parça %1"_s.arg(i)});
        wb.sayfa_ekle(u"Ayarlar"_s).satir_ekle(std::vector<zm::xlsx::Hucre>{u"Para birimi"_s, u"TL"_s});
        zm::excel::kaydet(wb, asil);

        zm::katalog::Kayitlar kayitlar;
        // Every fourth row changes; the last thousand codes are new rows.
        for (int i = 0; i < FIYAT; ++i) {
            auto k = std::make_shared<zm::katalog::Kayit>();
            // i = 1 gives 5, so K000005, which the workbook holds at price 10; i = 4000 gives
            // 24000, beyond its last code K019999.
            k->kod = kod(i < FIYAT - 1000 ? 4 * i + 1 : SATIR + i);
            k->birim_fiyat = zm::Ondalik(11);
            kayitlar.push_back(k);
        }
        katalog = zm::katalog::Katalog(std::move(kayitlar));
    }
    void tazele() {
        // QFile::copy does not overwrite, so without the removal the earlier copy would stay.
        QFile::remove(yol);
        QFile::copy(asil, yol);
    }
};

Ortam& ortam() {
    static Ortam o;
    return o;
}

void BM_LumikarAktarimi(benchmark::State& durum) {
    Ortam& o = ortam();
    for (auto _ : durum) {
        durum.PauseTiming();
        o.tazele();
        durum.ResumeTiming();
        const zm::aktarim::Onizleme on = zm::aktarim::lumikar_onizle(o.katalog, o.yol, {});
        benchmark::DoNotOptimize(zm::aktarim::lumikar_uygula(on, o.yol));
    }
    zm::olcum::hedef_ms(durum, 500);
}
BENCHMARK(BM_LumikarAktarimi)->Unit(benchmark::kMillisecond);

void BM_LumikarOnizleme(benchmark::State& durum) {
    Ortam& o = ortam();
    // The transfer benchmark may have left its changes in yol.
    o.tazele();
    for (auto _ : durum) benchmark::DoNotOptimize(zm::aktarim::lumikar_onizle(o.katalog, o.yol, {}));
}
BENCHMARK(BM_LumikarOnizleme)->Unit(benchmark::kMillisecond);

}  // namespace
