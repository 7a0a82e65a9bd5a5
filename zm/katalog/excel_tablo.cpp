/*
 * Reads a price table into typed rows from a text file or a workbook; the ending of the file name
 * alone decides which. Text rows come through the parts-list CSV reader and every cell stays text,
 * while a workbook gives one sheet together with the names of all its sheets. Blank rows at the
 * end are dropped for workbooks only.
 */
#include "zm/katalog/excel_tablo.h"

#include "zm/dosya/dosya.h"

#include "zm/temel/hata.h"
#include "zm/liste/liste.h"

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

namespace zm::excel {

Tablo tablo_oku(const QString& yol, const std::optional<QString>& sayfa) {
    Tablo tablo;
    const QString kucuk = yol.toLower();
    if (kucuk.endsWith(u".csv"_s) || kucuk.endsWith(u".txt"_s)) {
        xlsx::Satirlar::Yapici satirlar;
        std::uint32_t r = 0;
        liste::csv_satirlari(yol, [&](QStringList& satir) {
            satirlar.uzunluk(++r, static_cast<std::uint32_t>(satir.size()));
            std::uint32_t c = 0;
            for (QString& hucre : satir) satirlar.koy(r, ++c, xlsx::Hucre(std::move(hucre)));
        });
        tablo.satirlar = satirlar.bitir();
        return tablo;
    }
    std::optional<xlsx::Okuyucu> kitap;
    try {
        kitap.emplace(yol);
        if (kitap->sayfa_adlari().isEmpty()) throw XlsxHatasi(u"çalışma sayfası yok"_s);
    } catch (const Hata& h) {
        throw DegerHatasi(dosya::dosya_adi(yol) + u" açılamadı: "_s + h.mesaj());
    }
    tablo.adlar = kitap->sayfa_adlari();
    // An unknown sheet name gives -1 from indexOf, which max lifts to 0, so the first sheet is
    // read; `secili` tells the caller which one it was.
    const qsizetype sira = sayfa ? std::max<qsizetype>(tablo.adlar.indexOf(*sayfa), 0) : 0;
    tablo.secili = tablo.adlar.at(sira);
    tablo.satirlar = kitap->satirlar(sira);
    kitap.reset();
    const auto bos = [](const xlsx::Hucre& h) { return h.bos_mu() || h.metin() == QString(); };
    while (!tablo.satirlar.empty() && tablo.satirlar.back().hepsi(bos)) tablo.satirlar.pop_back();
    return tablo;
}

}  // namespace zm::excel
