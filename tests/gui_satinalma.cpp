// The purchase-list tab, driven offscreen in a main window whose interactions are replaced.
#include "destek/dosya.h"
#include "destek/satinalma.h"
#include "destek_gui/pencere.h"
#include "zm/maliyet/ornek.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/dosya/sistem.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace zm;
using zm::pencere::SatinAlmaSayfasi;
using zm::test::PencereTesti;

namespace {

// Builds the window lazily, so a test can call kur() itself first, for example to put a catalogue
// in place before any project is added. The helpers reach the page through sayfa(); a test that
// uses p directly must have called one of the two before.
struct SatinAlmaTesti : PencereTesti {
    // The first call builds the window, later calls return the same page. A window already made
    // with kur() is kept, together with what the test put into it.
    SatinAlmaSayfasi& sayfa() {
        if (!p) kur();
        return *p->satinalma_sayfasi;
    }
    // Adds projects straight to the document and recomputes, as the window's add does.
    void ekle(const QStringList& yollar) {
        // The whole batch is added before the single recomputation, so the tab is filled once with
        // all projects in it. A path that can't be read may be among them; it gets a row too.
        for (const QString& y : yollar) sayfa().dosya.ekle(y);
        sayfa().hesapla();
    }
    // Returns the full path, so a call can stand directly inside the list given to ekle. The base
    // name matters: a.csv is the project "a" in the state text and in the shares of a line.
    QString liste(const QString& ad, const QByteArray& icerik) {
        test::dosya_yaz(yol(ad), icerik);
        return yol(ad);
    }
    // item() returns null for a cell outside the table, so the row must be known to exist before
    // this is called.
    QString hucre(int satir, int sutun) { return sayfa().projeler->item(satir, sutun)->text(); }
    // Here i is the displayed row, after any sorting and filtering, and the texts are those of the
    // display role: numbers come back formatted, such as "3.000".
    QStringList satir(int i) {
        QStringList s;
        for (int j = 0; j < sayfa().model->columnCount(); ++j) s << sayfa().model->index(i, j).data().toString();
        return s;
    }
    // Setting the item's text emits the same change signal as a finished cell edit, so the page
    // has already accepted or refused the count when this returns. Column 1 holds the count.
    void adet_gir(int satir, const QString& metin) { sayfa().projeler->item(satir, 1)->setText(metin); }
    static QByteArray metni(const nlohmann::ordered_json& belge) { return QByteArray::fromStdString(belge.dump()); }
};

}  // namespace

TEST_F(SatinAlmaTesti, YeniSayfa) {
    SatinAlmaSayfasi& s = sayfa();
    EXPECT_EQ(s.projeler->rowCount(), 0);
    EXPECT_EQ(s.turler.size(), 4u);
    for (const auto& [tur, kutu] : s.turler) EXPECT_TRUE(kutu->isChecked()) << tur.toStdString();
    EXPECT_EQ(s.turler.begin()->second->text(), u"Malzeme"_s);
    EXPECT_FALSE(s.hammaddesiz->isChecked());
    EXPECT_EQ(s.model->rowCount(), 0);
    // Without projects there is no result at all, which is different from a result with no lines;
    // the summary then asks for a project instead of showing totals.
    EXPECT_FALSE(s.sonuc);
    EXPECT_FALSE(s.dosya.degisti);
    EXPECT_EQ(s.ust->text(),
              u"<b>Yeni satın alma listesi</b> · 0 proje. Kalemler projelerden her seferinde yeniden "
              u"hesaplanır; fiyat ve tedarikçi katalogdan (tercih, yoksa en ucuz)."_s);
    EXPECT_EQ(s.ozet->text(),
              u"Proje ekleyin (Proje ekle…): maliyet dosyası (.zembra.json) ya da parça listesi (ezl-1, CSV)."_s);
    EXPECT_EQ(s.model->columnCount(), 16);
}

TEST_F(SatinAlmaTesti, ProjelerSatirlarVeOzet) {
    // K1 stands in both lists, 2 and 4, and must become one line of 6; K2 gives the second line.
    // The third path was never written, so that project fails while the other two still count.
    ekle({liste(u"a.csv"_s, "Kod;Adet;Birim\nK1;2;adet\nK2;3;adet\n"), liste(u"b.csv"_s, "Kod;Adet;Birim\nK1;4;adet\n"),
          yol(u"yok.csv"_s)});
    SatinAlmaSayfasi& s = sayfa();
    ASSERT_EQ(s.projeler->rowCount(), 3);
    EXPECT_EQ(hucre(0, 1), u"1"_s);
    // This column counts the lines of the list, not the pieces: a.csv has 2 lines but 5 pieces.
    EXPECT_EQ(hucre(0, 2), u"2"_s);
    EXPECT_EQ(hucre(0, 3), u"açıldı (a)"_s);
    // The failed project keeps its row: no line count, a reason in the state column and a red
    // background. It is also one of the 3 projects in the heading.
    EXPECT_EQ(hucre(2, 2), QString());
    EXPECT_FALSE(hucre(2, 3).isEmpty());
    EXPECT_EQ(s.projeler->item(2, 0)->background().color(), pencere::KIRMIZI);
    EXPECT_FALSE(s.projeler->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(s.projeler->item(0, 1)->flags() & Qt::ItemIsEditable);
    // The star after the name marks an unsaved change; adding projects is one.
    EXPECT_TRUE(s.ust->text().contains(u"</b> * · 3 proje."_s)) << s.ust->text().toStdString();

    ASSERT_EQ(s.model->rowCount(), 2);
    const QStringList k1 = satir(0);
    // No line has a supplier here, so K1 and K2 share the group "Tedarikçisi yok", which the
    // summary counts as one supplier group. Lines without a price add nothing, hence a total of
    // 0,00.
    EXPECT_EQ(k1[0], u"Tedarikçisi yok"_s);
    EXPECT_EQ(k1[1], u"K1"_s);
    EXPECT_EQ(k1[6], u"6"_s);
    EXPECT_EQ(k1[9], u"Malzeme"_s);
    EXPECT_EQ(k1[14], u"a (2), b (4)"_s);
    EXPECT_EQ(k1[15], u"fiyat yok"_s);
    EXPECT_EQ(s.model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), pencere::KIRMIZI);
    EXPECT_EQ(s.ozet->text(), u"2 alınacak kalem · 1 tedarikçi grubu · fiyatı olmayan 2 · <b>toplam 0,00 TL</b>"_s);
}

TEST_F(SatinAlmaTesti, AdetDuzenleme) {
    ekle({liste(u"a.csv"_s, "Kod;Adet\nK1;2\n")});
    SatinAlmaSayfasi& s = sayfa();
    // ekle has marked the document changed. The mark is cleared so that the checks below tell only
    // of the edits.
    s.dosya.degisti = false;
    // An empty uyari means the count is accepted. The refused entries must come first: they fall
    // back to the last accepted count, still "1", and the change mark stays set after the first
    // accepted one.
    const struct {
        QString girilen;
        QString uyari;
        QString gorunen;
    } durumlar[] = {
        {QString(), u"uyari|Adet|Adet sıfırdan büyük olmalı."_s, u"1"_s},
        {u"0"_s, u"uyari|Adet|Adet sıfırdan büyük olmalı."_s, u"1"_s},
        {u"-2"_s, u"uyari|Adet|Adet sıfırdan büyük olmalı."_s, u"1"_s},
        {u"iki"_s, u"uyari|Adet|sayı okunamadı: \"iki\""_s, u"1"_s},
        {u"2,5"_s, {}, u"2,5"_s},
        {u"1.500"_s, {}, u"1.500"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.girilen.toStdString());
        // Each round must see only its own warnings.
        olaylar.clear();
        adet_gir(0, d.girilen);
        EXPECT_EQ(olaylari(u"uyari"_s), d.uyari.isEmpty() ? QStringList() : QStringList{d.uyari});
        EXPECT_EQ(hucre(0, 1), d.gorunen);
        EXPECT_EQ(s.dosya.degisti, d.uyari.isEmpty());
    }
    // The dot groups thousands and the comma marks decimals, so "1.500" is 1500 and "2,5" is two
    // and a half. With 2 pieces of K1 in a set, the line needs 2 × 1500 = 3000.
    EXPECT_EQ(s.dosya.projeler[0].adet, Ondalik(1500));
    EXPECT_EQ(satir(0)[6], u"3.000"_s);
}

TEST_F(SatinAlmaTesti, Kaldir) {
    ekle({liste(u"a.csv"_s, "Kod;Adet\nA;1\n"), liste(u"b.csv"_s, "Kod;Adet\nB;1\n"),
          liste(u"c.csv"_s, "Kod;Adet\nC;1\n")});
    SatinAlmaSayfasi& s = sayfa();
    s.dosya.degisti = false;
    s.findChild<QPushButton*>(u"kaldir"_s)->click();  // nothing selected: nothing changes
    EXPECT_FALSE(s.dosya.degisti);
    EXPECT_EQ(s.dosya.projeler.size(), 3u);

    // Single cells in different columns are selected, the lower row first: one selected cell is
    // enough to mark its row. Both rows must go in one click although removing row 0 moves the
    // others up; only b.csv may remain.
    s.projeler->selectionModel()->select(s.projeler->model()->index(2, 1), QItemSelectionModel::Select);
    s.projeler->selectionModel()->select(s.projeler->model()->index(0, 3), QItemSelectionModel::Select);
    s.findChild<QPushButton*>(u"kaldir"_s)->click();
    ASSERT_EQ(s.dosya.projeler.size(), 1u);
    EXPECT_TRUE(s.dosya.projeler[0].yol.endsWith(u"b.csv"_s));
    EXPECT_TRUE(s.dosya.degisti);

    // Removing the last project must also drop the result, so that the page returns to its opening
    // text and doesn't keep the old lines.
    s.projeler->selectRow(0);
    s.findChild<QPushButton*>(u"kaldir"_s)->click();
    EXPECT_FALSE(s.sonuc);
    EXPECT_EQ(s.model->rowCount(), 0);
    EXPECT_TRUE(s.ozet->text().startsWith(u"Proje ekleyin"_s));
}

TEST_F(SatinAlmaTesti, TurKutulariVeYukle) {
    ekle({liste(u"a.csv"_s, "Kod;Adet\nK1;2\n")});
    SatinAlmaSayfasi& s = sayfa();
    // Each box writes its kind through to the document and the lines follow. With no kind left K1
    // isn't lost silently: the summary counts it as outside the filter.
    for (const auto& [tur, kutu] : s.turler) kutu->setChecked(false);
    EXPECT_TRUE(s.dosya.turler.isEmpty());
    EXPECT_EQ(s.model->rowCount(), 0);
    EXPECT_TRUE(s.ozet->text().contains(u"süzgeç dışında 1"_s)) << s.ozet->text().toStdString();

    // The other direction: the document is replaced and yukle brings the boxes in line with it.
    // Setting boxes from code must not count as a user's change, or a list just loaded would
    // already look unsaved.
    s.dosya = satinalma::SatinAlmaDosyasi({}, QSet<QString>{u"malzeme"_s, u"diger"_s});
    s.yukle();
    EXPECT_TRUE(s.turler.at(u"malzeme"_s)->isChecked());
    EXPECT_FALSE(s.turler.at(u"fason"_s)->isChecked());
    EXPECT_FALSE(s.dosya.degisti);
}

TEST_F(SatinAlmaTesti, SuzgecVeHammaddesizYenidenHesaplamaz) {
    ekle({liste(u"a.csv"_s, "Kod;Adet;Tip\nK1;2;\nK2;3;\n")});
    SatinAlmaSayfasi& s = sayfa();
    s.dosya.degisti = false;
    // The filter ignores case: "k2" finds K2 and hides K1.
    s.suzgec->setText(u"k2"_s);
    EXPECT_EQ(s.model->rowCount(), 1);
    const satinalma::AlimSonucu* once = &*s.sonuc;
    // The box and the text filter choose what is shown; neither marks the document changed.
    s.hammaddesiz->setChecked(true);
    EXPECT_EQ(&*s.sonuc, once);
    EXPECT_FALSE(s.dosya.degisti);
    s.hesapla();
    EXPECT_EQ(s.model->rowCount(), 1);  // the filter survives a recomputation
}

TEST_F(SatinAlmaTesti, HammaddesizSatirlarGriVeSonda) {
    SatinAlmaSayfasi& s = sayfa();
    satinalma::AlimSonucu r;
    satinalma::AlimSatiri a;
    a.kod = u"A"_s;
    a.tedarikci = u"Ada"_s;
    satinalma::AlimSatiri u;
    u.kod = u"U"_s;
    u.durum = u"hammaddesi yazılmamış üretim parçası"_s;
    r.satirlar = {a};
    r.hammaddesiz = {u};
    for (int i = 0; i < 7; ++i) r.uyarilar << u"u"_s + QString::number(i) + u" <x>"_s;
    // The result is made by hand and shown with goster alone. hesapla would replace it with one
    // worked out from the projects, and there are none.
    s.sonuc = r;
    s.goster();
    EXPECT_EQ(s.model->rowCount(), 1);
    // Parts without a raw material stay hidden until the box is ticked; then they follow the lines
    // to buy, grey and with "— alınmaz" in place of a supplier.
    s.hammaddesiz->setChecked(true);
    ASSERT_EQ(s.model->rowCount(), 2);
    EXPECT_EQ(satir(1)[0], u"— alınmaz"_s);
    EXPECT_EQ(s.model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), pencere::GRI);
    EXPECT_FALSE(s.model->index(0, 0).data(Qt::BackgroundRole).isValid());
    // U is counted apart and not among the lines to buy. Of the 7 warnings only the first 5
    // appear, and their "<x>" is escaped because the label shows rich text.
    EXPECT_EQ(s.ozet->text(),
              u"1 alınacak kalem · 1 tedarikçi grubu · fiyatı olmayan 1 · hammaddesi yazılmamış üretim "
              u"parçası 1 · <b>toplam 0,00 TL</b><br><span style='color:#8a4b00'>u0 &lt;x&gt;; u1 "
              u"&lt;x&gt;; u2 &lt;x&gt;; u3 &lt;x&gt;; u4 &lt;x&gt;</span>"_s);
}

TEST_F(SatinAlmaTesti, ExceleCikarProjesizBilgiYazilincaGunlukHatadaUyari) {
    sayfa();
    // The direct call and the menu command must both stop with the same message, hence two equal
    // entries in the list.
    EXPECT_FALSE(p->satinalma_excel());
    EXPECT_TRUE(menuden(u"Excel'e çıkar (tedarikçiye göre)…"_s));
    EXPECT_EQ(olaylar, QStringList(2, u"bilgi|Satın alma|Önce proje ekleyin."_s));

    ekle({liste(u"a.csv"_s, "Kod;Adet;Birim\nK1;2;adet\nK2;3;adet\n")});
    olaylar.clear();
    const QString hedef = yol(u"alim.xlsx"_s);
    EXPECT_TRUE(p->satinalma_excel(hedef));
    EXPECT_TRUE(olaylar.isEmpty());
    // Success shows no box, only the status bar and one log entry. The status bar gives the full
    // path, the log just the file name and the number of lines.
    EXPECT_EQ(p->statusBar()->currentMessage(), u"Excel dosyası yazıldı: "_s + hedef);
    EXPECT_EQ(test::gunluk_metni().count(u"Satın alma listesi Excel'e çıkarıldı | alim.xlsx · 2 kalem"_s), 1);

    // Without this the success text would still stand there, and the check after the failed export
    // could not tell whether a new message was shown.
    p->statusBar()->clearMessage();
    // The target lies in a subfolder that the test doesn't create, so the write fails: one warning
    // box, no status message, and no log entry naming the file.
    EXPECT_FALSE(p->satinalma_excel(yol(u"yok/alim.xlsx"_s)));
    ASSERT_EQ(olaylar.size(), 1);
    EXPECT_TRUE(olaylar[0].startsWith(u"uyari|Excel'e çıkarılamadı|"_s)) << olaylar[0].toStdString();
    EXPECT_TRUE(p->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(test::gunluk_metni().contains(u"yok/alim.xlsx"_s));

    // The chooser proposes its name; a cancelled one ends silently.
    olaylar.clear();
    EXPECT_FALSE(p->satinalma_excel());
    EXPECT_EQ(olaylar, QStringList{u"sec|Satın alma listesini Excel'e çıkar"_s});
}

TEST_F(SatinAlmaTesti, AyniBirimIkiAdlaTekSatirListeSayfasiGibiGorunur) {
    // "C62" is how an ezl-1 list writes "adet": one line, shown as the parts-list page shows it.
    ekle({liste(u"a.csv"_s, "Kod;Adet;Birim\nK1;2;C62\n"), liste(u"b.csv"_s, "Kod;Adet;Birim\nK1;3;adet\n")});
    // The units must be brought to one name before lines are grouped. Compared as written, "C62"
    // and "adet" would give two lines for K1 instead of one of 2 + 3 = 5.
    ASSERT_EQ(sayfa().model->rowCount(), 1);
    EXPECT_EQ(satir(0)[5], u"adet"_s);
    EXPECT_EQ(satir(0)[6], u"5"_s);
    EXPECT_FALSE(sayfa().ozet->text().contains(u"birimi farklı"_s));
}

// Only a system error or a refused value becomes the warning: a fault of the writer itself is no
// user's matter and goes on to the program's handler, which logs it.
TEST_F(SatinAlmaTesti, ExceleCikarIcHatayiYakalamaz) {
    sayfa();
    ekle({liste(u"a.csv"_s, "Kod;Adet;Birim\nK1;2;adet\n")});
    // Only the move over the target is replaced; the other operations keep the behaviour of the
    // base.
    struct IcHata : sistem::Islemler {
        void uzerine_tasi(const QString&, const QString&) override { throw std::logic_error("iç hata"); }
    } bozuk;
    // Put in place after the list is written, so the test's own file isn't affected. Declared
    // after bozuk, it is also destroyed before it.
    const sistem::IslemlerYerine yerine(bozuk);
    olaylar.clear();
    EXPECT_THROW(p->satinalma_excel(yol(u"alim.xlsx"_s)), std::logic_error);
    EXPECT_TRUE(olaylar.isEmpty());
}

// A project whose own calculation overflows is shown failed in its row; the other project's lines
// stay on the tab, with no warning box.
TEST_F(SatinAlmaTesti, HesaplanamayanProjeKendiSatirinda) {
    auto kayit = std::make_shared<katalog::Kayit>();
    kayit->kod = u"K9"_s;
    // 10^14 TL times a count of 10^14 is 10^28, beyond what the calculation accepts, though each
    // value can be read on its own.
    kayit->birim_fiyat = Ondalik(100000000000000);
    // The catalogue goes in before ekle, because the recomputation there looks up the prices.
    kur().katalog = katalog::Katalog({kayit});
    ekle({liste(u"a.csv"_s, "Kod;Adet\nK1;2\n"), liste(u"tasan.csv"_s, "Kod;Adet\nK9;100000000000000\n")});
    SatinAlmaSayfasi& s = sayfa();
    EXPECT_EQ(olaylari(u"uyari"_s), QStringList());
    EXPECT_EQ(hucre(0, 3), u"açıldı (a)"_s);
    EXPECT_EQ(hucre(1, 2), QString());
    EXPECT_EQ(hucre(1, 3), u"hesaplanamadı: Kalem K9: tutar hesap sınırını aşıyor"_s);
    EXPECT_EQ(s.projeler->item(1, 0)->background().color(), pencere::KIRMIZI);
    ASSERT_EQ(s.model->rowCount(), 1);
    EXPECT_EQ(satir(0)[1], u"K1"_s);
}

// A sheet plan written beside a project's ezl-1 list after the tab opened it is read at the next
// count change: the tab shows what a fresh calculation gives, not the net mass it had.
TEST_F(SatinAlmaTesti, YeniLevhaPlaniAdetDegisinceOkunur) {
    // The sheet as the catalogue knows it: no maker, the material and thickness as order number,
    // priced by the kilogram.
    auto sac = std::make_shared<katalog::Kayit>();
    sac->uretici = liste::MARKASIZ;
    sac->siparis_no = u"S235JR 3 mm"_s;
    sac->birim = u"kg"_s;
    sac->birim_fiyat = Ondalik(40);
    kur().katalog = katalog::Katalog({sac});
    ekle({liste(u"p/00/ERP DOSYALARI/K-0.ezl.json"_s, metni(ornek::levhali_liste()))});
    SatinAlmaSayfasi& s = sayfa();
    // Taken before the plan exists, so the last check can show that the plan changed the result.
    const QStringList plansiz = test::butun_alanlar(*s.sonuc);
    // Written into a sibling of the list's folder, under the same p/00. The tab learns of it only
    // through the count changes below.
    test::dosya_yaz(yol(u"p/00/XLSX DOSYALARI/TERZI.levha.json"_s), metni(ornek::levha_plani()));
    // Worked by hand: the gross sheet mass and the parts left out (241.95 kg a set, not the net
    // mass); bought, less each set's stock sheet (105.975 kg), at 40 TL.
    const struct {
        QString adet, miktar, tutar;
    } adetler[] = {{u"2"_s, u"483,9"_s, u"10.878,00"_s}, {u"1"_s, u"241,95"_s, u"5.439,00"_s}};
    // For one set 241.95 − 105.975 = 135.975 kg is bought, and 135.975 × 40 = 5439 TL; two sets
    // double both figures. The count starts at 1, so entering 2 first makes both entries real
    // changes.
    for (const auto& d : adetler) {
        SCOPED_TRACE(d.adet.toStdString());
        adet_gir(0, d.adet);
        // The fresh calculation starts from the same document and catalogue, so any field the tab
        // kept from an earlier reading shows up as a difference.
        EXPECT_EQ(test::butun_alanlar(*s.sonuc), test::butun_alanlar(satinalma::hesapla(s.dosya, &p->katalog)));
        EXPECT_EQ(satir(0)[6], d.miktar);
        EXPECT_EQ(satir(0)[12], d.tutar);
    }
    EXPECT_NE(test::butun_alanlar(*s.sonuc), plansiz);
}
