/*
 * Checks cell values, the workbook reader, the patcher that writes cells into an existing
 * workbook, and the archive and XML scanner beneath them. Most tests write a small workbook from
 * raw sheet XML into a temporary folder, read it with Okuyucu and compare whole rows. Patcher
 * tests open the book with Yama, queue cells with yaz, save to another path with kaydet and read
 * that copy back, so reader and patcher are held to the same view of a sheet. Some tests feed the
 * scanner from memory, and the last groups compare with openpyxl and LibreOffice and cover large
 * sheets and shared text storage. Sheet indexes and returned rows count from 0, but the rows and
 * columns given to yaz count from 1.
 */
#include "zm/xlsx/xlsx.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::xlsx::Hucre;

// The constructor's argument type fixes the kind, not the value: a QDateTime at midnight stays a
// date with time, and an optional without a text makes an empty cell.
TEST(Hucre, TurunuKurucudanAlir) {
    struct Durum {
        Hucre hucre;
        Hucre::Tur tur;
    } durumlar[] = {
        {Hucre(), Hucre::Tur::bos},
        {Hucre(std::optional<QString>()), Hucre::Tur::bos},
        {Hucre(std::optional<QString>(u"a"_s)), Hucre::Tur::metin},
        {Hucre(7), Hucre::Tur::tamsayi},
        {Hucre(12.5), Hucre::Tur::kesirli},
        {Hucre(false), Hucre::Tur::dogruluk},
        {Hucre(QDate(2024, 1, 5)), Hucre::Tur::tarih},
        {Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), Hucre::Tur::tarih_saat},
        {Hucre(QTime(13, 30)), Hucre::Tur::saat},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(static_cast<int>(d.tur));
        EXPECT_EQ(d.hucre.tur(), d.tur);
        EXPECT_EQ(d.hucre.bos_mu(), d.tur == Hucre::Tur::bos);
    }
}

// An accessor gives a value for its own kind and does not convert, so 7 is not readable as a
// fraction and Hucre(7) differs from Hucre(7.0). A code such as 0012345 keeps its leading zeros
// because it stays text.
TEST(Hucre, ErisimYalnizKendiTurunde) {
    const Hucre yedi(7);
    EXPECT_EQ(yedi.tamsayi(), 7);
    EXPECT_FALSE(yedi.kesirli());
    EXPECT_FALSE(yedi.metin());
    EXPECT_NE(Hucre(7), Hucre(7.0));
    EXPECT_EQ(Hucre(u"0012345"_s).metin(), u"0012345"_s);
}

// ---- Reader -------------------------------------------------------------------------------------

#include "destek/dosya.h"
#include "destek/zip_yazici.h"
#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx_ic.h"

#include <QTemporaryDir>
#include <limits>

using zm::xlsx::Okuma;
using zm::xlsx::Okuyucu;
using zm::xlsx::Satir;

namespace {

// Styles: 0 General, 1 built-in date 14, 2 "dd.mm.yyyy", 3 quoted text only, 4 elapsed hours,
// 5 a colour and a currency in brackets.
const QByteArray STILLER =
    R"(<numFmts count="4"><numFmt numFmtId="164" formatCode="dd\.mm\.yyyy"/><numFmt numFmtId="165" formatCode="0.00&quot; gün&quot;"/>)"
    R"(<numFmt numFmtId="166" formatCode="[h]:mm"/><numFmt numFmtId="167" formatCode="[Red][$₺-41F]#,##0.00"/></numFmts>)"
    R"(<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/></cellXfs>)";

// The file name is fixed, so a second call with the same folder replaces the first workbook.
QString yaz(const QTemporaryDir& klasor, const zm::test::XlsxKitap& kitap) {
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::xlsx_yaz(yol, kitap);
    return yol;
}

// Puts the cells into row 1 of a one-sheet book and returns that row, or an empty one if the sheet
// has no rows. Shared text 0 is "paylaşılan" and 1 is " boşluklu "; s attributes index the six
// styles above.
Satir tek_satir(const QByteArray& hucreler, bool tarih_1904 = false) {
    QTemporaryDir klasor;
    zm::test::XlsxKitap kitap{.sayfalar = {{u"S"_s, "<row r=\"1\">" + hucreler + "</row>"}},
                              .stiller = STILLER,
                              .paylasilan = {u"paylaşılan"_s, u" boşluklu "_s},
                              .tarih_1904 = tarih_1904};
    // The reader is a temporary and is gone after this line, so the rows have to stand without it.
    // satir() then makes a full row that outlives them as well.
    const auto satirlar = Okuyucu(yaz(klasor, kitap)).satirlar(0);
    return satirlar.empty() ? Satir{} : satirlar.front().satir();
}

}  // namespace

// The spelling of a number decides its kind: 7 is an integer, 7.0 and 1E3 are fractions, and
// twenty nines, too long for an integer, become 1e20. Error values are read as their text. A
// formula counts by its stored result, so one without a result is an empty cell. Phonetic text
// (rPh) does not join the runs around it, and spaces in a text are kept.
TEST(Okuyucu, HucreTurleri) {
    // With a date style 45296 is 5 January 2024, and the fraction .75 adds 18:00; 0.5 alone is a
    // time of day. Serial 59 is 28 February 1900 and 61 is 1 March, since the format counts a 29
    // February 1900 that did not exist. 2958465 is the last day of 9999, and the next number stays
    // a number. Letters in quotes or brackets, such as the d in [Red], do not make a format a
    // date, and a style index past the table counts as plain.
    struct Durum {
        const char* hucre;
        Hucre beklenen;
    } durumlar[] = {
        {R"(<c r="A1" t="s"><v>0</v></c>)", Hucre(u"paylaşılan"_s)},
        {R"(<c r="A1" t="s"><v>1</v></c>)", Hucre(u" boşluklu "_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>satır içi</t></is></c>)", Hucre(u"satır içi"_s)},
        {R"(<c r="A1" t="inlineStr"><is><r><t>zen</t></r><r><rPr><b/></rPr><t xml:space="preserve"> gin</t></r><rPh><t>x</t></rPh></is></c>)",
         Hucre(u"zen gin"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t xml:space="preserve">  </t></is></c>)", Hucre(u"  "_s)},
        {R"(<c r="A1"><v>7</v></c>)", Hucre(7)},
        {R"(<c r="A1" t="n"><v>-3</v></c>)", Hucre(-3)},
        {R"(<c r="A1"><v>12.5</v></c>)", Hucre(12.5)},
        {R"(<c r="A1"><v>7.0</v></c>)", Hucre(7.0)},
        {R"(<c r="A1"><v>1E3</v></c>)", Hucre(1000.0)},
        {R"(<c r="A1"><v>99999999999999999999</v></c>)", Hucre(1e20)},
        {R"(<c r="A1" t="b"><v>1</v></c>)", Hucre(true)},
        {R"(<c r="A1" t="b"><v>0</v></c>)", Hucre(false)},
        {R"(<c r="A1" t="e"><v>#DIV/0!</v></c>)", Hucre(u"#DIV/0!"_s)},
        {R"(<c r="A1" t="str"><f>A2&amp;"x"</f><v>ax</v></c>)", Hucre(u"ax"_s)},
        {R"(<c r="A1"><f>SUM(B1:B2)</f><v>3</v></c>)", Hucre(3)},
        {R"(<c r="A1"><f>SUM(B1:B2)</f></c>)", Hucre()},
        {R"(<c r="A1" s="1"/>)", Hucre()},
        {R"(<c r="A1" s="1"><v>45296</v></c>)", Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))},
        {R"(<c r="A1" s="2"><v>45296.75</v></c>)", Hucre(QDateTime(QDate(2024, 1, 5), QTime(18, 0)))},
        {R"(<c r="A1" s="2"><v>0.5</v></c>)", Hucre(QTime(12, 0))},
        {R"(<c r="A1" s="1"><v>59</v></c>)", Hucre(QDateTime(QDate(1900, 2, 28), QTime(0, 0)))},
        {R"(<c r="A1" s="1"><v>61</v></c>)", Hucre(QDateTime(QDate(1900, 3, 1), QTime(0, 0)))},
        {R"(<c r="A1" s="4"><v>1.5</v></c>)", Hucre(1.5)},  // 36 hours: a duration, no date
        {R"(<c r="A1" s="3"><v>2.5</v></c>)", Hucre(2.5)},
        {R"(<c r="A1" s="5"><v>2.5</v></c>)", Hucre(2.5)},
        {R"(<c r="A1" s="9"><v>2</v></c>)", Hucre(2)},
        {R"(<c r="A1" t="d"><v>2024-01-05T10:30:00</v></c>)", Hucre(QDateTime(QDate(2024, 1, 5), QTime(10, 30)))},
        // A formula without a stored result, as openpyxl writes it, and an empty inline text.
        {R"(<c r="A1"><f>1+1</f><v></v></c>)", Hucre()},
        {R"(<c r="A1" t="str"><f>A2</f><v/></c>)", Hucre()},
        {R"(<c r="A1" t="inlineStr"><is><t></t></is></c>)", Hucre()},
        {R"(<c r="A1" t="inlineStr"><is/></c>)", Hucre()},
        // Date-styled numbers beyond the calendar stay numbers.
        {R"(<c r="A1" s="1"><v>1e60</v></c>)", Hucre(1e60)},
        {R"(<c r="A1" s="1"><v>-1e308</v></c>)", Hucre(-1e308)},
        {R"(<c r="A1" s="2"><v>inf</v></c>)", Hucre(std::numeric_limits<double>::infinity())},
        {R"(<c r="A1" s="1"><v>2958465</v></c>)", Hucre(QDateTime(QDate(9999, 12, 31), QTime(0, 0)))},
        {R"(<c r="A1" s="1"><v>2958466</v></c>)", Hucre(2958466)},
        {R"(<c r="A1"><v> 7 </v></c>)", Hucre(7)},
        // The spreadsheet escape, as Excel, xlsxwriter and LibreOffice write it.
        {R"(<c r="A1" t="inlineStr"><is><t>x_x0001_y</t></is></c>)", Hucre(u"x\u0001y"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>_x005F_x0041_</t></is></c>)", Hucre(u"_x0041_"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>_x00e9_ _x00G1_ _x41_</t></is></c>)", Hucre(u"é _x00G1_ _x41_"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>_xD83D__xDE00__xFFFF_</t></is></c>)", Hucre(u"😀\uFFFF"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>a&#x130;&#305;&amp;&lt;&quot;&apos;<![CDATA[<&>]]><!-- not -->b</t></is></c>)",
         Hucre(u"aİı&<\"'<&>b"_s)},
        {"<c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c>", Hucre(u"a\nb\nc"_s)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.hucre);
        const Satir satir = tek_satir(d.hucre);
        // An empty cell still has its place in the row, so the size is one in those cases too.
        ASSERT_EQ(satir.size(), 1u);
        EXPECT_EQ(satir[0], d.beklenen);
    }
}

// In the 1904 system serial 0 is 1 January 1904, so 1 is the day after. The same number means
// another date in the default system, which is why the workbook's flag has to reach the cell
// reader.
TEST(Okuyucu, Tarih1904Sistemi) {
    EXPECT_EQ(tek_satir(R"(<c r="A1" s="1"><v>1</v></c>)", true).at(0), Hucre(QDateTime(QDate(1904, 1, 2), QTime(0, 0))));
}

// The sheet starts at row 3, and its last row and cells have no address. The reader gives back
// rows 1 to 6: unused rows are there as empty ones, the unnumbered row follows row 5 as row 6, and
// its two cells fall into A and B. D3 sets the width of 4 to which the other rows are filled.
TEST(Okuyucu, BosluklarKorunurSatirlarDoldurulur) {
    QTemporaryDir klasor;
    const zm::test::XlsxKitap kitap{
        .sayfalar = {{u"S"_s, R"(<row r="3"><c r="B3" t="inlineStr"><is><t>Kod</t></is></c><c r="D3"><v>1</v></c></row>)"
                              R"(<row r="5" spans="1:3"><c r="C5" s="0"/></row>)"
                              R"(<row><c><v>8</v></c><c><v>9</v></c></row>)"}}};
    const auto satirlar = Okuyucu(yaz(klasor, kitap)).satirlar(0);
    ASSERT_EQ(satirlar.size(), 6u);
    for (const auto& s : satirlar) EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(satirlar[0], Satir(4));
    EXPECT_EQ(satirlar[2], (Satir{Hucre(), Hucre(u"Kod"_s), Hucre(), Hucre(1)}));
    EXPECT_EQ(satirlar[4], Satir(4));
    EXPECT_EQ(satirlar[5], (Satir{Hucre(8), Hucre(9), Hucre(), Hucre()}));
}

// One reader gives stored results or formula texts, by the mode asked for. B2 and B3 hold just a
// reference to the shared formula of B1, so their text is derived by moving it down: A1*2 becomes
// A2*2 and A3*2, while $A$1 stays. B3 has no stored result and is therefore empty as a value.
TEST(Okuyucu, FormullerKipi) {
    QTemporaryDir klasor;
    const zm::test::XlsxKitap kitap{
        .sayfalar = {
            {u"S"_s,
             R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">$A$1+A1*2</f><v>3</v></c></row>)"
             R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>5</v></c></row>)"
             R"(<row r="3"><c r="B3"><f t="shared" si="0"/></c><c r="C3" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>)"}}};
    const Okuyucu okuyucu(yaz(klasor, kitap));
    const auto degerler = okuyucu.satirlar(0);
    EXPECT_EQ(degerler[1][1], Hucre(5));
    EXPECT_EQ(degerler[2][1], Hucre());
    const auto formuller = okuyucu.satirlar(0, Okuma::formuller);
    EXPECT_EQ(formuller[0][0], Hucre(1));
    EXPECT_EQ(formuller[0][1], Hucre(u"=$A$1+A1*2"_s));
    EXPECT_EQ(formuller[1][1], Hucre(u"=$A$1+A2*2"_s));
    EXPECT_EQ(formuller[2][1], Hucre(u"=$A$1+A3*2"_s));
    EXPECT_EQ(formuller[2][2], Hucre(u"=\"a\"&\"b\""_s));
}

// Moves a formula by satir rows and sutun columns. A part behind $ stays: "A$1+$A1" moved by one
// row and one column is "B$1+$A2". Text in quotes, the function LOG10, the sheet names and the
// name Fiyat_2024 look partly like cell references and must come through unchanged.
TEST(FormulKaydir, GoreliBaglantilarKayar) {
    struct Durum {
        const char* formul;
        int satir, sutun;
        const char* beklenen;
    } durumlar[] = {
        {"A1*2", 1, 0, "A2*2"},
        {"A$1+$A1", 1, 1, "B$1+$A2"},
        {"SUM(A1:B2)", 0, 1, "SUM(B1:C2)"},
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
        {"LOG10(A1)", 1, 0, "LOG10(A2)"},
        {"'Sayfa 1'!A1+Sheet1!B2", 1, 0, "'Sayfa 1'!A2+Sheet1!B3"},
        {"Fiyat_2024*A1", 2, 0, "Fiyat_2024*A3"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.formul);
        EXPECT_EQ(zm::xlsx::ic::formul_kaydir(QString::fromUtf8(d.formul), d.satir, d.sutun).toStdString(), d.beklenen);
    }
}

// A sheet is found through its relationship, not by a guessed member name: the second sheet is
// moved to xl/veri/fiyat.xml and named by an absolute target. The added chart sheet has no cells,
// so it must not appear in the names or shift the indexes of the others.
TEST(Okuyucu, SayfalarIliskilerdenGrafikSayfasiSayilmaz) {
    QTemporaryDir klasor;
    const zm::test::XlsxKitap kitap{.sayfalar = {{u"Liste"_s, R"(<row r="1"><c r="A1"><v>1</v></c></row>)"},
                                                 {u"Fiyat"_s, R"(<row r="1"><c r="A1"><v>2</v></c></row>)"}}};
    auto uyeler = zm::test::xlsx_uyeleri(kitap);
    for (auto& [ad, icerik] : uyeler) {
        if (ad == u"xl/workbook.xml"_s)
            icerik.replace("</sheets>", R"(<sheet name="Grafik" sheetId="9" r:id="rId9"/></sheets>)");
        if (ad == u"xl/_rels/workbook.xml.rels"_s)
            icerik
                .replace(
                    "</Relationships>",
                    R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/></Relationships>)")
                .replace("Target=\"worksheets/sheet2.xml\"", "Target=\"/xl/veri/fiyat.xml\"");
        // The member's new name has to match the Target put into the relationships above, which is
        // absolute there and has no leading slash in the archive.
        if (ad == u"xl/worksheets/sheet2.xml"_s) ad = u"xl/veri/fiyat.xml"_s;
    }
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::zip_yaz(yol, uyeler);
    const Okuyucu okuyucu(yol);
    EXPECT_EQ(okuyucu.sayfa_adlari(), (QStringList{u"Liste"_s, u"Fiyat"_s}));
    EXPECT_EQ(okuyucu.satirlar(1).at(0).at(0), Hucre(2));
}

// A DOCTYPE is refused in the workbook part as well as in a sheet, so entity declarations are not
// processed. The message names the part concerned.
TEST(Okuyucu, BozukGirdilerXlsxHatasi) {
    QTemporaryDir klasor;
    const QByteArray doctype = R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY e "x">]>)";
    struct Durum {
        const char* ad;
        std::vector<std::pair<QString, QByteArray>> uyeler;
        QString ileti;
        bool sayfada;
    } durumlar[] = {
        {"kitap yok", {{u"a.txt"_s, "x"}}, u"xl/workbook.xml bölümü yok"_s, false},
        {"kitapta DOCTYPE",
         {{u"xl/workbook.xml"_s, doctype + "<workbook/>"}},
         u"xl/workbook.xml bölümünde DOCTYPE var; okunmaz"_s,
         false},
        {"sayfada DOCTYPE", {}, u"xl/worksheets/sheet1.xml bölümünde DOCTYPE var; okunmaz"_s, true},
    };
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = klasor.filePath(QString::fromUtf8(d.ad) + u".xlsx"_s);
        if (d.sayfada) {
            // Starts from a complete workbook and replaces just the sheet, so that the refusal
            // comes from the sheet and not from something absent before it.
            d.uyeler = zm::test::xlsx_uyeleri({.sayfalar = {{u"S"_s, ""}}});
            for (auto& [ad, icerik] : d.uyeler)
                if (ad == u"xl/worksheets/sheet1.xml"_s) icerik = doctype + "<worksheet><sheetData/></worksheet>";
        }
        zm::test::zip_yaz(yol, d.uyeler);
        try {
            // The refusal may come from opening the book or from reading the sheet; both stand in
            // the try, and either must give the expected message.
            const Okuyucu okuyucu(yol);
            (void)okuyucu.satirlar(0);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::XlsxHatasi& h) {
            EXPECT_EQ(h.mesaj().toStdString(), d.ileti.toStdString());
        }
    }
}

// Opening alone must fail here, and with different messages: a file that is no zip archive is told
// apart from one that does not exist.
TEST(Okuyucu, ZipOlmayanVeYokDosya) {
    QTemporaryDir klasor;
    const QString duz = klasor.filePath(u"düz.xlsx"_s);
    zm::test::dosya_yaz(duz, "Kod;Fiyat\n");
    struct Durum {
        QString yol;
        QString ileti;
    } durumlar[] = {
        {duz, u"xlsx dosyası değil (zip arşivi değil)"_s},
        {klasor.filePath(u"yok.xlsx"_s), u"dosya yok"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yol.toStdString());
        try {
            Okuyucu o(d.yol);
            ADD_FAILURE();
        } catch (const zm::XlsxHatasi& h) {
            EXPECT_EQ(h.mesaj().toStdString(), d.ileti.toStdString());
        }
    }
}

// ---- Patcher ------------------------------------------------------------------------------------

using zm::Ondalik;
using zm::xlsx::Arsiv;
using zm::xlsx::Yama;

namespace {

// Two sheets: "Malzeme" with a shared formula in C2:C4, and "Hazır ve Norm" with codes and prices.
// A calculation chain names the formula cells.
QString fiyat_kitabi(const QTemporaryDir& klasor) {
    const zm::test::XlsxKitap kitap{
        .sayfalar =
            {{u"Malzeme"_s,
              R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
              R"(<row r="2"><c r="A2" t="inlineStr"><is><t>S235</t></is></c><c r="B2"><v>10</v></c><c r="C2"><f t="shared" ref="C2:C4" si="0">B2*2</f><v>20</v></c></row>)"
              R"(<row r="3"><c r="B3"><v>11</v></c><c r="C3"><f t="shared" si="0"/><v>22</v></c></row>)"
              R"(<row r="4"><c r="B4"><v>12</v></c><c r="C4"><f t="shared" si="0"/><v>24</v></c></row>)",
              R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"},
             {u"Hazır ve Norm"_s,
              R"(<row r="1" spans="1:3"><c r="A1" t="s"><v>1</v></c><c r="B1" s="1" t="s"><v>2</v></c></row>)"
              R"(<row r="2" spans="1:3"><c r="A2" t="inlineStr"><is><t>K-1</t></is></c><c r="B2" s="1"><v>5</v></c></row>)"
              R"(<row r="4" spans="1:3"><c r="A4" t="inlineStr"><is><t>K-3</t></is></c><c r="B4" s="1"><v>7</v></c></row>)"}},
        .stiller =
            R"(<fonts count="2"><font/><font><b/></font></fonts>)"
            R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>)",
        .paylasilan = {u"Malzeme"_s, u"Kod"_s, u"Birim fiyat"_s}};
    // The helper's workbook has no calculation chain, so it is added by hand in the places that
    // belong together: the content type, the relationship and the member itself. calcPr goes right
    // after the sheets, without a request to recalculate, so a test can see whether the patcher
    // adds one.
    auto uyeler = zm::test::xlsx_uyeleri(kitap);
    for (auto& [ad, icerik] : uyeler) {
        if (ad == u"[Content_Types].xml"_s)
            icerik.replace(
                "</Types>",
                R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)");
        if (ad == u"xl/_rels/workbook.xml.rels"_s)
            icerik.replace(
                "</Relationships>",
                R"(<Relationship Id="rIdC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>)");
        if (ad == u"xl/workbook.xml"_s) icerik.replace("</sheets>", "</sheets><calcPr calcId=\"191029\"/>");
    }
    uyeler.emplace_back(
        u"xl/calcChain.xml"_s,
        R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="C2" i="1"/><c r="C3"/><c r="C4"/></calcChain>)");
    const QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);
    zm::test::zip_yaz(yol, uyeler);
    return yol;
}

// Unpacked bytes by member name. Comparing two such maps ignores compression and the order of
// members, so a test that cares about the order has to compare uyeler() itself.
std::map<QString, QByteArray> icerikler(const QString& yol) {
    const Arsiv a(yol);
    std::map<QString, QByteArray> sonuc;
    for (const QString& u : a.uyeler()) sonuc[u] = a.oku(u);
    return sonuc;
}

}  // namespace

// Writes four cells into the second sheet and checks that just the sheet, the styles and the
// workbook part change. The members also keep their order in the archive.
TEST(Yama, DegismeyenBolumlerAynenKalir) {
    QTemporaryDir klasor;
    const QString yol = fiyat_kitabi(klasor);
    const QString hedef = yol + u".yaziliyor"_s;
    Yama yama(yol);
    EXPECT_EQ(yama.sayfa_adlari(), (QStringList{u"Malzeme"_s, u"Hazır ve Norm"_s}));
    EXPECT_EQ(yama.son_satir(1), 4);
    yama.yaz(1, 2, 2, Hucre(Ondalik("12.345")), u"#,##0.00"_s);  // existing row, existing cell
    // A text that begins with an equals sign is stored as text, not as a formula. The check for
    // "<f>" below and the value read back both depend on it.
    yama.yaz(1, 3, 1, Hucre(u"=1+1"_s), u"@"_s);                 // a row between two rows
    yama.yaz(1, 5, 3, Hucre(u"  açıklama"_s));                   // a new row at the end
    // C5 was queued first, but cells in a row must run from left to right, so B5 has to be put in
    // front of it.
    yama.yaz(1, 5, 2, Hucre(Ondalik("9")), u"0.000"_s);          // a cell before an existing one
    // The last row counts cells that are written but not yet saved.
    EXPECT_EQ(yama.son_satir(1), 5);
    yama.kaydet(hedef);

    const auto once = icerikler(yol);
    const auto sonra = icerikler(hedef);
    EXPECT_EQ(Arsiv(hedef).uyeler(), Arsiv(yol).uyeler());
    const QSet<QString> degisen{u"xl/worksheets/sheet2.xml"_s, u"xl/styles.xml"_s, u"xl/workbook.xml"_s};
    for (const auto& [ad, icerik] : once) {
        SCOPED_TRACE(ad.toStdString());
        if (degisen.contains(ad))
            EXPECT_NE(sonra.at(ad), icerik);
        else
            EXPECT_EQ(sonra.at(ad), icerik);
    }
    // Formulas elsewhere may use the changed prices, so their stored results can be out of date;
    // this attribute makes the spreadsheet program calculate them anew on opening.
    EXPECT_TRUE(sonra.at(u"xl/workbook.xml"_s).contains("fullCalcOnLoad=\"1\""));
    const QByteArray sayfa = sonra.at(u"xl/worksheets/sheet2.xml"_s);
    EXPECT_FALSE(sayfa.contains("<f>"));
    EXPECT_TRUE(sayfa.contains(R"(<row r="2"><c r="A2")"));  // a changed row loses its stale span hint
    // Row 4 was not written to, so it keeps its text as it was, the span hint included.
    EXPECT_TRUE(sayfa.contains(R"(<row r="4" spans="1:3">)"));

    const Okuyucu okuyucu(hedef);
    const auto satirlar = okuyucu.satirlar(1);
    ASSERT_EQ(satirlar.size(), 5u);
    // The new C5 widens the sheet to three columns, so this row has gained an empty third cell.
    EXPECT_EQ(satirlar[1], (Satir{Hucre(u"K-1"_s), Hucre(12.345), Hucre()}));
    EXPECT_EQ(satirlar[2], (Satir{Hucre(u"=1+1"_s), Hucre(), Hucre()}));
    EXPECT_EQ(satirlar[3][0], Hucre(u"K-3"_s));
    EXPECT_EQ(satirlar[4], (Satir{Hucre(), Hucre(9), Hucre(u"  açıklama"_s)}));
    // The price keeps its bold font and takes format 4; the new format gets its own id.
    const QByteArray stiller = sonra.at(u"xl/styles.xml"_s);
    EXPECT_TRUE(stiller.contains(
        R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyNumberFormat="1"/>)"));
    EXPECT_TRUE(stiller.contains(R"(<numFmt numFmtId="164" formatCode="0.000"/>)"));
    // Two styles were there and three are added: bold with format 4 for B2, the text format for
    // A3, and 0.000 for B5. C5 was written without a format and adds none.
    EXPECT_TRUE(stiller.contains(R"(<cellXfs count="5">)"));
}

// C2 holds the text of the formula that C3 and C4 share. When a number replaces it, those two must
// receive formulas of their own, =B3*2 and =B4*2, or they would refer to nothing.
TEST(Yama, FormulSilinenceHesapZinciriGider) {
    QTemporaryDir klasor;
    const QString yol = fiyat_kitabi(klasor);
    const QString hedef = klasor.filePath(u"yeni.xlsx"_s);
    Yama yama(yol);
    yama.yaz(0, 2, 3, Hucre(Ondalik("99")));  // the first cell of the shared formula
    yama.kaydet(hedef);
    const auto sonra = icerikler(hedef);
    // The chain still named C2 as a formula cell. It goes as a whole, and its content type and
    // relationship go with it, since either one left behind would point to a member that is not in
    // the archive.
    EXPECT_FALSE(sonra.contains(u"xl/calcChain.xml"_s));
    EXPECT_FALSE(sonra.at(u"[Content_Types].xml"_s).contains("calcChain"));
    EXPECT_FALSE(sonra.at(u"xl/_rels/workbook.xml.rels"_s).contains("calcChain"));
    EXPECT_TRUE(sonra.at(u"xl/workbook.xml"_s).contains(R"(<calcPr calcId="191029" fullCalcOnLoad="1"/>)"));
    const auto formuller = Okuyucu(hedef).satirlar(0, Okuma::formuller);
    EXPECT_EQ(formuller[1][2], Hucre(99));
    EXPECT_EQ(formuller[2][2], Hucre(u"=B3*2"_s));
    EXPECT_EQ(formuller[3][2], Hucre(u"=B4*2"_s));
    // Yama's own reading gives formulas rather than stored results when no mode is named.
    EXPECT_EQ(Yama(hedef).satirlar(0)[3][2], Hucre(u"=B4*2"_s));
}

// Saving without a write must not touch a part, so even the request to recalculate is not added.
TEST(Yama, DegisiklikYoksaHerSeyAyni) {
    QTemporaryDir klasor;
    const QString yol = fiyat_kitabi(klasor);
    const QString hedef = klasor.filePath(u"kopya.xlsx"_s);
    Yama(yol).kaydet(hedef);
    EXPECT_EQ(icerikler(hedef), icerikler(yol));
}

// Where the cell reader places a row or cell, there the patcher writes it: a row number it reads
// as none, a cell name with blanks around it.
TEST(Yama, OkuyucununGorduguYereYazar) {
    // "0x3" is not taken as a number, so that row becomes row 1, and a write to row 3 leaves an
    // empty row between them. " B1" is read as B1, so the new A1 has to be placed before it. A
    // patcher with another view would put the 7 elsewhere than the reader looks.
    struct Durum {
        const char* ad;
        QByteArray hucreler;
        int satir, sutun;
        std::vector<Satir> beklenen;
    } durumlar[] = {
        {"onaltılık satır numarası numara sayılmaz",
         R"(<row r="0x3"><c><v>1</v></c></row>)",
         3,
         1,
         {{Hucre(1)}, {Hucre()}, {Hucre(7)}}},
        {"boşluklu hücre adı", R"(<row r="1"><c r=" B1"><v>1</v></c></row>)", 1, 1, {{Hucre(7), Hucre(1)}}},
    };
    QTemporaryDir klasor;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Yama yama(yaz(klasor, {.sayfalar = {{u"S"_s, d.hucreler}}}));
        yama.yaz(0, d.satir, d.sutun, Hucre(7));
        const QString hedef = klasor.filePath(u"yeni.xlsx"_s);
        yama.kaydet(hedef);
        EXPECT_EQ(Okuyucu(hedef).satirlar(0), d.beklenen);
    }
}

// A sheet whose cells the patcher and the reader would place apart is refused with its name: a
// cell written there would not be the cell read back.
TEST(Yama, OkuyucudanAyriGorulenSayfaReddedilir) {
    // Positions left out in the XML are counted on before they are compared. After rows 2 and 1,
    // an unnumbered row is 2 again; after A1, an unnamed cell is B1, so the B1 that follows is
    // there twice.
    struct Durum {
        const char* ad;
        QByteArray hucreler;
        QString neden;
    } durumlar[] = {
        {"iki hücre alanı",
         R"(<row r="1"><c r="A1"><v>1</v></c></row></sheetData><sheetData><row r="1"><c r="A1"><v>2</v></c></row>)",
         u"birden çok hücre alanı var"_s},
        {"bir numaralı iki satır", R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1"><c r="A1"><v>2</v></c></row>)",
         u"1. satır iki kez var"_s},
        {"numarasız satır öncekinin ardındaki numarada", R"(<row r="2"/><row r="1"/><row/>)", u"2. satır iki kez var"_s},
        {"başka satırın hücresi", R"(<row r="1"><c r="A5"><v>1</v></c></row>)", u"A5 hücresi 1. satırın içinde"_s},
        {"iki kez yazılmış hücre", R"(<row r="1"><c r="A1"><v>1</v></c><c><v>2</v></c><c r="B1"><v>3</v></c></row>)",
         u"B1 hücresi sırasız ya da iki kez var"_s},
        {"sırasız hücreler", R"(<row r="1"><c r="C1"><v>1</v></c><c r="A1"><v>2</v></c></row>)",
         u"A1 hücresi sırasız ya da iki kez var"_s},
    };
    QTemporaryDir klasor;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Opening such a book is allowed, as this line stands outside the try. The refusal comes
        // with the first write to the sheet.
        Yama yama(yaz(klasor, {.sayfalar = {{u"Fiyat listesi"_s, d.hucreler}}}));
        QString ileti;
        try {
            yama.yaz(0, 1, 1, Hucre(7));
        } catch (const zm::XlsxHatasi& h) {
            ileti = h.mesaj();
        }
        EXPECT_EQ(ileti.toStdString(), (u"Fiyat listesi sayfasında "_s + d.neden +
                                        u"; yazılan değer okunan değer olmayabilir, sayfaya yazılmaz"_s)
                                           .toStdString());
    }
}

// What the reader refuses to inflate, the writer refuses to write: a member held whole within
// 1 GiB, a streamed sheet far beyond what a sheet of 1,048,576 rows takes, and no zip bomb.
TEST(Arsiv, OkumaEngeli) {
    // Sizes in messages are rounded up, so one byte over 1 GiB reads as 1025 MB. The ratio limit
    // is 200: 200 KiB packed allows 40,960,000 bytes, less than the 41,943,040 of 40 MiB, while
    // 205 KiB allows 41,984,000 and passes. 30 MiB from a single byte passes as well, because the
    // ratio does not count for small members.
    constexpr std::int64_t MiB = std::int64_t{1} << 20, GiB = MiB << 10;
    struct Durum {
        std::int64_t boyut, sikistirilmis, sinir;
        std::optional<QString> engel;
    } durumlar[] = {
        {GiB, GiB / 10, zm::xlsx::UYE_SINIRI, std::nullopt},
        {GiB + 1, GiB / 10, zm::xlsx::UYE_SINIRI, u"çok büyük: 1025 MB (en çok 1024 MB)"_s},
        {12 * GiB, GiB, zm::xlsx::AKIS_SINIRI, std::nullopt},
        {17 * GiB, GiB, zm::xlsx::AKIS_SINIRI, u"çok büyük: 17408 MB (en çok 16384 MB)"_s},
        {40 * MiB, 200 * 1024, zm::xlsx::AKIS_SINIRI,
         u"sıkıştırılmış boyutunun 200 katından büyük; gerçek bir çalışma kitabı değil"_s},
        {40 * MiB, 205 * 1024, zm::xlsx::AKIS_SINIRI, std::nullopt},
        {30 * MiB, 1, zm::xlsx::AKIS_SINIRI, std::nullopt},  // too small to be a bomb
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.boyut);
        EXPECT_EQ(zm::xlsx::okuma_engeli(d.boyut, d.sikistirilmis, d.sinir), d.engel);
    }
}

// ---- Hostile and broken input ---------------------------------------------------------------------

#include "destek/yigin.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The reader's message for the sheet's cells, or "" when they read.
std::string okuma_hatasi(const QString& yol) {
    std::string ileti;
    // The error is caught inside the callback and carried out as text, so no exception has to
    // travel through kucuk_yiginda. Errors of another type are not turned into a message.
    zm::test::kucuk_yiginda([&] {
        try {
            const Okuyucu okuyucu(yol);
            (void)okuyucu.satirlar(0);
        } catch (const zm::XlsxHatasi& h) {
            ileti = h.mesaj().toStdString();
        }
    });
    return ileti;
}

}  // namespace

// Small inputs that would ask for a huge sheet, deep recursion or an invalid character must end in
// a message. Row 99999999999999999999 does not fit an integer and must not wrap round into a valid
// row, and an unnumbered row after 1048576 would be one past the end.
TEST(Okuyucu, KucukDosyaBellegiTuketemez) {
    QTemporaryDir klasor;
    QByteArray cok_hucre = "<row r=\"1\">";
    // A sheet has 16,384 columns, up to XFD, so the last of these unnamed cells is one too many.
    for (int i = 0; i < 16'385; ++i) cok_hucre += "<c><v>1</v></c>";
    cok_hucre += "</row>";
    QByteArray derin = "<row r=\"1\"><c r=\"A1\">";
    // The elements are not closed, so the depth limit has to act on the way in, before the end of
    // the input shows the closing tags to be absent.
    for (int i = 0; i < 100'000; ++i) derin += "<x>";
    struct Durum {
        const char* ad;
        QByteArray hucreler;
        std::string ileti;  // a part of the message
    } durumlar[] = {
        {"iki milyarıncı satır", R"(<row r="2000000000"><c><v>1</v></c></row>)",
         "satır numarası sayfanın dışında (2000000000)"},
        {"taşan satır numarası", R"(<row r="99999999999999999999"><c><v>1</v></c></row>)",
         "satır numarası sayfanın dışında"},
        {"son satırdan sonra numarasız", R"(<row r="1048576"/><row><c><v>1</v></c></row>)",
         "satır numarası sayfanın dışında"},
        {"son sütundan sonra numarasız", cok_hucre, "1. satırda sütun sayısı sınırı aşıldı"},
        {"derin iç içe", derin, "öğeler çok derin iç içe"},
        {"eşleşmeyen kapanış", R"(<row r="1"><c r="A1"><v>1</c></row>)", "kapanış etiketi eşleşmiyor"},
        {"kapanmayan öğe", R"(<row r="1"><c r="A1"><v>1</v>)", "kapanış etiketi eşleşmiyor"},
        {"tanımsız varlık", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&nbsp;</t></is></c></row>)", "tanımsız varlık"},
        {"yasak karakter başvurusu", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&#0;</t></is></c></row>)",
         "geçersiz karakter başvurusu"},
        {"dev karakter başvurusu", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&#9999999;</t></is></c></row>)",
         "geçersiz karakter başvurusu"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = klasor.filePath(QString::fromUtf8(d.ad) + u".xlsx"_s);
        zm::test::xlsx_yaz(yol, {.sayfalar = {{u"S"_s, d.hucreler}}});
        const std::string ileti = okuma_hatasi(yol);
        EXPECT_NE(ileti.find(d.ileti), std::string::npos) << ileti;
    }
}

// A sheet spans its used range, however few cells it holds: a cell the file does not hold is
// empty, and costs nothing (a rectangle of 17 billion cells would not fit in memory).
TEST(Okuyucu, SeyrekSayfaKullanilanAlaniKadarOkunur) {
    QByteArray sag_kenar;
    // Each row has one cell in the last column, so the range has 1000 × 16,384 places for 1000
    // values.
    for (int r = 1; r <= 1000; ++r)
        sag_kenar +=
            "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    // One styled empty cell at the last column, as in a supplier's price table, widens the range.
    QByteArray bicimli = R"(<row r="1"><c r="A1"><v>1</v></c><c r="XFD1" s="0"/></row>)";
    for (int r = 2; r <= 100; ++r)
        bicimli += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
                   QByteArray::number(r) + "</v></c></row>";
    // The ranges run up to the full sheet. In the last case rows and cells stand in reverse order
    // and must still be found at their own addresses: B1 comes before A1 in the XML, but A1 is
    // read first.
    struct Durum {
        const char* ad;
        QByteArray hucreler;
        qsizetype satir, sutun;                                               // the range
        std::vector<std::pair<std::pair<qsizetype, qsizetype>, Hucre>> dolu;  // (row, column) from 1
    } durumlar[] = {
        {"sayfanın son hücresi",
         R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)",
         1'048'576,
         16'384,
         {{{1'048'576, 16'384}, Hucre(1)}}},
        {"her satırda XFD", sag_kenar, 1000, 16'384, {{{1, 16'384}, Hucre(1)}, {{1000, 16'384}, Hucre(1)}}},
        {"değersiz hücre", bicimli, 100, 16'384, {{{1, 1}, Hucre(1)}, {{100, 1}, Hucre(100)}}},
        {"ters sırada",
         R"(<row r="3"><c r="C3"><v>3</v></c></row><row r="1"><c r="B1"><v>1</v></c><c r="A1"><v>2</v></c></row>)",
         3,
         3,
         {{{1, 1}, Hucre(2)}, {{1, 2}, Hucre(1)}, {{3, 3}, Hucre(3)}}},
    };
    QTemporaryDir klasor;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = klasor.filePath(QString::fromUtf8(d.ad) + u".xlsx"_s);
        zm::test::xlsx_yaz(yol, {.sayfalar = {{u"S"_s, d.hucreler}}});
        zm::xlsx::Satirlar satirlar;
        zm::test::kucuk_yiginda([&] { satirlar = Okuyucu(yol).satirlar(0); });
        EXPECT_EQ(satirlar.size(), d.satir);
        EXPECT_EQ(satirlar.genislik(), d.sutun);
        // Counts the cells with a value and compares them with the value tags in the XML, so a
        // lost or doubled cell shows even where no address is checked.
        qsizetype dolu = 0;
        for (const auto r : satirlar) r.dolu([&](qsizetype, const Hucre& h) { dolu += !h.bos_mu(); });
        EXPECT_EQ(dolu, d.hucreler.count("<v>"));
        // The table's addresses count from 1, the rows and cells read count from 0.
        for (const auto& [k, h] : d.dolu) EXPECT_EQ(satirlar[k.first - 1][k.second - 1], h);
        EXPECT_TRUE(satirlar[0][d.sutun].bos_mu());  // beyond the range
    }
}

// The message names the file without its folder, the sheet and the cell, so a user can find the
// place. The book has no shared texts, so index 7 points past the end, and -1 must be refused as
// well and not used as a position.
TEST(Okuyucu, HucreHatasiDosyaSayfaVeHucreyiAdlandirir) {
    QTemporaryDir klasor;
    struct Durum {
        const char* hucre;
        std::string ileti;
    } durumlar[] = {
        {R"(<c r="B3"><v>abc</v></c>)", R"(k.xlsx, S sayfası, B3 hücresi: sayı okunamadı ("abc"))"},
        {R"(<c r="C1" t="s"><v>7</v></c>)", "k.xlsx, S sayfası, C1 hücresi: paylaşılan metni yok (7)"},
        {R"(<c r="C1" t="s"><v>-1</v></c>)", "k.xlsx, S sayfası, C1 hücresi: paylaşılan metni yok (-1)"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.hucre);
        zm::test::xlsx_yaz(klasor.filePath(u"k.xlsx"_s),
                           {.sayfalar = {{u"S"_s, QByteArray("<row r=\"1\">") + d.hucre + "</row>"}}});
        EXPECT_EQ(okuma_hatasi(klasor.filePath(u"k.xlsx"_s)), d.ileti);
    }
}

TEST(Arsiv, SikistirmaBombasiReddedilir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"bomba.xlsx"_s);
    // 40 MiB of spaces pack far smaller than one part in 200. The size is also above the 30 MiB
    // that OkumaEngeli shows passing without a look at the ratio.
    zm::test::xlsx_yaz(yol, {.sayfalar = {{u"S"_s, QByteArray(40 << 20, ' ')}}});
    EXPECT_EQ(
        okuma_hatasi(yol),
        "xl/worksheets/sheet1.xml bölümü sıkıştırılmış boyutunun 200 katından büyük; gerçek bir çalışma kitabı değil");
}

TEST(Tarayici, KisaYoldakiVeUzunYoldakiHucrelerAyniOkunur) {
    // The common shapes are taken in one step; every near variant goes the long way, to the same
    // value or the same refusal.
    struct Durum {
        // bozuk marks XML that both ways must refuse: a wrong closing tag or an undefined entity.
        // For those cases beklenen is not used.
        const char* hucre;
        Hucre beklenen;
        bool bozuk = false;
    } durumlar[] = {
        {R"(<c r="A1"><v>12</v></c>)", Hucre(12)},
        {R"(<c r="A1"><v xml:space="preserve">12</v></c>)", Hucre(12)},
        {R"(<c r="A1"><x:v>12</x:v></c>)", Hucre(12)},
        {R"(<c r="A1"><v>12</v> </c>)", Hucre(12)},
        {R"(<c r="A1"><v></v></c>)", Hucre()},
        {R"(<c r="A1" t="str"><v>a&amp;b&#x41;</v></c>)", Hucre(u"a&bA"_s)},
        {R"(<c r="A1" t="str"><v>a&x;</v></c>)", Hucre(), true},
        {R"(<c r="A1" t="inlineStr"><is><t>a_x0041_</t></is></c>)", Hucre(u"aA"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t></t></is></c>)", Hucre()},
        {R"(<c r="A1" t="inlineStr"><is><r><t>a</t></r></is></c>)", Hucre(u"a"_s)},
        {R"(<c r="A1" t="inlineStr"><is><t>a</t><rPh><t>b</t></rPh></is></c>)", Hucre(u"a"_s)},
        {R"(<c r="A1"><f>1+1</f><v>2</v></c>)", Hucre(2)},
        {R"(<c r="A1"><v>12</w></c>)", Hucre(), true},
        {R"(<c r="A1"><v>12</v></d>)", Hucre(), true},
        {R"(<c r="A1" t="inlineStr"><is><t>a</t></s></c>)", Hucre(), true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.hucre);
        // Goes straight to the scanner with XML in memory, so no archive, style table or shared
        // text takes part.
        const QByteArray xml =
            QByteArray(R"(<worksheet><sheetData><row r="1">)") + d.hucre + "</row></sheetData></worksheet>";
        const auto oku = [&] {
            return zm::xlsx::ic::satirlari_oku(zm::xlsx::ic::bellekten(xml), u"s.xml"_s, u"S"_s, {}, Okuma::degerler);
        };
        if (d.bozuk) {
            EXPECT_THROW(oku(), zm::XlsxHatasi);
            continue;
        }
        const auto satirlar = oku();
        if (d.beklenen.bos_mu()) {
            // A sheet whose single cell is empty may come back without rows or with an empty cell;
            // both count as right. The emptiness is asked first because satirlar[0] needs a row.
            EXPECT_TRUE(satirlar.empty() || satirlar[0][0].bos_mu());
        } else {
            ASSERT_EQ(satirlar.size(), 1u);
            EXPECT_EQ(satirlar[0], Satir{d.beklenen});
        }
    }
}

// The input arrives in pieces, so a tag, an entity or a letter may be cut in the middle. ş takes
// two bytes in UTF-8, so the long text is 600,000 bytes, and pieces of one byte cut each of its
// letters. The result must be the same for each piece size.
TEST(Tarayici, ParcaSinirlariSonucuDegistirmez) {
    // A text longer than the scanner's first buffer, and every tag split at every place.
    const QString uzun(300'000, u'ş');
    const QByteArray xml =
        R"(<?xml version="1.0"?><worksheet xmlns="m"><!-- yorum --><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" +
        uzun.toUtf8() +
        R"(</t></is></c><c r="B1" s="0"><v>12.5</v></c></row>)"
        R"(<row r="2"><c r="A2" t="inlineStr"><is><r><t>a&amp;</t></r><r><t xml:space="preserve"> b</t></r></is></c>)"
        R"(<c r="C2" t='str'><f>"x"</f><v><![CDATA[x]]></v></c></row></sheetData></worksheet>)";
    const std::vector<Satir> beklenen{Satir{Hucre(uzun), Hucre(12.5), Hucre()},
                                      Satir{Hucre(u"a& b"_s), Hucre(), Hucre(u"x"_s)}};
    for (const qsizetype parca : {qsizetype{1}, qsizetype{7}, qsizetype{4096}, xml.size()}) {
        SCOPED_TRACE(parca);
        // Starts again for each piece size; otherwise the second round would find the input
        // already used up.
        qsizetype konum = 0;
        // Stands in for the archive: it copies at most en_cok bytes to hedef and returns how many,
        // and 0 means the end of the input.
        const auto kaynak = [&](char* hedef, qsizetype en_cok) {
            const qsizetype n = std::min({en_cok, parca, xml.size() - konum});
            std::memcpy(hedef, xml.constData() + konum, static_cast<size_t>(n));
            konum += n;
            return n;
        };
        EXPECT_EQ(zm::xlsx::ic::satirlari_oku(kaynak, u"s.xml"_s, u"S"_s, {}, Okuma::degerler), beklenen);
    }
}

// Rewriting the archive without its one member would leave nothing to store. The error carries the
// target path and the reason separately, and no file may be left at the target.
TEST(Arsiv, BolumsuzArsivYazilmazSoylenir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"k.xlsx"_s);
    zm::test::zip_yaz(yol, {{u"a.xml"_s, "<a/>"}});
    const QString hedef = klasor.filePath(u"yeni.xlsx"_s);
    try {
        Arsiv(yol).yeniden_yaz(hedef, {}, {u"a.xml"_s});
        ADD_FAILURE() << "hata bekleniyordu";
    } catch (const zm::DosyaHatasi& h) {
        EXPECT_EQ(h.yol(), hedef);
        EXPECT_EQ(h.neden(), u"yazılacak bölüm kalmadı; boş arşiv yazılmadı"_s);
    }
    EXPECT_FALSE(QFile::exists(hedef));
}

// These texts would change on the way if written plainly: the reader turns \r\n into \n and
// decodes _x0041_ to A, and XML does not allow U+0001 at all. The patcher therefore has to escape
// them, and also escape text that already looks like an escape, so that the same characters come
// back.
TEST(Yama, MetinlerKacisIleGidipGelir) {
    QTemporaryDir klasor;
    const QString yol = fiyat_kitabi(klasor);
    const QString hedef = klasor.filePath(u"yeni.xlsx"_s);
    const QStringList metinler{u"x\u0001y"_s, u"a\uFFFEb\uFFFF"_s, u"_x0041_"_s, u"_x005F_"_s, u"a\r\nb"_s, u"€_x_"_s};
    Yama yama(yol);
    for (int i = 0; i < metinler.size(); ++i) yama.yaz(1, 10 + i, 1, Hucre(metinler[i]));
    yama.kaydet(hedef);
    const auto satirlar = Okuyucu(hedef).satirlar(1);
    for (int i = 0; i < metinler.size(); ++i) {
        SCOPED_TRACE(i);
        // Row 10 + i in the sheet is index 9 + i in the rows read.
        EXPECT_EQ(satirlar.at(static_cast<size_t>(9 + i)).at(0), Hucre(metinler[i]));
    }
}

// ---- The same cells as openpyxl ---------------------------------------------------------------------

#include "destek/openpyxl.h"
#include "destek/soffice.h"

// Compares cell by cell with what openpyxl reads from the same books, one written by openpyxl and
// one by xlsxwriter.
TEST(Esdeger, OpenpyxlVeXlsxwriterKitaplariniOpenpyxlGibiOkur) {
    ZM_OPENPYXL_GEREKIR();
    QTemporaryDir klasor;
    for (const QString& yazici : {u"openpyxl"_s, u"xlsxwriter"_s}) {
        SCOPED_TRACE(yazici.toStdString());
        const QString yol = klasor.filePath(yazici + u".xlsx"_s);
        zm::test::python_kitabi_yaz(yazici, yol);
        auto openpyxl = zm::test::openpyxl_okur(yol);
        auto biz = zm::test::biz_okuruz(yol);
        // Two empty readings would be equal too, so a minimum number of cells is asked for first.
        ASSERT_GT(biz.size(), 40u);
        if (yazici == u"xlsxwriter") {
            // openpyxl leaves the spreadsheet escape as it stands; the texts meant are these.
            EXPECT_EQ(Okuyucu(yol).satirlar(1),
                      (std::vector<Satir>{Satir{Hucre(u"x\u0001y"_s)}, Satir{Hucre(u"_x0041_"_s)}}));
            // The second sheet was checked against the intended texts above. It is taken out of
            // both sides, as the two readers differ there by design.
            std::erase_if(openpyxl, [](const auto& h) { return std::get<0>(h.first) == 1; });
            std::erase_if(biz, [](const auto& h) { return std::get<0>(h.first) == 1; });
        }
        EXPECT_EQ(biz, openpyxl);
    }
}

// Here the book goes through LibreOffice first, so the reader meets XML as another program writes
// it. The converted copy goes to a folder of its own, apart from the source.
TEST(Esdeger, LibreOfficeKaydettigiKitabiOpenpyxlGibiOkur) {
    ZM_OPENPYXL_GEREKIR();
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"openpyxl.xlsx"_s);
    zm::test::python_kitabi_yaz(u"openpyxl"_s, yol);
    QString hata;
    const auto libreoffice = zm::test::soffice_donustur(yol, klasor.filePath(u"lo"_s), u"xlsx"_s, &hata);
    // Must come before the result is dereferenced below; when the conversion gives none, the test
    // stops here with the converter's message.
    ASSERT_TRUE(libreoffice) << hata.toStdString();
    const auto biz = zm::test::biz_okuruz(*libreoffice);
    EXPECT_GT(biz.size(), 40u);
    EXPECT_EQ(biz, zm::test::openpyxl_okur(*libreoffice));
}

TEST(Okuyucu, BuyukSayfaIkinciIsParcacigindaAcilir) {
    QTemporaryDir klasor;
    // Over 4 MiB of sheet XML: inflated on a second thread while the cells are read.
    QByteArray hucreler;
    constexpr int SATIR = 40'000;
    for (int r = 1; r <= SATIR; ++r)
        hucreler += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\" t=\"inlineStr\"><is><t>K-" + QByteArray::number(r) + " Çelik</t></is></c><c r=\"B" +
                    QByteArray::number(r) + "\"><v>" + QByteArray::number(r * 7) + ".25</v></c><c r=\"C" +
                    QByteArray::number(r) + "\" s=\"1\"><v>45296</v></c></row>";
    // The second thread depends on the size, so a shorter row text must not bring the sheet under
    // 4 MiB unnoticed.
    ASSERT_GT(hucreler.size(), 4 << 20);
    const QString yol = klasor.filePath(u"büyük.xlsx"_s);
    zm::test::xlsx_yaz(yol, {.sayfalar = {{u"S"_s, hucreler}}, .stiller = STILLER});
    zm::xlsx::Satirlar satirlar;
    zm::test::kucuk_yiginda([&] { satirlar = Okuyucu(yol).satirlar(0); });
    ASSERT_EQ(satirlar.size(), SATIR);
    EXPECT_EQ(satirlar[0], (Satir{Hucre(u"K-1 Çelik"_s), Hucre(7.25), Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))}));
    // 40,000 × 7 + 0.25 = 280,000.25 in the last row shows that the rows were read to the end and
    // in order.
    EXPECT_EQ(satirlar[SATIR - 1][1], Hucre(SATIR * 7 + 0.25));

    // A break at the end stops the reading; the inflating thread ends with it.
    const QString bozuk = klasor.filePath(u"bozuk.xlsx"_s);
    zm::test::xlsx_yaz(bozuk, {.sayfalar = {{u"S"_s, hucreler + "<row><c><v>1</c></row>"}}});
    EXPECT_EQ(okuma_hatasi(bozuk), "xl/worksheets/sheet1.xml bölümü bozuk XML (kapanış etiketi eşleşmiyor)");
    // A member whose checksum fails does so on the inflating thread, at its end; the reader
    // reports it. (The checksum sits 16 bytes into the central-directory entry, 46 before the name.)
    const QString saglam = klasor.filePath(u"sağlam.xlsx"_s);
    zm::test::xlsx_yaz(saglam, {.sayfalar = {{u"S"_s, hucreler}}});
    QByteArray zip = zm::test::dosya_oku(saglam);
    // The name stands in the member's local header as well. The central directory is at the end of
    // the archive, so the last match is the one whose checksum is to be changed; the signature
    // check below confirms the place.
    const qsizetype merkez = zip.lastIndexOf("xl/worksheets/sheet1.xml") - 46;
    ASSERT_TRUE(zip.mid(merkez, 4) == QByteArray("PK\x01\x02", 4));
    // Flipping the bits of one byte is certain to give another checksum, whatever it was before.
    zip[merkez + 16] = static_cast<char>(zip[merkez + 16] ^ 0xFF);
    zm::test::dosya_yaz(bozuk, zip);
    EXPECT_NE(okuma_hatasi(bozuk).find("xl/worksheets/sheet1.xml bölümü okunamadı: arşiv bozuk"), std::string::npos)
        << okuma_hatasi(bozuk);
}

// Texts from the pool may share a block of memory, but each must act like a separate QString. The
// broken inputs are cut-off sequences, overlong forms, a surrogate and a code point past the
// Unicode end; the result must equal that of QString::fromUtf8 for each.
TEST(MetinHavuzu, MetinlerTekTekYapilmisGibiDavranir) {
    zm::xlsx::ic::MetinHavuzu havuz;
    // Decoding as QString::fromUtf8 does, broken bytes and a leading byte-order mark included.
    for (const std::string_view utf8 :
         {"", "a", "Çelik", "uzun bir ASCII metni ve ğüşiöçĞÜŞİÖÇ€", "\xff", "a\xc3", "ab\xe2\x82", "\xef\xbb\xbfx",
          "x\xef\xbb\xbf", "\xef\xbf\xbe", "\xf0\x9d\x84\x9e", "\xf4\x90\x80\x80", "\xc0\xaf", "\xe0\x80\xaf",
          "\xf0\x80\x80\xaf", "\xed\xa0\x80z",
          "12345678\x80"
          "abc"}) {
        SCOPED_TRACE(utf8);
        const QString m = havuz.metin(utf8);
        EXPECT_EQ(m, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        // utf16() promises a terminating zero, so a text inside a shared block needs one after its
        // last character as well.
        EXPECT_EQ(m.utf16()[m.size()], 0);
    }
    // A text longer than a block, and texts that share one: each is a value of its own.
    const std::string uzun(300'000, 'k');
    EXPECT_EQ(havuz.metin(uzun), QString(300'000, u'k'));
    QString a = havuz.metin("ab"), b = havuz.metin("cd");
    const QString b_kopya = b;
    // a is followed in memory by other texts, so growing it must not write over b, and changing a
    // letter of b must not reach b_kopya.
    a += u"xyz"_s;
    b[0] = u'C';
    EXPECT_EQ(a, u"abxyz"_s);
    EXPECT_EQ(b, u"Cd"_s);
    EXPECT_EQ(b_kopya, u"cd"_s);
    EXPECT_EQ(havuz.metin("ef"), u"ef"_s);
    // The last text left of its block may grow in place over texts already gone.
    QString son = [] {
        // The pool is destroyed at the end of this lambda while s lives on, so the text itself has
        // to keep its block alive.
        zm::xlsx::ic::MetinHavuzu h;
        h.metin("önce");
        QString s = h.metin("orta");
        h.metin("sonra");
        return s;
    }();
    son += u"-uzadı"_s;
    EXPECT_EQ(son, u"orta-uzadı"_s);
}

// Reads the same XML in both modes of the scanner. The small mode is checked by hand first and
// then serves as the measure for the large one, so an error common to both does not pass as
// agreement.
TEST(Tarayici, BuyukSayfaKucukSayfaIleAyniOkunur) {
    // Rows of changing width (the rows made ready ahead have the width asked last), and texts
    // filling many blocks, one longer than a block.
    QByteArray xml = R"(<worksheet><sheetData>)";
    for (int r = 1; r <= 3000; ++r) {
        const int sutun = r < 1000 ? 3 : r < 1500 ? 1 : r < 2000 ? 7 : r == 2500 ? 40 : 5;
        xml += "<row r=\"" + QByteArray::number(r) + "\">";
        // Fills the odd columns, and the text for column 2 comes after them, so cells stand out of
        // order within the row. The row with a width of 40 ends at column 39, which makes 39 the
        // width of the sheet.
        for (int c = 1; c <= sutun; c += 2)
            xml += "<c r=\"" + zm::xlsx::hucre_adi(r, c).toUtf8() + "\"><v>" + QByteArray::number(r * c) + "</v></c>";
        const QByteArray metin = r == 1200 ? QByteArray(300'000, 'u') : "Çelik " + QByteArray(r % 200, 'x');
        xml += "<c r=\"" + zm::xlsx::hucre_adi(r, 2).toUtf8() + "\" t=\"inlineStr\"><is><t>" + metin +
               "</t></is></c></row>";
    }
    // A row without cells does not extend the sheet, so 3000 rows are expected and not 3100.
    xml += "<row r=\"3100\"/></sheetData></worksheet>";
    const auto oku = [&](bool buyuk) {
        return zm::xlsx::ic::satirlari_oku(zm::xlsx::ic::bellekten(xml), u"s.xml"_s, u"S"_s, {}, Okuma::degerler, buyuk);
    };
    const auto beklenen = oku(false);
    ASSERT_EQ(beklenen.size(), 3000u);
    ASSERT_EQ(beklenen[0].size(), 39u);
    EXPECT_EQ(beklenen[2499][38], Hucre(2500 * 39));
    EXPECT_EQ(beklenen[1199][1], Hucre(QString(300'000, u'u')));
    // 3000 is divisible by 200, so no x follows the word and its final space, which must be kept.
    EXPECT_EQ(beklenen[2999][1], Hucre(u"Çelik "_s));
    EXPECT_EQ(oku(true), beklenen);
}
