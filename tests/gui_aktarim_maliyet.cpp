// The cost estimate for TERAVIN (its preview dialog and the action) and the unpriced items taken
// into the catalogue, with every dialog and chooser answered by the test.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/aktarim/teravin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::pencere::TeravinPenceresi;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

zm::katalog::KayitP kayit(const QString& kod, const char* fiyat, const QString& birim = {}) {
    auto k = std::make_shared<zm::katalog::Kayit>();
    k->kod = kod;
    k->birim = birim;
    if (fiyat) k->birim_fiyat = D(fiyat);
    return k;
}

struct Maliyet : zm::test::PencereTesti {
    // The small CSV list, A-1 priced at 12, B-2 without a price; the cost file never saved.
    zm::pencere::AnaPencere& ac() {
        auto& w = kur();
        w.katalog = zm::katalog::Katalog({kayit(u"A-1"_s, "12")});
        EXPECT_TRUE(w.dosya_ac(csv_listesi()));
        return w;
    }
    void eur_kuru() { p->dosya.kurlar.insert({u"EUR"_s, {D("40"), u"2026-11-01"_s}}); }
    // The dialog is recorded, `is` runs on it, and it is answered with `kabul`.
    void yanit(bool kabul, std::function<void(TeravinPenceresi*)> is = {}) {
        p->pencere_ac = [this, kabul, is](QDialog* d) {
            auto* t = qobject_cast<TeravinPenceresi*>(d);
            EXPECT_NE(t, nullptr);
            olaylar << u"pencere|"_s + t->para->currentData().toString();
            if (is) is(t);
            return kabul;
        };
    }
    static void sec(TeravinPenceresi* t, const QString& para) { t->para->setCurrentIndex(t->para->findData(para)); }
};

}  // namespace

TEST_F(Maliyet, PencereParaSecimiVeHazirlanamayanOnizleme) {
    auto& w = ac();
    TeravinPenceresi t(&w, w.liste, &*w.sonuc, w.dosya, QString());
    EXPECT_EQ(t.windowTitle(), u"TERAVIN için maliyet tahmini — önizleme"_s);
    EXPECT_EQ(t.para->currentData().toString(), u"TRY"_s);  // not offered: the first
    ASSERT_TRUE(t.on);
    EXPECT_EQ(t.on->para, u"TRY"_s);
    EXPECT_TRUE(t.kaydet->isEnabled());
    ASSERT_GT(t.tablo->rowCount(), 0);
    EXPECT_EQ(t.tablo->horizontalHeaderItem(2)->text(), u"Tanım"_s);
    EXPECT_EQ(t.tablo->item(0, 0)->text(), u"Malzeme"_s);
    EXPECT_EQ(t.tablo->item(0, 1)->text(), u"kalemler"_s);
    EXPECT_EQ(t.tablo->item(0, 6)->text(), zm::sayi::yaz(t.on->satirlar[0].tutar()));
    EXPECT_EQ(t.tablo->item(0, 6)->textAlignment(), int(zm::pencere::SAG));
    // TRY rows need no conversion: no rounding part.
    EXPECT_EQ(t.ozet->text(),
              u"<b>"_s + t.on->ozet() + u"</b> · önerilen fiyat (bilgi) "_s + zm::sayi::yaz(t.on->onerilen) + u" TRY"_s);
    EXPECT_EQ(t.uyarilar->text(), t.on->uyarilar.join(u' '));
    EXPECT_FALSE(t.uyarilar->text().isEmpty());  // B-2 has no price
    EXPECT_EQ(t.uyarilar->textFormat(), Qt::PlainText);

    // No EUR rate: the reason in the warnings line, nothing to accept.
    sec(&t, u"EUR"_s);
    EXPECT_FALSE(t.on);
    EXPECT_TRUE(t.ozet->text().isEmpty());
    EXPECT_FALSE(t.uyarilar->text().isEmpty());
    EXPECT_EQ(t.tablo->rowCount(), 0);
    EXPECT_FALSE(t.kaydet->isEnabled());

    sec(&t, u"TRY"_s);
    ASSERT_TRUE(t.on);
    EXPECT_GT(t.tablo->rowCount(), 0);
    EXPECT_TRUE(t.kaydet->isEnabled());
}

TEST_F(Maliyet, PencereDovizdeOnizler) {
    auto& w = ac();
    eur_kuru();
    TeravinPenceresi t(&w, w.liste, &*w.sonuc, w.dosya, u"EUR"_s);
    ASSERT_TRUE(t.on);
    EXPECT_EQ(t.on->para, u"EUR"_s);
    EXPECT_TRUE(t.ozet->text().endsWith(u" · önerilen fiyat (bilgi) "_s + zm::sayi::yaz(t.on->onerilen) + u" EUR"_s));
}

TEST_F(Maliyet, PencereParaDegisinceTanimGenislemeyeDevam) {
    auto& w = ac();
    eur_kuru();
    TeravinPenceresi t(&w, w.liste, &*w.sonuc, w.dosya, u"TRY"_s);
    t.resize(1200, 500);
    t.show();
    QApplication::processEvents();
    QHeaderView* ust = t.tablo->horizontalHeader();
    // "Tanım" takes the width the other columns leave: the columns fill the table.
    const auto dolu = [&] { return ust->length() == t.tablo->viewport()->width(); };
    ASSERT_TRUE(dolu()) << ust->length() << " " << t.tablo->viewport()->width();
    sec(&t, u"EUR"_s);
    sec(&t, u"TRY"_s);
    QApplication::processEvents();
    ASSERT_TRUE(t.on);
    EXPECT_EQ(ust->sectionResizeMode(2), QHeaderView::Stretch);
    EXPECT_TRUE(dolu()) << ust->length() << " " << t.tablo->viewport()->width();
    // The other columns still fit their contents.
    EXPECT_GE(t.tablo->columnWidth(6), t.tablo->fontMetrics().horizontalAdvance(t.tablo->item(0, 6)->text()));
}

TEST_F(Maliyet, TahminListeYokken) {
    auto& w = kur();
    EXPECT_EQ(w.teravin_dosyasi(), QString());
    EXPECT_EQ(olaylar, QStringList{u"bilgi|TERAVIN için maliyet tahmini|Önce bir parça listesi açın."_s});
}

TEST_F(Maliyet, TahminYazilirParaHatirlanir) {
    auto& w = ac();
    eur_kuru();
    // Not saved: asked first; "no" goes on with the unsaved cost file.
    cevaplar = {false};
    yanit(true, [](TeravinPenceresi* t) { sec(t, u"EUR"_s); });
    const QString hedef = yol(u"tahmin.ezt.json"_s);
    secimler = {hedef};
    EXPECT_EQ(w.teravin_dosyasi(), hedef);
    ASSERT_EQ(olaylari(u"soru"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"soru"_s).at(0).startsWith(
        u"soru|Maliyet kaydedilmemiş|Maliyet kaydedilmemiş değişiklik içeriyor. Önce kaydedilsin mi?\n\nTERAVIN "_s));
    EXPECT_EQ(olaylari(u"pencere"_s), QStringList{u"pencere|TRY"_s});
    EXPECT_EQ(olaylari(u"sec"_s), QStringList{u"sec|TERAVIN için maliyet tahmini"_s});
    EXPECT_EQ(ayarlar->value(u"teravin/para"_s).toString(), u"EUR"_s);

    const QByteArray metin = zm::test::dosya_oku(hedef);
    const auto veri = nlohmann::ordered_json::parse(metin.toStdString());
    EXPECT_EQ(zm::teravin::denetle(veri), QStringList());
    EXPECT_EQ(veri["para_birimi"], "EUR");
    ASSERT_EQ(olaylari(u"bilgi"_s).size(), 1);
    const QString bilgi_ = olaylari(u"bilgi"_s).at(0);
    EXPECT_TRUE(bilgi_.startsWith(u"bilgi|TERAVIN için maliyet tahmini|tahmin.ezt.json yazıldı: "_s))
        << bilgi_.toStdString();
    // The warnings (an unpriced item) on a second line; the log line carries none.
    EXPECT_EQ(bilgi_.count(u'\n'), 1);
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"TERAVIN için maliyet tahmini | tahmin.ezt.json · "_s));

    // The next run starts in the remembered currency; the chooser cancelled writes nothing.
    olaylar.clear();
    cevaplar = {false};
    yanit(true, [](TeravinPenceresi* t) { sec(t, u"TRY"_s); });
    EXPECT_EQ(w.teravin_dosyasi(), QString());
    EXPECT_EQ(olaylari(u"pencere"_s), QStringList{u"pencere|EUR"_s});
    EXPECT_EQ(ayarlar->value(u"teravin/para"_s).toString(), u"TRY"_s);
}

TEST_F(Maliyet, TahminKaydetmeVeReddler) {
    auto& w = ac();
    // "Yes" to saving, then the save chooser cancelled: nothing more.
    cevaplar = {true};
    yanit(true);
    EXPECT_EQ(w.teravin_dosyasi(), QString());
    EXPECT_TRUE(olaylari(u"pencere"_s).isEmpty());

    // Saved: no question at all.
    secimler = {yol(u"pano.zembra.json"_s)};
    ASSERT_TRUE(w.maliyet_kaydet());
    olaylar.clear();

    // Accepted without a preview (EUR has no rate): nothing written, the currency not stored.
    yanit(true, [](TeravinPenceresi* t) { sec(t, u"EUR"_s); });
    EXPECT_EQ(w.teravin_dosyasi(yol(u"x.ezt.json"_s)), QString());
    EXPECT_TRUE(olaylari(u"soru"_s).isEmpty());
    EXPECT_FALSE(ayarlar->contains(u"teravin/para"_s));
    EXPECT_FALSE(QFileInfo::exists(yol(u"x.ezt.json"_s)));

    // Cancelled dialog.
    yanit(false);
    EXPECT_EQ(w.teravin_dosyasi(yol(u"x.ezt.json"_s)), QString());

    // A target that cannot be written: a folder holds its name.
    olaylar.clear();
    yanit(true);
    ASSERT_TRUE(QDir().mkpath(yol(u"klasor.ezt.json/ic"_s)));
    EXPECT_EQ(w.teravin_dosyasi(yol(u"klasor.ezt.json"_s)), QString());
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|Maliyet tahmini yazılamadı|"_s));
    EXPECT_TRUE(olaylari(u"bilgi"_s).isEmpty());
}

// ---- unpriced items into the catalogue ---------------------------------------------------------

TEST_F(Maliyet, FiyatsizlarListeYokkenHicbirSeyYapmaz) {
    auto& w = kur();
    w.sekmeler->setCurrentIndex(1);
    EXPECT_EQ(w.fiyatsizlari_ekle(), 0);
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(w.sekmeler->currentIndex(), 1);
}

TEST_F(Maliyet, FiyatsizlarKatalogaEklenir) {
    auto& w = kur();
    auto k0 = kayit(u"K-0"_s, nullptr);
    k0->tedarikci = u"X"_s;
    w.katalog = zm::katalog::Katalog({kayit(u"A-1"_s, "12"), kayit(u"M-1"_s, "5", u"m"_s), k0});
    const QString csv = yol(u"liste.csv"_s);
    zm::test::dosya_yaz(csv,
                        "Kod;Üretici;Sipariş no;Tanım;Adet;Birim\n"
                        "A-1;;;Vida;1;adet\n"            // priced
                        "B-2;SMC;V9;Somun;2;adet\n"      // code wins over maker + order number
                        ";Festo;DS-1;Silindir;1;adet\n"  // maker + order number
                        ";;;Yalnız tanım;1;adet\n"       // no identity
                        "K-0;;;Bilinen;1;adet\n"         // known under another supplier, unpriced
                        "M-1;;;Kablo;3;adet\n"           // unit mismatch
                        "B-2;;;Somun yine;1;adet\n");    // same code again
    ASSERT_TRUE(w.dosya_ac(csv));
    w.katalog.degisti = false;

    EXPECT_EQ(w.fiyatsizlari_ekle(), 2);
    ASSERT_EQ(w.katalog.kayitlar().size(), 5u);
    const auto& b = *w.katalog.kayitlar()[3];
    EXPECT_EQ(std::tuple(b.kod, b.uretici, b.siparis_no, b.tanim, b.birim),
              std::tuple(u"B-2"_s, QString(), QString(), u"Somun"_s, u"adet"_s));
    EXPECT_FALSE(b.birim_fiyat);
    EXPECT_EQ(b.para, u"TRY"_s);
    const auto& f = *w.katalog.kayitlar()[4];
    EXPECT_EQ(std::tuple(f.kod, f.uretici, f.siparis_no, f.tanim),
              std::tuple(QString(), u"Festo"_s, u"DS-1"_s, u"Silindir"_s));
    EXPECT_TRUE(w.katalog.degisti);
    EXPECT_TRUE(w.katalog_sayfasi->fiyatsiz->isChecked());
    EXPECT_EQ(w.sekmeler->currentWidget(), w.katalog_sayfasi);
    EXPECT_EQ(w.katalog_sayfasi->model->rowCount(), 3);  // the unpriced records only
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Kataloğa 2 fiyatsız kayıt eklendi; fiyatlarını girin."_s);

    // A second run adds nothing, says so, and leaves the tabs alone.
    w.sekmeler->setCurrentIndex(0);
    EXPECT_EQ(w.fiyatsizlari_ekle(), 0);
    EXPECT_EQ(w.katalog.kayitlar().size(), 5u);
    EXPECT_EQ(w.sekmeler->currentIndex(), 0);
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Kataloğa 0 fiyatsız kayıt eklendi; fiyatlarını girin."_s);
}

TEST_F(Maliyet, FiyatsizlarDugmesi) {
    auto& w = kur();
    ASSERT_TRUE(w.dosya_ac(csv_listesi()));
    w.liste_sayfasi->ekle->click();
    EXPECT_EQ(w.katalog.kayitlar().size(), 2u);
}
