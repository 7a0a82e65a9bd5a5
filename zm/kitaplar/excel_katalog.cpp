/*
 * Builds the price workbook straight from the field table katalog::GORUNEN. That one table drives
 * headings, widths, formats, row cells and the filter's width, so all of them stay aligned by
 * position. The row writer takes the rows through a Donusum over the records, and the book is
 * saved last.
 */
#include "zm/kitaplar/excel_katalog.h"

#include "zm/xlsx/excel.h"

using namespace Qt::StringLiterals;

namespace zm::excel {

QString katalog_yaz(const QString& yol, const katalog::Katalog& katalog) {
    Kitap wb;
    Sayfa& ws = wb.sayfa_ekle(u"Fiyat Kataloğu"_s);
    QStringList basliklar;
    QStringList bicimler;
    std::vector<double> genislikler;
    for (const katalog::Alan& a : katalog::GORUNEN) {
        basliklar << a.etiket;
        genislikler.push_back(a.metin_mi ? 16 : 13);
        bicimler << (a.metin_mi ? METIN : a.ad == u"paket"_s ? SAYI : PARA);
    }
    baslik_yaz(ws, basliklar, genislikler);
    const auto hucre = [](const katalog::AlanDegeri& d) {
        // Whatever type the field value holds must convert to xlsx::Hucre.
        return std::visit([](const auto& v) { return hucre_degeri(xlsx::Hucre(v)); }, d);
    };
    const Donusum satirlar(katalog.kayitlar(), [&](const katalog::KayitP& k) {
        std::vector<xlsx::Hucre> satir;
        satir.reserve(katalog::GORUNEN.size());
        for (const katalog::Alan& a : katalog::GORUNEN) satir.push_back(hucre(katalog::alan_metni(*k, a.ad)));
        return satir;
    });
    satirlari_yaz(ws, satirlar, bicimler);
    // Needs the rows already written, because the range ends at the sheet's last row.
    ws.otomatik_suzgec(1, 1, ws.son_satir(), static_cast<int>(katalog::GORUNEN.size()));
    kaydet(wb, yol);
    return yol;
}

}  // namespace zm::excel
