// The cost page's inputs at work: a cost file loaded into the widgets, read back, compared by
// content and applied, driven offscreen through the main window.
#include "destek_gui/pencere.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/pencere/liste/kalem_penceresi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::test::PencereTesti;

namespace {

QString hucre(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* o = t->item(r, c);
    return o ? o->text() : QString();
}

// Appends a row typed in whole, with no read-back until the test asks for one.
void satir_yaz(QTableWidget* t, const QStringList& degerler) {
    const QSignalBlocker sus(t);
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < degerler.size(); ++c) t->setItem(r, c, new QTableWidgetItem(degerler[c]));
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
    EXPECT_EQ(m.fire->text(), u"3"_s);
    ASSERT_EQ(m.kurlar->rowCount(), 2);
    EXPECT_EQ(hucre(m.kurlar, 0, 0), u"TRY"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 0), u"EUR"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 1), u"35,5"_s);
    EXPECT_EQ(hucre(m.kurlar, 1, 2), u"05.03.2024"_s);
    // Once loaded, an edit is read back again.
    m.kurlar->item(1, 1)->setText(u"36"_s);
    EXPECT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik(36));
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
    satir_yaz(m.ek, {u"Nakliye"_s, u"<b>Yol</b>"_s, u"100"_s, u"TRY"_s});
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
        {"tam sekiz", dokuz.mid(0, 8),
         u"<br><span style='color:#8a4b00'>"_s + dokuz.mid(0, 8).join(u"<br>"_s) + u"</span>"_s},
        {"dokuz", dokuz, u"<br><span style='color:#8a4b00'>"_s + dokuz.mid(0, 8).join(u"<br>"_s) + u"<br>… (+1)</span>"_s},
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

namespace {

// The item of the open list with code `kod`, as the result holds it.
const zm::liste::Kalem& kalem(const zm::pencere::AnaPencere& w, const QString& kod) {
    for (const zm::maliyet::Satir& r : w.sonuc->satirlar)
        if (r.kalem->kod == kod) return *r.kalem;
    throw std::runtime_error("kalem yok");
}

// Adds a rate row for the next currency and types `kur` into it; returns the row.
int kur_yaz(zm::pencere::MaliyetSayfasi& m, const QString& kur) {
    m.kur_ekle_dugmesi->click();
    const int r = m.kurlar->rowCount() - 1;
    m.kurlar->item(r, 1)->setText(kur);
    return r;
}

const QString EN_BUYUK = u"999.999.999.999.999"_s;

}  // namespace

TEST_F(PencereTesti, MaliyetGirdileriHerRettenIletiVerir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto& m = *w.maliyet_sayfasi;
    kur_yaz(m, u"-35"_s);
    satir_yaz(m.iscilik, {u"Kaynak"_s, u"on"_s, u"-250"_s});
    satir_yaz(m.ek, {u"Boya"_s, u"fason"_s, u"100"_s, u"TRY"_s});
    satir_yaz(m.ek, {u"Yol"_s, u"A & B > C"_s, u"abc"_s, u"TRY"_s});
    m.oku();
    // A typo in the hours no longer lowers the price silently; the type code is taken; what was
    // typed shows as typed.
    EXPECT_EQ(zm::test::gorunen_metin(m.hata),
              u"Uygulanmayan değerler: EUR kuru: eksi olamaz; İşçilik 1 saat: sayı okunamadı: \"on\"; İşçilik 1 "
              u"ücret: eksi olamaz; Ek satır 2 tutar: sayı okunamadı: \"abc\"; Ek satır 2: tür \"A & B > C\" "
              u"(Malzeme, İşçilik, Satın alınan, Fason, Diğer)"_s);
    EXPECT_FALSE(w.dosya.kurlar.contains(u"EUR"_s));
    EXPECT_TRUE(w.dosya.iscilik.empty());
    ASSERT_EQ(w.dosya.ek_satirlar.size(), 1u);
    EXPECT_EQ(w.dosya.ek_satirlar[0].tur, zm::maliyet::FASON);
    EXPECT_EQ(w.sonuc->turler.at(zm::maliyet::FASON), Ondalik("100.00"));
}

TEST_F(PencereTesti, DosyaninTutamayacagiSayiGirilmezKaydedilenYenidenAcilir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto& m = *w.maliyet_sayfasi;
    m.kar->setText(u"1.000.000.000.000.000"_s);
    const int r = kur_yaz(m, u"1E15"_s);
    m.oku();
    EXPECT_EQ(zm::test::gorunen_metin(m.hata), u"Uygulanmayan değerler: Kâr payı: çok büyük; EUR kuru: çok büyük"_s);
    EXPECT_EQ(w.dosya.kar, Ondalik());
    EXPECT_FALSE(w.dosya.kurlar.contains(u"EUR"_s));

    // The item dialog keeps the same bound for a project price.
    const QString anahtar = kalem(w, u"A-1"_s).anahtar;
    QString dialog_hatasi;
    w.pencere_ac = [&dialog_hatasi](QDialog* d) {
        auto* k = qobject_cast<zm::pencere::KalemPenceresi*>(d);
        k->fiyat->setText(u"1.000.000.000.000.000"_s);
        zm::test::tamam(*k);
        dialog_hatasi = k->hata->text();
        return k->result() == QDialog::Accepted;
    };
    w.kalem_duzenle(0);
    EXPECT_EQ(dialog_hatasi, u"fiyat çok büyük"_s);
    EXPECT_FALSE(w.dosya.kalemler.contains(anahtar));

    // Just below the bound everything applies, is saved and reopens.
    m.kar->setText(EN_BUYUK);
    m.kurlar->item(r, 1)->setText(EN_BUYUK);
    m.oku();
    EXPECT_TRUE(m.hata->text().isEmpty());
    secimler = {yol(u"pano.zembra.json"_s)};
    ASSERT_TRUE(w.maliyet_kaydet());
    ASSERT_TRUE(w.maliyet_ac(yol(u"pano.zembra.json"_s)));
    EXPECT_TRUE(olaylari(u"uyari"_s).isEmpty()) << olaylar.join(u'\n').toStdString();
    EXPECT_EQ(w.dosya.kar, Ondalik("999999999999999"));
    EXPECT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik("999999999999999"));
}

TEST_F(PencereTesti, HesabiTasiranKurUygulanmazDuzeltilir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto& m = *w.maliyet_sayfasi;
    w.dosya.ayarla(kalem(w, u"A-1"_s).anahtar, {{}, Ondalik("999999999999999"), u"EUR"_s, {}, {}});
    const int r = kur_yaz(m, u"35"_s);
    ASSERT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik(35));

    // 3 × 999.999.999.999.999 EUR × 999.999.999.999.999 has no room in 28 digits.
    m.kurlar->item(r, 1)->setText(EN_BUYUK);
    EXPECT_EQ(zm::test::gorunen_metin(m.hata),
              u"Uygulanmayan değerler: EUR kuru: hesaplanamıyor (Kalem A-1: tutar hesap sınırını aşıyor)"_s);
    EXPECT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik(35));
    ASSERT_TRUE(w.sonuc);
    EXPECT_EQ(kalem(w, u"A-1"_s).kod, u"A-1"_s);
    EXPECT_TRUE(olaylari(u"uyari"_s).isEmpty());

    m.kurlar->item(r, 1)->setText(u"36"_s);
    EXPECT_TRUE(m.hata->text().isEmpty());
    EXPECT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik(36));
}

TEST_F(PencereTesti, HesabiTasiranProjeFiyatiPenceredeKalir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    kur_yaz(*w.maliyet_sayfasi, EN_BUYUK);
    ASSERT_EQ(w.dosya.kurlar.at(u"EUR"_s).kur, Ondalik("999999999999999"));
    const QString anahtar = kalem(w, u"A-1"_s).anahtar;
    QStringList hatalar;
    w.pencere_ac = [&hatalar](QDialog* d) {
        auto* k = qobject_cast<zm::pencere::KalemPenceresi*>(d);
        k->para->setCurrentText(u"EUR"_s);
        k->fiyat->setText(EN_BUYUK);
        zm::test::tamam(*k);
        hatalar << k->hata->text();
        if (k->result() == QDialog::Accepted) return true;
        k->fiyat->setText(u"5"_s);
        zm::test::tamam(*k);
        return k->result() == QDialog::Accepted;
    };
    w.kalem_duzenle(0);
    EXPECT_EQ(hatalar, QStringList{u"hesaplanamıyor: Kalem A-1: tutar hesap sınırını aşıyor"_s});
    EXPECT_EQ(w.dosya.ayar(anahtar).birim_fiyat, Ondalik(5));
    ASSERT_TRUE(w.sonuc);
}

TEST_F(PencereTesti, HesaplanamayanMaliyetPencereyiDurdurmaz) {
    // The rate is fine until the catalogue gets a price it overflows: the catalogue's change is
    // kept, the window names what overflowed, once, and computes again once the rate is corrected.
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto& m = *w.maliyet_sayfasi;
    const int r = kur_yaz(m, EN_BUYUK);
    auto k = std::make_shared<zm::katalog::Kayit>();
    k->kod = u"A-1"_s;
    k->birim = u"adet"_s;
    k->birim_fiyat = Ondalik("999999999999999");
    k->para = u"EUR"_s;
    k->tedarikci = u"Demir"_s;
    w.katalog.ekle(k);
    w.katalog_degisti();
    EXPECT_FALSE(w.sonuc);
    EXPECT_EQ(w.hesap_hatasi, u"Kalem A-1: tutar hesap sınırını aşıyor"_s);
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(
        olaylari(u"uyari"_s)[0].startsWith(u"uyari|Maliyet hesaplanamadı|Kalem A-1: tutar hesap sınırını aşıyor"_s));
    EXPECT_EQ(zm::test::gorunen_metin(w.liste_sayfasi->ozet),
              u"Maliyet hesaplanamadı: Kalem A-1: tutar hesap sınırını aşıyor"_s);
    EXPECT_EQ(w.liste_sayfasi->model->rowCount(), 0);
    EXPECT_EQ(m.sonuc->item(0, 0)->text(), u"Maliyet hesaplanamadı: Kalem A-1: tutar hesap sınırını aşıyor"_s);
    w.kalem_duzenle(0);  // nothing to edit without a result
    w.katalog_degisti();
    EXPECT_EQ(olaylari(u"uyari"_s).size(), 1);
    // What needs the cost says why it is missing.
    EXPECT_FALSE(w.excel_cikar(yol(u"pano.xlsx"_s)));
    EXPECT_EQ(olaylari(u"bilgi"_s), QStringList{u"bilgi|Excel'e çıkar|Maliyet hesaplanamadı: Kalem A-1: tutar hesap "
                                                u"sınırını aşıyor"_s});
    // Comparing revisions prices them the same way: refused with the same reason.
    EXPECT_FALSE(w.revizyon_farki(csv_listesi(u"eski.csv"_s)));
    EXPECT_EQ(olaylari(u"uyari"_s).value(1),
              u"uyari|Revizyon farkı hesaplanamadı|Kalem A-1: tutar hesap sınırını aşıyor"_s);

    m.kurlar->item(r, 1)->setText(u"35"_s);
    ASSERT_TRUE(w.sonuc);
    EXPECT_TRUE(w.hesap_hatasi.isEmpty());
    EXPECT_EQ(w.liste_sayfasi->model->rowCount(), 2);
    EXPECT_EQ(kalem(w, u"A-1"_s).kod, u"A-1"_s);
}
