/*
 * Writes a hand-built difference between two parts lists to a workbook, reads the file back and
 * compares it with expected cells. ornek() supplies one row for each of four states, with the
 * totals set by hand; oku() takes the saved file apart into rows, sheet names and the raw XML of
 * the second sheet. The first test covers the default call, where unchanged rows are dropped. The
 * second asks for those rows, then overwrites the same file with a difference that has neither
 * rows nor warnings.
 */
#include "zm/kitaplar/excel_fark.h"

#include "zm/temel/paket.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using fark::FarkSatiri;
using xlsx::Hucre;

namespace {

liste::Kalem kalem(const QString& kod, const char* miktar) {
    liste::Kalem k;
    k.anahtar = u"k:"_s + kod;
    k.kod = kod;
    k.tanim = u"Parça "_s + kod;
    k.birim = u"adet"_s;
    k.miktar = Ondalik(miktar);
    return k;
}

fark::Fark ornek() {
    auto eski = std::make_shared<liste::ParcaListesi>();
    eski->yol = u"/a/eski.ezl.json"_s;
    eski->bicim = u"ezl-1"_s;
    eski->kalemler = {kalem(u"B"_s, "3"), kalem(u"C"_s, "2"), kalem(u"D"_s, "1")};
    auto yeni = std::make_shared<liste::ParcaListesi>();
    yeni->yol = u"/a/yeni.csv"_s;
    yeni->bicim = u"csv"_s;
    yeni->kalemler = {kalem(u"A"_s, "5"), kalem(u"C"_s, "3"), kalem(u"D"_s, "1")};
    // Rows point into the lists the difference owns.
    const liste::Kalem *e = eski->kalemler.constData(), *y = yeni->kalemler.constData();
    // Both shared pointers are stored in the result, so the item addresses taken above outlive
    // this function. Changing either kalemler afterwards could move the items and leave the rows
    // dangling.
    fark::Fark f{{}, eski, yeni,
                 {}, {},   {u"Biçimler farklı (ezl-1 / csv); kalem anahtarları uyuşmayabilir."_s, u"ikinci"_s}};
    f.satirlar.push_back({u"k:A"_s, fark::EKLENDI, nullptr, &y[0], {}, std::nullopt, Ondalik("35.00")});
    // B has gone from the new list, so its missing side counts as zero in the expected cells:
    // quantity 3 gives -3 and amount 12.40 gives -12.4.
    f.satirlar.push_back({u"k:B"_s, fark::CIKTI, &e[0], nullptr, {}, Ondalik("12.40")});
    // C stands in both lists but has no new amount. Its amount difference is therefore expected to
    // be empty, not -4.
    f.satirlar.push_back({u"k:C"_s, fark::DEGISTI, &e[1], &y[1], {}, Ondalik(4)});
    f.satirlar.push_back({u"k:D"_s, fark::AYNI, &e[2], &y[2], {}, Ondalik(1), Ondalik(1)});
    f.eski_sonuc.maliyet = Ondalik("100.00");
    f.yeni_sonuc.maliyet = Ondalik("90.00");
    f.eski_sonuc.onerilen = Ondalik("130.00");
    f.yeni_sonuc.onerilen = Ondalik("117.00");
    return f;
}

struct Okunan {
    std::vector<xlsx::Satir> ozet, fark;
    QStringList adlar;
    QByteArray fark_xml;
};

Okunan oku(const QString& yol) {
    xlsx::Okuyucu o(yol);
    return {o.satirlar(0).yogun(), o.satirlar(1).yogun(), o.sayfa_adlari(), o.arsiv().oku(o.sayfa_uyesi(1))};
}

// A row may end before column j; the missing cell then compares as an empty one instead of being
// read out of range.
Hucre hucre(const xlsx::Satir& r, size_t j) { return j < r.size() ? r[j] : Hucre(); }

}  // namespace

TEST(FarkYaz, OzetVeSatirlar) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"fark.xlsx"_s);
    EXPECT_EQ(excel::fark_yaz(yol, ornek()), yol);
    const Okunan o = oku(yol);
    EXPECT_EQ(o.adlar, (QStringList{u"Özet"_s, u"Revizyon Farkı"_s}));

    // Fifteen fixed rows plus one for each of the two warnings; the second test clears the
    // warnings and expects 15.
    ASSERT_EQ(o.ozet.size(), 17u);
    const std::vector<std::pair<QString, Hucre>> beklenen = {
        {u"VELORA ZEMBRA — revizyon farkı"_s, {}},
        {u"Eski"_s, u"eski.ezl.json (ezl-1)"_s},
        {u"Yeni"_s, u"yeni.csv (csv)"_s},
        {u"Hazırlandı"_s, {}},
        {{}, {}},
        {u"Eklendi"_s, 1},
        {u"Çıktı"_s, 1},
        {u"Değişti"_s, 1},
        {u"Aynı"_s, 1},
        {{}, {}},
        {u"Eski maliyet (TL)"_s, 100},
        {u"Yeni maliyet (TL)"_s, 90},
        {u"Maliyet farkı (TL)"_s, -10},
        {u"Önerilen fiyat farkı (TL)"_s, -13},
        {u"İki liste aynı katalog ve maliyet ayarıyla hesaplandı."_s, {}},
        {u"Biçimler farklı (ezl-1 / csv); kalem anahtarları uyuşmayabilir."_s, {}},
        {u"ikinci"_s, {}},
    };
    for (size_t i = 0; i < beklenen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(hucre(o.ozet[i], 0), beklenen[i].first.isEmpty() ? Hucre() : Hucre(beklenen[i].first));
        // Row 4 holds the time of writing, which differs on each run, so its value is matched by
        // pattern below.
        if (i != 3) {
            EXPECT_EQ(hucre(o.ozet[i], 1), beklenen[i].second);
        }
    }
    const QString hazirlandi = *hucre(o.ozet[3], 1).metin();
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d · VELORA ZEMBRA "_s + SURUM + u'$')
                    .match(hazirlandi)
                    .hasMatch())
        << hazirlandi.toStdString();

    // Unchanged rows left out; the filter covers the rows written.
    ASSERT_EQ(o.fark.size(), 4u);
    EXPECT_EQ(hucre(o.fark[0], 0), Hucre(u"Durum"_s));
    EXPECT_EQ(hucre(o.fark[0], 13), Hucre(u"Tutar farkı (TL)"_s));
    const std::vector<std::vector<Hucre>> satirlar = {
        {u"eklendi"_s, u"k:A"_s, u"A"_s, {}, {}, u"Parça A"_s, u"adet"_s, {}, 5, 5, {}, {}, 35, 35},
        {u"çıktı"_s, u"k:B"_s, u"B"_s, {}, {}, u"Parça B"_s, u"adet"_s, 3, {}, -3, {}, 12.4, {}, -12.4},
        {u"değişti"_s, u"k:C"_s, u"C"_s, {}, {}, u"Parça C"_s, u"adet"_s, 2, 3, 1, u"Miktar: 2 → 3"_s, 4, {}, {}},
    };
    for (size_t i = 0; i < satirlar.size(); ++i)
        for (size_t j = 0; j < satirlar[i].size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(j));
            EXPECT_EQ(hucre(o.fark[i + 1], j), satirlar[i][j]);
        }
    // Fourteen columns reach N, and the header plus three written rows end at 4.
    EXPECT_TRUE(o.fark_xml.contains("<autoFilter ref=\"A1:N4\""));
}

TEST(FarkYaz, AyniSatirlarVeBosFark) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"fark.xlsx"_s);
    excel::fark_yaz(yol, ornek(), true);
    Okunan o = oku(yol);
    ASSERT_EQ(o.fark.size(), 5u);
    EXPECT_EQ(hucre(o.fark[4], 0), Hucre(u"aynı"_s));
    EXPECT_EQ(hucre(o.fark[4], 9), Hucre(0));  // a zero difference is the number 0
    EXPECT_EQ(hucre(o.fark[4], 10), Hucre());

    fark::Fark bos = ornek();
    bos.satirlar.clear();
    bos.uyarilar.clear();
    excel::fark_yaz(yol, bos);
    o = oku(yol);
    EXPECT_EQ(o.ozet.size(), 15u);
    // These are the four state counts. With no rows they must still be written as the number 0,
    // not left empty.
    for (size_t i = 5; i < 9; ++i) EXPECT_EQ(hucre(o.ozet[i], 1), Hucre(0));
    EXPECT_EQ(o.fark.size(), 1u);
    EXPECT_TRUE(o.fark_xml.contains("<autoFilter ref=\"A1:N1\""));
}
