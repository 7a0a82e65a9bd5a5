// The catalogue tab in a main window built offscreen with every interaction replaced: summary
// line, table, filters, selection-driven actions and column widths.
#include "destek_gui/pencere.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/katalog/kayit_penceresi.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::katalog::KayitP;
using zm::pencere::KatalogSayfasi;

namespace {

// Checks the catalogue tab as the user sees it, inside a main window whose dialogs are all
// cancelled by the fixture. ac() installs a catalogue, announces it and keeps the page in s; the
// tests then filter, sort, select and press buttons, and read the result back through the page's
// model, the summary line and the recorded dialogs. Rows on the screen and indexes in the
// catalogue are different numbers once the table is sorted or filtered, and secili() is what turns
// the first into the second.
KayitP kayit(const QString& kod, const char* fiyat, const QString& tedarikci = {}) {
    auto k = std::make_shared<Kayit>();
    k->kod = kod;
    k->tedarikci = tedarikci;
    if (fiyat) k->birim_fiyat = zm::Ondalik(std::string_view(fiyat));
    return k;
}

struct KatalogSayfasiTesti : zm::test::PencereTesti {
    KatalogSayfasi* s = nullptr;
    // The dialogs that the window ran: title and, for the record editor, the code shown.
    QStringList pencereler;

    // Without a path the catalogue counts as new and unsaved; with one the summary line shows the
    // file.
    zm::pencere::AnaPencere& ac(zm::katalog::Kayitlar kayitlar, std::optional<QString> yol = {}) {
        auto& w = kur();
        // Notes each dialog and then refuses it, so an action can be recognised by what it opened
        // while the catalogue stays as it was.
        w.pencere_ac = [this](QDialog* d) {
            QString ek;
            if (auto* k = qobject_cast<zm::pencere::KayitPenceresi*>(d))
                ek = u"|"_s + qobject_cast<QLineEdit*>(k->kutular.value(u"kod"_s))->text();
            // For a comparison the identity of the item is noted, for example "k:B".
            if (auto* k = qobject_cast<zm::pencere::KarsilastirmaPenceresi*>(d)) ek = u"|"_s + k->kimlik;
            pencereler << d->windowTitle() + ek;
            return false;
        };
        w.katalog = Katalog(std::move(kayitlar), std::move(yol));
        w.katalog_degisti();
        s = w.katalog_sayfasi;
        return w;
    }
    // Reads through the model that the table shows, so the values come in the current order and
    // without the rows filtered out.
    QStringList sutun(int c) const {
        QStringList t;
        for (int r = 0; r < s->model->rowCount(); ++r) t << s->model->index(r, c).data().toString();
        return t;
    }
    // Takes rows as they stand on the screen. Select without Clear adds each row to the selection
    // instead of replacing the previous one.
    void sec(std::initializer_list<int> satirlar) {
        for (int r : satirlar)
            s->tablo->selectionModel()->select(s->model->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The text must match exactly, ellipsis included; otherwise null is returned and the click
    // that follows would crash.
    QPushButton* dugme(const QString& metin) const {
        for (auto* d : s->findChildren<QPushButton*>())
            if (d->text() == metin) return d;
        return nullptr;
    }
};

}  // namespace

TEST_F(KatalogSayfasiTesti, BosKatalogVeDuzen) {
    // kur() is used instead of ac() to see the page as the window starts, before a catalogue is
    // given to it.
    auto& w = kur();
    s = w.katalog_sayfasi;
    EXPECT_EQ(s->ust->text(), u"<b>Yeni katalog</b> · 0 kayıt · kaydedilmedi"_s);
    EXPECT_EQ(s->model->rowCount(), 0);
    EXPECT_EQ(s->suzgec->placeholderText(), u"Süz: kod, üretici, sipariş no, tanım, tedarikçi…"_s);
    EXPECT_TRUE(s->suzgec->isClearButtonEnabled());
    EXPECT_EQ(s->fiyatsiz->text(), u"Yalnız fiyatı olmayanlar"_s);
    EXPECT_FALSE(s->fiyatsiz->isChecked());
    EXPECT_EQ(s->tablo->selectionMode(), QAbstractItemView::ExtendedSelection);
    // These are the 13 input fields of a record and the preference, which comes last.
    ASSERT_EQ(s->model->columnCount(), 14);
    EXPECT_EQ(s->model->headerData(13, Qt::Horizontal).toString(), u"Tercih"_s);
    QStringList dugmeler;
    for (auto* d : s->findChildren<QPushButton*>()) dugmeler << d->text();
    EXPECT_EQ(dugmeler, (QStringList{u"Ekle…"_s, u"Düzelt…"_s, u"Sil"_s, u"Tedarikçileri karşılaştır…"_s,
                                     u"Fiyat tablosunu içe al…"_s, u"Excel'e çıkar…"_s}));
    // Without a selection the selection buttons do nothing.
    for (const QString& d : {u"Düzelt…"_s, u"Sil"_s, u"Tedarikçileri karşılaştır…"_s}) dugme(d)->click();
    EXPECT_TRUE(olaylar.isEmpty()) << olaylar.join(u'\n').toStdString();
    // The empty catalogue left the columns to be sized by the first one with records.
    w.katalog = Katalog({kayit(u"A"_s, "1", QString(400, u'x'))});
    w.katalog_degisti();
    // A supplier of 400 letters would need far more room, so 380 is the upper limit for a fitted
    // column.
    EXPECT_EQ(s->tablo->columnWidth(10), 380);
}

TEST_F(KatalogSayfasiTesti, OzetSatiriVeFiyatsizlar) {
    // The tag in the file name shows that the summary line escapes it: the label holds rich text
    // and would otherwise take it as bold.
    const QString yol = u"/paylasim/fiyat <b>.katalog.json"_s;
    auto& w = ac({kayit(u"A"_s, "10"), kayit(u"B"_s, "0")}, yol);
    EXPECT_EQ(s->ust->text(),
              u"<b>fiyat &lt;b&gt;.katalog.json</b> · 2 kayıt · /paylasim/fiyat &lt;b&gt;.katalog.json"_s);

    auto liste = kayit(u"C"_s, nullptr);
    liste->liste_fiyati = zm::Ondalik(std::string_view("5"));
    // Adding through ekle() marks the catalogue as changed, which brings the star into the summary
    // line.
    w.katalog.ekle(liste);
    w.katalog.ekle(kayit(u"D"_s, nullptr));
    // The records were added to the catalogue directly, so the page has to be told.
    w.katalog_degisti();
    EXPECT_EQ(s->ust->text(),
              u"<b>fiyat &lt;b&gt;.katalog.json</b> * · 4 kayıt · fiyatı olmayan 2 · "
              u"/paylasim/fiyat &lt;b&gt;.katalog.json"_s);
    // A zero price is a price; a list price alone is not.
    QStringList renkli;
    // Red marks a record without a purchase price. Here C and D are red, the same two that the
    // summary line counts.
    for (int r = 0; r < 4; ++r)
        renkli << (s->model->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color() == zm::pencere::KIRMIZI
                       ? u"kırmızı"_s
                       : u"-"_s);
    EXPECT_EQ(renkli, (QStringList{u"-"_s, u"-"_s, u"kırmızı"_s, u"kırmızı"_s}));
    EXPECT_EQ(sutun(6), (QStringList{u"10,00"_s, u"0,00"_s, QString(), QString()}));
    // The list price of C appears in its own column and does not fill the purchase price column.
    EXPECT_EQ(sutun(8), (QStringList{QString(), QString(), u"5,00"_s, QString()}));
}

TEST_F(KatalogSayfasiTesti, SecilenlerSorulupSilinir) {
    auto& w = ac({kayit(u"A"_s, "1"), kayit(u"B"_s, "2"), kayit(u"C"_s, "3"), kayit(u"D"_s, "4")});
    sec({0, 2, 3});
    EXPECT_EQ(s->secili(), (std::vector<qsizetype>{0, 2, 3}));
    // One refusal is queued for the first question; the second click finds none left and its
    // question is answered with yes.
    cevaplar = {false};
    dugme(u"Sil"_s)->click();
    EXPECT_EQ(olaylar, QStringList{u"soru|Kayıtları sil|3 kayıt katalogdan silinsin mi? (Kaydedince kalıcı olur.)"_s});
    EXPECT_EQ(w.katalog.kayitlar().size(), 4u);
    EXPECT_FALSE(w.katalog.degisti);

    dugme(u"Sil"_s)->click();
    // Records 0, 2 and 3 are not adjacent, so the removal of one must not shift the index used for
    // the next; only B may remain.
    EXPECT_EQ(sutun(0), QStringList{u"B"_s});
    EXPECT_EQ(s->ust->text(), u"<b>Yeni katalog</b> * · 1 kayıt · kaydedilmedi"_s);
    EXPECT_TRUE(w.katalog.degisti);
    // The selection must not pass to the rows that move up after the removal.
    EXPECT_TRUE(s->secili().empty());
}

TEST_F(KatalogSayfasiTesti, EylemlerKatalogSirasindakiIlkSeciliyiKullanir) {
    ac({kayit(u"A"_s, "1", u"X"_s), kayit(u"B"_s, "2"), kayit(u"A"_s, "3", u"Y"_s)});
    // Sorted by price downwards, the screen shows records 2, 1 and 0.
    s->tablo->sortByColumn(6, Qt::DescendingOrder);
    EXPECT_EQ(sutun(6), (QStringList{u"3,00"_s, u"2,00"_s, u"1,00"_s}));
    sec({0, 1});  // records 2 and 1 on screen
    // The indexes come back in catalogue order, not in the order on the screen. The first is 1,
    // record B, and both buttons below act on it.
    EXPECT_EQ(s->secili(), (std::vector<qsizetype>{1, 2}));
    dugme(u"Düzelt…"_s)->click();
    dugme(u"Tedarikçileri karşılaştır…"_s)->click();
    // A double-click edits the row under the pointer, whatever is selected.
    emit s->tablo->doubleClicked(s->model->index(2, 3));
    dugme(u"Ekle…"_s)->click();
    // The last entry ends with an empty code because the editor for a new record opens blank.
    EXPECT_EQ(pencereler, (QStringList{u"Katalog kaydını düzelt|B"_s, u"Tedarikçileri karşılaştır — B|k:B"_s,
                                       u"Katalog kaydını düzelt|A"_s, u"Katalog kaydı ekle|"_s}));
    // A cancelled dialog leaves the selection.
    EXPECT_EQ(s->secili(), (std::vector<qsizetype>{1, 2}));
}

TEST_F(KatalogSayfasiTesti, SuzgecVeFiyatsizKutusu) {
    auto tarihli = kayit(u"T-1"_s, "4");
    tarihli->tarih = u"2026-12-31"_s;
    auto tercihli = kayit(u"P-1"_s, "5", u"Öz Demir"_s);
    tercihli->tercih = true;
    auto& w = ac({kayit(u"A-1"_s, nullptr, u"Demir"_s), kayit(u"A-2"_s, "7", u"Demir"_s), tarihli, tercihli,
                  kayit(u"B-1"_s, nullptr)});
    struct Durum {
        QString metin;
        bool fiyatsiz;
        QStringList kodlar;
    };
    // The filter looks at the text as shown: "31.12" finds the date stored as 2026-12-31, "7,00"
    // finds the price 7, and "evet" finds the preferred record. Letter case is ignored in the
    // Turkish way, so "DEMİR" matches "Demir". With the box on both conditions must hold, which
    // leaves A-1 out of the three Demir records.
    const Durum durumlar[] = {
        {u"demir"_s, false, {u"A-1"_s, u"A-2"_s, u"P-1"_s}},
        {u"DEMİR"_s, true, {u"A-1"_s}},
        {{}, true, {u"A-1"_s, u"B-1"_s}},
        {u"31.12"_s, false, {u"T-1"_s}},
        {u"evet"_s, false, {u"P-1"_s}},
        {u"7,00"_s, false, {u"A-2"_s}},
        {{}, false, {u"A-1"_s, u"A-2"_s, u"T-1"_s, u"P-1"_s, u"B-1"_s}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE((d.metin + (d.fiyatsiz ? u" +fiyatsız"_s : QString())).toStdString());
        // Both controls are set in each round, so nothing carries over from the case before.
        s->suzgec->setText(d.metin);
        s->fiyatsiz->setChecked(d.fiyatsiz);
        EXPECT_EQ(sutun(0), d.kodlar);
    }

    // The box stays on across a new record and a larger catalogue, and judges their rows.
    s->fiyatsiz->setChecked(true);
    w.katalog.ekle(kayit(u"C-1"_s, nullptr));
    w.katalog_degisti();
    EXPECT_EQ(sutun(0), (QStringList{u"A-1"_s, u"B-1"_s, u"C-1"_s}));
    // Seven records replace six, with prices missing at other places, so an answer kept from the
    // old rows would show the wrong codes.
    w.katalog = Katalog({kayit(u"X"_s, "1"), kayit(u"Y"_s, nullptr), kayit(u"Z"_s, "2"), kayit(u"W"_s, nullptr),
                         kayit(u"V"_s, "3"), kayit(u"U"_s, nullptr), kayit(u"S"_s, nullptr)});
    w.katalog_degisti();
    EXPECT_EQ(sutun(0), (QStringList{u"Y"_s, u"W"_s, u"U"_s, u"S"_s}));
    EXPECT_TRUE(s->fiyatsiz->isChecked());
}

TEST_F(KatalogSayfasiTesti, SiralamaVeSutunGenislikleriKalir) {
    const QString uzun(400, u'x');
    auto& w = ac({kayit(u"B"_s, "2"), kayit(u"A"_s, "1", uzun)});
    EXPECT_EQ(s->tablo->columnWidth(10), 380);
    s->tablo->sortByColumn(0, Qt::AscendingOrder);
    // Stands for a width dragged by the user, a value unlikely to come from fitting.
    s->tablo->setColumnWidth(0, 222);
    w.katalog.ekle(kayit(u"C"_s, "3"));
    w.katalog_degisti();
    // The new record is placed by the sort order still in force, and the refresh keeps the chosen
    // width.
    EXPECT_EQ(sutun(0), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(s->tablo->columnWidth(0), 222);

    // Opening a catalogue file sizes the columns again.
    const QString yol = this->yol(u"k.katalog.json"_s);
    Katalog k({kayit(u"Z"_s, "1")});
    // The file is written from a separate catalogue, so the window meets it only through
    // katalog_ac().
    k.kaydet(yol);
    ASSERT_TRUE(w.katalog_ac(yol));
    EXPECT_NE(s->tablo->columnWidth(0), 222);
    EXPECT_TRUE(s->ust->text().endsWith(u" · 1 kayıt · "_s + yol)) << s->ust->text().toStdString();
    // A catalogue just opened has no unsaved change, so the star left by the added record must be
    // gone.
    EXPECT_FALSE(s->ust->text().contains(u" *"_s));
}
