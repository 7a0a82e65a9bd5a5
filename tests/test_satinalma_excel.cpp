// The purchase-list workbook, read back by our reader and opened by LibreOffice.

#include "destek/soffice.h"
#include "zm/temel/paket.h"
#include "zm/kitaplar/satinalma_excel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::satinalma;
using xlsx::Hucre;

namespace {

// Builds a purchase line whose total and order quantities are both 3, with no package size. The
// amount is passed in rather than computed from the price, so a test can describe a line that is
// priced but has no amount.
AlimSatiri satir(QString kod, QString tedarikci, std::optional<Ondalik> fiyat, std::optional<Ondalik> tutar) {
    AlimSatiri a;
    // The key must be built before the move on the next line. After it `kod` may be empty, which
    // is why the description reads `a.kod` instead of the parameter.
    a.anahtar = u"k:"_s + kod;
    a.kod = std::move(kod);
    a.tanim = u"Parça "_s + a.kod;
    a.birim = u"adet"_s;
    a.tur = u"satin_alinan"_s;
    a.tedarikci = std::move(tedarikci);
    a.birim_fiyat = fiyat;
    // The currency follows the price: an unpriced line gets an empty one. A line in another
    // currency overrides it afterwards, as `ornek` does for EUR.
    a.para = fiyat ? u"TRY"_s : QString();
    a.tutar_tl = tutar;
    a.miktar = Ondalik(3);
    a.siparis_miktari = Ondalik(3);
    return a;
}

// Builds a catalogue record for the comparison sheet. All records share one code and date, so rows
// differ only by supplier, price and preference. The currency is not set here, and the comparison
// rows expect TRY.
katalog::KayitP kayit(QString tedarikci, std::optional<Ondalik> fiyat, bool tercih = false) {
    auto k = std::make_shared<katalog::Kayit>();
    k->kod = u"0012345"_s;
    k->tedarikci = std::move(tedarikci);
    k->birim_fiyat = fiyat;
    k->tarih = u"2026-01-05"_s;
    k->tercih = tercih;
    return k;
}

// A result in which each entry exercises a different rule of the workbook. The expected cells,
// sheet order and totals below depend on these values and on the order of the lines, so a change
// here has to be carried into them.
AlimSonucu ornek() {
    AlimSonucu s;
    Proje p{u"/a/A.zembra.json"_s, Ondalik(2)};
    s.projeler = {{p, u"PRJ-A"_s, 12},
                  {Proje{u"/a/b.csv"_s}, u"b.csv"_s, 0, u"açılamadı"_s, {u"not"_s}},
                  {Proje{u"/a/c.csv"_s}, u"c"_s, 4, {}, {u"n1"_s, u"n2"_s}}};
    // The amount equals 709.5 × 3, the helper's quantity. The quantities are replaced below
    // without touching it, so the 2128.5 expected in the sheet is the stored amount and not price
    // times order quantity.
    AlimSatiri ilk = satir(u"0012345"_s, u"Özet"_s, Ondalik("709.5"), Ondalik("2128.50"));
    // Package and quantities agree with each other: 22.5 needs 3.75 packages of 6, so 4 are
    // ordered, giving 24. The project shares 16 and 6.5 add up to the same 22.5.
    ilk.paket = Ondalik(6);
    ilk.siparis_miktari = Ondalik(24);
    ilk.miktar = Ondalik("22.5");
    ilk.birim = u"MTR"_s;
    ilk.tur = u"ozel"_s;
    // Text that a spreadsheet would evaluate if it were written as a formula. The test expects it
    // back unchanged.
    ilk.tanim = u"=1+1"_s;
    ilk.projeler = {{u"PRJ-A"_s, Ondalik(16)}, {u"c"_s, Ondalik("6.5")}};
    ilk.durum = u"parça boydan uzun (7 > 6 m)"_s;
    ilk.bilgi = u"4 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s;
    ilk.tedarikci_sayisi = 3;
    // A price in EUR without a TL amount. The supplier differs from the previous one only in the
    // case of its first letter, which forces a separate sheet name.
    AlimSatiri eur = satir(u"E"_s, u"özet"_s, Ondalik(2), std::nullopt);
    eur.para = u"EUR"_s;
    s.satirlar = {ilk,
                  eur,
                  satir(u"F"_s, u"Ada Ltd"_s, std::nullopt, std::nullopt),
                  satir(u"G"_s, u"ADA LTD"_s, Ondalik(1), Ondalik("3.00")),
                  satir(u"H"_s, u"Karşılaştırma"_s, Ondalik(1), Ondalik("3.00")),
                  satir(u"Z"_s, QString(), std::nullopt, std::nullopt)};
    // Makes the quantity of the last line, the one without a supplier, zero, to tell a written 0
    // apart from an empty cell.
    s.satirlar[5].miktar = Ondalik();
    // Kept outside `satirlar`, so the summary's total stays at 6 items while this part gets a
    // sheet and a note of its own.
    AlimSatiri u = satir(u"U1"_s, QString(), std::nullopt, std::nullopt);
    u.durum = u"hammaddesi yazılmamış üretim parçası"_s;
    s.hammaddesiz = {u};
    s.disarida = 2;
    s.uyarilar = {u"EUR kuru projelerde farklı (A: 35; C: 36); ilki alındı."_s};
    return s;
}

Hucre hucre(xlsx::SatirGorunumu r, size_t j) { return r[qsizetype(j)]; }

// Copies the first n cells into a plain vector so that a row can be compared with a literal list
// in one assertion.
std::vector<Hucre> ilk(xlsx::SatirGorunumu r, size_t n) {
    std::vector<Hucre> h;
    for (size_t j = 0; j < n; ++j) h.push_back(hucre(r, j));
    return h;
}

}  // namespace

// Writes the sample once and reads every part back by sheet index: 0 is the summary, 1 to 5 the
// suppliers in line order, 6 the lines without a supplier, 7 the parts without raw material and 8
// the comparison.
TEST(SatinAlmaYaz, OzetVeSayfalar) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"Satın alma listesi.xlsx"_s);
    const AlimSonucu s = ornek();
    // The comparison points into `s.satirlar`, so that vector must stay alive and unresized until
    // the workbook is written. The second entry has no records and adds no row.
    excel::Karsilastirma kars = {{&s.satirlar[0],
                                  {{kayit(u"Özet"_s, Ondalik("700")), Ondalik("700")},
                                   {kayit(u"Ada"_s, Ondalik("710"), true), Ondalik("710")},
                                   {kayit(u"Özet"_s, std::nullopt), std::nullopt}}},
                                 {&s.satirlar[1], {}}};
    EXPECT_EQ(excel::satinalma_yaz(yol, s, kars, u"Firma.katalog.json"_s), yol);

    xlsx::Okuyucu o(yol);
    // Names are made unique without regard to case, in sheet order. The summary holds "Özet", so
    // the suppliers "Özet" and "özet" become (2) and (3). A supplier called "Karşılaştırma" comes
    // before the comparison sheet, which therefore takes the (2).
    EXPECT_EQ(o.sayfa_adlari(),
              (QStringList{u"Özet"_s, u"Özet (2)"_s, u"özet (3)"_s, u"Ada Ltd"_s, u"ADA LTD (2)"_s, u"Karşılaştırma"_s,
                           u"Tedarikçisi yok"_s, u"Hammaddesiz üretim"_s, u"Karşılaştırma (2)"_s}));

    const auto ozet = o.satirlar(0);
    // Four heading rows plus the 16 rows of `beklenen`.
    ASSERT_EQ(ozet.size(), 20u);
    EXPECT_EQ(hucre(ozet[0], 0), Hucre(u"VELORA ZEMBRA — birleşik satın alma listesi"_s));
    EXPECT_EQ(hucre(ozet[1], 0), Hucre(u"Hazırlandı"_s));
    const QString hazirlandi = *hucre(ozet[1], 1).metin();
    // The stamp holds the time of writing, so only its form and the version can be checked.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d · VELORA ZEMBRA "_s + SURUM + u'$')
                    .match(hazirlandi)
                    .hasMatch())
        << hazirlandi.toStdString();
    EXPECT_EQ(ilk(ozet[2], 2), (std::vector<Hucre>{u"Fiyat kataloğu"_s, u"Firma.katalog.json"_s}));
    EXPECT_EQ(ilk(ozet[3], 4), std::vector<Hucre>(4));
    // Suppliers appear here under their own names, without the sheet suffixes. The total is 2128.5
    // + 3 + 3 = 2134.5, and the two unpriced lines are F and Z. A project that could not be opened
    // shows that state instead of its note, while the notes of an opened one are joined with "; ".
    const std::vector<std::vector<Hucre>> beklenen = {
        {u"Proje"_s, u"Adet"_s, u"Kalem"_s, u"Durum"_s},
        {u"PRJ-A"_s, 2, 12, u"açıldı"_s},
        {u"b.csv"_s, 1, 0, u"açılamadı"_s},
        {u"c"_s, 1, 4, u"n1; n2"_s},
        {{}, {}, {}, {}},
        {u"Tedarikçi"_s, u"Kalem"_s, u"Tutar (TL)"_s, u"Fiyatı olmayan"_s},
        {u"Özet"_s, 1, 2128.5, 0},
        {u"özet"_s, 1, 0, 0},  // priced without a rate: no amount, yet not unpriced
        {u"Ada Ltd"_s, 1, 0, 1},
        {u"ADA LTD"_s, 1, 3, 0},
        {u"Karşılaştırma"_s, 1, 3, 0},
        {u"Tedarikçisi yok"_s, 1, 0, 1},
        {u"TOPLAM"_s, 6, 2134.5, 2},
        {u"Hammaddesi yazılmamış üretim parçası: 1 (ayrı sayfada; alınacaklara girmedi)"_s, {}, {}, {}},
        {u"Süzgeç dışında kalan kalem: 2"_s, {}, {}, {}},
        {u"EUR kuru projelerde farklı (A: 35; C: 36); ilki alındı."_s, {}, {}, {}},
    };
    for (size_t i = 0; i < beklenen.size(); ++i) {
        // Traces the row number as a spreadsheet shows it: i = 0 is index 4, which is row 5.
        SCOPED_TRACE(i + 5);
        EXPECT_EQ(ilk(ozet[i + 4], 4), beklenen[i]);
    }

    const auto tedarikci = o.satirlar(1);
    ASSERT_EQ(tedarikci.size(), 2u);
    EXPECT_EQ(tedarikci[0],
              (xlsx::Satir{u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Birim"_s, u"Toplam miktar"_s,
                           u"Sipariş miktarı"_s, u"Boy / paket"_s, u"Tür"_s, u"Birim fiyat"_s, u"Para"_s,
                           u"Tutar (TL)"_s, u"Fiyat kaynağı"_s, u"Projeler"_s, u"Durum"_s}));
    // Quantities are numeric cells, but inside the projects text they use a decimal comma. The
    // status and the information are joined into the last column with " · ".
    EXPECT_EQ(ilk(tedarikci[1], 15),
              (std::vector<Hucre>{
                  u"0012345"_s,
                  {},
                  {},
                  u"=1+1"_s,
                  u"MTR"_s,
                  22.5,
                  24,
                  6,
                  u"ozel"_s,
                  709.5,
                  u"TRY"_s,
                  2128.5,
                  {},
                  u"PRJ-A (16), c (6,5)"_s,
                  u"parça boydan uzun (7 > 6 m) · 4 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s}));
    // Without a package the order quantity stays empty; an unpriced line has empty price cells.
    const auto ada = o.satirlar(3);
    // The helper did set an order quantity of 3, so the blank cell comes from the writer seeing no
    // package size.
    EXPECT_EQ(
        ilk(ada[1], 13),
        (std::vector<Hucre>{u"F"_s, {}, {}, u"Parça F"_s, u"adet"_s, 3, {}, {}, u"Satın alınan"_s, {}, {}, {}, {}}));
    EXPECT_EQ(hucre(o.satirlar(6)[1], 5), Hucre(0));  // a quantity of 0 is the number 0
    const auto hammaddesiz = o.satirlar(7);
    ASSERT_EQ(hammaddesiz.size(), 2u);
    EXPECT_EQ(hucre(hammaddesiz[1], 14), Hucre(u"hammaddesi yazılmamış üretim parçası"_s));

    const auto kars_ = o.satirlar(8);
    ASSERT_EQ(kars_.size(), 4u);
    EXPECT_EQ(kars_[0], (xlsx::Satir{u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Tedarikçi"_s, u"Alış fiyatı"_s,
                                     u"Para"_s, u"TL karşılığı"_s, u"Tarih"_s, u"Tercih"_s, u"Seçilen"_s}));
    // The mark in the last column goes to records of the line's own supplier, "Özet". Preference
    // is separate: the "Ada" record says "evet" yet is not marked.
    EXPECT_EQ(ilk(kars_[1], 11),
              (std::vector<Hucre>{
                  u"0012345"_s, {}, {}, u"=1+1"_s, u"Özet"_s, 700, u"TRY"_s, 700, u"2026-01-05"_s, {}, u"◀"_s}));
    EXPECT_EQ(ilk(kars_[2], 11),
              (std::vector<Hucre>{
                  u"0012345"_s, {}, {}, u"=1+1"_s, u"Ada"_s, 710, u"TRY"_s, 710, u"2026-01-05"_s, u"evet"_s, {}}));
    // A record without a price keeps its row and its mark; only the price and its TL value are
    // blank.
    EXPECT_EQ(
        ilk(kars_[3], 11),
        (std::vector<Hucre>{u"0012345"_s, {}, {}, u"=1+1"_s, u"Özet"_s, {}, u"TRY"_s, {}, u"2026-01-05"_s, {}, u"◀"_s}));

    // Filters over each table; the warning switched off in every sheet, the summary included.
    EXPECT_TRUE(o.arsiv().oku(o.sayfa_uyesi(1)).contains("<autoFilter ref=\"A1:O2\""));
    // The filter range covers the header and all data rows: 11 columns reach K, and one header
    // plus three records make row 4.
    EXPECT_TRUE(o.arsiv().oku(o.sayfa_uyesi(8)).contains("<autoFilter ref=\"A1:K4\""));
    // Codes such as 0012345 are stored as text, which Excel would otherwise flag in the cell.
    for (qsizetype i = 0; i < o.sayfa_adlari().size(); ++i)
        EXPECT_TRUE(o.arsiv().oku(o.sayfa_uyesi(i)).contains("numberStoredAsText=\"1\"")) << i;
    // Codes are text cells, never formulas.
    EXPECT_FALSE(o.arsiv().oku(o.sayfa_uyesi(1)).contains("<f>"));
}

// The smallest workbook: with no lines there are no supplier sheets, and with no comparison passed
// there is no comparison sheet either.
TEST(SatinAlmaYaz, BosSonuc) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"bos.xlsx"_s);
    excel::satinalma_yaz(yol, AlimSonucu{});
    {  // closed before the next save replaces the file, as Windows requires
        xlsx::Okuyucu o(yol);
        EXPECT_EQ(o.sayfa_adlari(), QStringList{u"Özet"_s});
        const auto ozet = o.satirlar(0);
        // Four heading rows, the project header, a blank row, the supplier header and the total,
        // which is written even when everything is zero.
        ASSERT_EQ(ozet.size(), 8u);
        EXPECT_EQ(hucre(ozet[2], 1), Hucre());
        EXPECT_EQ(ilk(ozet[7], 4), (std::vector<Hucre>{u"TOPLAM"_s, 0, 0, 0}));
    }

    // A comparison whose entries hold no record: the sheet with its header alone.
    AlimSonucu s;
    s.satirlar = {satir(u"A"_s, u"X"_s, Ondalik(1), Ondalik("3.00"))};
    // An entry in the comparison is enough to create its sheet, even without records; the filter
    // then spans the header row alone.
    excel::satinalma_yaz(yol, s, {{&s.satirlar[0], {}}});
    xlsx::Okuyucu o2(yol);
    EXPECT_EQ(o2.sayfa_adlari(), (QStringList{u"Özet"_s, u"X"_s, u"Karşılaştırma"_s}));
    EXPECT_EQ(o2.satirlar(2).size(), 1u);
    EXPECT_TRUE(o2.arsiv().oku(o2.sayfa_uyesi(2)).contains("<autoFilter ref=\"A1:K1\""));
}

TEST(SatinAlmaYaz, LibreOfficeOnarmadanAcar) {
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir k;
    const QString yol = k.filePath(u"satinalma.xlsx"_s);
    const AlimSonucu s = ornek();
    excel::satinalma_yaz(yol, s, {{&s.satirlar[0], {{kayit(u"Özet"_s, Ondalik(700)), Ondalik(700)}}}}, u"K"_s);
    QString hata;
    const auto csv = test::soffice_donustur(
        yol, k.filePath(u"csv"_s), u"csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,false,false,false,-1"_s,
        &hata);
    // With every sheet exported, LibreOffice names the files after the sheets.
    const QStringList dosyalar = QDir(k.filePath(u"csv"_s)).entryList(QDir::Files, QDir::Name);
    // One file for each of the nine sheets. The test stops here otherwise, since the summary's
    // file is read next.
    ASSERT_EQ(dosyalar.size(), 9) << hata.toStdString() << dosyalar.join(u", "_s).toStdString();
    QFile ozet(k.filePath(u"csv/satinalma-Özet.csv"_s));
    ASSERT_TRUE(ozet.open(QIODevice::ReadOnly)) << dosyalar.join(u", "_s).toStdString();
    const QString metin = QString::fromUtf8(ozet.readAll());
    // The total may be exported plain or with a thousands separator, and the latter with or
    // without quotes, so all three forms are accepted.
    EXPECT_TRUE(metin.contains(u"TOPLAM;6;2134.5;2"_s) || metin.contains(u"TOPLAM;6;\"2,134.50\";2"_s) ||
                metin.contains(u"TOPLAM;6;2,134.50;2"_s))
        << metin.toStdString();
    EXPECT_FALSE(metin.contains(u"repair"_s, Qt::CaseInsensitive));
}

// Supplier names typed once in capitals: Excel and LibreOffice take sheet names that differ only
// in letter case (the Turkish "ı" and "İ" included) as one, so each keeps a sheet of its own.
TEST(SatinAlmaYaz, LibreOfficeHerSayfaAdiniKorur) {
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir k;
    const QString yol = k.filePath(u"alim.xlsx"_s);
    AlimSonucu s;
    // Three pairs differ only in case. The last name differs from the first by its full stop, so
    // it must keep its name without a suffix. Codes may repeat here ("Işı" occurs twice), because
    // the supplier decides the sheet.
    for (const QString& t : {u"Işık Ltd"_s, u"IŞIK LTD"_s, u"Satın Alma"_s, u"SATIN ALMA"_s, u"İzmir Boya"_s,
                             u"izmir boya"_s, u"Işık Ltd."_s})
        s.satirlar.push_back(satir(t.left(3), t, Ondalik(1), Ondalik("3.00")));
    excel::satinalma_yaz(yol, s, {}, u"K"_s);
    // The reader is a temporary, so the workbook is closed again before LibreOffice opens it.
    const QStringList adlar = xlsx::Okuyucu(yol).sayfa_adlari();
    // The first name of a pair stays as typed and the later one gets the (2).
    for (const QString& ad : {u"IŞIK LTD (2)"_s, u"SATIN ALMA (2)"_s, u"izmir boya (2)"_s, u"Işık Ltd."_s})
        EXPECT_TRUE(adlar.contains(ad)) << adlar.join(u", "_s).toStdString();
    QString hata;
    test::soffice_donustur(yol, k.filePath(u"csv"_s),
                           u"csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,false,false,false,-1"_s, &hata);
    // With every sheet exported, LibreOffice names the files after the sheets as it opened them.
    const QStringList dosyalar = QDir(k.filePath(u"csv"_s)).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(dosyalar.size(), adlar.size()) << hata.toStdString() << dosyalar.join(u", "_s).toStdString();
    // Equal counts would not reveal a sheet renamed on opening, so each name we wrote must also
    // appear as a file.
    for (const QString& ad : adlar)
        EXPECT_TRUE(dosyalar.contains(u"alim-"_s + ad + u".csv"_s))
            << ad.toStdString() << ": " << dosyalar.join(u", "_s).toStdString();
}
