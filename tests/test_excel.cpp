/*
 * Covers the workbook code in both directions: sheets built in a Kitap and written by kaydet, and
 * price tables read by tablo_oku. kaydet writes a temporary file beside the target, rewrites that
 * archive to add the ignoredErrors elements, and moves the result over the target, so the tests
 * look at the target, at leftovers and at the path named in the error. Long sheets hand over their
 * first rows while they are filled, which limits later changes. Disk failures are staged by
 * replacing the Islemler for one scope. Results are read back with Arsiv as raw XML or with
 * Okuyucu as cells.
 */
#include "zm/xlsx/excel.h"
#include "zm/xlsx/excel_ic.h"

#include "destek/dosya.h"
#include "destek/zip_yazici.h"
#include "destek/katalog.h"
#include "destek/yigin.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/temel/hata.h"
#include "zm/dosya/sistem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <atomic>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::excel;
using zm::Ondalik;
using zm::xlsx::Hucre;
using zm::xlsx::Satir;

// Lets googletest print a QString as text in its failure messages. It has to stay outside the
// unnamed namespace, beside QString in the global one, to be found by argument-dependent lookup.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

std::string s(const QString& m) { return m.toStdString(); }

}  // namespace

// None and the empty text both give the empty cell. A single blank, zero and false are real values
// and must come through as they are.
TEST(Deger, YalnizBosVeBosMetinBosHucreOlur) {
    struct Durum {
        Hucre girdi;
        Hucre beklenen;
    } durumlar[] = {
        {Hucre(), Hucre()},
        {Hucre(u""_s), Hucre()},
        {Hucre(u" "_s), Hucre(u" "_s)},
        {Hucre(0), Hucre(0)},
        {Hucre(Ondalik(0)), Hucre(Ondalik(0))},
        {Hucre(false), Hucre(false)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(static_cast<int>(d.girdi.tur()));
        EXPECT_EQ(hucre_degeri(d.girdi), d.beklenen);
    }
}

TEST(SatirKimligi, AnahtarinSha1Basindan) {
    // The id is the letter c followed by the first ten hex digits of the SHA-1 of the key; the
    // hash of "abc" begins a9993e3647. That makes eleven characters for an empty key as well as
    // for a long one.
    EXPECT_EQ(satir_kimligi(u"abc"_s), u"ca9993e3647"_s);
    EXPECT_EQ(satir_kimligi(u"Ğ|ş"_s), satir_kimligi(u"Ğ|ş"_s));
    for (const QString& a : {u""_s, u"K-1|M8"_s, u"çok uzun bir anahtar çok uzun bir anahtar"_s}) {
        const QString k = satir_kimligi(a);
        EXPECT_EQ(k.size(), 11);
        EXPECT_TRUE(k.startsWith(u'c'));
    }
}

TEST(SayfaAdi, TemizlerKeserVeTeklestirir) {
    const QString kirk = QString(40, u'a');
    // Thirty letters and an apostrophe fill the 31 characters Excel allows. Excel refuses a sheet
    // name that ends in an apostrophe, so it is dropped and thirty letters remain.
    const QString otuz_kesme = QString(30, u'b') + u"'xyz"_s;  // the cut ends in an apostrophe
    // The name is exactly 31 characters long with the apostrophe in 27th place, so the first
    // request keeps it whole. The second needs four characters for " (2)", which cuts the name to
    // 27 and leaves the apostrophe last; it goes too, and the result is 26 letters and the suffix.
    const QString yirmialti_kesme = QString(26, u'd') + u"'efgh"_s;
    struct Durum {
        const char* ad;
        // The requests of one case run in order against one set of used names, so each expected
        // name depends on the requests before it.
        std::vector<std::pair<std::optional<QString>, QString>> istekler;
    } durumlar[] = {
        {"yasak karakterler", {{u"Ara/Toplam: [A]"_s, u"Ara-Toplam- -A-"_s}, {u"a*b?c\\d"_s, u"a-b-c-d"_s}}},
        {"kesme işaretleri", {{u"'Ali'nin'"_s, u"Ali'nin"_s}, {u"'''"_s, u"-"_s}}},
        {"boş adlar", {{std::nullopt, u"-"_s}, {u""_s, u"- (2)"_s}, {u"-"_s, u"- (3)"_s}}},
        {"katlama", {{u"Özet"_s, u"Özet"_s}, {u"ÖZET"_s, u"ÖZET (2)"_s}, {u"özet"_s, u"özet (3)"_s}}},
        {"Türkçe i de", {{u"Satın Alma"_s, u"Satın Alma"_s}, {u"SATIN ALMA"_s, u"SATIN ALMA (2)"_s}}},
        {"ı, I, i ve İ bir",
         {{u"Işık Ltd"_s, u"Işık Ltd"_s},
          {u"IŞIK LTD"_s, u"IŞIK LTD (2)"_s},
          {u"ışık ltd"_s, u"ışık ltd (3)"_s},
          {u"İzmir"_s, u"İzmir"_s},
          {u"izmir"_s, u"izmir (2)"_s},
          {u"IZMIR"_s, u"IZMIR (3)"_s}}},
        {"büyük küçükten fazlası ayrı",
         {{u"Işık Ltd"_s, u"Işık Ltd"_s}, {u"Işık Ltd."_s, u"Işık Ltd."_s}, {u"Isik Ltd"_s, u"Isik Ltd"_s}}},
        {"31 karakter", {{kirk, kirk.left(31)}, {kirk, kirk.left(27) + u" (2)"_s}, {kirk, kirk.left(27) + u" (3)"_s}}},
        {"kesimden sonra kesme işareti",
         {{otuz_kesme, QString(30, u'b')},
          {yirmialti_kesme, yirmialti_kesme.left(31)},
          {yirmialti_kesme, QString(26, u'd') + u" (2)"_s}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A fresh set for each case, as for a new workbook.
        QSet<QString> kullanilan;
        for (const auto& [ad, beklenen] : d.istekler) {
            const auto once = kullanilan.size();
            const QString sonuc = sayfa_adi(ad, kullanilan);
            EXPECT_EQ(s(sonuc), s(beklenen));
            EXPECT_EQ(kullanilan.size(), once + 1);
            // The set holds folded names and not the visible ones, because Excel treats Özet and
            // ÖZET as the same sheet. Code that fills this set by other means has to fold with
            // sayfa_adi_katla as well.
            EXPECT_TRUE(kullanilan.contains(sayfa_adi_katla(sonuc)));
        }
    }
}

TEST(SayfaAdi, OnuncuIstekteIkiBasamak) {
    const QString kirk = QString(40, u'k');
    QSet<QString> kullanilan;
    QString son;
    // The first request gets no number, so the tenth gets (10). That suffix is five characters
    // long, which leaves 26 for the name and keeps the total at 31.
    for (int i = 0; i < 10; ++i) son = sayfa_adi(kirk, kullanilan);
    EXPECT_EQ(s(son), s(kirk.left(26) + u" (10)"_s));
    EXPECT_EQ(son.size(), 31);
}

TEST(Baslik, KalinDolguluGenislikliVeDondurulmus) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // Four headings but three widths: the surplus heading is written, but gets neither style nor
    // width.
    baslik_yaz(ws, {u"Kod"_s, u"Tanım"_s, u"Not"_s, u"Fazla"_s}, {12, 40, 20});
    const Stil baslik{.sayi_bicimi = {}, .kalin = true, .dolgu = BASLIK_DOLGUSU};
    EXPECT_EQ(ws.son_satir(), 1);
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ws.stil(1, c), baslik);
        // Cells and columns count from 1 while sutunlar() is indexed from 0, hence the c - 1
        // below. The size check stops the test before an index out of range.
        ASSERT_GE(ws.sutunlar().size(), 3u);
        EXPECT_TRUE(ws.sutunlar()[static_cast<size_t>(c - 1)].genislik.has_value());
    }
    EXPECT_EQ(ws.deger(1, 2), Hucre(u"Tanım"_s));
    EXPECT_EQ(ws.deger(1, 4), Hucre(u"Fazla"_s));
    EXPECT_EQ(ws.stil(1, 4), Stil{});  // a header without a width stays plain
    EXPECT_EQ(ws.sutunlar()[1].genislik, 40);
    // The first cell that scrolls is row 2, column 1: the header row stays in view and no column
    // is frozen.
    EXPECT_EQ(ws.donuk(), std::make_pair(2, 1));
}

TEST(SatirlariYaz, IlerlemeHer500Satirda) {
    struct Durum {
        int satir;
        qsizetype toplam;
        bool geri_cagirma;
        // Each value is 0.8 times the rows written so far, divided by toplam: 500 of 1250 rows
        // give 0.8 × 0.4 = 0.32. The last fifth is thus left for the work that follows. 499 rows
        // bring no call, and neither do the 250 rows after the thousandth.
        std::vector<double> beklenen;
    } durumlar[] = {
        {0, 0, true, {}},        {499, 499, true, {}}, {1000, 1000, true, {0.4, 0.8}}, {1250, 1250, true, {0.32, 0.64}},
        {500, 0, true, {400.0}},  // toplam 0 divides by 1
        {1000, 1000, false, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.satir);
        Kitap kitap;
        Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
        baslik_yaz(ws, {u"A"_s}, {10});
        std::vector<Satir> satirlar(static_cast<size_t>(d.satir), Satir{Hucre(1)});
        std::vector<double> cagrilar;
        // A default-built Ilerleme is an empty callback, which satirlari_yaz must accept without
        // calling it.
        satirlari_yaz(ws, satirlar, {SAYI},
                      d.geri_cagirma ? Ilerleme([&](double o) { cagrilar.push_back(o); }) : Ilerleme(), d.toplam);
        ASSERT_EQ(cagrilar.size(), d.beklenen.size());
        for (size_t i = 0; i < cagrilar.size(); ++i) EXPECT_DOUBLE_EQ(cagrilar[i], d.beklenen[i]);
        // The header written before takes one row more.
        EXPECT_EQ(ws.son_satir(), d.satir + 1);
    }
}

TEST(SatirlariYaz, HerSatirBirSatirHerHucreSutunBiciminde) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    baslik_yaz(ws, {u"Kod"_s, u"Miktar"_s, u"Fiyat"_s}, {10, 10, 10});
    // Three rows of different shape against three formats: one with no values, one too short and
    // one too long. They also hold texts that look like a formula and like a number with leading
    // zeros, both of which must stay text.
    const std::vector<Satir> satirlar{
        {Hucre(), Hucre(), Hucre()},
        {Hucre(u"=SUM(A1:A3)"_s), Hucre(Ondalik("1.23456"))},
        {Hucre(u"0012345"_s), Hucre(7), Hucre(Ondalik("12.50")), Hucre(u"fazla"_s)},
    };
    satirlari_yaz(ws, satirlar, {METIN, SAYI, PARA});
    EXPECT_EQ(ws.son_satir(), 4);
    for (int c = 1; c <= 3; ++c) {  // a row of none values is still a row of styled cells
        EXPECT_TRUE(ws.var_mi(2, c));
        EXPECT_EQ(ws.deger(2, c), Hucre());
    }
    EXPECT_EQ(ws.stil(2, 1).sayi_bicimi, METIN);
    EXPECT_EQ(ws.stil(3, 2).sayi_bicimi, SAYI);
    EXPECT_EQ(ws.deger(3, 1), Hucre(u"=SUM(A1:A3)"_s));
    EXPECT_EQ(ws.deger(3, 2), Hucre(1.23456));
    EXPECT_FALSE(ws.var_mi(3, 3));  // a short row gets cells for its values only
    EXPECT_EQ(ws.deger(4, 1), Hucre(u"0012345"_s));
    EXPECT_FALSE(ws.var_mi(4, 4));  // beyond the last format
    EXPECT_EQ(ws.son_sutun(), 3);

    // This is a copy, so changing it does nothing to the sheet until stil_ver puts it back. The
    // checks below make sure that the other cells of the column, which were given the same format,
    // stay plain.
    Stil kalin = ws.stil(4, 3);
    kalin.kalin = true;
    ws.stil_ver(4, 3, kalin);
    EXPECT_TRUE(ws.stil(4, 3).kalin);
    EXPECT_EQ(ws.stil(4, 3).sayi_bicimi, PARA);
    EXPECT_FALSE(ws.stil(2, 3).kalin);
    EXPECT_EQ(ws.stil(2, 3), (Stil{.sayi_bicimi = PARA, .kalin = false, .dolgu = {}}));
}

TEST(SatirlariYaz, GeriCagirmaHatasiYukari) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    std::vector<Satir> satirlar(600, Satir{Hucre(1)});
    EXPECT_THROW(satirlari_yaz(
                     ws, satirlar, {SAYI}, [](double) { throw zm::Hata(u"dur"_s); }, 600),
                 zm::Hata);
    // The callback first runs after row 500 and throws there. The exception reaches the caller,
    // and the rows written up to then stay in the sheet.
    EXPECT_EQ(ws.son_satir(), 500);
}

TEST(KullanilanAlan, HucrelerinKapsadigiDikdortgen) {
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // A sheet without cells still reports a valid range, A1:A1.
    EXPECT_EQ(ws.kullanilan_alan(), u"A1:A1"_s);
    ws.yaz(3, 2, Hucre(u"x"_s));
    EXPECT_EQ(ws.kullanilan_alan(), u"B3:B3"_s);
    ws.yaz(5, 28, Hucre(1));
    // Column 28 is AB. The range is the smallest rectangle around the two cells, so it begins at
    // B3 and not at A1.
    EXPECT_EQ(ws.kullanilan_alan(), u"B3:AB5"_s);
}

namespace {

const QByteArray BAS = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                       "\n"
                       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
// The cell text contains an escaped "<drawing", which must not be taken for the element of that
// name.
const QByteArray VERI =
    "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lt;drawing</t></is></c></row></sheetData>";
// The element for the range A1:C9. It tells Excel not to mark numbers stored as text in that
// range.
const QByteArray ELEMAN = R"(<ignoredErrors><ignoredError sqref="A1:C9" numberStoredAsText="1"/></ignoredErrors>)";

}  // namespace

// Spreadsheet XML fixes the order of a worksheet's children, and Excel reports a file with a child
// out of place as damaged. The new element must therefore stand before drawing, legacyDrawing,
// picture, tableParts and extLst, or before the closing tag when none of them is present.
TEST(UyariElemani, YeriUstDuzeyCocuklaraGore) {
    struct Durum {
        const char* ad;
        QByteArray girdi;
        // When tableParts stands before drawing, the element goes before drawing: the order of the
        // searched names decides, not the place in the text. A tag inside a comment or deeper in
        // the tree does not count. An existing ignoredErrors gets one more child instead of a
        // second element beside it, and a prefix on the root is carried over to the new tags. Text
        // without a worksheet, or without its closing tag, comes back unchanged.
        QByteArray beklenen;
    } durumlar[] = {
        {"yalnız kapanış", BAS + VERI + "</worksheet>", BAS + VERI + ELEMAN + "</worksheet>"},
        {"drawing ve tableParts", BAS + VERI + "<drawing r:id=\"r1\"/><tableParts count=\"1\"/></worksheet>",
         BAS + VERI + ELEMAN + "<drawing r:id=\"r1\"/><tableParts count=\"1\"/></worksheet>"},
        {"liste sırası belirler", BAS + VERI + "<tableParts count=\"1\"/><drawing r:id=\"r1\"/></worksheet>",
         BAS + VERI + "<tableParts count=\"1\"/>" + ELEMAN + "<drawing r:id=\"r1\"/></worksheet>"},
        {"legacyDrawing", BAS + VERI + "<pageMargins/><legacyDrawing r:id=\"r2\"/></worksheet>",
         BAS + VERI + "<pageMargins/>" + ELEMAN + "<legacyDrawing r:id=\"r2\"/></worksheet>"},
        {"extLst", BAS + VERI + "<extLst><ext uri=\"x\"/></extLst></worksheet>",
         BAS + VERI + ELEMAN + "<extLst><ext uri=\"x\"/></extLst></worksheet>"},
        {"picture da sonra gelir", BAS + VERI + "<picture r:id=\"r3\"/></worksheet>",
         BAS + VERI + ELEMAN + "<picture r:id=\"r3\"/></worksheet>"},
        {"koşullu biçimdeki extLst sayılmaz",
         BAS + VERI +
             "<conditionalFormatting sqref=\"A1\"><cfRule type=\"x\"><extLst/></cfRule></conditionalFormatting></worksheet>",
         BAS + VERI + "<conditionalFormatting sqref=\"A1\"><cfRule type=\"x\"><extLst/></cfRule></conditionalFormatting>" +
             ELEMAN + "</worksheet>"},
        {"yorumdaki etiket sayılmaz", BAS + VERI + "<!-- <drawing --><pageMargins/></worksheet>",
         BAS + VERI + "<!-- <drawing --><pageMargins/>" + ELEMAN + "</worksheet>"},
        {"var olanla birleşir",
         BAS + VERI + R"(<ignoredErrors><ignoredError sqref="D1" formula="1"/></ignoredErrors><drawing/></worksheet>)",
         BAS + VERI +
             R"(<ignoredErrors><ignoredError sqref="D1" formula="1"/><ignoredError sqref="A1:C9" numberStoredAsText="1"/></ignoredErrors><drawing/></worksheet>)"},
        {"boş var olan", BAS + VERI + "<ignoredErrors/></worksheet>", BAS + VERI + ELEMAN + "</worksheet>"},
        {"önekli kök", R"(<x:worksheet xmlns:x="m"><x:sheetData/></x:worksheet>)",
         R"(<x:worksheet xmlns:x="m"><x:sheetData/><x:ignoredErrors><x:ignoredError sqref="A1:C9" numberStoredAsText="1"/></x:ignoredErrors></x:worksheet>)"},
        {"hiçbiri yok", R"(<workbook><sheets/></workbook>)", R"(<workbook><sheets/></workbook>)"},
        {"kapanışsız", BAS + VERI, BAS + VERI},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(uyari_elemani_ekle(d.girdi, u"A1:C9"_s).toStdString(), d.beklenen.toStdString());
    }
}

TEST(UyarilariKapat, YalnizAlaniOlanSayfalarDegisir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::XlsxKitap kitap;
    for (int i = 1; i <= 4; ++i)
        kitap.sayfalar.push_back({u"S%1"_s.arg(i), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"});
    kitap.paylasilan = {u"x"_s};
    zm::test::xlsx_yaz(yol, kitap);
    QStringList once_adlar;
    std::map<QString, QByteArray> once;
    {
        // The archive is closed at the end of this block, before the file is replaced; Windows
        // refuses to replace a file that is open.
        const zm::xlsx::Arsiv a(yol);
        once_adlar = a.uyeler();
        for (const QString& u : once_adlar) once[u] = a.oku(u);
    }
    {
        zm::test::AcikTasimaYok tasima;
        const zm::sistem::IslemlerYerine yerine(tasima);
        // The ranges belong to the sheets by position. None and the empty text leave sheets 2 and
        // 3 alone, and the fifth range has no sheet and is passed over.
        ic::uyarilari_kapat(yol, {u"A1:A1"_s, std::nullopt, u""_s, u"A1:B2"_s, u"A1:A5"_s});
        // The rewritten archive takes the place of the old one in a single move.
        EXPECT_EQ(tasima.tasinan, 1);
    }
    EXPECT_FALSE(QFile::exists(yol + u".tmp"_s));
    const zm::xlsx::Arsiv a(yol);
    // The members must keep their names and their order; the loop then compares their content one
    // by one.
    ASSERT_EQ(a.uyeler(), once_adlar);
    for (const QString& u : once_adlar) {
        SCOPED_TRACE(s(u));
        const QByteArray simdi = a.oku(u);
        if (u == u"xl/worksheets/sheet1.xml"_s || u == u"xl/worksheets/sheet4.xml"_s) {
            EXPECT_NE(simdi, once[u]);
            EXPECT_TRUE(simdi.contains("numberStoredAsText=\"1\""));
        } else {
            EXPECT_EQ(simdi, once[u]);
        }
    }
    EXPECT_TRUE(a.oku(u"xl/worksheets/sheet4.xml"_s).contains("sqref=\"A1:B2\""));
}

TEST(UyarilariKapat, ZipOlmayanDosyaTmpYaratmadanDurur) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::dosya_yaz(yol, "düz metin");
    // The file is opened as an archive first, so the failure comes before the .tmp file is
    // created.
    EXPECT_THROW(ic::uyarilari_kapat(yol, {u"A1:A1"_s}), zm::XlsxHatasi);
    EXPECT_FALSE(QFile::exists(yol + u".tmp"_s));
}

namespace {

// Refuses the move onto one given path and lets others through. With the user's file as that path,
// kaydet gets through its earlier steps and fails at the very last one.
class HedefeTasimaReddi : public zm::sistem::Islemler {
public:
    explicit HedefeTasimaReddi(QString hedef) : hedef_(std::move(hedef)) {}
    void uzerine_tasi(const QString& kaynak, const QString& hedef) override {
        if (hedef == hedef_) throw zm::DosyaHatasi(hedef, u"erişim reddedildi"_s);
        Islemler::uzerine_tasi(kaynak, hedef);
    }

private:
    QString hedef_;
};

// A two-sheet workbook: a table and an empty sheet.
void ornek_kitap(Kitap& kitap) {
    Sayfa& ws = kitap.sayfa_ekle(u"Parça Listesi"_s);
    baslik_yaz(ws, {u"Kod"_s, u"Miktar"_s, u"Fiyat"_s}, {10, 12, 12});
    satirlari_yaz(ws,
                  std::vector<Satir>{{Hucre(u"0012345"_s), Hucre(Ondalik("1.5")), Hucre(Ondalik("902.85"))},
                                     {Hucre(u"=1+1"_s), Hucre(), Hucre(Ondalik("12.50"))}},
                  {METIN, SAYI, PARA});
    kitap.sayfa_ekle(u"Boş"_s);
}

}  // namespace

TEST(Kaydet, YalnizHedefKalirUyariHerSayfada) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Çıktı.xlsx"_s);
    // The target already exists, so the save has to replace it and not merely create it.
    zm::test::dosya_yaz(yol, "eski içerik");
    Kitap kitap;
    ornek_kitap(kitap);
    {
        zm::test::AcikTasimaYok tasima;
        const zm::sistem::IslemlerYerine yerine(tasima);
        kaydet(kitap, yol);
        // Two moves: the rewritten archive over the temporary file, then the temporary file over
        // the target.
        EXPECT_EQ(tasima.tasinan, 2);
    }
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Çıktı.xlsx"_s});
    const zm::xlsx::Arsiv a(yol);
    const QByteArray birinci = a.oku(u"xl/worksheets/sheet1.xml"_s);
    EXPECT_EQ(birinci.count("<ignoredErrors>"), 1);
    // The header and two rows of three columns make A1:C3. The empty sheet gets the element too,
    // for A1:A1.
    EXPECT_TRUE(birinci.contains(R"(<ignoredError sqref="A1:C3" numberStoredAsText="1"/>)"));
    EXPECT_TRUE(a.oku(u"xl/worksheets/sheet2.xml"_s).contains(R"(<ignoredError sqref="A1:A1" numberStoredAsText="1"/>)"));
    EXPECT_EQ(zm::xlsx::Okuyucu(yol).sayfa_adlari(), (QStringList{u"Parça Listesi"_s, u"Boş"_s}));
}

TEST(Kaydet, SonTasimaReddedilinceHedefDegismez) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::dosya_yaz(yol, "eski içerik");
    Kitap kitap;
    ornek_kitap(kitap);
    HedefeTasimaReddi red(yol);
    zm::sistem::IslemlerYerine yerine(red);
    EXPECT_THROW(kaydet(kitap, yol), zm::DosyaHatasi);
    EXPECT_EQ(zm::test::dosya_oku(yol), "eski içerik");
    // When the last move is refused the temporary file is complete, so it is kept: the user's
    // export is not lost and can be opened from there. Compare YazmaHatasiGeciciBirakmaz, where
    // the file is unfinished and must go.
    const QStringList gecici = zm::test::gecici_kitaplar(yol);
    ASSERT_EQ(gecici.size(), 1);
    EXPECT_TRUE(gecici[0].endsWith(u".yaziliyor"_s));
    EXPECT_EQ(zm::xlsx::Okuyucu(gecici[0]).sayfa_adlari().size(), 2);
}

TEST(Kaydet, KlasorYoksaHataYukari) {
    QTemporaryDir klasor;
    Kitap kitap;
    ornek_kitap(kitap);
    // Unlike json_yaz, kaydet does not create a missing directory.
    EXPECT_THROW(kaydet(kitap, klasor.filePath(u"yok/k.xlsx"_s)), zm::DosyaHatasi);
}

namespace {

// A workbook whose every cell names its writer, over two sheets.
void imzali_kitap(Kitap& kitap, const QString& imza) {
    for (const QString& ad : {u"Bir"_s, u"İki"_s}) {
        Sayfa& ws = kitap.sayfa_ekle(ad);
        std::vector<Satir> satirlar;
        // The text cell carries the writer's sign, the sheet and the row number, so rows from two
        // writers cannot be mistaken for one another.
        for (int i = 1; i <= 300; ++i) satirlar.push_back({Hucre(imza + ad + QString::number(i)), Hucre(i)});
        satirlari_yaz(ws, satirlar, {METIN, SAYI});
    }
}

void imzali_kaydet(const QString& imza, const QString& yol) {
    Kitap kitap;
    imzali_kitap(kitap, imza);
    kaydet(kitap, yol);
}

std::vector<std::vector<Satir>> okunan(const QString& yol) {
    const zm::xlsx::Okuyucu wb(yol);
    std::vector<std::vector<Satir>> sayfalar;
    // yogun() gives the rows as a plain vector, so two workbooks can be compared with ==.
    for (qsizetype i = 0; i < wb.sayfa_adlari().size(); ++i) sayfalar.push_back(wb.satirlar(i).yogun());
    return sayfalar;
}

}  // namespace

// Two programs export to one file at once: each save writes only its own temporary file, so the
// target is always one whole workbook.
TEST(Kaydet, IkiKayitAyniHedefiYirtmaz) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"ortak.xlsx"_s);
    // A workbook is saved once: each save builds its own.
    imzali_kaydet(u"A"_s, yol);
    const auto a_okunan = okunan(yol);
    imzali_kaydet(u"B"_s, yol);
    const auto b_okunan = okunan(yol);
    // If both workbooks read alike, the check in the loop could not tell one writer's file from
    // the other's.
    ASSERT_NE(a_okunan, b_okunan);
    // A clash between two saves depends on timing, so one round proves little; forty give it more
    // chances to appear.
    for (int tur = 0; tur < 40; ++tur) {
        SCOPED_TRACE(tur);
        std::atomic<int> hazir{0};
        std::optional<QString> hata;
        std::mutex kilit;
        const auto kaydet = [&](const QString& imza) {
            Kitap k;
            imzali_kitap(k, imza);
            // Each thread builds its workbook first and then waits for the other, so that the two
            // saves overlap as far as possible.
            ++hazir;
            while (hazir < 2) std::this_thread::yield();
            try {
                // The full name is needed, because the lambda around it is itself called kaydet.
                zm::excel::kaydet(k, yol);
            } catch (const zm::Hata& h) {
                // Both threads may fail in the same round, so writing the message is guarded. It
                // is read after both joins and needs no lock there.
                const std::lock_guard<std::mutex> tut(kilit);
                hata = h.mesaj();
            }
        };
        std::thread t1(kaydet, u"A"_s), t2(kaydet, u"B"_s);
        t1.join();
        t2.join();
        ASSERT_EQ(hata, std::nullopt);
        const auto simdi = okunan(yol);
        ASSERT_TRUE(simdi == a_okunan || simdi == b_okunan);
        // Neither save may leave its own temporary file behind, even though the other was working
        // in the same directory.
        ASSERT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"ortak.xlsx"_s});
    }
}

// Excel repairs a workbook whose cell holds more than 32,767 characters: the text is cut there,
// never inside a character, and the cut cells are counted.
TEST(Kaydet, UzunMetinHucreSinirindaKesilir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"uzun.xlsx"_s);
    // The emoji takes two UTF-16 units, so "cift" is 32,768 units long. Cutting at 32,767 would
    // leave half of a surrogate pair; the whole emoji goes and 32,766 letters stay. "tam" is
    // exactly as long as the limit.
    const QString tam(32767, u'a'), uzun = QString(40000, u'b'), cift = QString(32766, u'c') + u"😀"_s;
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    satirlari_yaz(ws, std::vector<Satir>{{Hucre(tam)}, {Hucre(uzun)}, {Hucre(cift)}}, {METIN});
    // The count is known before kaydet, so the cutting happens when the cells are written. "tam"
    // fits and is not counted.
    EXPECT_EQ(kitap.kesilen(), 2);
    kaydet(kitap, yol);
    const auto satirlar = zm::xlsx::Okuyucu(yol).satirlar(0);
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(satirlar[0][0], Hucre(tam));
    EXPECT_EQ(satirlar[1][0], Hucre(QString(32767, u'b')));
    EXPECT_EQ(satirlar[2][0], Hucre(QString(32766, u'c')));
}

TEST(Kaydet, GeciciAdlari) {
    // A temporary name is the target's name, an optional part of 16 hex digits, ".yaziliyor", and
    // after it an optional ".tmp" and a short random ending. Names that match are candidates for
    // removal, so the refusals matter most: four digits are too few, "ak.xlsx" is another target,
    // and an ending after the random part is not accepted.
    struct Durum {
        const char* ad;
        bool bizim;
    } durumlar[] = {
        {"k.xlsx.0123456789abcdef.yaziliyor", true},
        {"k.xlsx.0123456789abcdef.yaziliyor.tmp", true},
        {"k.xlsx.0123456789abcdef.yaziliyor.tmp.Ab12Cd", true},  // the zip library's own
        {"k.xlsx.0123456789abcdef.yaziliyor.Ab12Cd", true},
        {"k.xlsx.0123456789abcdef.yaziliyor.0a1b2c3d", true},  // its form on Windows
        {"k.xlsx.yaziliyor", true},                            // the fixed names of earlier versions
        {"k.xlsx.yaziliyor.tmp", true},
        {"k.xlsx.yaziliyor.tmp.Ab12Cd", true},
        {"k.xlsx", false},
        {"k.xlsx.yaziliyor.xlsx", false},  // the user's own file
        {"k.xlsx.0123.yaziliyor", false},
        {"ak.xlsx.yaziliyor", false},  // another target's
        {"k.xlsx.yaziliyor.tmp.Ab12Cd.tmp", false},
        {"k.xlsxyaziliyor", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(ic::gecici_adi_mi(QString::fromUtf8(d.ad), u"k.xlsx"_s), d.bizim);
    }
    EXPECT_TRUE(ic::gecici_adi_mi(u"[a]*.xlsx.yaziliyor"_s, u"[a]*.xlsx"_s));  // no pattern in a name
    // Read as a pattern, [ab]a.xlsx would match ba.xlsx, and the next save could then remove the
    // leftovers of another target.
    EXPECT_FALSE(ic::gecici_adi_mi(u"ba.xlsx.yaziliyor"_s, u"[ab]a.xlsx"_s));
}

// What killed saves of the target left: an hour old, no running save's, and removed by the next
// save; a fresh one may be another program's save still going, and other files are not ours.
TEST(Kaydet, TerkEdilmisGecicilerSilinir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    const QStringList eskiler{u"k.xlsx.yaziliyor"_s, u"k.xlsx.yaziliyor.tmp.Ab12Cd"_s,
                              u"k.xlsx.00000000000000aa.yaziliyor"_s, u"k.xlsx.00000000000000aa.yaziliyor.tmp"_s};
    const QStringList kalanlar{u"a.xlsx.yaziliyor"_s, u"k.xlsx.00000000000000bb.yaziliyor"_s, u"k.xlsx.yaziliyor.xlsx"_s};
    for (const QString& ad : eskiler + kalanlar) zm::test::dosya_yaz(klasor.filePath(ad), "yarım");
    // The file with bb keeps its current time and survives for its age. The other two survivors
    // are made as old as the abandoned ones, so that only their names can save them.
    for (const QString& ad : eskiler + QStringList{u"a.xlsx.yaziliyor"_s, u"k.xlsx.yaziliyor.xlsx"_s})
        zm::test::zaman_ayarla(klasor.filePath(ad), QDateTime::currentDateTime().addSecs(-3700));
    Kitap kitap;
    ornek_kitap(kitap);
    kaydet(kitap, yol);
    QStringList beklenen = kalanlar + QStringList{u"k.xlsx"_s};
    // The directory listing comes sorted by name, so the expected list has to be sorted too.
    beklenen.sort();
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), beklenen);
}

// A full disk while the archive is rewritten: nothing of the save stays, and the error names the
// user's file.
TEST(Kaydet, YazmaHatasiGeciciBirakmaz) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::dosya_yaz(yol, "eski içerik");
    struct DiskDolu : zm::sistem::Islemler {
        void uzerine_tasi(const QString& kaynak, const QString& hedef) override {
            // This is the first of the two moves, known by its source ending in .tmp. The target
            // here is the temporary workbook, so the error thrown names that file; kaydet has to
            // pass it on with the user's path, which is checked below.
            if (kaynak.endsWith(u".tmp"_s)) throw zm::DosyaHatasi(hedef, u"aygıtta yer kalmadı"_s);
            Islemler::uzerine_tasi(kaynak, hedef);
        }
    } dolu;
    const zm::sistem::IslemlerYerine yerine(dolu);
    Kitap kitap;
    ornek_kitap(kitap);
    try {
        kaydet(kitap, yol);
        ADD_FAILURE() << "hata bekleniyordu";
    } catch (const zm::DosyaHatasi& h) {
        EXPECT_EQ(h.yol(), yol);
        EXPECT_EQ(h.neden(), u"aygıtta yer kalmadı"_s);
    }
    EXPECT_EQ(zm::test::dosya_oku(yol), "eski içerik");
    // The listing includes hidden files and shows that both the unfinished workbook and its
    // rewritten copy are gone.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"k.xlsx"_s});
}

TEST(Kaydet, GeriOkumaAyniDegerVeTurler) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    struct Durum {
        Hucre yazilan;
        QString bicim;
        // Differs from yazilan where the format keeps less than the cell type: the decimal 7 comes
        // back as an integer, 12.50 as the floating-point 12.5, and a date as a date-time at
        // midnight. 28 February 1900 lies before the day that Excel's calendar counts but that did
        // not exist, so its day number is shifted against later ones. The text _x0041_ must itself
        // be escaped on writing, or it would come back as the letter A.
        Hucre okunan;
    } durumlar[] = {
        {Hucre(u"=1+1"_s), METIN, Hucre(u"=1+1"_s)},
        {Hucre(u"0012345"_s), METIN, Hucre(u"0012345"_s)},
        {Hucre(u" İşçilik ₺ 😀 "_s), METIN, Hucre(u" İşçilik ₺ 😀 "_s)},
        {Hucre(u"a<b>&\"c\""_s), {}, Hucre(u"a<b>&\"c\""_s)},
        {Hucre(), METIN, Hucre()},
        {Hucre(7), {}, Hucre(7)},
        {Hucre(Ondalik("7")), SAYI, Hucre(7)},
        {Hucre(Ondalik("12.50")), PARA, Hucre(12.5)},
        {Hucre(Ondalik("1.23456")), SAYI, Hucre(1.23456)},
        {Hucre(Ondalik("-1234567.891")), KUR, Hucre(-1234567.891)},
        {Hucre(true), {}, Hucre(true)},
        {Hucre(QDate(2024, 1, 5)), {}, Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))},
        {Hucre(QDateTime(QDate(1900, 2, 28), QTime(6, 0))), {}, Hucre(QDateTime(QDate(1900, 2, 28), QTime(6, 0)))},
        {Hucre(QTime(13, 30)), {}, Hucre(QTime(13, 30))},
        // What XML cannot hold, a CR, and texts that read like the escape itself.
        {Hucre(u"x\u0001y\u001F"_s), METIN, Hucre(u"x\u0001y\u001F"_s)},
        {Hucre(u"a\uFFFEb\uFFFF"_s), METIN, Hucre(u"a\uFFFEb\uFFFF"_s)},
        {Hucre(u"_x0041_"_s), METIN, Hucre(u"_x0041_"_s)},
        {Hucre(u"__x005F_x0041__"_s), METIN, Hucre(u"__x005F_x0041__"_s)},
        {Hucre(u"a\r\nb\rc"_s), METIN, Hucre(u"a\r\nb\rc"_s)},
    };
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // Each case gets its own row in column B, so the sheet starts away from column A.
    for (size_t i = 0; i < std::size(durumlar); ++i)
        ws.yaz(static_cast<int>(i) + 1, 2, durumlar[i].yazilan,
               Stil{.sayi_bicimi = durumlar[i].bicim, .kalin = false, .dolgu = {}});
    kaydet(kitap, yol);
    const auto satirlar = zm::xlsx::Okuyucu(yol).satirlar(0);
    ASSERT_EQ(satirlar.size(), std::size(durumlar));
    for (size_t i = 0; i < std::size(durumlar); ++i) {
        SCOPED_TRACE(i);
        // Column A was not written, but a row is read from column A on, so its first cell is
        // present and empty.
        ASSERT_EQ(satirlar[i].size(), 2u);
        EXPECT_EQ(satirlar[i][0], Hucre());
        EXPECT_EQ(satirlar[i][1], durumlar[i].okunan);
    }
}

// ---- Long sheets: rows deflated as they are appended ---------------------------------------------

namespace {

// The row depends on i alone, so the check after reading can build the expected row again. The
// text mixes markup characters, a Turkish letter and something that looks like an escape, so the
// code that writes handed-over rows meets them as well.
Satir uzun_satir(int i) {
    return {Hucre(u"K-%1 <Çelik> & _x0041_"_s.arg(i)), Hucre(Ondalik(false, i * 7 + 1, -3)),
            Hucre(QDateTime(QDate(2024, 1, 1).addDays(i % 400), QTime(i % 24, 30)))};
}

}  // namespace

TEST(UzunSayfa, AktarilanSatirReddedilirKalanlarAcikDosyaTam) {
    QTemporaryDir klasor;
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    baslik_yaz(ws, {u"Kod"_s, u"Miktar"_s, u"Tarih"_s}, {10, 10, 10});
    // Three times the number of rows a sheet keeps open, so the first ones have certainly been
    // handed over by the end.
    const int n = 3 * Sayfa::TUTULAN;
    std::vector<Satir> satirlar;
    for (int i = 0; i < n; ++i) satirlar.push_back(uzun_satir(i));
    satirlari_yaz(ws, satirlar, {METIN, SAYI, {}});
    EXPECT_EQ(ws.son_satir(), n + 1);
    EXPECT_EQ(ws.kullanilan_alan(), u"A1:C%1"_s.arg(n + 1));
    // The first rows went into the file: they are refused, never read or changed silently.
    EXPECT_THROW(ws.deger(1, 1), zm::DegerHatasi);
    EXPECT_THROW(ws.var_mi(2, 1), zm::DegerHatasi);
    EXPECT_THROW(ws.yaz(2, 1, Hucre(1)), zm::DegerHatasi);
    EXPECT_THROW(ws.stil_ver(2, 1, Stil{}), zm::DegerHatasi);
    // The last ones are still open.
    EXPECT_EQ(ws.deger(n + 1, 1), Hucre(u"K-%1 <Çelik> & _x0041_"_s.arg(n - 1)));
    // An open row can still change its style and take new values.
    ws.stil_ver(n + 1, 2, Stil{.sayi_bicimi = PARA, .kalin = true, .dolgu = {}});
    // Writing to row n + 3 leaves row n + 2 without cells; the check below expects that gap to be
    // read as an empty row.
    ws.yaz(n + 3, 2, Hucre(u"son"_s));

    const QString yol = klasor.filePath(u"k.xlsx"_s);
    kaydet(kitap, yol);
    // A workbook saved once can take more rows and be saved again, whole.
    for (int i = n; i < n + 2 * Sayfa::TUTULAN; ++i) ws.satir_ekle(uzun_satir(i));
    const QString ikinci = klasor.filePath(u"k2.xlsx"_s);
    kaydet(kitap, ikinci);

    // The first file must end at the row "son" and hold nothing of the rows added after it was
    // saved. The second must hold the old rows and the new ones.
    for (const auto& [dosya, son] : {std::pair{yol, n + 3}, std::pair{ikinci, n + 3 + 2 * Sayfa::TUTULAN}}) {
        SCOPED_TRACE(s(dosya));
        const auto okunan = zm::xlsx::Okuyucu(dosya).satirlar(0);
        ASSERT_EQ(okunan.size(), static_cast<size_t>(son));
        EXPECT_EQ(okunan[0][1], Hucre(u"Miktar"_s));
        // r counts from 0, so it stands for sheet row r + 1. Index 0 is the header, 1 to n hold
        // uzun_satir(r - 1), n + 1 is the gap and n + 2 is "son". The rows added later begin at n
        // + 3, where r - 3 gives i = n again.
        for (int r = 1; r < son; ++r) {
            if (r == n + 1) {
                EXPECT_EQ(okunan[static_cast<size_t>(r)][1], Hucre());
                continue;
            }
            const int i = r <= n ? r - 1 : r - 3;
            if (r == n + 2) {
                EXPECT_EQ(okunan[static_cast<size_t>(r)][1], Hucre(u"son"_s));
                continue;
            }
            const Satir beklenen = uzun_satir(i);
            ASSERT_EQ(okunan[static_cast<size_t>(r)][0], beklenen[0]) << r;
            const Hucre& miktar = okunan[static_cast<size_t>(r)][1];
            // Whole amounts are read as integers and others as floating point, so both are brought
            // to double before comparing. A cell that is neither gives -1, which cannot match
            // because the expected amounts are positive.
            ASSERT_EQ(miktar.tamsayi() ? static_cast<double>(*miktar.tamsayi()) : miktar.kesirli().value_or(-1),
                      beklenen[1].ondalik()->double_degeri())
                << r;
            ASSERT_EQ(okunan[static_cast<size_t>(r)][2], beklenen[2]) << r;
        }
    }
}

TEST(UzunSayfa, SonluOlmayanSayiKaydiDurdururArtikKalmaz) {
    QTemporaryDir klasor;
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // The infinite number stands in row 10, column B. Appending it raises nothing; it is the save
    // that has to refuse it and name the sheet and the cell.
    for (int i = 1; i <= 3 * Sayfa::TUTULAN; ++i)
        ws.satir_ekle(std::vector<Hucre>{Hucre(i), Hucre(i == 10 ? HUGE_VAL : 1.5)});
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    try {
        kaydet(kitap, yol);
        FAIL() << "kaydedildi";
    } catch (const zm::DegerHatasi& h) {
        EXPECT_TRUE(h.mesaj().contains(u"S sayfasının B10 hücresindeki sayı sonlu değil"_s)) << s(h.mesaj());
    }
    // The directory was empty before, so neither a target nor a temporary file may exist now.
    EXPECT_TRUE(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Kaydet, AyniGorunenStillerTekBicim) {
    QTemporaryDir klasor;
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // "General" is the name of the default number format, so this style looks the same as one with
    // no format, and "kalin_genel" looks the same as "kalin".
    const Stil genel{.sayi_bicimi = u"General"_s, .kalin = false, .dolgu = {}};
    const Stil kalin{.sayi_bicimi = {}, .kalin = true, .dolgu = {}};
    const Stil kalin_genel{.sayi_bicimi = u"General"_s, .kalin = true, .dolgu = {}};
    ws.yaz(1, 1, Hucre(1), kalin);
    ws.yaz(1, 2, Hucre(2), genel);
    ws.yaz(1, 3, Hucre(3), kalin_genel);
    ws.yaz(1, 4, Hucre(4), Stil{.sayi_bicimi = PARA, .kalin = false, .dolgu = {}});
    EXPECT_EQ(ws.stil(1, 2), genel);  // each cell keeps the style it was given
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    kaydet(kitap, yol);
    const QByteArray sayfa = zm::xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s);
    // A1 and C1 share style 1 although their Stil values differ. B1 looks like a plain cell and is
    // written without a style number, and the price format in D1 takes the next number, 2.
    EXPECT_TRUE(sayfa.contains(
        R"(<c r="A1" s="1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1" s="1"><v>3</v></c><c r="D1" s="2">)"))
        << sayfa.toStdString();
}

// ---- Price tables -----------------------------------------------------------------------------

namespace {

// A sheet with the irregularities of real lists: it starts at B3, row 8 is missing, and rows 7 and
// 9 hold only empty texts or a bare style. In row 5, 45296 is a day number that style 1 turns into
// 5 January 2024, C5 is a formula with its stored result and D5 a formula without one. B6 holds a
// single blank, which counts as a value.
const QByteArray LISTE =
    R"(<row r="3"><c r="B3" t="inlineStr"><is><t>Kod</t></is></c><c r="C3" t="inlineStr"><is><t>Fiyat</t></is></c></row>)"
    R"(<row r="4"><c r="B4" t="inlineStr"><is><t>0012345</t></is></c><c r="C4"><v>12.5</v></c><c r="D4"><v>7</v></c></row>)"
    R"(<row r="5"><c r="B5" s="1"><v>45296</v></c><c r="C5"><f>C4*2</f><v>25</v></c><c r="D5"><f>D4*2</f></c></row>)"
    R"(<row r="6"><c r="B6" t="inlineStr"><is><t xml:space="preserve"> </t></is></c></row>)"
    R"(<row r="7"><c r="B7" t="inlineStr"><is><t></t></is></c><c r="C7" s="1"/></row>)"
    R"(<row r="9"><c r="D9" t="inlineStr"><is><t></t></is></c></row>)";

QString fiyat_kitabi(const QTemporaryDir& klasor) {
    const QString yol = klasor.filePath(u"fiyat.xlsx"_s);
    // The second xf is the style that s="1" in LISTE points to; number format 14 is a built-in
    // date format.
    zm::test::xlsx_yaz(
        yol,
        {.sayfalar = {{u"Liste"_s, LISTE}, {u"Fiyat"_s, R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}, {u"Boş"_s, ""}},
         .stiller = R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)"});
    return yol;
}

}  // namespace

TEST(TabloOku, SayfaSecimi) {
    QTemporaryDir klasor;
    const QString yol = fiyat_kitabi(klasor);
    const QStringList adlar{u"Liste"_s, u"Fiyat"_s, u"Boş"_s};
    // The name is compared with its case, so "fiyat" does not find Fiyat. A name that is not
    // found, like no name at all, falls back to the first sheet, and secili tells the caller which
    // one was really taken.
    struct Durum {
        std::optional<QString> istenen;
        QString secilen;
    } durumlar[] = {
        {std::nullopt, u"Liste"_s}, {u"Fiyat"_s, u"Fiyat"_s}, {u"fiyat"_s, u"Liste"_s}, {u"Yok"_s, u"Liste"_s}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(s(d.istenen.value_or(u"-"_s)));
        const Tablo t = tablo_oku(yol, d.istenen);
        EXPECT_EQ(t.adlar, adlar);
        EXPECT_EQ(t.secili, d.secilen);
    }
    EXPECT_EQ(tablo_oku(yol, u"Fiyat"_s).satirlar, std::vector<Satir>{Satir{Hucre(1)}});
    // An empty sheet gives no rows but still lists the names, so the user can choose another.
    const Tablo bos = tablo_oku(yol, u"Boş"_s);
    EXPECT_TRUE(bos.satirlar.empty());
    EXPECT_EQ(bos.adlar, adlar);
}

TEST(TabloOku, SatirlarSayfaKonumundaSondakiBoslarAtilir) {
    QTemporaryDir klasor;
    const Tablo t = tablo_oku(fiyat_kitabi(klasor));
    ASSERT_EQ(t.satirlar.size(), 6u);  // rows 7 and 9 hold only empty texts and no values
    // A row of four empty cells. The empty rows above the list are kept, so that the index plus
    // one is the row number the user sees in Excel, and the rows reach to column D, the widest one
    // used.
    const Satir bos(4);
    EXPECT_EQ(t.satirlar[0], bos);
    EXPECT_EQ(t.satirlar[1], bos);
    EXPECT_EQ(t.satirlar[2], (Satir{Hucre(), Hucre(u"Kod"_s), Hucre(u"Fiyat"_s), Hucre()}));
    EXPECT_EQ(t.satirlar[3], (Satir{Hucre(), Hucre(u"0012345"_s), Hucre(12.5), Hucre(7)}));
    // The date is read through its style, C5 gives the stored result of its formula, and D5,
    // without a stored result, is empty.
    EXPECT_EQ(t.satirlar[4], (Satir{Hucre(), Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), Hucre(25), Hucre()}));
    EXPECT_EQ(t.satirlar[5], (Satir{Hucre(), Hucre(u" "_s), Hucre(), Hucre()}));
}

// A supplier's price CSV of 210,000 lines (17 MiB) imports with every line, as its workbook does.
TEST(TabloOku, BuyukFiyatCsvsiButunOkunur) {
    QTemporaryDir klasor;
    constexpr int SATIR = 210'000;
    QByteArray csv = "Sipariş no;Tanım;Üretici;Birim;Liste fiyatı;İskonto;Para\n";
    for (int i = 0; i < SATIR; ++i)
        csv += QStringLiteral("SN-%1;Rulman 62%2 2RS C3 kapalı tip, çelik kafes;ÜRETİCİ %3;adet;%4,%5;12,5;EUR\n")
                   .arg(i, 7, 10, QChar(u'0'))
                   .arg(i % 100, 2, 10, QChar(u'0'))
                   .arg(i % 37)
                   .arg(i % 900 + 10)
                   .arg(i % 100, 2, 10, QChar(u'0'))
                   .toUtf8();
    // Guards the test itself: if the generated text became shorter, the import of a file this
    // large would no longer be tested.
    ASSERT_GT(csv.size(), 17 << 20);
    const QString yol = klasor.filePath(u"fiyat.csv"_s);
    zm::test::dosya_yaz(yol, csv);
    const Tablo t = tablo_oku(yol);
    ASSERT_EQ(t.satirlar.size(), qsizetype(SATIR) + 1);
    // The last line has i = 209999, which gives 209999 % 100 = 99, 209999 % 37 = 24 and 209999 %
    // 900 + 10 = 309. Values from a CSV stay text, so the price is "309,99" and not a number.
    EXPECT_EQ(t.satirlar.back(),
              (Satir{Hucre(u"SN-0209999"_s), Hucre(u"Rulman 6299 2RS C3 kapalı tip, çelik kafes"_s),
                     Hucre(u"ÜRETİCİ 24"_s), Hucre(u"adet"_s), Hucre(u"309,99"_s), Hucre(u"12,5"_s), Hucre(u"EUR"_s)}));
}

TEST(TabloOku, DosyaTuruAdindan) {
    QTemporaryDir klasor;
    const QByteArray csv = "Kod;Fiyat\nA;1,5\n\n\n";
    // The ending is compared without regard to case. A text file has no sheets, so the requested
    // name is ignored, adlar stays empty and secili is not set.
    for (const QString& ad : {u"a.CSV"_s, u"b.Txt"_s}) {
        SCOPED_TRACE(s(ad));
        zm::test::dosya_yaz(klasor.filePath(ad), csv);
        const Tablo t = tablo_oku(klasor.filePath(ad), u"Liste"_s);
        EXPECT_TRUE(t.adlar.isEmpty());
        EXPECT_FALSE(t.secili);
        ASSERT_EQ(t.satirlar.size(), 4u);  // empty lines at the end stay
        EXPECT_EQ(t.satirlar[1], (Satir{Hucre(u"A"_s), Hucre(u"1,5"_s)}));
        EXPECT_EQ(t.satirlar[3], Satir{});
    }
    // With another ending the file is opened as a workbook whatever it contains: c.dat holds the
    // same text that was read as CSV above and is refused. The message names the file without its
    // directory.
    struct Durum {
        QString ad;
        QByteArray icerik;
        QString ileti;
    } hatalar[] = {
        {u"c.dat"_s, csv, u"c.dat açılamadı: xlsx dosyası değil (zip arşivi değil)"_s},
        {u"eski.xls"_s, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'),
         u"eski.xls açılamadı: xlsx dosyası değil (zip arşivi değil)"_s},
    };
    for (const auto& d : hatalar) {
        SCOPED_TRACE(s(d.ad));
        zm::test::dosya_yaz(klasor.filePath(d.ad), d.icerik);
        try {
            tablo_oku(klasor.filePath(d.ad));
            ADD_FAILURE();
        } catch (const zm::DegerHatasi& h) {
            EXPECT_EQ(s(h.mesaj()), s(d.ileti));
        }
    }
    // A file that is not there is reported as DosyaHatasi, with no attempt to judge its type.
    EXPECT_THROW(tablo_oku(klasor.filePath(u"yok.csv"_s)), zm::DosyaHatasi);
}

namespace {

// A supplier's list of `n` lines in A:F under its header, `ilk_satir_eki` closing the header row
// and `ek` after the rows.
QByteArray tedarikci_listesi(int n, const QByteArray& ilk_satir_eki = {}, const QByteArray& ek = {}) {
    const auto metin = [](const QByteArray& ref, const QByteArray& m) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + m + "</t></is></c>";
    };
    QByteArray xml = "<row r=\"1\">" + metin("A1", "Kod") + metin("B1", "Tanım") + metin("C1", "Birim") +
                     metin("D1", "Alış fiyatı") + metin("E1", "Para") + metin("F1", "Tedarikçi") + ilk_satir_eki +
                     "</row>";
    // The sheet's row number goes into the values, so row 5 holds K-5, "Vida 5" and the price
    // 5.25, and a shifted row shows at once.
    for (int r = 2; r <= n + 1; ++r) {
        const QByteArray no = QByteArray::number(r);
        xml += "<row r=\"" + no + "\">" + metin("A" + no, "K-" + no) + metin("B" + no, "Vida " + no) +
               metin("C" + no, "adet") + "<c r=\"D" + no + "\"><v>" + no + ".25</v></c>" + metin("E" + no, "TRY") +
               metin("F" + no, "Ada Ltd") + "</row>";
    }
    return xml + ek;
}

}  // namespace

// A note far to the right of a long list, or one value far below it, is one more cell: the list
// imports with every line, the note being a column no field takes.
TEST(TabloOku, UzaktakiHucreyleListeHerSatiriylaAlinir) {
    struct Durum {
        const char* ad;
        int satir;
        QByteArray sayfa;
        // Rows count from the top of the sheet, header and gaps included: 45,000 lines and the
        // header make 45,001, and one value in row 300,000 makes 300,000. AB is column 28 and H
        // column 8.
        qsizetype satir_sayisi, genislik;
        // Row numbers and reasons of refused rows. The thousands of empty rows in the gap are
        // passed over without a word, while row 300,000 holds a value but no price and is
        // reported.
        std::vector<std::pair<int, QString>> hatali;
    } durumlar[] = {
        {"AB1'de not",
         45'000,
         tedarikci_listesi(45'000, R"(<c r="AB1" t="inlineStr"><is><t>Fiyatlar KDV hariçtir</t></is></c>)"),
         45'001,
         28,
         {}},
        {"300.000. satırda tek değer",
         5'000,
         tedarikci_listesi(5'000, {}, R"(<row r="300000"><c r="H300000"><v>1</v></c></row>)"),
         300'000,
         8,
         {{300'000, u"alış fiyatı yok"_s}}},
    };
    QTemporaryDir klasor;
    const zm::katalog::Katalog katalog = zm::test::katalog_yap({});
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = klasor.filePath(QString::fromUtf8(d.ad) + u".xlsx"_s);
        zm::test::xlsx_yaz(yol, {.sayfalar = {{u"Liste"_s, d.sayfa}}});
        const Tablo t = tablo_oku(yol);
        EXPECT_EQ(t.satirlar.size(), d.satir_sayisi);
        EXPECT_EQ(t.satirlar.genislik(), d.genislik);
        const qsizetype baslik = zm::katalog::baslik_satiri_bul(t.satirlar);
        ASSERT_EQ(baslik, 0);
        const zm::katalog::Eslesme eslesme = zm::katalog::baslik_eslesmesi(t.satirlar[baslik]);
        // The note in AB1 stands in the header row too, but matches no field, so the six real
        // columns remain.
        EXPECT_EQ(eslesme.size(), 6u);
        const zm::katalog::Onizleme on =
            zm::katalog::onizle(katalog, t.satirlar, baslik, eslesme, u"TRY"_s, u"2026-01-05"_s);
        ASSERT_EQ(on.eklenecek.size(), std::size_t(d.satir));
        // The number beside each entry is the sheet's row counted from 1; the header takes row 1,
        // so the last line is d.satir + 1.
        EXPECT_EQ(on.eklenecek.back().first, d.satir + 1);
        EXPECT_EQ(on.eklenecek.back().second.kod, u"K-"_s + QString::number(d.satir + 1));
        EXPECT_EQ(on.hatali, d.hatali);
    }
}

// One value in the sheet's last cell: a range of 17 billion cells, read at the cost of one.
TEST(TabloOku, SayfaninSonHucresiTekHucreKadarTutar) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"son.xlsx"_s);
    zm::test::xlsx_yaz(yol, {.sayfalar = {{u"S"_s, R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)"}}});
    Tablo t;
    zm::test::kucuk_yiginda([&] {
        t = tablo_oku(yol);
        // There is no header to find in this sheet. The search must still come to an end over a
        // million empty rows and give row 0, where no field matches.
        EXPECT_EQ(zm::katalog::baslik_satiri_bul(t.satirlar), 0);
        EXPECT_TRUE(zm::katalog::baslik_eslesmesi(t.satirlar[0]).empty());
    });
    EXPECT_EQ(t.satirlar.size(), 1'048'576);
    EXPECT_EQ(t.satirlar.genislik(), 16'384);
    // XFD is column 16,384 and so has the index 16,383.
    EXPECT_EQ(t.satirlar.back()[16'383], Hucre(7));
}

// ---- The written range, and failures ------------------------------------------------------------

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

TEST(Kaydet, BoyutGercekKullanilanAlan) {
    QTemporaryDir klasor;
    struct Durum {
        const char* ad;
        // Runs before any row is written, so the setting is already in place when the cells
        // arrive.
        std::function<void(Sayfa&)> ayar;
    } durumlar[] = {
        {"süzgeçli", [](Sayfa& ws) { ws.otomatik_suzgec(1, 1, 5, 3); }},
        {"genişliği verilmiş gizli sütun",
         [](Sayfa& ws) {
             ws.sutun_genisligi(2, 12);
             ws.sutun_gizle(2);
             ws.sutun_gizle(4);
         }},
        {"ayarsız", [](Sayfa&) {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kitap kitap;
        Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
        d.ayar(ws);
        for (int r = 1; r <= 5; ++r) ws.satir_ekle(std::vector<Hucre>{Hucre(r), Hucre(u"x"_s), Hucre(1.5)});
        const QString yol = klasor.filePath(u"k.xlsx"_s);
        kaydet(kitap, yol);
        const QByteArray sayfa = zm::xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s);
        // The element must appear once and cover the written cells alone. The hidden column 4 lies
        // outside the data and must not widen the range to D.
        EXPECT_EQ(sayfa.count("<dimension "), 1);
        EXPECT_TRUE(sayfa.contains(R"(<dimension ref="A1:C5"/>)")) << sayfa.left(400).toStdString();
    }
}

// A file-size limit stands in for a full disk where the system has one (not Windows).
#ifndef Q_OS_WIN
TEST(Kaydet, DiskDolunceTurkceHataVeArtikYok) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Teklif.xlsx"_s);
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"S"_s);
    // The text and the number change from row to row, so that the sheet stays larger than the
    // limit below even after compression.
    for (int r = 0; r < 20'000; ++r)
        ws.satir_ekle(std::vector<Hucre>{Hucre(u"K-%1 Çelik"_s.arg(r * 7919)), Hucre(r * 1.37)});
    // A file-size limit fails the writes the way a full disk does.
    rlimit eski{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &eski), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an ordinary error that kaydet can report.
    const auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
    // Copied from the old limits so that the hard limit stays as it is; the soft one may then be
    // raised again afterwards.
    rlimit sinir = eski;
    // 64 KiB, well below what 20,000 rows need.
    sinir.rlim_cur = 64 << 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &sinir), 0);
    // The error is only kept here and examined later, because a failing check under the limit
    // could have trouble writing its own output.
    std::optional<zm::DosyaHatasi> hata;
    try {
        kaydet(kitap, yol);
    } catch (const zm::DosyaHatasi& h) {
        hata = h;
    }
    // Limit and signal are put back before the first check. A failing ASSERT leaves the test at
    // once and would otherwise leave both in force for the tests after it.
    setrlimit(RLIMIT_FSIZE, &eski);
    std::signal(SIGXFSZ, eski_sinyal);
    ASSERT_TRUE(hata);
    EXPECT_EQ(hata->yol(), yol);
    EXPECT_TRUE(hata->neden().contains(u"dosya izin verilen boyutu aşıyor"_s)) << s(hata->neden());
    EXPECT_TRUE(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
#endif

// ---- Our workbooks in the readers users know ---------------------------------------------------------

#include "destek/openpyxl.h"
#include "destek/soffice.h"

TEST(Esdeger, YazdigimizKitabiOpenpyxlVeLibreOfficeAyniOkur) {
    ZM_OPENPYXL_GEREKIR();
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Satın Alma.xlsx"_s);
    Kitap kitap;
    Sayfa& ws = kitap.sayfa_ekle(u"Parça Listesi"_s);
    baslik_yaz(ws, {u"Kod"_s, u"Miktar"_s, u"Fiyat"_s, u"Tarih"_s, u"Var"_s, u"Kimlik"_s}, {10, 12, 12, 12, 6, 12});
    // A hidden column must still be written with its values, and each reader has to return them.
    ws.sutun_gizle(6);
    std::vector<Satir> satirlar;
    for (int i = 0; i < 200; ++i)
        satirlar.push_back({Hucre(u"K-%1 Çelik ₺ \"ş\" <&>"_s.arg(i)), Hucre(Ondalik(false, i * 7 + 1, -3)),
                            Hucre(Ondalik(false, i * 13, -2)),
                            Hucre(QDateTime(QDate(2024, 1, 1).addDays(i), QTime(i % 24, 30))), Hucre(i % 2 == 0),
                            Hucre(satir_kimligi(QString::number(i)))});
    satirlari_yaz(ws, satirlar, {METIN, SAYI, PARA, {}, {}, METIN});
    ws.otomatik_suzgec(1, 1, ws.son_satir(), 6);
    Sayfa& ikinci = kitap.sayfa_ekle(u"Notlar"_s);
    // Outer blanks and a line break are easily lost in XML, and the number two lines below does
    // not fit in 32 bits.
    ikinci.yaz(2, 3, Hucre(u"  boşluklu\nsatır  "_s));
    ikinci.yaz(4, 1, Hucre(QTime(13, 45, 10)));
    ikinci.yaz(4, 2, Hucre(-12345678901LL));
    kaydet(kitap, yol);

    const auto biz = zm::test::biz_okuruz(yol);
    // Six headings, 200 rows of six cells and three cells on the second sheet make 1,209 values.
    // Without this count, two readers that both missed the same cells would still agree.
    ASSERT_EQ(biz.size(), 6u + 200u * 6u + 3u);
    EXPECT_EQ(biz, zm::test::openpyxl_okur(yol));
    QString hata;
    // LibreOffice opens the workbook and saves it again, and our own reader then reads that copy.
    // Equal values show that LibreOffice understood the cells as they were meant.
    const auto libreoffice = zm::test::soffice_donustur(yol, klasor.filePath(u"lo"_s), u"xlsx"_s, &hata);
    ASSERT_TRUE(libreoffice) << hata.toStdString();
    EXPECT_EQ(zm::test::biz_okuruz(*libreoffice), biz);
}
