// The cost page's inputs at work: a cost file loaded into the widgets, read back, compared by
// content and applied, driven offscreen through the main window.
#include "destek_gui/pencere.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::test::PencereTesti;

namespace {

QString hucre(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* o = t->item(r, c);
    return o ? o->text() : QString();
}

// A cost file whose rates stand EUR before TRY, loaded into the page.
zm::pencere::MaliyetSayfasi& yuklenmis(zm::pencere::AnaPencere& w) {
    w.dosya.kurlar.clear();
    w.dosya.kurlar.emplace(u"EUR"_s, zm::maliyet::Kur{Ondalik("35.5"), u"2024-03-05"_s});
    w.dosya.kurlar.emplace(u"TRY"_s, zm::maliyet::Kur{Ondalik(1), QString()});
    w.dosya.fire = Ondalik(3);
    w.dosya.degisti = false;
    w.maliyet_sayfasi->yukle();
    return *w.maliyet_sayfasi;
}

}  // namespace

TEST_F(PencereTesti, MaliyetDosyasiYuklenirDolumDuzenlemeSayilmaz) {
    auto& w = kur();
    auto& m = yuklenmis(w);
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_FALSE(m._yukleniyor);
    EXPECT_EQ(m.fire->text(), u"3"_s);
    ASSERT_EQ(m.kurlar->rowCount(), 2);
    EXPECT_EQ(hucre(m.kurlar, 0, 0), u"TRY"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 0), u"EUR"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 1), u"35,5"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 2), u"05.03.2024"_s);
}

TEST_F(PencereTesti, MaliyetGirdileriIcerikleKarsilastirilir) {
    auto& w = kur();
    auto& m = yuklenmis(w);

    // Read back untouched: the rates now stand TRY first, which is no change of content.
    m.oku();
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_TRUE(m.hata->text().isEmpty());
    EXPECT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik("35.5"));

    // 3,0 typed over 3 keeps its digits, so it is a change.
    m.fire->setText(u"3,0"_s);
    m.oku();
    EXPECT_TRUE(w.dosya.degisti);
}

TEST_F(PencereTesti, MaliyetGirdileriUygulanirReddedilenKalir) {
    auto& w = kur();
    auto& m = yuklenmis(w);
    m.kar->setText(u"25"_s);
    m.oku();
    EXPECT_TRUE(w.dosya.degisti);
    EXPECT_EQ(w.dosya.kar, Ondalik(25));

    // A refused value keeps the stored one, and what the user typed is escaped in the red label.
    m.genel->setText(u"-5"_s);
    m._satir_ekle(m.ek, {u"Nakliye"_s, u"<b>Yol</b>"_s, u"100"_s, u"TRY"_s});
    m.oku();
    EXPECT_EQ(w.dosya.genel_gider, Ondalik());
    EXPECT_TRUE(w.dosya.ek_satirlar.empty());
    const QString h = m.hata->text();
    EXPECT_TRUE(h.startsWith(u"Uygulanmayan değerler: Genel gider: eksi olamaz; Ek satır 1: tür "_s)) << h.toStdString();
    EXPECT_TRUE(h.contains(u"&lt;b&gt;Yol&lt;/b&gt;"_s)) << h.toStdString();
    EXPECT_FALSE(h.contains(u"<b>"_s));

    // Loading again clears the label and shows the stored values.
    m.yukle();
    EXPECT_TRUE(m.hata->text().isEmpty());
    EXPECT_EQ(m.kar->text(), u"25"_s);
}

TEST_F(PencereTesti, LevhaPaneliPlansizNotlarla) {
    const QString PLANSIZ =
        u"Levha planı yok: sac hammaddesi net kütle + genel fireyle hesaplanıyor. LUMIKAR KESİM PLANI'nın "
        u"<i>&lt;kök kod&gt;.levha.json</i> dosyası parça listesinin yanında ya da <i>..\\XLSX DOSYALARI</i> "
        u"klasöründe olursa kendiliğinden bulunur."_s;
    struct Durum {
        const char* ad;
        QStringList notlar;
        QString ek;
    };
    QStringList dokuz;
    for (int i = 1; i <= 9; ++i) dokuz << u"n"_s + QString::number(i);
    const Durum durumlar[]{
        {"not yok", {}, {}},
        {"kacirilan not", {u"a & <b>"_s}, u"<br><span style='color:#8a4b00'>a &amp; &lt;b&gt;</span>"_s},
        {"tam sekiz", dokuz.mid(0, 8), u"<br><span style='color:#8a4b00'>"_s + dokuz.mid(0, 8).join(u"<br>"_s) +
                                           u"</span>"_s},
        {"dokuz", dokuz, u"<br><span style='color:#8a4b00'>"_s + dokuz.mid(0, 8).join(u"<br>"_s) +
                             u"<br>… (+1)</span>"_s},
    };
    auto& w = kur();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        w.levha_notlari = d.notlar;
        w.maliyet_sayfasi->levha_goster();
        EXPECT_EQ(w.maliyet_sayfasi->levha->text(), PLANSIZ + d.ek);
        EXPECT_FALSE(w.maliyet_sayfasi->levha_kaldir->isEnabled());
        EXPECT_FALSE(w.maliyet_sayfasi->levha_sec->isEnabled());
    }
}
