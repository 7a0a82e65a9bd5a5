// The revision-difference window and the main window's revision action, offscreen.
#include "destek/dosya.h"
#include "destek/liste.h"
#include "destek_gui/pencere.h"
#include "zm/pencere/ana/sayfa_sahibi.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/pencere/fark/fark_penceresi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/xlsx/xlsx.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zm;
using zm::pencere::FarkPenceresi;
using zm::test::PencereTesti;

namespace {

// Each test compares small parts lists, built in memory or written as CSV files, and checks the
// difference window's rows, colours, filter, summary, orphan-setting button and Excel export
// against results counted by hand. Items are matched by key, which kalem derives from the code, so
// the same code in two lists means the same item in both revisions. The description holds angle
// brackets to put markup characters into the text that is shown and filtered. The fixture records
// dialogs in olaylar and takes its replies from secimler and cevaplar, so a reply has to be queued
// before the click that asks for it.
liste::Kalem kalem(const QString& kod, const char* miktar) {
    liste::Kalem k;
    k.anahtar = u"k:"_s + kod;
    k.kod = kod;
    k.tanim = u"Parça <"_s + kod + u'>';
    k.birim = u"adet"_s;
    k.miktar = Ondalik(miktar);
    return k;
}

// The name also serves as the SHA, so lists with different names count as different files and a
// list compared with itself sets off the same-SHA warning.
std::shared_ptr<liste::ParcaListesi> liste_(const QString& ad, QList<liste::Kalem> kalemler) {
    auto l = std::make_shared<liste::ParcaListesi>();
    l->yol = u"/x/"_s + ad;
    l->bicim = u"csv"_s;
    l->sha = ad;
    l->kalemler = std::move(kalemler);
    return l;
}

// Old: A (2), B, C. New: A (3), C, D. So one of each state.
std::shared_ptr<const fark::Fark> ornek_fark(const maliyet::MaliyetDosyasi* dosya = nullptr) {
    const auto eski = liste_(u"eski.csv"_s, {kalem(u"A"_s, "2"), kalem(u"B"_s, "1"), kalem(u"C"_s, "1")});
    const auto yeni = liste_(u"yeni.csv"_s, {kalem(u"A"_s, "3"), kalem(u"C"_s, "1"), kalem(u"D"_s, "4")});
    return std::make_shared<const fark::Fark>(fark::karsilastir(eski, yeni, nullptr, dosya));
}

// Reads column 0 through the window's own model, so the result is what remains after the tick box
// and the text filter, in display order. An empty list means that no row passed.
QStringList gorunen_durumlar(const FarkPenceresi& w) {
    QStringList d;
    for (int r = 0; r < w.model->rowCount(); ++r) d << w.model->index(r, 0).data().toString();
    return d;
}

// The text has to match exactly, down to the single ellipsis character. The first match is
// returned, or null when there is none.
QPushButton* dugme(const FarkPenceresi& w, const QString& metin) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == metin) return b;
    return nullptr;
}

}  // namespace

TEST_F(PencereTesti, FarkPenceresiSatirlarSuzgecVeOzet) {
    auto& w0 = kur();
    // The window is handed w0 and its sayfa_sahibi, so it has to be destroyed first. As a local it
    // is, while the fixture keeps w0 beyond the test body.
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, ornek_fark());
    EXPECT_EQ(w.windowTitle(), u"Revizyon farkı — eski.csv → yeni.csv"_s);
    EXPECT_EQ(w.silinen, 0);
    EXPECT_FALSE(w.ayni->isChecked());
    // C is unchanged and its box is unticked, so only three of the four rows show. The states come
    // in a fixed order: added, removed, changed, and unchanged last once it is shown.
    EXPECT_EQ(gorunen_durumlar(w), (QStringList{u"eklendi"_s, u"çıktı"_s, u"değişti"_s}));

    // Added row: empty old side, the difference is the new quantity; removed row negative.
    const auto hucre = [&](int r, int s) { return w.model->index(r, s).data().toString(); };
    EXPECT_EQ(hucre(0, 6), QString());
    EXPECT_EQ(hucre(0, 8), u"4"_s);
    EXPECT_EQ(hucre(1, 8), u"-1"_s);
    // The two A items differ in quantity alone, so any further field in this text would mean a
    // false difference.
    EXPECT_EQ(hucre(2, 9), u"Miktar: 2 → 3"_s);
    EXPECT_EQ(w.model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(u"#e3f4e1"_s));
    EXPECT_EQ(w.model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(u"#fbe3e1"_s));

    // Kept before the box and the filter are touched and compared again at the end: the summary
    // counts the whole difference, not the visible rows.
    const QString ozet = w.ozet->text();
    w.ayni->setChecked(true);
    EXPECT_EQ(gorunen_durumlar(w), (QStringList{u"eklendi"_s, u"çıktı"_s, u"değişti"_s, u"aynı"_s}));
    // An unchanged row returns no brush at all rather than a white one, which leaves the
    // background to the table.
    EXPECT_FALSE(w.model->index(3, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(hucre(3, 8), QString());  // no change in quantity: empty, still sorts as 0
    // The filter trims its text and ignores case. What is left, "parça <c", is found only in
    // "Parça <C>"; with the outer spaces kept it would match nothing.
    w.suzgec->setText(u"  PARÇA <c "_s);
    EXPECT_EQ(gorunen_durumlar(w), QStringList{u"aynı"_s});
    // Box and filter apply together: the only row matching the text is the unchanged one, so
    // unticking the box empties the table.
    w.ayni->setChecked(false);
    EXPECT_TRUE(gorunen_durumlar(w).isEmpty());
    w.suzgec->clear();
    EXPECT_EQ(gorunen_durumlar(w).size(), 3);
    EXPECT_EQ(w.ozet->text(), ozet);

    // The items carry no prices, so both totals and their difference are 0,00 while the four
    // states are still counted once each.
    EXPECT_EQ(ozet,
              u"<b>eski.csv</b> → <b>yeni.csv</b> · 1 eklendi · 1 çıktı · 1 değişti · 1 aynı<br>Maliyet "
              u"0,00 → 0,00 TL (<b>0,00 TL</b>); önerilen fiyat farkı 0,00 TL. İki liste aynı katalog ve "
              u"maliyet ayarıyla hesaplandı."_s);
    EXPECT_FALSE(w.sahipsiz->isVisibleTo(&w));
    EXPECT_EQ(w.sahipsiz->text(), u"Sahipsiz ayarları sil (0)"_s);
}

TEST_F(PencereTesti, FarkPenceresiUyarilarKacirilir) {
    auto& w0 = kur();
    // The label is rich text with bold tags of its own, so the brackets in this file name must
    // arrive escaped while the tags around the name stay. Using one list for both sides also
    // brings up the warning line.
    auto l = liste_(u"a<b>.csv"_s, {kalem(u"A"_s, "1")});
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, std::make_shared<const fark::Fark>(fark::karsilastir(l, l)));
    EXPECT_TRUE(w.ozet->text().contains(u"<b>a&lt;b&gt;.csv</b>"_s)) << w.ozet->text().toStdString();
    EXPECT_TRUE(w.ozet->text().endsWith(u"<br><span style='color:#8a4b00'>İki dosya aynı (SHA aynı).</span>"_s));
}

TEST_F(PencereTesti, FarkPenceresiSahipsizAyarlar) {
    auto& w0 = kur();
    maliyet::MaliyetDosyasi d;
    maliyet::KalemAyari a;
    a.not_ = u"n"_s;
    // Eleven orphans are one more than the question lists by name, so gitti-10 must give way to
    // the ellipsis. Padding to two digits makes the order by key the same as the order by number.
    for (int i = 0; i < 11; ++i) d.kalemler[u"gitti-"_s + QString::number(i).rightJustified(2, u'0')] = a;
    // The new revision still has A, so this setting is no orphan: twelve entries in the file,
    // eleven to delete, one left.
    d.kalemler[u"k:A"_s] = a;
    // Cleared here so that the flag found set at the end can only come from the deletion.
    d.degisti = false;
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, ornek_fark(&d), &d);
    EXPECT_TRUE(w.sahipsiz->isVisibleTo(&w));
    EXPECT_EQ(w.sahipsiz->text(), u"Sahipsiz ayarları sil (11)"_s);

    // This refusal answers the first click only. The second click finds nothing queued and the
    // deletion goes ahead, so the fixture's default answer is yes.
    cevaplar.push_back(false);
    w.sahipsiz->click();
    EXPECT_EQ(w.silinen, 0);
    EXPECT_EQ(d.kalemler.size(), 12u);
    const QStringList sorular = olaylari(u"soru"_s);
    ASSERT_EQ(sorular.size(), 1);
    EXPECT_EQ(sorular[0],
              u"soru|Sahipsiz ayarlar|Yeni revizyonda olmayan 11 kalemin ayarı silinsin mi?\n"
              u"gitti-00, gitti-01, gitti-02, gitti-03, gitti-04, gitti-05, gitti-06, gitti-07, "
              u"gitti-08, gitti-09 …\n(Maliyeti kaydedince kalıcı olur.)"_s);

    w.sahipsiz->click();
    EXPECT_EQ(w.silinen, 11);
    EXPECT_TRUE(d.degisti);
    EXPECT_EQ(d.kalemler.size(), 1u);
    EXPECT_FALSE(w.sahipsiz->isVisibleTo(&w));
}

TEST_F(PencereTesti, FarkExcelDugmesiAyniKutusunuIzler) {
    auto& w0 = kur();
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, ornek_fark());
    secimler.push_back(yol(u"fark.xlsx"_s));
    dugme(w, u"Excel'e çıkar…"_s)->click();
    EXPECT_EQ(olaylari(u"sec"_s), QStringList{u"sec|Revizyon farkını Excel'e çıkar"_s});
    // The header and the three visible states make four rows. With the box ticked the unchanged
    // row makes five.
    EXPECT_EQ(xlsx::Okuyucu(yol(u"fark.xlsx"_s)).satirlar(1).size(), 4u);
    EXPECT_EQ(w0.statusBar()->currentMessage(), u"Excel dosyası yazıldı: "_s + yol(u"fark.xlsx"_s));

    w.ayni->setChecked(true);
    // This text matches no row, yet the second workbook is complete: the export follows the tick
    // box and ignores the text filter.
    w.suzgec->setText(u"yok böyle"_s);
    secimler.push_back(yol(u"fark2.xlsx"_s));
    dugme(w, u"Excel'e çıkar…"_s)->click();
    EXPECT_EQ(xlsx::Okuyucu(yol(u"fark2.xlsx"_s)).satirlar(1).size(), 5u);

    dugme(w, u"Excel'e çıkar…"_s)->click();  // cancelled chooser: nothing written, no message
    EXPECT_TRUE(olaylari(u"uyari"_s).isEmpty());
}

TEST_F(PencereTesti, FarkSuzgecindeEnterDugmeyeBasmaz) {
    auto& w0 = kur();
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, ornek_fark());
    // In a Qt dialog, Enter typed in a line edit can press the default button, which here could
    // open a file chooser or close the window. The window is shown first so that the keys arrive
    // as they would for a user.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(w.suzgec, u"B"_s);
    QTest::keyClick(w.suzgec, Qt::Key_Return);
    // The keypad's Enter is a key of its own in Qt, so it is tried separately.
    QTest::keyClick(w.suzgec, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(olaylar.isEmpty()) << olaylar.join(u'\n').toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(gorunen_durumlar(w), QStringList{u"çıktı"_s});
}

TEST_F(PencereTesti, RevizyonFarkiEylemi) {
    auto& w0 = kur();
    const QString eski = csv_listesi(u"eski.csv"_s);
    // Both files hold the same sample under different names, hence the same-SHA warning and the
    // two unchanged items in the log line below.
    const QString yeni = csv_listesi(u"yeni.csv"_s);
    ASSERT_TRUE(w0.liste_ac(yeni));
    olaylar.clear();

    // The open list is the new revision: the window gets the open cost file.
    FarkPenceresi* gosterilen = nullptr;
    // Takes the place of showing the dialog, so the test doesn't wait for a user; true stands for
    // an accepted dialog.
    w0.pencere_ac = [&](QDialog* d) {
        gosterilen = qobject_cast<FarkPenceresi*>(d);
        return true;
    };
    // One path is enough, because the open list serves as the new side and only the old one is
    // asked for.
    secimler.push_back(eski);
    const auto f = w0.revizyon_farki();
    ASSERT_TRUE(f);
    EXPECT_EQ(olaylari(u"sec"_s),
              QStringList{u"sec|Revizyon farkı: ESKİ parça listesi (yeni.csv ile karşılaştırılacak)"_s});
    EXPECT_EQ(f->uyarilar, QStringList{u"İki dosya aynı (SHA aynı)."_s});
    // The difference refers to the very list object the main window holds, not to a second reading
    // of its file.
    EXPECT_EQ(f->yeni_liste, w0.liste);

    EXPECT_TRUE(test::gunluk_metni().contains(
        u"Revizyon farkı | eski.csv → yeni.csv · {'eklendi': 0, 'çıktı': 0, 'değişti': 0, 'aynı': 2}"_s));

    // Two files on disk: no cost file, and a list that cannot be opened stops it.
    EXPECT_TRUE(w0.revizyon_farki(eski, yeni));
    // An empty file is no parts list. It is given as the old side, so the one warning has to name
    // the old list.
    test::dosya_yaz(yol(u"bozuk.csv"_s), QByteArray());
    EXPECT_FALSE(w0.revizyon_farki(yol(u"bozuk.csv"_s), yeni));
    EXPECT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s)[0].startsWith(u"uyari|Eski parça listesi açılamadı|"_s));

    // A list that cannot be decoded is refused the same way, on either side, with its reason.
    const QString dos = yol(u"dos.csv"_s);
    test::dosya_yaz(dos, test::cp857_listesi());
    const struct {
        const char* ad;
        QString eski, yeni, baslik;
    } cozulemeyenler[] = {
        {"eski", dos, yeni, u"Eski parça listesi açılamadı"_s},
        {"yeni", eski, dos, u"Yeni parça listesi açılamadı"_s},
    };
    for (const auto& d : cozulemeyenler) {
        SCOPED_TRACE(d.ad);
        // Emptied in each round so that the comparison covers every event: one warning, with no
        // chooser and no window besides.
        olaylar.clear();
        EXPECT_FALSE(w0.revizyon_farki(d.eski, d.yeni));
        EXPECT_EQ(olaylar, QStringList{u"uyari|"_s + d.baslik + u'|' + test::cp857_reddi(u"dos.csv"_s)});
    }
    (void)gosterilen;
}

TEST_F(PencereTesti, ListeSayfasininFarkDugmesiEskiListeyiSorar) {
    auto& w0 = kur();
    ASSERT_TRUE(w0.liste_ac(csv_listesi(u"yeni.csv"_s)));
    olaylar.clear();
    // The button starts the same action as above. With no file queued the chooser counts as
    // cancelled, so the question is the only event.
    w0.liste_sayfasi->fark_dugmesi->click();
    EXPECT_EQ(olaylar, QStringList{u"sec|Revizyon farkı: ESKİ parça listesi (yeni.csv ile karşılaştırılacak)"_s});
}

TEST_F(PencereTesti, FarkPenceresiAlanlariListeninVerdigiGibi) {
    auto& w0 = kur();
    // Unit codes stay codes whatever the list's format, as in the difference workbook.
    auto eski = liste_(u"eski.ezl.json"_s, {kalem(u"A"_s, "1"), kalem(u"B"_s, "1")});
    eski->bicim = u"ezl-1"_s;
    for (auto& k : eski->kalemler) k.birim = u"C62"_s;
    eski->kalemler[1].uretici = u"Üretici B"_s;
    eski->kalemler[1].siparis_no = u"S-9"_s;
    auto yeni = liste_(u"yeni.csv"_s, {kalem(u"A"_s, "2")});
    yeni->kalemler[0].birim = u"C62"_s;
    const auto f = std::make_shared<const fark::Fark>(fark::karsilastir(eski, yeni));
    FarkPenceresi w(&w0, *w0.sayfa_sahibi, f);
    // The last argument asks for unchanged rows too, but there are none: A changed and B was
    // removed, which gives two rows and a header.
    ASSERT_TRUE(w0.fark_excel(*f, yol(u"fark.xlsx"_s), true));
    const auto kitap = xlsx::Okuyucu(yol(u"fark.xlsx"_s)).satirlar(1);
    ASSERT_EQ(w.model->rowCount(), 2);
    ASSERT_EQ(kitap.size(), 3u);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // Row r of the window is row r + 1 of the workbook because of the header. The workbook
        // also has one more column after the state, so window columns 1 to 5 are compared with its
        // columns 2 to 6.
        const auto& satir = kitap[std::size_t(r) + 1];
        EXPECT_EQ(w.model->index(r, 0).data().toString(), satir[0].metin().value_or(QString()));
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(w.model->index(r, c).data().toString(), satir[std::size_t(c) + 1].metin().value_or(QString()));
    }
    // The row of B is looked up rather than assumed, so this part doesn't depend on the sort
    // order.
    const int b = w.model->index(0, 1).data().toString() == u"B"_s ? 0 : 1;
    EXPECT_EQ(w.model->index(b, 2).data().toString(), u"Üretici B"_s);
    EXPECT_EQ(w.model->index(b, 3).data().toString(), u"S-9"_s);
    EXPECT_EQ(w.model->index(b, 5).data().toString(), u"C62"_s);
    // Only the unit holds this text, so finding both rows shows that the filter searches the unit
    // column as well, again without regard to case.
    w.suzgec->setText(u"c62"_s);
    EXPECT_EQ(w.model->rowCount(), 2);
}
