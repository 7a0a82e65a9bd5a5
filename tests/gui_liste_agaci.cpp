// The parts-list page's assembly tree: lazy branches, placeholders, reopening by path after a
// recalculation, switching views and expand all, driven offscreen through the main window.
#include "destek_gui/pencere.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::test::PencereTesti;

namespace {

struct Tanim {
    QString anahtar;
    long long miktar;
    QList<zm::liste::UstPay> ustler{};
};

std::shared_ptr<zm::liste::ParcaListesi> liste_kur(const QList<Tanim>& tanimlar, const QStringList& kokler) {
    auto l = std::make_shared<zm::liste::ParcaListesi>();
    l->yol = u"montaj.csv"_s;
    l->bicim = u"csv"_s;
    for (const Tanim& t : tanimlar) {
        zm::liste::Kalem k;
        k.anahtar = t.anahtar;
        k.kod = t.anahtar + u"-1"_s;
        k.tanim = u"Parça "_s + t.anahtar;
        k.birim = u"adet"_s;
        k.miktar = Ondalik(t.miktar);
        k.ustler = t.ustler;
        l->kalemler.append(k);
    }
    l->kokler = kokler;
    l->dizini_kur();
    return l;
}

// Roots A and E; A holds B and C, B holds D, and C also sits twice in E.
std::shared_ptr<zm::liste::ParcaListesi> montaj() {
    return liste_kur({{u"A"_s, 1},
                      {u"E"_s, 1},
                      {u"B"_s, 2, {{u"A"_s, Ondalik(2), Ondalik(2)}}},
                      {u"C"_s, 3, {{u"A"_s, Ondalik(1), Ondalik(1)}, {u"E"_s, Ondalik(2), Ondalik(2)}}},
                      {u"D"_s, 4, {{u"B"_s, Ondalik(2), Ondalik(4)}}}},
                     {u"A"_s, u"E"_s});
}

QStringList yollar(const QStandardItem* ust) {
    QStringList s;
    for (int r = 0; r < ust->rowCount(); ++r) s << ust->child(r, 0)->data(zm::pencere::YOL_ROLU).toString();
    return s;
}

struct AgacTesti : PencereTesti {
    zm::pencere::ListeSayfasi* s = nullptr;

    void SetUp() override {
        auto& w = kur();
        w.liste = montaj();
        w.hesapla();
        s = w.liste_sayfasi;
        ASSERT_TRUE(s->agac_kutusu->isEnabled());
        s->agac_kutusu->setChecked(true);
    }
    QStandardItem* kok(int r) const { return s->agac_model->item(r, 0); }
    bool acik(const QStandardItem* o) const { return s->agac->isExpanded(o->index()); }
};

}  // namespace

TEST_F(AgacTesti, IlkDoldurmaKokleriBirKatAcar) {
    EXPECT_EQ(s->yigin->currentWidget(), s->agac);
    EXPECT_FALSE(s->suzgec->isEnabled());
    EXPECT_FALSE(s->kod_sorunlu->isEnabled());
    for (QWidget* suzme : QList<QWidget*>{s->suzgec, s->fiyatsiz, s->kod_sorunlu})
        EXPECT_EQ(suzme->toolTip(), u"Ağaç görünümünde süzme yok; düz listeye dönün."_s);
    EXPECT_TRUE(s->ac_hepsi->isVisibleTo(s));
    ASSERT_EQ(s->agac_model->columnCount(), 9);
    EXPECT_EQ(s->agac_model->horizontalHeaderItem(6)->text(), u"Alt toplam (TL)"_s);

    ASSERT_EQ(s->agac_model->rowCount(), 2);
    QStandardItem* a = kok(0);
    EXPECT_EQ(a->text(), u"Parça A"_s);
    EXPECT_TRUE(acik(a));
    EXPECT_TRUE(acik(kok(1)));
    EXPECT_EQ(yollar(a), (QStringList{u"/A/B"_s, u"/A/C"_s}));
    EXPECT_EQ(yollar(kok(1)), QStringList{u"/E/C"_s});
    // The shared item keeps its quantities per path.
    EXPECT_EQ(a->child(1, 4)->text(), u"1"_s);
    EXPECT_EQ(kok(1)->child(0, 4)->text(), u"2"_s);

    QStandardItem* b = a->child(0, 0);
    EXPECT_FALSE(acik(b));
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(a->child(0, 3)->textAlignment(), zm::pencere::SAG);
    ASSERT_EQ(b->rowCount(), 1);
    EXPECT_TRUE(b->child(0, 0)->text().isEmpty());  // the placeholder, not D
    EXPECT_EQ(s->bekleyen_yollar(), QSet<QString>{u"/A/B"_s});

    // Position 0 is a value, not "no row".
    const QVariant satir = a->data(zm::pencere::SATIR_ROLU);
    ASSERT_TRUE(satir.isValid());
    EXPECT_EQ(satir.toInt(), 0);
}

TEST_F(AgacTesti, DalAcilincaBirKatKurulurVeYenidenKurulmaz) {
    QStandardItem* b = kok(0)->child(0, 0);
    s->agac->expand(b->index());
    EXPECT_EQ(yollar(b), QStringList{u"/A/B/D"_s});
    EXPECT_EQ(b->child(0, 0)->text(), u"Parça D"_s);
    EXPECT_TRUE(s->bekleyen_yollar().isEmpty());
    QStandardItem* d = b->child(0, 0);
    s->agac->collapse(b->index());
    s->agac->expand(b->index());
    EXPECT_EQ(b->child(0, 0), d);
}

TEST_F(AgacTesti, HesaptanSonraAcikDallarYoluylaAcilir) {
    s->agac->expand(kok(0)->child(0, 0)->index());
    s->agac->collapse(kok(1)->index());
    p->hesapla();
    ASSERT_EQ(s->agac_model->rowCount(), 2);
    EXPECT_TRUE(acik(kok(0)));
    EXPECT_FALSE(acik(kok(1)));
    QStandardItem* b = kok(0)->child(0, 0);
    EXPECT_TRUE(acik(b));
    EXPECT_EQ(yollar(b), QStringList{u"/A/B/D"_s});
    EXPECT_EQ(s->acik_yollar(), (QSet<QString>{u"/A"_s, u"/A/B"_s}));

    // Only A open: afterwards only A, and B is a placeholder again.
    s->agac->collapse(b->index());
    p->hesapla();
    EXPECT_EQ(s->acik_yollar(), QSet<QString>{u"/A"_s});
    EXPECT_TRUE(kok(0)->child(0, 0)->child(0, 0)->text().isEmpty());

    // After collapse all nothing reopens, not even the roots.
    s->kapa_hepsi->click();
    p->hesapla();
    EXPECT_TRUE(s->acik_yollar().isEmpty());
}

TEST_F(AgacTesti, GorunumDegisinceAyniDallarAcilir) {
    s->agac->expand(kok(0)->child(0, 0)->index());
    const QSet<QString> once = s->acik_yollar();
    s->agac_kutusu->setChecked(false);
    EXPECT_EQ(s->yigin->currentWidget(), s->tablo);
    EXPECT_TRUE(s->suzgec->isEnabled());
    EXPECT_TRUE(s->suzgec->toolTip().isEmpty());
    EXPECT_EQ(s->kod_sorunlu->toolTip(), zm::pencere::ListeSayfasi::KOD_IPUCU);
    EXPECT_FALSE(s->ac_hepsi->isVisibleTo(s));
    s->agac_kutusu->setChecked(true);
    EXPECT_EQ(s->acik_yollar(), once);
}

TEST_F(AgacTesti, TumunuAcHerDaliKurar) {
    s->ac_hepsi->click();
    EXPECT_TRUE(s->bekleyen_yollar().isEmpty());
    EXPECT_EQ(s->acik_yollar(), (QSet<QString>{u"/A"_s, u"/A/B"_s, u"/E"_s}));
    EXPECT_EQ(yollar(kok(0)->child(0, 0)), QStringList{u"/A/B/D"_s});
}

TEST_F(AgacTesti, AgacsizListeKutuyuKaldirir) {
    ASSERT_TRUE(p->liste_ac(csv_listesi()));
    EXPECT_FALSE(s->agac_kutusu->isChecked());
    EXPECT_FALSE(s->agac_kutusu->isEnabled());
    EXPECT_EQ(s->yigin->currentWidget(), s->tablo);
    EXPECT_TRUE(s->suzgec->isEnabled());
}

TEST_F(AgacTesti, SutunGenislikleriHerDoldurmadaKalir) {
    // The first fill fits the contents: a root's subtotal is not cut.
    EXPECT_GE(s->agac->columnWidth(6), s->agac->fontMetrics().horizontalAdvance(s->agac_model->item(0, 6)->text()));
    // Widths the user gave stay through a recalculation's refill.
    s->agac->setColumnWidth(6, 321);
    s->agac->setColumnWidth(0, 123);
    p->hesapla();
    EXPECT_EQ(s->agac->columnWidth(6), 321);
    EXPECT_EQ(s->agac->columnWidth(0), 123);
    EXPECT_EQ(s->agac_model->horizontalHeaderItem(6)->text(), u"Alt toplam (TL)"_s);
}

namespace {

// Every built row under `ust`, depth first: its cells' texts and colours, row position and
// whether the view shows it open.
void dok(const zm::pencere::ListeSayfasi& s, const QStandardItem* ust, QStringList& cikti) {
    for (int r = 0; r < ust->rowCount(); ++r) {
        const QStandardItem* ilk = ust->child(r, 0);
        QStringList satir{ilk->data(zm::pencere::YOL_ROLU).toString(), ilk->data(zm::pencere::SATIR_ROLU).toString(),
                          s.agac->isExpanded(ilk->index()) ? u"açık"_s : u"kapalı"_s};
        for (int c = 0; c < ust->columnCount(); ++c)
            if (const QStandardItem* o = ust->child(r, c))
                satir << o->text() << o->foreground().color().name() << o->background().color().name();
        cikti << satir.join(u'|');
        dok(s, ilk, cikti);
    }
}

}  // namespace

// A recalculation of the same list rewrites the rows where they stand, and the tree then reads
// exactly as one rebuilt from nothing with the same branches open.
TEST_F(AgacTesti, YenidenHesaptaSatirlarYerindeYazilir) {
    const auto yeniden_kurulanla_ayni = [this] {
        QStringList yerinde;
        dok(*s, s->agac_model->invisibleRootItem(), yerinde);
        const QSet<QString> acik = s->acik_yollar();
        const QSet<QString> bekleyen = s->bekleyen_yollar();
        // The same content under a new list object is rebuilt from nothing.
        p->liste = std::make_shared<zm::liste::ParcaListesi>(*p->liste);
        p->hesapla();
        QStringList yeniden;
        dok(*s, s->agac_model->invisibleRootItem(), yeniden);
        EXPECT_EQ(yerinde, yeniden);
        EXPECT_EQ(s->acik_yollar(), acik);
        EXPECT_EQ(s->bekleyen_yollar(), bekleyen);
    };
    QStandardItem* b = kok(0)->child(0, 0);
    s->agac->expand(b->index());
    s->agac->collapse(kok(1)->index());
    const QStandardItem* d = b->child(0, 0);
    zm::maliyet::KalemAyari fiyat;
    fiyat.birim_fiyat = Ondalik(7);
    p->dosya.ayarla(u"D"_s, fiyat);
    p->hesapla();
    EXPECT_EQ(kok(0)->child(0, 0)->child(0, 0), d);
    EXPECT_EQ(kok(0)->child(0, 0)->child(0, 6)->text(), u"28,00"_s);
    EXPECT_TRUE(kok(1)->child(0, 0)->text().isEmpty());  // E closed: its branch a placeholder again
    yeniden_kurulanla_ayni();

    // B open under a closed A: a rebuild would build neither, nor does the rewrite keep them.
    s->agac->expand(kok(0)->child(0, 0)->index());
    s->agac->collapse(kok(0)->index());
    p->dosya.ayarla(u"D"_s, {});
    p->hesapla();
    EXPECT_TRUE(kok(0)->child(0, 0)->text().isEmpty());
    EXPECT_EQ(s->bekleyen_yollar(), (QSet<QString>{u"/A"_s, u"/E"_s}));
    yeniden_kurulanla_ayni();
}

// Rows that share a path are still branches of their own: C entered twice under R (once and
// twice), and the key "A/B" under R beside B under A, both "/R/A/B".
TEST_F(AgacTesti, AyniYolluDallarKendiCocuklariniGosterir) {
    p->liste = liste_kur({{u"R"_s, 1},
                          {u"C"_s, 3, {{u"R"_s, Ondalik(1), Ondalik(1)}, {u"R"_s, Ondalik(2), Ondalik(2)}}},
                          {u"D"_s, 9, {{u"C"_s, Ondalik(3), Ondalik(9)}}},
                          {u"A"_s, 1, {{u"R"_s, Ondalik(1), Ondalik(1)}}},
                          {u"A/B"_s, 1, {{u"R"_s, Ondalik(1), Ondalik(1)}}},
                          {u"B"_s, 1, {{u"A"_s, Ondalik(1), Ondalik(1)}}},
                          {u"X"_s, 2, {{u"A/B"_s, Ondalik(2), Ondalik(2)}}},
                          {u"Y"_s, 4, {{u"B"_s, Ondalik(4), Ondalik(4)}}}},
                         {u"R"_s});
    for (const auto& [anahtar, fiyat] : {std::pair{u"D"_s, 10}, {u"X"_s, 5}, {u"Y"_s, 1}}) {
        zm::maliyet::KalemAyari ayar;
        ayar.birim_fiyat = Ondalik(fiyat);
        p->dosya.ayarla(anahtar, ayar);
    }
    p->hesapla();
    QStandardItem* r = kok(0);
    s->agac->expand(r->index());
    ASSERT_EQ(yollar(r), (QStringList{u"/R/C"_s, u"/R/C"_s, u"/R/A"_s, u"/R/A/B"_s}));

    // Each branch opened in this order: its row under R (then under that row), and its one child
    // as "key|total quantity|subtotal".
    const struct {
        const char* ad;
        QList<int> satir;
        std::string cocuk;
    } dallar[] = {
        {"ilk C", {0}, "Parça D|3|30,00"},
        {"ikinci C", {1}, "Parça D|6|60,00"},
        {"A", {2}, "Parça B|1|4,00"},
        {"anahtarı A/B", {3}, "Parça X|2|10,00"},
        {"A altındaki B", {2, 0}, "Parça Y|4|4,00"},
    };
    const auto cocuklari = [](const QStandardItem* o) {
        QStringList metinler;
        for (int i = 0; i < o->rowCount(); ++i)
            metinler << o->child(i, 0)->text() + u'|' + o->child(i, 4)->text() + u'|' + o->child(i, 6)->text();
        return metinler.join(u", "_s).toStdString();
    };
    const auto bul = [&](const QList<int>& satir) {
        QStandardItem* o = r;
        for (int i : satir) o = o->child(i, 0);
        return o;
    };
    for (const auto& d : dallar) {
        SCOPED_TRACE(d.ad);
        s->agac->expand(bul(d.satir)->index());
        EXPECT_EQ(cocuklari(bul(d.satir)), d.cocuk);
    }

    // Built afresh by "Tümünü aç", every branch again shows its own child.
    p->liste = std::make_shared<zm::liste::ParcaListesi>(*p->liste);
    s->kapa_hepsi->click();
    p->hesapla();
    r = kok(0);
    s->ac_hepsi->click();
    EXPECT_TRUE(s->bekleyen_yollar().isEmpty());
    for (const auto& d : dallar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(cocuklari(bul(d.satir)), d.cocuk);
    }
}
