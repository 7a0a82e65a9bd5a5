// What the user typed and has not yet left: every command that reads, saves or leaves a document
// sees it first, and a window destroyed with the cursor in a box neither crashes nor leaves a lock.
// Driven on the real window, shown offscreen, with the keyboard.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/kilit.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::test::PencereTesti;

namespace {

struct YarimDuzenleme : PencereTesti {
    zm::pencere::MaliyetSayfasi* m = nullptr;
    QString maliyet;

    // A list open, its cost file saved under a path, the cost tab in front of an active window.
    void SetUp() override {
        auto& w = kur();
        ASSERT_TRUE(w.liste_ac(csv_listesi()));
        maliyet = yol(u"pano.zembra.json"_s);
        secimler = {maliyet};
        ASSERT_TRUE(w.maliyet_kaydet());
        olaylar.clear();
        m = w.maliyet_sayfasi;
        w.sekmeler->setCurrentWidget(m);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Types into a box that holds the cursor, without leaving it.
    void yaz(QLineEdit* kutu, const QString& metin) {
        kutu->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), kutu);
        kutu->selectAll();
        QTest::keyClicks(kutu, metin);
        ASSERT_EQ(QApplication::focusWidget(), kutu);
    }

    // Opens the cell editor of a rate and types into it, leaving it open.
    void kur_yaz(int satir, const QString& metin) {
        QTableWidget* t = m->kurlar;
        t->setCurrentCell(satir, 1);
        t->editItem(t->item(satir, 1));
        QWidget* duzenleyici = QApplication::focusWidget();
        ASSERT_NE(duzenleyici, nullptr);
        ASSERT_TRUE(t->isAncestorOf(duzenleyici));
        QTest::keyClicks(duzenleyici, metin);
    }

    nlohmann::ordered_json dosyadaki() const { return zm::dosya::json_oku(maliyet).first; }
};

}  // namespace

TEST_F(YarimDuzenleme, KapatinceSoruGelirDosyaYazilaniTutar) {
    yaz(m->kar, u"25"_s);
    EXPECT_FALSE(p->dosya.degisti);  // still in the box
    kapanis_cevaplari = {u"kaydet"_s};
    QCloseEvent olay;
    QApplication::sendEvent(p.get(), &olay);
    EXPECT_EQ(olaylar, QStringList{u"kapanis|Maliyet (pano.zembra.json)"_s});
    EXPECT_TRUE(olay.isAccepted());
    EXPECT_EQ(dosyadaki()["oranlar"]["kar"], "25");
    EXPECT_FALSE(QFileInfo::exists(zm::dosya::kilit_yolu(maliyet)));
}

TEST_F(YarimDuzenleme, KaydetKisayoluKutudakiDegeriYazar) {
    yaz(m->fire, u"7,5"_s);
    ASSERT_TRUE(menuden(u"Maliyeti kaydet"_s));
    EXPECT_EQ(dosyadaki()["oranlar"]["fire"], "7.5");
    EXPECT_FALSE(p->dosya.degisti);
    EXPECT_FALSE(p->windowTitle().contains(u" *"_s));
    EXPECT_EQ(m->fire->text(), u"7,5"_s);
    // The cursor stays where the user left it.
    EXPECT_EQ(QApplication::focusWidget(), m->fire);
}

TEST_F(YarimDuzenleme, AcikKurHucresiBaskaListeAcmadanOnceIslenir) {
    m->kur_ekle_dugmesi->click();
    const int r = m->kurlar->rowCount() - 1;
    ASSERT_EQ(m->kurlar->item(r, 0)->text(), u"EUR"_s);
    kur_yaz(r, u"35,5"_s);
    ASSERT_NE(m->kurlar->indexWidget(m->kurlar->model()->index(r, 1)), nullptr);  // still open

    secimler = {csv_listesi(u"iki.csv"_s)};
    cevaplar = {false};
    ASSERT_TRUE(menuden(u"Parça listesi aç… (ezl-1, CSV)"_s));
    ASSERT_EQ(olaylari(u"soru"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"soru"_s)[0].startsWith(u"soru|Kaydedilmemiş değişiklik|"_s));
    EXPECT_EQ(p->liste->ad(), u"pano.csv"_s);
    ASSERT_TRUE(p->dosya.kurlar.contains(u"EUR"_s));
    EXPECT_EQ(p->dosya.kurlar.at(u"EUR"_s).kur, Ondalik("35.5"));

    // Saved, the file holds the rate that the screen shows.
    ASSERT_TRUE(menuden(u"Maliyeti kaydet"_s));
    EXPECT_EQ(dosyadaki()["kurlar"]["EUR"]["kur"], "35.5");
}

TEST_F(YarimDuzenleme, OdakKutudaykenYokEdilenPencereCokmezKilitBirakmaz) {
    // A change applied holds the lock; then more is typed and the window goes with the cursor in
    // the box, as when the event loop ends with the window open.
    yaz(m->genel, u"10"_s);
    p->duzenlemeyi_isle();
    ASSERT_TRUE(p->dosya.degisti);
    const QString kilit = zm::dosya::kilit_yolu(maliyet);
    ASSERT_TRUE(QFileInfo::exists(kilit));
    yaz(m->kar, u"40"_s);
    p.reset();
    EXPECT_FALSE(QFileInfo::exists(kilit));
    EXPECT_EQ(dosyadaki()["oranlar"]["genel_gider"], "0");
}

TEST_F(PencereTesti, ListesizYalnizKurlarGirilir) {
    auto& w = kur();
    auto* m = w.maliyet_sayfasi;
    const QList<QWidget*> kapali{m->proje, m->fire, m->genel, m->kar, m->iscilik, m->ek};
    for (QWidget* g : kapali) {
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(g->toolTip(), u"Önce bir parça listesi açın."_s);
    }
    // The rates, which the price transfers use, can be typed; their tool tip says they are not kept.
    const QString kurlar_ipucu = m->kurlar->toolTip();
    EXPECT_TRUE(m->kurlar->isEnabled());
    EXPECT_TRUE(kurlar_ipucu.contains(u"fiyat aktarımlarında"_s));
    EXPECT_TRUE(kurlar_ipucu.contains(u"Kaydedilmez"_s));
    int kur_dugmeleri = 0;
    for (QPushButton* b : m->findChildren<QPushButton*>()) {
        if (b->text() != u"Ekle"_s && b->text() != u"Sil"_s) continue;
        const bool kur_dugmesi = b->toolTip() == kurlar_ipucu;
        kur_dugmeleri += kur_dugmesi;
        EXPECT_EQ(b->isEnabled(), kur_dugmesi);
    }
    EXPECT_EQ(kur_dugmeleri, 2);

    m->kur_ekle_dugmesi->click();
    ASSERT_EQ(m->kurlar->item(1, 0)->text(), u"EUR"_s);
    m->kurlar->item(1, 1)->setText(u"35,5"_s);
    EXPECT_EQ(zm::maliyet::gecerli_kurlar(w.dosya).at(u"EUR"_s), Ondalik("35.5"));
    m->kurlar->setCurrentCell(1, 0);
    m->kur_sil_dugmesi->click();
    EXPECT_FALSE(zm::maliyet::gecerli_kurlar(w.dosya).contains(u"EUR"_s));
    m->kur_ekle_dugmesi->click();
    m->kurlar->item(1, 1)->setText(u"36"_s);

    // A cost file without a list is never saved: closing asks nothing.
    QCloseEvent olay;
    QApplication::sendEvent(&w, &olay);
    EXPECT_TRUE(olay.isAccepted());
    EXPECT_TRUE(olaylar.isEmpty());

    // A list opened in the same window starts its own cost file: asked first, as for any change.
    auto& w2 = kur();
    w2.maliyet_sayfasi->kur_ekle_dugmesi->click();
    w2.maliyet_sayfasi->kurlar->item(1, 1)->setText(u"36"_s);
    ASSERT_TRUE(w2.liste_ac(csv_listesi()));
    ASSERT_EQ(olaylari(u"soru"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"soru"_s)[0].startsWith(u"soru|Kaydedilmemiş değişiklik|"_s));
    EXPECT_FALSE(w2.dosya.kurlar.contains(u"EUR"_s));
    for (QWidget* g : QList<QWidget*>{w2.maliyet_sayfasi->kar, w2.maliyet_sayfasi->kurlar}) {
        EXPECT_TRUE(g->isEnabled());
        EXPECT_TRUE(g->toolTip().isEmpty());
    }
}

TEST_F(PencereTesti, KurBasligiSigar) {
    auto& w = kur();
    QTableWidget* t = w.maliyet_sayfasi->kurlar;
    const QFontMetrics olcu = t->horizontalHeader()->fontMetrics();
    EXPECT_GT(t->columnWidth(1), olcu.horizontalAdvance(u"Kur (1 birim = TL)"_s));
}
