/*
 * Checks the workbooks made from a costed parts list and from a price catalogue, at three levels.
 * The column table and the summary rows are tested in memory first; then the files are written,
 * read back and compared cell by cell, along with formats, widths, filter ranges and progress
 * calls. Last, LibreOffice converts the same files to CSV, to show that another program reads the
 * same values. Girdi and ornek_katalog() are the shared inputs, and many expected row numbers
 * depend on their contents, so adding a rate or an item there moves expectations in several tests.
 */
#include "zm/kitaplar/excel_liste.h"

#include "destek/soffice.h"
#include "destek/xlsx_bicim.h"
#include "zm/kitaplar/excel_katalog.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::excel;
using zm::Ondalik;
using zm::xlsx::Hucre;

namespace {

// The code has leading zeros and the order number starts with an equals sign on purpose. Both must
// reach the file as text: read as a number, the code would shrink to 12345, and read as a formula,
// the order number would show 2.
zm::liste::Kalem ornek_kalem() {
    zm::liste::Kalem k;
    k.anahtar = u"abc"_s;
    k.tip = u"parca"_s;
    k.kod = u"0012345"_s;
    k.uretici = u"Festo"_s;
    k.siparis_no = u"=1+1"_s;
    k.tanim = u"Mil"_s;
    k.malzeme = u"C45"_s;
    k.revizyon = u"B"_s;
    k.birim = u"adet"_s;
    k.miktar = Ondalik("2.5");
    return k;
}

// A value as a reader sees it in the file: whole numbers as integers, others as reals.
Hucre okunan(const char* sayi) {
    // The decimal point in the text decides the cell type: "12" gives an integer cell, "2.5" a
    // real one.
    const QString m = QString::fromLatin1(sayi);
    return m.contains(u'.') ? Hucre(m.toDouble()) : Hucre(m.toLongLong());
}

// Three items: one priced in euros, one without price and maker, one of an unknown cost type whose
// code and order number look like a number and a formula.
struct Girdi {
    std::shared_ptr<zm::liste::ParcaListesi> liste = std::make_shared<zm::liste::ParcaListesi>();
    std::shared_ptr<zm::maliyet::Sonuc> sonuc = std::make_shared<zm::maliyet::Sonuc>();
    std::shared_ptr<zm::maliyet::MaliyetDosyasi> dosya = std::make_shared<zm::maliyet::MaliyetDosyasi>();
    std::shared_ptr<KodDenetimi> kod_denetimi = std::make_shared<KodDenetimi>();

    Girdi() {
        liste->yol = u"/paylasim/Proje A.ezl.json"_s;
        liste->bicim = u"ezl-1"_s;
        zm::liste::Kalem a = ornek_kalem();
        zm::liste::Kalem b;
        b.anahtar = u"vida|M8"_s;
        b.tip = u"norm"_s;
        b.tanim = u"Vida M8"_s;
        b.birim = u"adet"_s;
        b.miktar = Ondalik(12);
        zm::liste::Kalem c;
        c.anahtar = u"k3"_s;
        c.kod = u"0012345"_s;
        c.siparis_no = u"=SUM(A1:A3)"_s;
        c.miktar = Ondalik("1.23456");
        liste->kalemler = {a, b, c};
        sonuc->liste = liste;
        const auto& k = liste->kalemler;
        zm::maliyet::Satir s1(k[0], u"satin_alinan"_s);
        // The amount agrees with the other figures: 902.85 × 2.5 pieces × 37.25 = 84077.90625,
        // rounded to 84077.91. It is set here by hand, so a change to the price, quantity or rate
        // needs a new amount too.
        s1.birim_fiyat = Ondalik("902.85");
        s1.para = u"EUR"_s;
        s1.kur = Ondalik("37.25");
        s1.tutar_tl = Ondalik("84077.91");
        s1.kaynak = u"katalog"_s;
        s1.tedarikci = u"Acme"_s;
        s1.not_ = u"acil"_s;
        // Price, currency, rate and amount stay unset in this row, and the sheet must show them as
        // empty cells. The next row has a price of zero, which must appear as 0, so the two cases
        // cannot be mixed up.
        zm::maliyet::Satir s2(k[1], u"satin_alinan"_s);
        s2.durum = u"fiyat yok"_s;
        zm::maliyet::Satir s3(k[2], u"ozel"_s);
        s3.birim_fiyat = Ondalik(0);
        s3.para = u"TRY"_s;
        s3.kur = Ondalik(1);
        s3.tutar_tl = Ondalik(0);
        s3.durum = u"birim uyuşmuyor"_s;
        s3.bilgi = u"kg ≠ m"_s;
        sonuc->satirlar = {s1, s2, s3};
        sonuc->turler[u"satin_alinan"_s] = Ondalik("84077.91");
        sonuc->fire = Ondalik(0);
        sonuc->ara = Ondalik("84077.91");
        // 15 % of 84077.91 is 12611.69, which makes the cost 96689.60; with 20 % profit that gives
        // 116027.52. Divided by the rates 35.1 and 37.25 it gives the two currency prices below.
        // The labour and extra lines added to dosya further down are not part of these totals.
        sonuc->genel_gider = Ondalik("12611.69");
        sonuc->maliyet = Ondalik("96689.60");
        sonuc->onerilen = Ondalik("116027.52");
        sonuc->doviz[u"USD"_s] = Ondalik("3305.63");
        sonuc->doviz[u"EUR"_s] = Ondalik("3114.83");
        sonuc->fiyatsiz = 1;
        sonuc->kursuz = {u"GBP"_s, u"JPY"_s};
        dosya->proje_kodu = u"P-0012"_s;
        // A rate with a date is labelled "USD (2026-12-01)" in the summary, while one with an
        // empty date shows the currency alone.
        dosya->kurlar[u"USD"_s] = {Ondalik("35.1"), u"2026-12-01"_s};
        dosya->kurlar[u"EUR"_s] = {Ondalik("37.25"), {}};
        dosya->fire = Ondalik("2.5");
        dosya->genel_gider = Ondalik(15);
        dosya->kar = Ondalik(20);
        dosya->iscilik = {{u"Montaj"_s, Ondalik("1.5"), Ondalik("333.333")}};
        // "diger" has a display name and appears as "Diğer"; "ozel" has none and must appear
        // unchanged.
        dosya->ek_satirlar = {{u"Nakliye"_s, u"diger"_s, Ondalik(120), u"EUR"_s},
                              {u"Boya"_s, u"ozel"_s, Ondalik("45.5"), u"TRY"_s}};
        (*kod_denetimi)[u"abc"_s] = u"seviye 3 · geçerli"_s;
    }

    // Tests that pass no callback send an empty progress function, so cikis_yaz has to work
    // without one.
    QString yaz(const QString& yol, const Ilerleme& ilerleme = {}) const {
        return cikis_yaz(yol, liste, sonuc, dosya, u"Firma.katalog.json"_s, ilerleme, kod_denetimi);
    }
};

}  // namespace

TEST(ListeSutunlari, BasliklarBicimlerVeGeriOkumaTablolari) {
    const QStringList beklenen = {
        u"Satır kimliği"_s, u"Anahtar"_s,      u"Tip"_s,      u"Kod"_s,        u"Üretici"_s,       u"Sipariş no"_s,
        u"Tanım"_s,         u"Malzeme"_s,      u"Revizyon"_s, u"Birim"_s,      u"Toplam miktar"_s, u"Tür"_s,
        u"Birim fiyat"_s,   u"Para"_s,         u"Kur"_s,      u"Tutar (TL)"_s, u"Fiyat kaynağı"_s, u"Tedarikçi"_s,
        u"Durum"_s,         u"Kod denetimi"_s, u"Not"_s};
    QStringList basliklar;
    int metin = 0;
    for (const ListeSutunu& s : LISTE_SUTUNLARI) {
        basliklar << s.baslik;
        // Of the 21 columns, quantity, unit price, rate and amount have number formats, which
        // leaves 17 as text.
        metin += s.bicim == METIN;
        // The addresses are compared, so the lookup must return the table's own entry. This also
        // fails if two columns share a title, as one of them could then not be found.
        EXPECT_EQ(liste_sutunu(s.baslik), &s);
        // The code check column alone has no value function. Its text depends on the item key and
        // comes from the separate kod_denetimi map given to cikis_yaz, so code that walks the
        // table must test deger for null before calling it.
        EXPECT_EQ(s.deger == nullptr, s.baslik == sutun::KOD_DENETIMI) << s.baslik.toStdString();
    }
    EXPECT_EQ(basliklar, beklenen);
    EXPECT_EQ(metin, 17);
    EXPECT_EQ(LISTE_SUTUNLARI[10].bicim, SAYI);
    EXPECT_EQ(LISTE_SUTUNLARI[12].bicim, PARA);
    EXPECT_EQ(LISTE_SUTUNLARI[14].bicim, KUR);
    EXPECT_EQ(LISTE_SUTUNLARI[15].bicim, PARA);
    EXPECT_EQ(LISTE_SUTUNLARI[0].genislik, 14);
    EXPECT_EQ(LISTE_SUTUNLARI[20].genislik, 30);
    EXPECT_EQ(liste_sutunu(u"Malzeme Listesi"_s), nullptr);

    // Both comparisons include the order of the titles. No title stands in both lists, and Kur and
    // Tutar (TL) are in neither.
    EXPECT_EQ(GERI_ALINAN, (QStringList{u"Birim fiyat"_s, u"Para"_s, u"Tür"_s, u"Not"_s}));
    EXPECT_EQ(GERI_SALT, (QStringList{u"Tip"_s, u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Malzeme"_s,
                                      u"Revizyon"_s, u"Birim"_s, u"Toplam miktar"_s}));
    // Every read-only text column names the item field it shows; the quantity is compared as a number.
    for (const QString& b : GERI_SALT) {
        SCOPED_TRACE(b.toStdString());
        ASSERT_NE(liste_sutunu(b), nullptr);
        EXPECT_EQ(liste_sutunu(b)->kalem_alani != nullptr, b != sutun::TOPLAM_MIKTAR);
    }
}

TEST(ListeSutunlari, SatirDegerleri) {
    const Girdi g;
    const zm::liste::Kalem& k = g.liste->kalemler[0];
    // Works on a copy, so the changes below do not reach the shared input. The row quantity is set
    // to 7 while the item keeps 2.5, which shows which of the two the quantity column reads.
    zm::maliyet::Satir s = g.sonuc->satirlar[0];
    s.miktar = Ondalik(7);
    s.durum = u"fiyat yok"_s;
    s.bilgi = u"eski fiyat"_s;
    // The expected values follow the order of LISTE_SUTUNLARI and are matched by index, so a new
    // or moved column needs the same change here. The row id for the key "abc" is written out
    // literally, so a change in how ids are derived fails at this point.
    const std::vector<Hucre> beklenen = {Hucre(u"ca9993e3647"_s),
                                         Hucre(u"abc"_s),
                                         Hucre(u"parca"_s),
                                         Hucre(u"0012345"_s),
                                         Hucre(u"Festo"_s),
                                         Hucre(u"=1+1"_s),
                                         Hucre(u"Mil"_s),
                                         Hucre(u"C45"_s),
                                         Hucre(u"B"_s),
                                         Hucre(u"adet"_s),
                                         Hucre(Ondalik("2.5")),  // the item's total, not the row's 7
                                         Hucre(u"Satın alınan"_s),
                                         Hucre(Ondalik("902.85")),
                                         Hucre(u"EUR"_s),
                                         Hucre(Ondalik("37.25")),
                                         Hucre(Ondalik("84077.91")),
                                         Hucre(u"katalog"_s),
                                         Hucre(u"Acme"_s),
                                         Hucre(u"fiyat yok · eski fiyat"_s),
                                         Hucre(),
                                         Hucre(u"acil"_s)};
    for (size_t i = 0; i < LISTE_SUTUNLARI.size(); ++i) {
        const ListeSutunu& c = LISTE_SUTUNLARI[i];
        SCOPED_TRACE(c.baslik.toStdString());
        EXPECT_EQ(c.deger ? c.deger(s) : Hucre(), beklenen[i]);
        // kalem_alani is a pointer to a member of the item. Where a column has one, the field it
        // names must hold the same value that deger returns for the row; otherwise the displayed
        // text and the item field would disagree.
        if (c.kalem_alani) {
            EXPECT_EQ(Hucre(k.*c.kalem_alani), beklenen[i]);
        }
    }

    // An unknown cost type shows as its code; a row without price leaves its numbers none.
    zm::maliyet::Satir bos(k, u"ozel"_s);
    EXPECT_EQ(liste_sutunu(sutun::TUR)->deger(bos), Hucre(u"ozel"_s));
    EXPECT_EQ(liste_sutunu(sutun::BIRIM_FIYAT)->deger(bos), Hucre());
    EXPECT_EQ(liste_sutunu(sutun::KUR)->deger(bos), Hucre());
    // The text columns are compared after hucre_degeri, which is expected to turn empty text into
    // an empty cell. The number columns above already give an empty cell themselves.
    EXPECT_EQ(hucre_degeri(liste_sutunu(sutun::PARA)->deger(bos)), Hucre());
    EXPECT_EQ(hucre_degeri(liste_sutunu(sutun::DURUM)->deger(bos)), Hucre());
}

namespace {

using zm::test::HucreBicimi;
using zm::test::sayfa_bicimi;

// A fixed time lets the "Hazırlandı" row be compared exactly. The one-digit hour and minute also
// show the padding: 9:05 must appear as 09:05.
const QDateTime AN(QDate(2026, 12, 17), QTime(9, 5));

}  // namespace

TEST(MaliyetOzeti, SatirlarSirasiylaVeBicimleriyle) {
    const Girdi g;
    // The rows must come in this order, 34 in total. Currencies are expected as EUR, TRY, USD
    // although Girdi enters USD first and never sets TRY, whose rate is 1. The five cost types are
    // listed even when their amount is zero, but the unknown type "ozel" gets no line among them.
    // Percentages and hours inside labels use a decimal comma, while the value column holds real
    // numbers.
    const std::vector<OzetSatiri> beklenen = {
        {u"VELORA ZEMBRA — maliyet özeti"_s, {}, METIN},
        {u"Proje kodu"_s, u"P-0012"_s, METIN},
        {u"Parça listesi"_s, u"Proje A.ezl.json"_s, METIN},
        {u"Fiyat kataloğu"_s, u"Firma.katalog.json"_s, METIN},
        {u"Hazırlandı"_s, u"17.12.2026 09:05 · VELORA ZEMBRA "_s + zm::SURUM, METIN},
        {{}, {}, METIN},
        {u"Kurlar (elle girildi)"_s, {}, METIN},
        {u"  EUR"_s, Ondalik("37.25"), KUR},
        {u"  TRY"_s, Ondalik(1), KUR},
        {u"  USD (2026-12-01)"_s, Ondalik("35.1"), KUR},
        {{}, {}, METIN},
        {u"Malzeme"_s, Ondalik(0), PARA},
        {u"İşçilik"_s, Ondalik(0), PARA},
        {u"Satın alınan"_s, Ondalik("84077.91"), PARA},
        {u"Fason"_s, Ondalik(0), PARA},
        {u"Diğer"_s, Ondalik(0), PARA},
        {u"Fire (malzemenin %2,5)"_s, Ondalik(0), PARA},
        {u"Ara toplam"_s, Ondalik("84077.91"), PARA},
        {u"Genel gider (%15)"_s, Ondalik("12611.69"), PARA},
        {u"Maliyet"_s, Ondalik("96689.60"), PARA},
        {u"Kâr payı %20"_s, {}, METIN},
        {u"ÖNERİLEN FİYAT (TL)"_s, Ondalik("116027.52"), PARA},
        {u"Önerilen fiyat (EUR)"_s, Ondalik("3114.83"), PARA},
        {u"Önerilen fiyat (USD)"_s, Ondalik("3305.63"), PARA},
        {{}, {}, METIN},
        {u"Fiyatı olmayan kalem: 1; kuru girilmemiş para: GBP, JPY"_s, {}, METIN},
        {u"Önerilen fiyat yalnız öneridir; teklif ve onay VELORA TERAVIN'de."_s, {}, METIN},
        {{}, {}, METIN},
        {u"İşçilik"_s, {}, METIN},
        {u"  Montaj: 1,5 saat × 333,333 TL"_s, Ondalik("499.9995"), PARA},  // the full product
        {{}, {}, METIN},
        {u"Ek satırlar"_s, {}, METIN},
        {u"  Nakliye (Diğer, EUR)"_s, Ondalik(120), PARA},  // in its own currency
        {u"  Boya (ozel, TRY)"_s, Ondalik("45.5"), PARA},
    };
    const auto ozet = maliyet_ozeti(g.liste.get(), *g.sonuc, *g.dosya, u"Firma.katalog.json"_s, AN);
    ASSERT_EQ(ozet.size(), beklenen.size());
    for (size_t i = 0; i < ozet.size(); ++i) {
        // Counted from 1, so a failure names the row as it is numbered in the sheet.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ozet[i].etiket, beklenen[i].etiket);
        EXPECT_EQ(ozet[i].deger, beklenen[i].deger);
        EXPECT_EQ(ozet[i].bicim, beklenen[i].bicim);
    }
}

TEST(MaliyetOzeti, YalnizTryVeBosBloklar) {
    const zm::maliyet::MaliyetDosyasi dosya;
    const zm::maliyet::Sonuc sonuc;
    // The list pointer may be null, which leaves the parts list name empty. Compared with the 34
    // rows of the full example, two rates, two currency prices and the seven rows of the closing
    // labour and extra blocks are gone, which leaves 23.
    const auto ozet = maliyet_ozeti(nullptr, sonuc, dosya, {}, AN);
    // No labour and no extra lines: the sheet ends with the note (line 20 of the layout).
    ASSERT_EQ(ozet.size(), 23u);
    EXPECT_EQ(hucre_degeri(ozet[1].deger), Hucre());  // empty project code
    EXPECT_EQ(hucre_degeri(ozet[2].deger), Hucre());  // no parts list
    EXPECT_EQ(hucre_degeri(ozet[3].deger), Hucre());
    EXPECT_EQ(ozet[7].etiket, u"  TRY"_s);
    EXPECT_EQ(ozet[7].deger, Hucre(Ondalik(1)));
    EXPECT_EQ(ozet[8].etiket, QString());
    EXPECT_EQ(ozet[19].etiket, u"ÖNERİLEN FİYAT (TL)"_s);
    EXPECT_EQ(ozet[20].etiket, QString());  // no "Önerilen fiyat (" line without currencies
    // With no currency lacking a rate, the label says "yok" instead of ending after the colon.
    EXPECT_EQ(ozet[21].etiket, u"Fiyatı olmayan kalem: 0; kuru girilmemiş para: yok"_s);
    EXPECT_EQ(ozet[22].etiket, u"Önerilen fiyat yalnız öneridir; teklif ve onay VELORA TERAVIN'de."_s);
}

TEST(CikisYaz, ParcaListesiSayfasiHucreHucre) {
    QTemporaryDir klasor;
    const Girdi g;
    const QString yol = klasor.filePath(u"Proje A.xlsx"_s);
    EXPECT_EQ(g.yaz(yol), yol);
    // The target must be the only file in the folder, so a temporary file left behind by saving
    // would fail here.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files), QStringList{u"Proje A.xlsx"_s});

    const zm::xlsx::Okuyucu kitap(yol);
    EXPECT_EQ(kitap.sayfa_adlari(), (QStringList{u"Parça Listesi"_s, u"Maliyet"_s}));
    const auto satirlar = kitap.satirlar(0);
    ASSERT_EQ(satirlar.size(), 4u);
    const std::vector<std::vector<Hucre>> beklenen = {
        {u"ca9993e3647"_s,   u"abc"_s,          u"parca"_s,       u"0012345"_s, u"Festo"_s,
         u"=1+1"_s,          u"Mil"_s,          u"C45"_s,         u"B"_s,       u"adet"_s,
         okunan("2.5"),      u"Satın alınan"_s, okunan("902.85"), u"EUR"_s,     okunan("37.25"),
         okunan("84077.91"), u"katalog"_s,      u"Acme"_s,        {},           u"seviye 3 · geçerli"_s,
         u"acil"_s},
        {satir_kimligi(u"vida|M8"_s),
         u"vida|M8"_s,
         u"norm"_s,
         {},
         {},
         {},
         u"Vida M8"_s,
         {},
         {},
         u"adet"_s,
         okunan("12"),
         u"Satın alınan"_s,
         {},
         {},
         {},
         {},
         {},
         {},
         u"fiyat yok"_s,
         {},
         {}},
        {satir_kimligi(u"k3"_s),
         u"k3"_s,
         {},
         u"0012345"_s,
         {},
         u"=SUM(A1:A3)"_s,
         {},
         {},
         {},
         {},
         okunan("1.23456"),
         u"ozel"_s,
         okunan("0"),
         u"TRY"_s,
         okunan("1"),
         okunan("0"),
         {},
         {},
         u"birim uyuşmuyor · kg ≠ m"_s,
         {},
         {}},
    };
    for (size_t j = 0; j < LISTE_SUTUNLARI.size(); ++j) EXPECT_EQ(satirlar[0][j], Hucre(LISTE_SUTUNLARI[j].baslik));
    for (size_t i = 0; i < beklenen.size(); ++i) {
        // Rows have their full width even when the last cells are empty, because empty cells are
        // written too in order to carry their column format. No padding is needed before
        // comparing.
        ASSERT_EQ(satirlar[i + 1].size(), 21u);
        for (size_t j = 0; j < 21; ++j) {
            // Adds 2 to the row, one for the header and one because sheet rows count from 1, so
            // the first item is traced as A2.
            SCOPED_TRACE(zm::xlsx::hucre_adi(static_cast<int>(i) + 2, static_cast<int>(j) + 1).toStdString());
            EXPECT_EQ(satirlar[i + 1][j], beklenen[i][j]);
        }
    }

    const auto b = sayfa_bicimi(yol, 0);
    EXPECT_TRUE(b.secili);
    EXPECT_EQ(b.donuk, u"A2"_s);
    // 21 columns reach U, and the header plus three items end at row 4.
    EXPECT_EQ(b.suzgec, u"A1:U4"_s);
    EXPECT_EQ(b.uyari_alani, u"A1:U4"_s);
    for (int c = 1; c <= 21; ++c) {
        const ListeSutunu& s = LISTE_SUTUNLARI[static_cast<size_t>(c) - 1];
        SCOPED_TRACE(s.baslik.toStdString());
        EXPECT_EQ(b.hucre(1, c), (HucreBicimi{{}, true, u"DCE6F1"_s}));
        for (int r = 2; r <= 4; ++r) EXPECT_EQ(b.hucre(r, c), (HucreBicimi{s.bicim, false, {}}));  // empty cells too
        const auto sutun = b.sutunlar.find(c);
        ASSERT_NE(sutun, b.sutunlar.end());
        ASSERT_TRUE(sutun->second.genislik);
        // The width in the file may be a fraction larger than the one in the table, so it is
        // accepted up to, but not including, one unit more.
        EXPECT_GE(*sutun->second.genislik, s.genislik);
        EXPECT_LT(*sutun->second.genislik, s.genislik + 1);
        // The row id in column A is written but hidden; the other columns must stay visible.
        EXPECT_EQ(sutun->second.gizli, c == 1);
    }
}

TEST(CikisYaz, MaliyetSayfasiHucreHucre) {
    QTemporaryDir klasor;
    const Girdi g;
    const QString yol = g.yaz(klasor.filePath(u"m.xlsx"_s));
    const auto ozet = maliyet_ozeti(g.liste.get(), *g.sonuc, *g.dosya, u"Firma.katalog.json"_s, AN);
    const auto satirlar = zm::xlsx::Okuyucu(yol).satirlar(1);
    const auto b = sayfa_bicimi(yol, 1);
    ASSERT_EQ(satirlar.size(), ozet.size());
    // Row numbers counted from 1, valid for the contents of Girdi. One more exchange rate would
    // move "Maliyet" and the price down to 21 and 23.
    const QSet<int> kalin = {1, 20, 22};  // the title, "Maliyet" and the suggested price
    for (size_t i = 0; i < ozet.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        SCOPED_TRACE(r);
        const auto& satir = satirlar[i];
        const Hucre a = satir.empty() ? Hucre() : satir[0];
        const Hucre v = satir.size() < 2 ? Hucre() : satir[1];
        EXPECT_EQ(a, hucre_degeri(ozet[i].etiket));
        // Numbers are tested first and go through okunan, since the file holds 96689.60 as the
        // real 96689.6. The "Hazırlandı" row needs its own branch: cikis_yaz used the current
        // time, while ozet was built with the fixed AN, so only the pattern can match.
        if (const auto d = ozet[i].deger.ondalik())
            EXPECT_EQ(v, okunan(d->duz_metin().c_str()));
        else if (ozet[i].etiket == u"Hazırlandı"_s)
            EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d · VELORA ZEMBRA "_s +
                                           QRegularExpression::escape(zm::SURUM) + u'$')
                            .match(v.metin().value_or(QString()))
                            .hasMatch());
        else
            EXPECT_EQ(v, hucre_degeri(ozet[i].deger));
        // Both columns are checked in the blank rows as well, so a spacer row must still have
        // formatted cells.
        EXPECT_EQ(b.hucre(r, 1), (HucreBicimi{METIN, kalin.contains(r), {}}));
        EXPECT_EQ(b.hucre(r, 2), (HucreBicimi{ozet[i].bicim, kalin.contains(r), {}}));
    }
    // Only one sheet may open as selected, and that is the parts list. The summary also has no
    // frozen rows and no filter.
    EXPECT_FALSE(b.secili);
    EXPECT_EQ(b.donuk, QString());
    EXPECT_EQ(b.suzgec, QString());
    EXPECT_EQ(b.uyari_alani, u"A1:B34"_s);
    EXPECT_GE(*b.sutunlar.at(1).genislik, 58);
    EXPECT_LT(*b.sutunlar.at(1).genislik, 59);
    EXPECT_GE(*b.sutunlar.at(2).genislik, 20);
    EXPECT_LT(*b.sutunlar.at(2).genislik, 21);
}

TEST(CikisYaz, SatirsizSonucVeIlerleme) {
    QTemporaryDir klasor;
    const zm::maliyet::Sonuc bos;
    // Pairs a row count with the exact progress calls expected. The values 0.9 and 1.0 come at
    // each size, while row progress shows up in the largest case alone: 1000 rows give 0.4 and
    // 0.8, which fits a report per 500 rows over the first 0.8 of the scale, and 499 rows give
    // none. The doubles are compared without tolerance.
    struct Durum {
        int satir;
        std::vector<double> cagrilar;
    } durumlar[] = {{0, {0.9, 1.0}}, {499, {0.9, 1.0}}, {1000, {0.4, 0.8, 0.9, 1.0}}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.satir);
        auto liste = std::make_shared<zm::liste::ParcaListesi>();
        for (int i = 0; i < d.satir; ++i) {
            zm::liste::Kalem k;
            k.anahtar = QString::number(i);
            liste->kalemler.append(k);
        }
        auto sonuc = std::make_shared<zm::maliyet::Sonuc>();
        sonuc->liste = liste;
        // The rows are built after the last append, when the items no longer move in memory.
        for (const auto& k : liste->kalemler) sonuc->satirlar.emplace_back(k, u"diger"_s);
        std::vector<double> cagrilar;
        const QString yol = klasor.filePath(QString::number(d.satir) + u".xlsx"_s);
        // The list argument is null here, yet the first sheet must still have its rows, which then
        // come from the result.
        cikis_yaz(yol, nullptr, sonuc, std::make_shared<zm::maliyet::MaliyetDosyasi>(), {},
                  [&](double o) { cagrilar.push_back(o); });
        EXPECT_EQ(cagrilar, d.cagrilar);
        const auto b = sayfa_bicimi(yol, 0);
        // Without rows the filter covers just the header, A1:U1; with 1000 rows it ends at U1001.
        EXPECT_EQ(b.suzgec, u"A1:U"_s + QString::number(d.satir + 1));
        EXPECT_TRUE(b.sutunlar.at(1).gizli);
        EXPECT_EQ(zm::xlsx::Okuyucu(yol).satirlar(1).size(), 23u);
    }
}

TEST(CikisYaz, KaydedilemeyinceHedefDegismezBitisBildirilmez) {
    QTemporaryDir klasor;
    const Girdi g;
    std::vector<double> cagrilar;
    // The folder "yok" is never created, so the save itself fails after the workbook content has
    // been prepared.
    const QString yol = klasor.filePath(u"yok/m.xlsx"_s);
    EXPECT_THROW(g.yaz(yol, [&](double o) { cagrilar.push_back(o); }), zm::Hata);
    // 0.9 is reported before saving and 1.0 only after it succeeds. A caller may therefore treat
    // 1.0 as proof that the file is in place.
    EXPECT_EQ(cagrilar, std::vector<double>{0.9});
    EXPECT_FALSE(QFile::exists(yol));
    // A null result is refused with a different exception type than a failed save.
    EXPECT_THROW(cikis_yaz(klasor.filePath(u"x.xlsx"_s), nullptr, nullptr, g.dosya), zm::DegerHatasi);
}

namespace {

// Sets just the code and supplier. The other fields keep their defaults, among them the currency,
// which the catalogue test expects to be TRY.
std::shared_ptr<zm::katalog::Kayit> kayit(QString kod, QString tedarikci) {
    auto k = std::make_shared<zm::katalog::Kayit>();
    k->kod = std::move(kod);
    k->tedarikci = std::move(tedarikci);
    return k;
}

zm::katalog::Katalog ornek_katalog() {
    auto a = kayit(u"0012345"_s, u"Acme"_s);
    a->uretici = u"Festo"_s;
    a->siparis_no = u"=1+1"_s;
    a->tanim = u"Silindir"_s;
    a->birim = u"adet"_s;
    a->paket = Ondalik(6);
    // The price has three decimals and must be stored unrounded. It is also not 1000 less 12.5 %,
    // which would be 875, so a writer that worked the price out from list price and discount would
    // fail.
    a->birim_fiyat = Ondalik("902.855");
    a->para = u"EUR"_s;
    a->liste_fiyati = Ondalik(1000);
    a->iskonto_yuzde = Ondalik("12.5");
    a->tarih = u"2026-12-01"_s;
    a->not_ = u"yıllık"_s;
    a->tercih = true;
    auto b = kayit(u"0012345"_s, u"Beta"_s);  // the same item from a second supplier
    // Both records have the same code, and each must get its own row in this order; merging them
    // by code would lose a supplier.
    return zm::katalog::Katalog({a, b});
}

}  // namespace

TEST(KatalogYaz, HerKayitBirSatirSakliSirada) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Katalog.xlsx"_s);
    EXPECT_EQ(katalog_yaz(yol, ornek_katalog()), yol);
    const zm::xlsx::Okuyucu kitap(yol);
    EXPECT_EQ(kitap.sayfa_adlari(), QStringList{u"Fiyat Kataloğu"_s});
    const auto satirlar = kitap.satirlar(0);
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(satirlar[0], (zm::xlsx::Satir{u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Birim"_s,
                                            u"Boy / paket"_s, u"Alış fiyatı"_s, u"Para"_s, u"Liste fiyatı"_s,
                                            u"İskonto %"_s, u"Tedarikçi"_s, u"Tarih"_s, u"Not"_s, u"Tercih"_s}));
    EXPECT_EQ(satirlar[1], (zm::xlsx::Satir{u"0012345"_s, u"Festo"_s, u"=1+1"_s, u"Silindir"_s, u"adet"_s, okunan("6"),
                                            okunan("902.855"), u"EUR"_s, okunan("1000"), okunan("12.5"), u"Acme"_s,
                                            u"2026-12-01"_s, u"yıllık"_s, u"evet"_s}));
    // A record without preference leaves the last cell empty, where the first record shows "evet".
    // Whole rows are compared, so the trailing empty cells must be present too.
    EXPECT_EQ(satirlar[2],
              (zm::xlsx::Satir{u"0012345"_s, {}, {}, {}, {}, {}, {}, u"TRY"_s, {}, {}, u"Beta"_s, {}, {}, {}}));
    const auto b = sayfa_bicimi(yol, 0);
    EXPECT_EQ(b.donuk, u"A2"_s);
    EXPECT_EQ(b.suzgec, u"A1:N3"_s);
    EXPECT_EQ(b.uyari_alani, u"A1:N3"_s);
    const QStringList bicimler = {METIN, METIN, METIN, METIN, METIN, SAYI,  PARA,
                                  METIN, PARA,  PARA,  METIN, METIN, METIN, METIN};
    for (int c = 1; c <= 14; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(b.hucre(1, c), (HucreBicimi{{}, true, u"DCE6F1"_s}));
        EXPECT_EQ(b.hucre(2, c), (HucreBicimi{bicimler[c - 1], false, {}}));
        EXPECT_EQ(b.hucre(3, c), (HucreBicimi{bicimler[c - 1], false, {}}));
        // Width follows the column format: 16 for text, 13 for quantities and prices.
        const double g = bicimler[c - 1] == METIN ? 16 : 13;
        EXPECT_GE(*b.sutunlar.at(c).genislik, g);
        EXPECT_LT(*b.sutunlar.at(c).genislik, g + 1);
        EXPECT_FALSE(b.sutunlar.at(c).gizli);
    }

    // An empty catalogue still gives a usable sheet with its header row and a filter over A1:N1.
    const QString bos = klasor.filePath(u"Boş.xlsx"_s);
    katalog_yaz(bos, zm::katalog::Katalog());
    EXPECT_EQ(zm::xlsx::Okuyucu(bos).satirlar(0).size(), 1u);
    EXPECT_EQ(sayfa_bicimi(bos, 0).suzgec, u"A1:N1"_s);
}

namespace {

// Every sheet of a workbook as LibreOffice reads it, through its CSV export (UTF-8, values
// unformatted), by sheet name. This LibreOffice names each file "<base>-<sheet>.csv".
std::map<QString, QList<QStringList>> soffice_sayfalari(const QString& yol, const QStringList& adlar) {
    // The CSV folder lies beside the workbook, inside the caller's temporary folder, and is
    // removed together with it.
    const QString klasor = QFileInfo(yol).dir().filePath(u"csv"_s);
    QString cikti;
    // 44 and 34 are the character codes of the comma and the double quote. The final -1 asks for
    // all sheets; without it a single sheet would be exported.
    zm::test::soffice_donustur(
        yol, klasor, u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"_s, &cikti);
    // The conversion log is searched as well, because a program can mend a damaged workbook and
    // still produce output.
    EXPECT_FALSE(cikti.contains(u"error"_s, Qt::CaseInsensitive) || cikti.contains(u"repair"_s, Qt::CaseInsensitive))
        << cikti.toStdString();
    std::map<QString, QList<QStringList>> sayfalar;
    for (const QString& ad : adlar) {
        // completeBaseName drops only the last suffix, so "Proje A.xlsx" and the sheet "Maliyet"
        // give "Proje A-Maliyet.csv".
        const QString csv = QDir(klasor).filePath(QFileInfo(yol).completeBaseName() + u'-' + ad + u".csv"_s);
        if (QFile::exists(csv))
            sayfalar[ad] = zm::liste::csv_oku(csv).satirlar;
        else
            ADD_FAILURE() << "LibreOffice yazmadı: " << ad.toStdString() << "\n" << cikti.toStdString();
    }
    return sayfalar;
}

}  // namespace

TEST(CikisYaz, LibreOfficeAcarDegerlerAyni) {
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir klasor;
    const Girdi g;
    const QString yol = g.yaz(klasor.filePath(u"Proje A.xlsx"_s));
    // Not const, because operator[] of std::map may insert. A sheet that was not exported then
    // gives an empty list, and the size checks below stop the test before any row is indexed.
    auto sayfalar = soffice_sayfalari(yol, {u"Parça Listesi"_s, u"Maliyet"_s});
    const auto& liste = sayfalar[u"Parça Listesi"_s];
    ASSERT_EQ(liste.size(), 4);
    EXPECT_EQ(liste[0].join(u'|'),
              u"Satır kimliği|Anahtar|Tip|Kod|Üretici|Sipariş no|Tanım|Malzeme|Revizyon|Birim|"
              u"Toplam miktar|Tür|Birim fiyat|Para|Kur|Tutar (TL)|Fiyat kaynağı|Tedarikçi|"
              u"Durum|Kod denetimi|Not"_s);
    // The leading zeros and the text =1+1 must survive: a formula cell would have been exported as
    // its result, 2.
    EXPECT_EQ(liste[1].join(u'|'),
              u"ca9993e3647|abc|parca|0012345|Festo|=1+1|Mil|C45|B|adet|2.5|Satın alınan|902.85|"
              u"EUR|37.25|84077.91|katalog|Acme||seviye 3 · geçerli|acil"_s);
    EXPECT_EQ(liste[3].join(u'|'), satir_kimligi(u"k3"_s) +
                                       u"|k3||0012345||=SUM(A1:A3)|||||1.23456|ozel|0|TRY|1|0|||"
                                       u"birim uyuşmuyor · kg ≠ m||"_s);
    const auto& ozet = sayfalar[u"Maliyet"_s];
    const auto beklenen = maliyet_ozeti(g.liste.get(), *g.sonuc, *g.dosya, u"Firma.katalog.json"_s, AN);
    ASSERT_EQ(ozet.size(), static_cast<qsizetype>(beklenen.size()));
    // Index 19 is sheet row 20. Values are exported unformatted, so 96689.60 loses its last zero,
    // and the labour product below keeps four decimals despite its money format.
    EXPECT_EQ(ozet[19], (QStringList{u"Maliyet"_s, u"96689.6"_s}));
    EXPECT_EQ(ozet[21], (QStringList{u"ÖNERİLEN FİYAT (TL)"_s, u"116027.52"_s}));
    EXPECT_EQ(ozet[29], (QStringList{u"  Montaj: 1,5 saat × 333,333 TL"_s, u"499.9995"_s}));
}

TEST(KatalogYaz, LibreOfficeAcarDegerlerAyni) {
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir klasor;
    const QString yol = katalog_yaz(klasor.filePath(u"Katalog.xlsx"_s), ornek_katalog());
    // auto copies the list out of the temporary map; a reference would dangle after this
    // statement.
    const auto satirlar = soffice_sayfalari(yol, {u"Fiyat Kataloğu"_s})[u"Fiyat Kataloğu"_s];
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(satirlar[1].join(u'|'),
              u"0012345|Festo|=1+1|Silindir|adet|6|902.855|EUR|1000|12.5|Acme|2026-12-01|yıllık|evet"_s);
    // Fourteen columns give thirteen separators, so the empty cells are counted as well.
    EXPECT_EQ(satirlar[2].join(u'|'), u"0012345|||||||TRY|||Beta|||"_s);
}
