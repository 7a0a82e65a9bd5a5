// The price-table import dialog: sheet, header row and column choice, and the preview it shows.
// Tables come from the program's own workbook writer, a hand-made workbook, a CSV file and
// LibreOffice.

#include "destek/dosya.h"
#include "destek/soffice.h"
#include "destek/zip_yazici.h"
#include "zm/xlsx/excel.h"
#include "zm/temel/hata.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/ice_al_penceresi.h"

#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::pencere::IceAlPenceresi;
using zm::xlsx::Hucre;
using zm::xlsx::Satir;

namespace {

using Sayfalar = std::vector<std::pair<QString, std::vector<Satir>>>;

// A supplier's list: a title row, then the headers on row 2.
const Satir BASLIK{u"Kod"_s, u"Tanım"_s, u"Alış fiyatı"_s, u"Tedarikçi"_s, u"Tarih"_s};
// Puts the title and header rows in front, so the first data row is row 3 of the sheet. The row
// numbers expected in the previews and messages rest on this offset.
std::vector<Satir> fiyatlar(std::vector<Satir> veriler) {
    std::vector<Satir> s{{u"Demir A.Ş. fiyat listesi"_s}, BASLIK};
    s.insert(s.end(), veriler.begin(), veriler.end());
    return s;
}

// Gives each test its own temporary folder, an empty catalogue and a list that collects warnings.
// The dialogs hold a callback that captures this fixture, so they must not outlive it.
struct IceAl : ::testing::Test {
    QTemporaryDir klasor;
    Katalog katalog;
    QStringList uyarilar;

    // Writes the sheets to a file in the temporary folder and returns its path. A second call with
    // the same name replaces the file, which lets a test change a workbook under an open dialog.
    QString kitap(const Sayfalar& sayfalar, const QString& ad = u"fiyat.xlsx"_s) {
        zm::excel::Kitap k;
        for (const auto& [sayfa_adi, satirlar] : sayfalar) {
            zm::excel::Sayfa& s = k.sayfa_ekle(sayfa_adi);
            for (const Satir& r : satirlar) s.satir_ekle(r);
        }
        const QString yol = klasor.filePath(ad);
        zm::excel::kaydet(k, yol);
        return yol;
    }
    // Each warning adds two entries to uyarilar, the title and then the message, so a single
    // warning makes its size 2.
    std::unique_ptr<IceAlPenceresi> ac(const QString& yol) {
        return std::make_unique<IceAlPenceresi>(nullptr, katalog, yol,
                                                [this](const QString& b, const QString& m) { uyarilar << b << m; });
    }
    void kayit_ekle(const QString& kod, const char* fiyat, const QString& tarih = u"2026-01-01"_s) {
        auto k = std::make_shared<Kayit>();
        k->kod = kod;
        k->tanim = u"Somun"_s;
        k->birim_fiyat = zm::Ondalik(std::string_view(fiyat));
        k->tedarikci = u"Demir"_s;
        k->tarih = tarih;
        katalog.ekle(k);
        // Resets the flag after the setup, so a later check of katalog.degisti tells only what the
        // dialog did.
        katalog.degisti = false;
    }
};

// Needs an item in every cell of the row, blank ones included, because item() returns null for a
// cell that was never set.
QStringList satir(const IceAlPenceresi& p, int r) {
    QStringList s;
    for (int c = 0; c < p.onizleme->columnCount(); ++c) s << p.onizleme->item(r, c)->text();
    return s;
}
QStringList secenekler(const QComboBox* k) {
    QStringList s;
    for (int i = 0; i < k->count(); ++i) s << k->itemText(i);
    return s;
}
// The chosen mapping as "field=column" texts, in the order of the catalogue's fields.
QStringList alanlar(const zm::katalog::Eslesme& e) {
    // Columns count from 0 here, while the choosers label them from 1 and keep index 0 for the
    // dash. Choosing index 3, "3. Alış fiyatı", therefore gives "birim_fiyat=2".
    QStringList s;
    for (const auto& [alan, sutun] : e) s << alan + u'=' + QString::number(sutun);
    return s;
}
const QString HATA_PARA =
    u"<span style='color:#b3261e'>Fiyat sütunu seçilmedi (alış fiyatı ya da liste fiyatı).</span>"_s;

}  // namespace

TEST_F(IceAl, AnaYolBaslikSecimOnizleme) {
    // K-2 is already in the catalogue at 10, so its row at 12 is an update, while K-1 is an
    // addition. The price "on iki" of K-3 is not a number and makes that row faulty.
    kayit_ekle(u"K-2"_s, "10");
    const QString yol = kitap({{u"Fiyatlar"_s, fiyatlar({{u"K-1"_s, u"Vida"_s, 12.5, u"Demir"_s, u"2026-01-01"_s},
                                                         {u"K-2"_s, u"Somun"_s, 12, u"Demir"_s, u"2026-01-01"_s},
                                                         {u"K-3"_s, u"Pul"_s, u"on iki"_s, u"Demir"_s, {}}})},
                               {u"Diğer"_s, {{u"Kod"_s, u"Fiyat"_s}, {u"K-9"_s, 3}}}});
    auto p = ac(yol);
    EXPECT_EQ(p->windowTitle(), u"Fiyat tablosunu içe al — fiyat.xlsx"_s);
    EXPECT_EQ(p->size(), QSize(1100, 700));
    EXPECT_FALSE(p->sayfa->isHidden());
    EXPECT_EQ(secenekler(p->sayfa), (QStringList{u"Fiyatlar"_s, u"Diğer"_s}));
    // The title on row 1 is passed over and the headers are found on row 2. The maximum is the
    // number of rows in the sheet: two on top and three of data.
    EXPECT_EQ(p->baslik->value(), 2);
    EXPECT_EQ(p->baslik->maximum(), 5);
    EXPECT_EQ(secenekler(p->eslesme.value(u"kod"_s)),
              (QStringList{u"—"_s, u"1. Kod"_s, u"2. Tanım"_s, u"3. Alış fiyatı"_s, u"4. Tedarikçi"_s, u"5. Tarih"_s}));
    EXPECT_EQ(p->eslesme.value(u"birim_fiyat"_s)->currentText(), u"3. Alış fiyatı"_s);
    EXPECT_EQ(p->eslesme.value(u"uretici"_s)->currentIndex(), 0);
    EXPECT_EQ(alanlar(p->secilen_eslesme()),
              (QStringList{u"kod=0"_s, u"tanim=1"_s, u"birim_fiyat=2"_s, u"tedarikci=3"_s, u"tarih=4"_s}));

    EXPECT_EQ(p->ozet->text(),
              u"<b>Önizleme:</b> 1 eklenecek, 1 güncellenecek, 0 aynı, 1 hatalı. "
              u"Katalog, Uygula'ya basmadan değişmez."_s);
    ASSERT_EQ(p->onizleme->rowCount(), 3);
    EXPECT_EQ(satir(*p, 0), (QStringList{u"3"_s, u"eklenecek"_s, u"K-1"_s, u"Vida"_s, u"12,50 TRY"_s, QString()}));
    EXPECT_EQ(satir(*p, 1),
              (QStringList{u"4"_s, u"güncellenecek"_s, u"K-2"_s, u"Somun"_s, u"12,00 TRY"_s, u"Alış fiyatı: 10 → 12"_s}));
    // Only the presence of a reason in the last column is checked, not its wording.
    EXPECT_EQ(satir(*p, 2).mid(0, 5), (QStringList{u"5"_s, u"hatalı"_s, QString(), QString(), QString()}));
    EXPECT_FALSE(satir(*p, 2).at(5).isEmpty());
    EXPECT_EQ(p->onizleme->item(2, 0)->background().color(), zm::pencere::KIRMIZI);
    EXPECT_NE(p->onizleme->item(1, 0)->background().color(), zm::pencere::KIRMIZI);
    EXPECT_TRUE(p->uygula->isEnabled());
    EXPECT_FALSE(katalog.degisti);

    // Rows without a currency cell take the chosen currency.
    p->para->setCurrentText(u"EUR"_s);
    EXPECT_EQ(satir(*p, 0).at(4), u"12,50 EUR"_s);
    // The stored K-2 is in TRY, so choosing EUR for the file adds a currency change to the price
    // change already listed.
    EXPECT_EQ(satir(*p, 1).at(5), u"Alış fiyatı: 10 → 12; Para: TRY → EUR"_s);

    // Manual choices give way to the suggestion when the header row changes and comes back.
    p->eslesme.value(u"tanim"_s)->setCurrentIndex(0);
    p->eslesme.value(u"not_"_s)->setCurrentIndex(2);
    // With tanim set to the dash and not_ at index 2, only not_ reads column 1. The table has five
    // columns, so the filter "=1" cannot match a two-digit column by mistake.
    EXPECT_EQ(alanlar(p->secilen_eslesme()).filter(u"=1"_s), QStringList{u"not_=1"_s});
    // Row 1 holds only the title, which names no field, so every suggestion is lost and the price
    // refusal appears.
    p->baslik->setValue(1);
    EXPECT_EQ(p->eslesme.value(u"tanim"_s)->currentIndex(), 0);
    EXPECT_EQ(p->ozet->text(), HATA_PARA);
    p->baslik->setValue(2);
    EXPECT_EQ(alanlar(p->secilen_eslesme()),
              (QStringList{u"kod=0"_s, u"tanim=1"_s, u"birim_fiyat=2"_s, u"tedarikci=3"_s, u"tarih=4"_s}));

    // Two fields on one column both count.
    p->eslesme.value(u"not_"_s)->setCurrentIndex(2);
    EXPECT_TRUE(alanlar(p->secilen_eslesme()).contains(u"not_=1"_s));
    EXPECT_TRUE(alanlar(p->secilen_eslesme()).contains(u"tanim=1"_s));

    // No price column left: the red refusal, an empty table, nothing to apply.
    p->eslesme.value(u"birim_fiyat"_s)->setCurrentIndex(0);
    EXPECT_EQ(p->ozet->text(), HATA_PARA);
    EXPECT_EQ(p->onizleme->rowCount(), 0);
    EXPECT_FALSE(p->on);
    EXPECT_FALSE(p->uygula->isEnabled());
    // Either price field is enough: pointing liste_fiyati at the same third column brings the
    // preview and the button back.
    p->eslesme.value(u"liste_fiyati"_s)->setCurrentIndex(3);
    EXPECT_TRUE(p->on);
    EXPECT_TRUE(p->uygula->isEnabled());

    // Another sheet: read again from disk, header row found anew.
    p->sayfa->setCurrentText(u"Diğer"_s);
    EXPECT_EQ(p->secili, u"Diğer"_s);
    EXPECT_EQ(p->satirlar.size(), 2u);
    // This sheet has no title row, so its headers are found on row 1, and "Fiyat" alone is
    // recognised as the purchase price.
    EXPECT_EQ(p->baslik->value(), 1);
    EXPECT_EQ(p->baslik->maximum(), 2);
    EXPECT_EQ(alanlar(p->secilen_eslesme()), (QStringList{u"kod=0"_s, u"birim_fiyat=1"_s}));
    EXPECT_EQ(satir(*p, 0).mid(0, 3), (QStringList{u"2"_s, u"eklenecek"_s, u"K-9"_s}));

    p->uygula->click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
    // The accepted plan is read from p->on, so it must still be there after the dialog has closed.
    ASSERT_TRUE(p->on);
    EXPECT_EQ(p->on->eklenecek.size(), 1u);
    EXPECT_TRUE(uyarilar.isEmpty());
}

TEST_F(IceAl, CsvTablosundaSayfaSeciciYokBosBaslikNumaralanir) {
    const QString yol = klasor.filePath(u"liste.csv"_s);
    zm::test::dosya_yaz(yol, "Kod;Alış fiyatı;;Tanım\nK-1;5;x;Vida\n");
    auto p = ac(yol);
    EXPECT_TRUE(p->sayfa->isHidden());
    EXPECT_TRUE(p->adlar.isEmpty());
    // A CSV file has no sheets: the list of names is empty and no sheet counts as chosen, which
    // also hides the chooser.
    EXPECT_FALSE(p->secili);
    // The first item of the top row must be the label of the header row, so no label for the
    // hidden sheet chooser is left in front of it.
    auto* ust = qobject_cast<QHBoxLayout*>(p->layout()->itemAt(0)->layout());
    ASSERT_NE(ust, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(ust->itemAt(0)->widget())->text(), u"Başlık satırı"_s);
    // A column with an empty header is still offered under its own number, so the numbers after it
    // keep matching the columns of the file.
    EXPECT_EQ(secenekler(p->eslesme.value(u"tarih"_s)),
              (QStringList{u"—"_s, u"1. Kod"_s, u"2. Alış fiyatı"_s, u"3. (boş başlık)"_s, u"4. Tanım"_s}));
    EXPECT_EQ(satir(*p, 0), (QStringList{u"2"_s, u"eklenecek"_s, u"K-1"_s, u"Vida"_s, u"5,00 TRY"_s, QString()}));
}

TEST_F(IceAl, BaslikSatirindaEnterIceAlmaz) {
    const QString yol = klasor.filePath(u"liste.csv"_s);
    zm::test::dosya_yaz(yol, "Kod;Alış fiyatı\nK-1;5\nK-2;6\n");
    auto p = ac(yol);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // Enter could not accept the dialog if the button were disabled, and the test would then pass
    // without proving anything.
    ASSERT_TRUE(p->uygula->isEnabled());
    p->baslik->setFocus();
    // QDialog normally clicks its default button on Enter. Pressed in the header row box, the key
    // must not start the import, as the user may only be confirming the number.
    QTest::keyClick(p->baslik, Qt::Key_Return);
    EXPECT_TRUE(p->isVisible());
    EXPECT_NE(p->result(), QDialog::Accepted);
}

TEST_F(IceAl, SayiVeTarihBasliklariHucreMetniyleGorunur) {
    // One sheet, hand-made: a whole number stored as 12.0 and a date cell in the header row.
    const QString yol = klasor.filePath(u"el.xlsx"_s);
    // The cell with s="1" uses the second format, whose numFmtId 14 is a built-in date format, so
    // its number 45413 reads as 2024-05-01. The 12.0 has no format and shows as "12".
    zm::test::xlsx_yaz(yol,
                       {.sayfalar = {{u"Tek"_s, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Kod</t></is></c>)"
                                                R"(<c r="B1"><v>12.0</v></c><c r="C1" s="1"><v>45413</v></c></row>)"}},
                        .stiller = R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)"});
    auto p = ac(yol);
    EXPECT_FALSE(p->sayfa->isHidden());
    // A workbook shows its sheet chooser even when there is only one sheet to choose, unlike a CSV
    // file.
    EXPECT_EQ(secenekler(p->sayfa), QStringList{u"Tek"_s});
    EXPECT_EQ(secenekler(p->eslesme.value(u"kod"_s)), (QStringList{u"—"_s, u"1. Kod"_s, u"2. 12"_s, u"3. 2024-05-01"_s}));
}

TEST_F(IceAl, TaninmayanBasliklarFiyatSutunuIster) {
    auto p = ac(kitap({{u"S"_s, {{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}}}}));
    // With no recognisable header anywhere, the choice falls back to row 1.
    EXPECT_EQ(p->baslik->value(), 1);
    EXPECT_EQ(p->ozet->text(), HATA_PARA);
    EXPECT_EQ(p->onizleme->rowCount(), 0);
    EXPECT_FALSE(p->on);
    EXPECT_FALSE(p->uygula->isEnabled());

    // An empty table: one header row to choose, no column to offer.
    auto bos = ac(kitap({{u"S"_s, {}}}, u"bos.xlsx"_s));
    // The maximum stays at 1 although the sheet has no rows, so the box keeps a valid value.
    EXPECT_EQ(bos->baslik->maximum(), 1);
    EXPECT_EQ(secenekler(bos->eslesme.value(u"kod"_s)), QStringList{u"—"_s});
    EXPECT_EQ(bos->ozet->text(), HATA_PARA);
}

TEST_F(IceAl, DegismeyenVeYalnizHataliSatirlarUygulatmaz) {
    const QString yol = kitap({{u"S"_s, fiyatlar({{u"K-1"_s, u"Vida"_s, 12.5, u"Demir"_s, u"2026-01-01"_s},
                                                  {u"K-2"_s, u"Somun"_s, 3, u"Demir"_s, u"2026-01-01"_s}})}});
    {
        auto ilk = ac(yol);
        // Applies the plan of a first dialog, so that a second reading of the same file finds both
        // records unchanged. Reading through on needs a price column, which the header row
        // provides.
        zm::katalog::uygula(katalog, *ilk->on);
    }
    auto p = ac(yol);
    // Unchanged rows are counted in the summary but not listed, so the table is empty and there is
    // nothing to apply.
    EXPECT_EQ(p->onizleme->rowCount(), 0);
    EXPECT_TRUE(p->ozet->text().contains(u"0 eklenecek, 0 güncellenecek, 2 aynı, 0 hatalı"_s));
    EXPECT_FALSE(p->uygula->isEnabled());

    auto hatali = ac(kitap({{u"S"_s, fiyatlar({{u"K-1"_s, u"Vida"_s, -1, u"Demir"_s, {}},
                                               {u"K-1"_s, u"Vida"_s, 2, u"Demir"_s, {}},
                                               {u"K-1"_s, u"Vida"_s, 3, u"Demir"_s, {}}})}},
                           u"hatali.xlsx"_s));
    // The second K-1 row is a new price; the third repeats it and names the row it repeats.
    ASSERT_EQ(hatali->onizleme->rowCount(), 3);
    EXPECT_EQ(satir(*hatali, 0).at(1), u"hatalı"_s);
    EXPECT_EQ(satir(*hatali, 1).at(1), u"güncellenecek"_s);
    // The rows stand on sheet rows 3, 4 and 5. The message names row 4, not row 3, although that
    // has the same code and supplier: its negative price was refused, so it does not count as the
    // first occurrence.
    EXPECT_EQ(satir(*hatali, 2).at(5), u"aynı kalem ve tedarikçi 4. satırda da var"_s);
}

TEST_F(IceAl, YalnizHataliSatirlarKirmizidir) {
    // The first row fails on its negative price, the second on its missing code. The empty date is
    // not the cause, as rows without one are accepted elsewhere.
    auto p =
        ac(kitap({{u"S"_s, fiyatlar({{u"K-1"_s, u"Vida"_s, -1, u"Demir"_s, {}}, {{}, u"Pul"_s, 1, u"Demir"_s, {}}})}}));
    ASSERT_EQ(p->onizleme->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(satir(*p, r).at(1), u"hatalı"_s);
        // The colour covers all six cells of a faulty row, not only its status.
        for (int c = 0; c < 6; ++c) EXPECT_EQ(p->onizleme->item(r, c)->background().color(), zm::pencere::KIRMIZI);
    }
    EXPECT_FALSE(p->uygula->isEnabled());
}

TEST_F(IceAl, AltiYuzSatirdanBesYuzuListelenirHepsiSayilir) {
    std::vector<Satir> veriler;
    // Every seventh row gets an unreadable price: i = 3, 10, up to 598 makes 86 faulty rows, which
    // leaves 514 to add.
    for (int i = 0; i < 600; ++i)
        veriler.push_back(
            {u"K-"_s + QString::number(i), u"Vida"_s, i % 7 == 3 ? Hucre(u"?"_s) : Hucre(i + 1), u"Demir"_s, {}});
    auto p = ac(kitap({{u"S"_s, fiyatlar(veriler)}}));
    ASSERT_EQ(p->onizleme->rowCount(), 500);
    // The 500 listed rows are sheet rows 3 to 502 without a gap, so faulty rows keep their place
    // among the others. The summary still counts all 600.
    for (int r = 0; r < 500; ++r) EXPECT_EQ(satir(*p, r).at(0), QString::number(r + 3)) << r;
    EXPECT_TRUE(p->ozet->text().contains(u"514 eklenecek, 0 güncellenecek, 0 aynı, 86 hatalı"_s))
        << p->ozet->text().toStdString();
}

TEST_F(IceAl, OkunamayanSayfaBildirilirSeciciGeriDoner) {
    const QString yol = kitap({{u"Fiyatlar"_s, fiyatlar({{u"K-1"_s, u"Vida"_s, 1, u"Demir"_s, {}}})},
                               {u"Diğer"_s, {{u"Kod"_s, u"Fiyat"_s}, {u"K-9"_s, 3}}}});
    auto p = ac(yol);
    const auto satirlar = p->satirlar;
    // Overwrites the workbook while the dialog is open. The sheet is read from disk when it is
    // chosen, so the next choice fails.
    zm::test::dosya_yaz(yol, "bozuk");
    p->sayfa->setCurrentText(u"Diğer"_s);
    ASSERT_EQ(uyarilar.size(), 2);
    EXPECT_EQ(uyarilar.at(0), u"Sayfa okunamadı"_s);
    EXPECT_TRUE(uyarilar.at(1).startsWith(u"fiyat.xlsx açılamadı: "_s)) << uyarilar.at(1).toStdString();
    // After the failure the chooser, the chosen sheet and the rows must all belong to the old
    // sheet again; otherwise the button would apply rows of a sheet other than the one named.
    EXPECT_EQ(p->sayfa->currentText(), u"Fiyatlar"_s);
    EXPECT_EQ(p->secili, u"Fiyatlar"_s);
    EXPECT_EQ(p->satirlar, satirlar);
    EXPECT_TRUE(p->uygula->isEnabled());

    // A sheet gone from the file meanwhile: the reader falls back to the first sheet and the
    // chooser names the sheet whose rows are shown.
    kitap({{u"Yeni"_s, {{u"Kod"_s, u"Fiyat"_s}, {u"K-5"_s, 3}}}});
    p->sayfa->setCurrentText(u"Diğer"_s);
    EXPECT_EQ(secenekler(p->sayfa), QStringList{u"Yeni"_s});
    EXPECT_EQ(p->sayfa->currentText(), u"Yeni"_s);
    EXPECT_EQ(satir(*p, 0).at(2), u"K-5"_s);
}

TEST_F(IceAl, OkunamayanTabloPencereKurdurmaz) {
    const QString yol = klasor.filePath(u"bozuk.xlsx"_s);
    zm::test::dosya_yaz(yol, "zip değil");
    // The error comes out of the constructor, so no dialog exists afterwards. FAIL is reached only
    // if the damaged file was opened without an error.
    try {
        ac(yol);
        FAIL() << "açıldı";
    } catch (const zm::DegerHatasi& e) {
        EXPECT_TRUE(e.mesaj().startsWith(u"bozuk.xlsx açılamadı: "_s)) << e.what();
    }
}

TEST_F(IceAl, LibreOfficeYazdigiTablo) {
    ZM_SOFFICE_GEREKIR();
    // A flat OpenDocument sheet, UTF-8 by definition, with typed cells; LibreOffice writes the xlsx.
    const QString fods = klasor.filePath(u"tedarikci.fods"_s);
    zm::test::dosya_yaz(fods, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Fiyat Listesi">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Kod</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Tanım</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Alış fiyatı</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Para</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Tarih</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>K-1</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Vida</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="12.5"><text:p>12,5</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>EUR</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>01.11.2026</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>K-2</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Somun</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
</table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)");
    QString hata;
    const auto xlsx = zm::test::soffice_donustur(fods, klasor.filePath(u"lo"_s), u"xlsx"_s, &hata);
    ASSERT_TRUE(xlsx) << hata.toStdString();
    auto p = ac(*xlsx);
    EXPECT_EQ(secenekler(p->sayfa), QStringList{u"Fiyat Listesi"_s});
    EXPECT_EQ(alanlar(p->secilen_eslesme()),
              (QStringList{u"kod=0"_s, u"tanim=1"_s, u"birim_fiyat=2"_s, u"para=3"_s, u"tarih=4"_s}));
    ASSERT_EQ(p->onizleme->rowCount(), 2);
    EXPECT_EQ(satir(*p, 0), (QStringList{u"2"_s, u"eklenecek"_s, u"K-1"_s, u"Vida"_s, u"12,50 EUR"_s, QString()}));
    // The K-2 row ends after its price, so the missing currency cell takes the chosen TRY, while
    // K-1 keeps the EUR from its own cell.
    EXPECT_EQ(satir(*p, 1).at(4), u"3,00 TRY"_s);
    // The preview has no date column, so the plan itself is read: the text "01.11.2026" from the
    // sheet is stored as year-month-day.
    EXPECT_EQ(p->on->eklenecek.at(0).second.tarih, u"2026-11-01"_s);
}
