// The parts-list page at work: header, warnings, summary and the filters of the priced table,
// driven offscreen through the main window with every interaction replaced.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;
using zm::test::dosya_yaz;
using zm::test::PencereTesti;

namespace {

// The open list again, with `uyarilar` and `taninmayan` as its own warnings, recalculated.
void uyarilarla_hesapla(zm::pencere::AnaPencere& w, const QStringList& uyarilar, const QStringList& taninmayan) {
    // Needs an open list, since `w.liste` is dereferenced. The edit goes into a copy under a new
    // pointer, so the list object the window held before stays as it was.
    auto pl = std::make_shared<zm::liste::ParcaListesi>(*w.liste);
    pl->uyarilar = uyarilar;
    pl->taninmayan = taninmayan;
    pl->dizini_kur();
    w.liste = pl;
    w.hesapla();
}

QStringList sirali(int adet) {
    QStringList s;
    // Numbering starts at 1, so `sirali(3)` gives u1, u2, u3, and `sirali(0)` gives the empty list
    // used for the case without warnings.
    for (int i = 1; i <= adet; ++i) s << u"u"_s + QString::number(i);
    return s;
}

}  // namespace

TEST_F(PencereTesti, ListeAcilmadanSayfaBosKalir) {
    auto& w = kur();
    auto* s = w.liste_sayfasi;
    // Refreshing with nothing open must cope with a missing list and still leave a header that
    // tells the user how to open one.
    s->yenile();
    EXPECT_EQ(s->model->rowCount(), 0);
    EXPECT_TRUE(s->ozet->text().isEmpty());
    EXPECT_EQ(s->ust->text(), u"Parça listesi açılmadı. Dosya ▸ Parça listesi aç… (ezl-1 ya da CSV)"_s);
    // `isHidden()` reports the widget's own hidden flag. `isVisible()` would also be false
    // whenever a parent is not shown, and so would prove nothing here.
    EXPECT_TRUE(s->uyari->isHidden());
    EXPECT_FALSE(s->agac_kutusu->isEnabled());
}

TEST_F(PencereTesti, ListeSayfasiUstSatiriVeSutunlar) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto* s = w.liste_sayfasi;
    EXPECT_EQ(s->ust->text(),
              u"<b>pano.csv</b> (csv) · 2 kalem · Kod şeması yok (Dosya ▸ Kod şeması… ile "
              u"LUMIKAR profilini seçin)"_s);
    EXPECT_TRUE(s->kod_sorunlu->isHidden());
    ASSERT_EQ(s->model->rowCount(), 2);
    ASSERT_EQ(s->model->columnCount(), 16);
    EXPECT_EQ(s->model->index(0, 1).data().toString(), u"A-1"_s);
    EXPECT_EQ(s->model->index(0, 6).data().toString(), u"adet"_s);
    EXPECT_EQ(s->model->index(0, 7).data().toString(), u"3"_s);
    EXPECT_EQ(s->model->index(0, 14).data().toString(), u"fiyat yok"_s);
    EXPECT_TRUE(s->model->index(0, 15).data().toString().isEmpty());
    // The count of priced items is read from the result, which ties the line to it. Both rows lack
    // a price, hence 2 without a price and a cost of 0,00.
    EXPECT_EQ(s->ozet->text(), QString::number(w.sonuc->yaprak) +
                                   u" fiyatlanan kalem · fiyatı olmayan 2 · maliyet 0,00 TL · <b>önerilen fiyat "
                                   u"0,00 TL</b>"_s);
}

TEST_F(PencereTesti, ListeSayfasiUstDegeriSifirSayisiDegilse) {
    struct Durum {
        const char* ad;
        QVariant deger;
        QString parca;  // empty: no piece for the project
    };
    // What hides the project depends on the value's type: text is left out only when empty, a
    // number when it is zero. So the text "0" is shown, while 0 and 0.0 are not.
    const Durum durumlar[]{
        {"metin sifir", QVariant(u"0"_s), u"Proje: 0 · "_s},
        {"metin", QVariant(u"P-7"_s), u"Proje: P-7 · "_s},
        {"bos metin", QVariant(QString()), {}},
        {"sayi sifir", QVariant(0LL), {}},
        {"kesirli sifir", QVariant(0.0), {}},
        {"sayi", QVariant(7LL), u"Proje: 7 · "_s},
    };
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    // Every case copies this first list, so no case inherits the project code set by the one
    // before it.
    const auto acik = w.liste;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto pl = std::make_shared<zm::liste::ParcaListesi>(*acik);
        pl->ust.insert_or_assign(u"proje_kodu"_s, d.deger);
        pl->dizini_kur();
        w.liste = pl;
        w.hesapla();
        // The whole line is compared, so a missing piece must take its " · " separator with it.
        EXPECT_EQ(w.liste_sayfasi->ust->text(),
                  u"<b>pano.csv</b> (csv) · 2 kalem · "_s + d.parca +
                      u"Kod şeması yok (Dosya ▸ Kod şeması… ile LUMIKAR profilini seçin)"_s);
    }
}

TEST_F(PencereTesti, ListeSayfasiUyarilarSatiri) {
    struct Durum {
        const char* ad;
        int liste_uyarisi;
        QStringList kod;
        QStringList taninmayan;
        QString beklenen;  // empty: the line is hidden
    };
    const QString sekiz = sirali(8).join(u"; "_s);
    // At most eight warnings are written out and the rest are counted: 9 gives (+1), 11 gives
    // (+3). All unrecognised columns together make one entry placed last, so with eight list
    // warnings it becomes the ninth and shows only as (+1).
    const Durum durumlar[]{
        {"uyari yok", 0, {}, {}, {}},
        {"tam sekiz kuyruksuz", 8, {}, {}, u"Uyarılar: "_s + sekiz},
        {"dokuz bir artar", 9, {}, {}, u"Uyarılar: "_s + sekiz + u" … (+1)"_s},
        {"on bir uc artar", 11, {}, {}, u"Uyarılar: "_s + sekiz + u" … (+3)"_s},
        {"kod semasi arada, taninmayan sonda",
         1,
         {u"k1"_s},
         {u"Renk"_s, u"Not"_s},
         u"Uyarılar: u1; kod şeması: k1; Tanınmayan sütunlar (hesaba girmez): Renk, Not"_s},
        {"taninmayan sayilir", 8, {}, {u"Renk"_s}, u"Uyarılar: "_s + sekiz + u" … (+1)"_s},
    };
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        w.kod_uyarilari = d.kod;  // the scheme is set up once, by the first fill
        uyarilarla_hesapla(w, sirali(d.liste_uyarisi), d.taninmayan);
        auto* u = w.liste_sayfasi->uyari;
        EXPECT_EQ(u->isHidden(), d.beklenen.isEmpty());
        // The text is compared only when the line should show; what a hidden label still holds is
        // left open.
        if (!d.beklenen.isEmpty()) {
            EXPECT_EQ(u->text(), d.beklenen);
        }
    }
}

TEST_F(PencereTesti, ListeSayfasiDosyadanGelenMetniKacirir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi(u"<i>pano.csv"_s)));
    // Cleared so that the line holds just the two texts passed in below.
    w.kod_uyarilari.clear();
    uyarilarla_hesapla(w, {u"satır 3: <b>kalın</b>"_s}, {u"<img src=x>"_s});
    auto* s = w.liste_sayfasi;
    // The page's own bold tag must stay markup while the tag in the file name is escaped inside
    // it.
    EXPECT_TRUE(s->ust->text().startsWith(u"<b>&lt;i&gt;pano.csv</b> (csv)"_s)) << s->ust->text().toStdString();
    EXPECT_EQ(s->uyari->text(),
              u"Uyarılar: satır 3: &lt;b&gt;kalın&lt;/b&gt;; Tanınmayan sütunlar (hesaba "
              u"girmez): &lt;img src=x&gt;"_s);
    EXPECT_EQ(zm::test::gorunen_metin(s->uyari),
              u"Uyarılar: satır 3: <b>kalın</b>; Tanınmayan sütunlar (hesaba "
              u"girmez): <img src=x>"_s);

    // Without a tag among them, the escaped texts still show as written: "&", ">" and all.
    uyarilarla_hesapla(w, {u"satır 4: Ar & Ge > 2"_s}, {});
    // Qt's automatic format detection can take text holding only &amp; and &gt; for plain text and
    // show the entities raw. That is why the visible text is checked here, not the label's markup.
    EXPECT_EQ(zm::test::gorunen_metin(s->uyari), u"Uyarılar: satır 4: Ar & Ge > 2"_s);
}

TEST_F(PencereTesti, ListeSayfasiOzetSatiri) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    // A result made by hand, with figures unrelated to the two-item list. It is shown through
    // `yenile()`, because `hesapla()` would compute a new result over it.
    zm::maliyet::Sonuc s;
    s.yaprak = 3;
    s.fiyatsiz = 1;
    s.maliyet = zm::Ondalik("1234.5");
    s.onerilen = zm::Ondalik(1500);
    w.sonuc = s;
    w.liste_sayfasi->yenile();
    EXPECT_EQ(w.liste_sayfasi->ozet->text(),
              u"3 fiyatlanan kalem · fiyatı olmayan 1 · maliyet 1.234,50 TL · <b>önerilen fiyat 1.500,00 TL</b>"_s);

    // These two parts appear only when there is something to report; the line above had neither.
    // The currency codes are escaped like other text. The window got a copy of `s` earlier, so the
    // changed one has to be assigned again.
    s.kursuz = {u"EUR"_s, u"<USD>"_s};
    s.hatali = 2;
    w.sonuc = s;
    w.liste_sayfasi->yenile();
    EXPECT_EQ(w.liste_sayfasi->ozet->text(),
              u"3 fiyatlanan kalem · fiyatı olmayan 1 · kuru girilmemiş: EUR, &lt;USD&gt; · miktarı okunamayan 2 · "
              u"maliyet 1.234,50 TL · <b>önerilen fiyat 1.500,00 TL</b>"_s);
}

TEST_F(PencereTesti, ListeSayfasiSuzgecHesaptanSonraKalir) {
    auto& w = kur();
    const QString y = yol(u"uc.csv"_s);
    // Three names with no word common to all, so a filter on one word can single out a row.
    dosya_yaz(y, "Kod;Tanım;Adet;Birim\nA-1;Vida M6;3;adet\nB-2;Somun M6;4;adet\nC-3;Pul;2;adet\n");
    ASSERT_TRUE(w.liste_ac(y));
    auto* s = w.liste_sayfasi;
    ASSERT_EQ(s->model->rowCount(), 3);

    // Surrounding spaces and letter case are ignored, and the table is filtered as soon as the
    // text changes, with no call to `yenile()`.
    s->suzgec->setText(u"  SOMUN "_s);
    ASSERT_EQ(s->model->rowCount(), 1);
    EXPECT_EQ(s->model->index(0, 1).data().toString(), u"B-2"_s);
    // The dotted capital İ has to match a plain i. Unicode's default lowercasing turns it into i
    // plus a combining dot, which would not be found in "fiyat yok". No row has a price, so all
    // three match.
    s->suzgec->setText(u"FİYAT YOK"_s);  // the status column is searched too
    EXPECT_EQ(s->model->rowCount(), 3);

    s->suzgec->clear();
    s->fiyatsiz->setChecked(true);
    EXPECT_EQ(s->model->rowCount(), 3);

    // A recalculation over a shorter list: the new rows are tested, not the old ones.
    auto kisa = std::make_shared<zm::liste::ParcaListesi>(*w.liste);
    // Drops C-3, the only row that "pul" can match.
    kisa->kalemler.removeLast();
    kisa->dizini_kur();
    w.liste = kisa;
    // Set before the recalculation, while the result still comes from the longer list. The refill
    // must apply the kept filter to the new rows and find none.
    s->suzgec->setText(u"pul"_s);
    w.hesapla();
    EXPECT_EQ(s->model->rowCount(), 0);
    // The unpriced box is still ticked, so both filters apply together; A-1 passes both.
    s->suzgec->setText(u"vida"_s);
    ASSERT_EQ(s->model->rowCount(), 1);
    EXPECT_EQ(s->model->index(0, 1).data().toString(), u"A-1"_s);

    // Unlike a recalculation, which keeps the filters, this call resets both the text and the box.
    s->yeni_liste();
    EXPECT_TRUE(s->suzgec->text().isEmpty());
    EXPECT_FALSE(s->fiyatsiz->isChecked());
}
