// The main window: construction, title, routing, opening, saving, locks, the shared-folder check and
// closing, driven offscreen with every interaction replaced.
#include "destek/dosya.h"
#include "destek/liste.h"
#include "destek_gui/pencere.h"
#include "zm/dosya/dosya.h"
#include "zm/katalog/katalog.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/liste/kalem_penceresi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/temel/paket.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using zm::test::dosya_yaz;
using zm::test::PencereTesti;
using zm::test::yabanci_kilit;

namespace {

// The title's beginning: the program's name and version.
const QString BASLIK = u"VELORA ZEMBRA "_s + zm::SURUM;
// Expected title while no list is open: it names only the cost and the catalogue. Once a list is
// open, its file name stands between the program and the cost.
const QString YENI_BASLIK = BASLIK + u" — Yeni maliyet — Yeni katalog"_s;

// Saves a catalogue holding one record that has a code and no price, and hands the path back so
// that a test can create the file and use it in one statement.
QString katalog_yaz(const QString& yol, const QString& kod = u"A-1"_s) {
    zm::katalog::Katalog k;
    auto kayit = std::make_shared<zm::katalog::Kayit>();
    kayit->kod = kod;
    k.ekle(kayit);
    k.kaydet(yol);
    return yol;
}

}  // namespace

// A window without a list must already be usable: there is a calculation result although the list
// is null, and the shared-folder check runs from the start, once every 60000 ms, that is once a
// minute. The code checker and its findings are not built at this stage.
TEST_F(PencereTesti, YeniPencereDortSekmeBaslikVeZamanlayici) {
    auto& w = kur();
    EXPECT_EQ(w.windowTitle(), YENI_BASLIK);
    ASSERT_EQ(w.sekmeler->count(), 4);
    const QStringList beklenen{u"Parça Listesi"_s, u"Maliyet"_s, u"Fiyat Kataloğu"_s, u"Satın Alma"_s};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.sekmeler->tabText(i), beklenen[i]);
    EXPECT_EQ(w.sekmeler->widget(0), w.liste_sayfasi);
    EXPECT_EQ(w.sekmeler->widget(1), w.maliyet_sayfasi);
    EXPECT_EQ(w.sekmeler->widget(2), w.katalog_sayfasi);
    EXPECT_TRUE(w.bant->isHidden());
    EXPECT_EQ(w.liste, nullptr);
    EXPECT_TRUE(w.sonuc.has_value());
    EXPECT_TRUE(w.ortak_klasor().calisiyor());
    EXPECT_EQ(w.ortak_klasor().aralik_ms(), 60000);
    EXPECT_FALSE(w.kod_denetci.has_value());
    EXPECT_FALSE(w.kod_kuruldu());
}

// The setting is the same for both windows; the argument of kur() alone decides whether the
// remembered catalogue is opened. With false the path stays unused and the window starts with a
// new catalogue.
TEST_F(PencereTesti, SonKatalogYalnizIstenirseAcilir) {
    const QString k = katalog_yaz(yol(u"Fiyat katalogu.katalog.json"_s));
    ayarlar->setValue(u"katalog/son"_s, k);
    EXPECT_EQ(kur(false).katalog.ad(), u"Yeni katalog"_s);
    EXPECT_EQ(kur(true).katalog.ad(), u"Fiyat katalogu.katalog.json"_s);
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"Katalog açıldı | Fiyat katalogu.katalog.json · 1 kayıt"_s));
}

// The file is valid JSON with a foreign format mark, so it fails on its content and not on
// parsing. At start-up such a failure must not put a dialog in the user's way: the recorded events
// stay empty, the window starts with a new catalogue, and the reason goes to the log.
TEST_F(PencereTesti, OkunamayanSonKatalogYalnizIlkSatiriylaGunluge) {
    const QString k = yol(u"bozuk.katalog.json"_s);
    dosya_yaz(k, R"({"bicim": "baska"})");
    ayarlar->setValue(u"katalog/son"_s, k);
    auto& w = kur(true);
    EXPECT_EQ(w.katalog.ad(), u"Yeni katalog"_s);
    EXPECT_TRUE(olaylar.isEmpty());
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"Son katalog açılamadı | bozuk.katalog.json: ZEMBRA fiyat "_s));
}

// Shows which opener dosya_ac() picks for a name. None of the files is created, so each attempt
// fails, and the title of the single dialog tells which opener was reached. Letter case in the
// ending does not count, and neither does a folder that looks like a catalogue:
// x.katalog.json/liste.csv goes to the list opener.
TEST_F(PencereTesti, DosyaAdinaGoreYonlendirme) {
    struct Durum {
        const char* ad;
        QString dosya;
        QString olay;
    };
    const Durum durumlar[] = {
        {"maliyet, buyuk harf", u"PROJE.ZEMBRA.JSON"_s, u"uyari|Maliyet dosyası açılamadı"_s},
        {"satin alma", u"a.satinalma.json"_s, u"uyari|Satın alma listesi açılamadı"_s},
        {"katalog", u"a.katalog.json"_s, u"uyari|Katalog açılamadı"_s},
        {"levha plani listesiz", u"K1.levha.json"_s, u"bilgi|Levha planı"_s},
        {"klasor adi sayilmaz", u"x.katalog.json/liste.csv"_s, u"uyari|Parça listesi açılamadı"_s},
        {"baska her sey liste", u"tablo.xlsx"_s, u"uyari|Parça listesi açılamadı"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        olaylar.clear();
        auto& w = kur();
        EXPECT_FALSE(w.dosya_ac(yol(d.dosya)));
        ASSERT_EQ(olaylar.size(), 1) << olaylar.join(u'\n').toStdString();
        EXPECT_TRUE(olaylar[0].startsWith(d.olay + u'|')) << olaylar[0].toStdString();
        // A failed opening must leave the user on the tab they were on; in a new window that is
        // the first.
        EXPECT_EQ(w.sekmeler->currentIndex(), 0);
    }
}

TEST_F(PencereTesti, ListeAcilirYeniMaliyetBaslikVeSekme) {
    auto& w = kur();
    // Starting from the catalogue tab makes the later check meaningful: the list page can be
    // current only if opening the list switched to it.
    w.sekmeler->setCurrentIndex(2);
    ASSERT_TRUE(w.dosya_ac(csv_listesi()));
    EXPECT_TRUE(olaylar.isEmpty());
    EXPECT_EQ(w.windowTitle(), BASLIK + u" — pano.csv — Yeni maliyet — Yeni katalog"_s);
    EXPECT_EQ(w.sekmeler->currentWidget(), w.liste_sayfasi);
    EXPECT_EQ(w.sonuc->satirlar.size(), 2u);
    EXPECT_EQ(w.liste_sayfasi->model->rowCount(), 2);
    // Opening a list ties the new cost to it by recording the bare file name as its source, yet
    // this alone does not count as an unsaved change.
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_EQ(w.dosya.kaynak["dosya"], "pano.csv");
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"Parça listesi açıldı | pano.csv · csv · 2 kalem"_s));

    // The star follows the cost name, not the list name, and the title is expected to show it once
    // hesapla() has run after the flag was set.
    w.dosya.degisti = true;
    w.hesapla();
    EXPECT_EQ(w.windowTitle(), BASLIK + u" — pano.csv — Yeni maliyet * — Yeni katalog"_s);
}

// Agreeing to drop the changes must not cost anything until a new list is really there. With "no"
// the old list and the project code stay. With "yes" and a file type that cannot be opened, the
// question comes first, the warning second, and the old list and the unsaved mark are both still
// in place.
TEST_F(PencereTesti, KaydedilmemisMaliyetteSoruDosyaSecildiktenSonra) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    w.dosya.proje_kodu = u"P-1"_s;
    w.dosya.degisti = true;
    const auto eski = w.liste;

    cevaplar = {false};
    EXPECT_FALSE(w.liste_ac(csv_listesi(u"iki.csv"_s)));
    // This compares pointers, so the very same list object must still be open; an equal list that
    // had been read again would not pass.
    EXPECT_EQ(w.liste, eski);
    EXPECT_EQ(w.dosya.proje_kodu, u"P-1"_s);

    olaylar.clear();
    cevaplar = {true};
    EXPECT_FALSE(w.liste_ac(yol(u"tablo.xlsx"_s)));
    ASSERT_EQ(olaylar.size(), 2);
    EXPECT_TRUE(olaylar[0].startsWith(u"soru|Kaydedilmemiş değişiklik|"_s));
    EXPECT_EQ(olaylar[1],
              u"uyari|Parça listesi açılamadı|Bu dosya türü açılmıyor: tablo.xlsx (ezl-1 .ezl.json ya da .csv)"_s);
    EXPECT_EQ(w.liste, eski);
    EXPECT_TRUE(w.dosya.degisti);
}

TEST_F(PencereTesti, MaliyetAcmadanOnceKaydedilmemisDegisiklikSorulur) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    const QString maliyet = yol(u"pano.zembra.json"_s);
    // The file is written before the project code is changed, so on disk the code is still empty.
    // That difference shows later whether the cost was read from the file or the edited one was
    // kept.
    w.dosya.kaydet(maliyet);
    w.dosya.proje_kodu = u"değişti"_s;
    w.dosya.degisti = true;

    cevaplar = {false};
    olaylar.clear();
    EXPECT_FALSE(w.maliyet_ac(maliyet));
    ASSERT_EQ(olaylar.size(), 1);
    EXPECT_TRUE(olaylar[0].startsWith(u"soru|Kaydedilmemiş değişiklik|"_s));
    EXPECT_EQ(w.dosya.proje_kodu, u"değişti"_s);

    // The change is still unsaved, but this time the opening goes through: the empty project code
    // from the file replaces the edited one and the unsaved mark is gone. The list matches the
    // cost, so the button for differences stays hidden.
    EXPECT_TRUE(w.maliyet_ac(maliyet));
    EXPECT_EQ(w.dosya.proje_kodu, QString());
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_TRUE(w.liste_sayfasi->fark_dugmesi->isHidden());
}

// A cost file stores the name of its list, and the list is looked for beside the cost file by the
// last part of that name. "../baska/pano.csv" therefore finds pano.csv in the test folder, with no
// message and without following the path into another folder.
TEST_F(PencereTesti, MaliyetListesiYalnizSonAdiylaAranir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    auto sozluk = w.dosya.sozluk(yol(u"m.zembra.json"_s));
    sozluk["kaynak"]["dosya"] = "../baska/pano.csv";
    dosya_yaz(yol(u"m.zembra.json"_s), QByteArray::fromStdString(sozluk.dump()));
    EXPECT_TRUE(w.maliyet_ac(yol(u"m.zembra.json"_s)));
    EXPECT_TRUE(olaylari(u"bilgi"_s).isEmpty());
    EXPECT_EQ(w.liste->ad(), u"pano.csv"_s);

    // Without a stored name there is nothing to look for: the message shows "?" in its place and
    // the user is asked to choose. No choice is queued, which counts as cancelling, so the cost is
    // not opened.
    sozluk["kaynak"].erase("dosya");
    dosya_yaz(yol(u"m.zembra.json"_s), QByteArray::fromStdString(sozluk.dump()));
    olaylar.clear();
    EXPECT_FALSE(w.maliyet_ac(yol(u"m.zembra.json"_s)));
    EXPECT_EQ(olaylar, (QStringList{u"bilgi|Parça listesi bulunamadı|Bu maliyetin parça listesi (?) aynı klasörde "
                                    u"yok. Lütfen parça listesini seçin."_s,
                                    u"sec|Parça listesini seçin"_s}));
}

// A list whose bytes cannot be decoded gives the same single warning whether it is opened directly
// or through a cost file that names it. In both cases the list that was open before stays open.
TEST_F(PencereTesti, CozulemeyenListeAcilamayanListedir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    const auto acik = w.liste;
    dosya_yaz(yol(u"dos.csv"_s), zm::test::cp857_listesi());
    auto sozluk = w.dosya.sozluk(yol(u"dos.zembra.json"_s));
    sozluk["kaynak"]["dosya"] = "dos.csv";
    dosya_yaz(yol(u"dos.zembra.json"_s), QByteArray::fromStdString(sozluk.dump()));
    const struct {
        const char* ad;
        std::function<bool()> ac;
    } yollar[] = {
        {"liste", [&] { return w.liste_ac(yol(u"dos.csv"_s)); }},
        {"maliyetin listesi", [&] { return w.maliyet_ac(yol(u"dos.zembra.json"_s)); }},
    };
    for (const auto& d : yollar) {
        SCOPED_TRACE(d.ad);
        olaylar.clear();
        EXPECT_FALSE(d.ac());
        EXPECT_EQ(olaylar, QStringList{u"uyari|Parça listesi açılamadı|"_s + zm::test::cp857_reddi(u"dos.csv"_s)});
        EXPECT_EQ(w.liste, acik);
    }
}

TEST_F(PencereTesti, BaskasininKilidiKaydiReddeder) {
    auto& w = kur();
    const QString k = katalog_yaz(yol(u"Fiyat katalogu.katalog.json"_s));
    ASSERT_TRUE(w.katalog_ac(k));
    // The lock is placed after the catalogue has been opened, so the conflict first shows when
    // saving. The save is refused with the holder's name, the band names the holder too, and the
    // unsaved mark stays so that the change can still be saved later or under another name.
    yabanci_kilit(k);
    w.katalog.degisti = true;
    EXPECT_FALSE(w.katalog_kaydet());
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_EQ(olaylari(u"uyari"_s)[0],
              u"uyari|Katalog kaydedilemedi|Fiyat katalogu.katalog.json şu anda tekniker (BASKA-PC; başlangıç "
              u"05.03.2024 14:07) tarafından düzenleniyor. O kaydedip bırakınca yeniden kaydedin ya da \"Farklı "
              u"kaydet\" ile başka bir ada kaydedin."_s);
    EXPECT_FALSE(w.bant->isHidden());
    EXPECT_TRUE(w.bant->text().startsWith(u"Katalog (Fiyat katalogu.katalog.json) şu anda tekniker"_s));
    EXPECT_TRUE(w.katalog.degisti);
}

// A catalogue that has never been saved has no path, so saving asks for one first. The chosen path
// is stored as katalog/son, the setting from which a later window reopens its catalogue.
TEST_F(PencereTesti, KatalogKaydiAyaraMutlakYoluYazarVeKilidiBirakir) {
    auto& w = kur();
    auto kayit = std::make_shared<zm::katalog::Kayit>();
    kayit->kod = u"X"_s;
    w.katalog.ekle(kayit);
    secimler = {yol(u"yeni.katalog.json"_s)};
    ASSERT_TRUE(w.katalog_kaydet());
    EXPECT_EQ(olaylar, QStringList{u"sec|Kataloğu kaydet"_s});
    EXPECT_EQ(ayarlar->value(u"katalog/son"_s).toString(), yol(u"yeni.katalog.json"_s));
    EXPECT_FALSE(w.katalog.degisti);
    EXPECT_EQ(w.windowTitle(), BASLIK + u" — Yeni maliyet — yeni.katalog.json"_s);
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"Katalog kaydedildi | yeni.katalog.json"_s));
}

// Without a list the save is turned down with a message before any chooser appears, so the user is
// not asked for a file name in vain.
TEST_F(PencereTesti, ListesizMaliyetKaydedilmez) {
    auto& w = kur();
    EXPECT_FALSE(w.maliyet_kaydet());
    EXPECT_EQ(olaylar, QStringList{u"bilgi|Maliyet|Önce bir parça listesi açın."_s});
}

// What happens to a catalogue changed on disk depends on whether the window has changes of its
// own. denetle() is called by hand, so the test need not wait for the one-minute timer.
TEST_F(PencereTesti, DiskteDegisenKatalogSorulurYaDaYenilenir) {
    auto& w = kur();
    const QString k = katalog_yaz(yol(u"k.katalog.json"_s));
    ASSERT_TRUE(w.katalog_ac(k));
    // Someone else saves it: another record.
    zm::katalog::Katalog baska = zm::katalog::Katalog::ac(k);
    auto kayit = std::make_shared<zm::katalog::Kayit>();
    kayit->kod = u"B-2"_s;
    baska.ekle(kayit);
    baska.kaydet(k);

    // With unsaved changes, reloading would lose them. The check therefore only marks the
    // catalogue as changed on disk and says so in the band; memory keeps its one record while the
    // file has two.
    w.katalog.degisti = true;
    w.ortak_klasor().denetle();
    EXPECT_TRUE(w.ortak_klasor().diskte(u"katalog"_s));
    EXPECT_EQ(w.katalog.kayitlar().size(), 1u);
    EXPECT_TRUE(w.bant->text().contains(u"siz açtıktan sonra başka biri tarafından kaydedildi: kaydederken sorulur."_s));

    // With nothing to lose, the same check reads the file again by itself: both records are there,
    // the mark is cleared, the band disappears and the status bar reports the reload.
    w.katalog.degisti = false;
    w.ortak_klasor().denetle();
    EXPECT_FALSE(w.ortak_klasor().diskte(u"katalog"_s));
    EXPECT_EQ(w.katalog.kayitlar().size(), 2u);
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith(u"Katalog yenilendi (k.katalog.json; son kayıt: "_s));
    EXPECT_TRUE(w.bant->isHidden());
}

namespace {
// changeEvent is protected in Qt's widgets. The using declaration makes it public here so that the
// test can hand over an activation event directly.
struct EtkinPencere : zm::pencere::AnaPencere {
    using AnaPencere::AnaPencere;
    using AnaPencere::changeEvent;
};
}  // namespace

// Activating the window checks the shared folder again only when more than five seconds have
// passed since the last check. After a check at 1000.0, an activation at 1005.0 is exactly five
// seconds later and does nothing, while one at 1005.001 checks again.
TEST_F(PencereTesti, EtkinlesinceDenetimBesSaniyedenSonra) {
    // The window's clock reads this variable by reference, so it is declared before the window and
    // outlives it. Time stands still until the first event has been handled; a check already made
    // while showing the window would therefore leave the same 1000.0.
    double simdi = 1000.0;
    EtkinPencere w(ayarlar.get(), false);
    w.saat = [&simdi] { return simdi; };
    w.show();
    QApplication::setActiveWindow(&w);
    if (!w.isActiveWindow()) GTEST_SKIP() << "bu platform eklentisi pencereyi etkin yapmıyor";
    QEvent olay(QEvent::ActivationChange);
    w.changeEvent(&olay);
    EXPECT_EQ(w.ortak_klasor().son_denetim(), 1000.0);
    simdi = 1005.0;
    w.changeEvent(&olay);
    EXPECT_EQ(w.ortak_klasor().son_denetim(), 1000.0);
    simdi = 1005.001;
    w.changeEvent(&olay);
    EXPECT_EQ(w.ortak_klasor().son_denetim(), 1005.001);
}

// Closing asks about the cost first and the catalogue second. Cancelling at the first question
// stops the rest. Choosing to save and then cancelling the file chooser also keeps the window
// open, since closing would lose what the user wanted saved. Declining to save lets the next
// question come, and the window closes after the last.
TEST_F(PencereTesti, KapanisSorulariSirayla) {
    struct Durum {
        const char* ad;
        std::deque<QString> cevaplar;
        QStringList sorulanlar;
        bool kapandi;
    };
    const Durum durumlar[] = {
        {"vazgec ilkinde durur", {u"vazgec"_s}, {u"kapanis|Maliyet (Yeni maliyet)"_s}, false},
        {"kaydetme hepsinde kapanir",
         {u"kaydetme"_s, u"kaydetme"_s},
         {u"kapanis|Maliyet (Yeni maliyet)"_s, u"kapanis|Katalog (Yeni katalog)"_s},
         true},
        {"kaydet ve secici iptal", {u"kaydet"_s}, {u"kapanis|Maliyet (Yeni maliyet)"_s, u"sec|Maliyeti kaydet"_s}, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto& w = kur();
        ASSERT_TRUE(w.liste_ac(csv_listesi()));
        w.dosya.degisti = true;
        w.katalog.degisti = true;
        olaylar.clear();
        kapanis_cevaplari = d.cevaplar;
        QCloseEvent olay;
        QApplication::sendEvent(&w, &olay);
        EXPECT_EQ(olaylar, d.sorulanlar);
        EXPECT_EQ(olay.isAccepted(), d.kapandi);
        // The timer for the shared folder must stop when the window closes, but go on running when
        // the closing was called off, because the window is then still in use.
        EXPECT_EQ(w.ortak_klasor().calisiyor(), !d.kapandi);
    }
}

// A file name may contain characters that read as markup. The heading of the list page has tags of
// its own and must escape the name, while the band is set to plain text and can show a name as it
// is.
TEST_F(PencereTesti, DosyaAdindakiEtiketYaziOlarakGorunur) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi(u"<b>kalın.csv"_s)));
    EXPECT_TRUE(w.liste_sayfasi->ust->text().startsWith(u"<b>&lt;b&gt;kalın.csv</b> (csv)"_s));
    EXPECT_EQ(w.bant->textFormat(), Qt::PlainText);
}

TEST_F(PencereTesti, KutulardakiMetinYaziOlarakGorunur) {
    // The window's own boxes, answered as soon as each opens.
    zm::pencere::AnaPencere w(ayarlar.get(), false);
    QStringList gorulen;
    // Must be called before each box, because the box blocks the test until it is closed. The zero
    // timer waits in the event queue and fires inside the box's own event loop, where the box is
    // the active modal widget.
    const auto yanitla = [&](QMessageBox::StandardButton dugme) {
        // The button is captured by value because this runs after yanitla() has returned; the list
        // of seen texts lives in the test body and can be taken by reference.
        QTimer::singleShot(0, [&gorulen, dugme] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            gorulen << m->text() + u'|' + QString::number(int(m->textFormat()));
            m->button(dugme)->click();
        });
    };
    const QString ad = u"<b>kalın</b>.csv"_s;
    yanitla(QMessageBox::Ok);
    w.uyari(u"Açılamadı"_s, ad);
    yanitla(QMessageBox::Ok);
    w.bilgi(u"Bilgi"_s, ad);
    yanitla(QMessageBox::No);
    EXPECT_FALSE(w.soru(u"Soru"_s, ad));
    // The Discard button is reported as the word "kaydetme", the same answer that the closing
    // tests queue for going on without saving.
    yanitla(QMessageBox::Discard);
    EXPECT_EQ(w.kapanis_sorusu(ad), u"kaydetme"_s);
    const QString duz = QString::number(int(Qt::PlainText));
    EXPECT_EQ(gorulen, (QStringList{ad + u'|' + duz, ad + u'|' + duz, ad + u'|' + duz,
                                    ad + u" kaydedilmedi. Kaydedilsin mi?|"_s + duz}));
}

TEST_F(PencereTesti, DestekAdresiTarayiciyaYaDaPanoya) {
    auto& w = kur();
    w.destek_eylemi->trigger();
    ASSERT_EQ(olaylari(u"tarayici"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"tarayici"_s)[0].endsWith(u"?urun=zembra&surum="_s + zm::SURUM + u"&kaynak=program"_s));

    // When no browser opens, the address must still reach the user: it is put on the clipboard,
    // and the warning shows it as well, on a line of its own.
    tarayici_acilir = false;
    olaylar.clear();
    const QString adres = w.destek_talebi();
    EXPECT_EQ(QApplication::clipboard()->text(), adres);
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s)[0].endsWith(u"yapıştırın:\n"_s + adres));
}

TEST_F(PencereTesti, GoreliKatalogYoluAyaraMutlakYazilir) {
    auto& w = kur();
    katalog_yaz(yol(u"k.katalog.json"_s));
    const QString onceki = QDir::currentPath();
    // The relative name can only be found from the test folder, so the working directory is moved
    // there for this one call. It is moved back before the result is asserted; otherwise a failed
    // assertion would leave the tests that follow in a temporary folder.
    QDir::setCurrent(klasor.path());
    const bool acildi = w.katalog_ac(u"k.katalog.json"_s);
    QDir::setCurrent(onceki);
    ASSERT_TRUE(acildi);
    EXPECT_EQ(ayarlar->value(u"katalog/son"_s).toString(), QDir(klasor.path()).absoluteFilePath(u"k.katalog.json"_s));
}

// A sheet plan belongs to an ezl-1 list. With a CSV list open the request is refused for that
// reason before the given file, which does not exist, can matter. Removing a plan when there is
// none reports false and does not mark the cost as changed.
TEST_F(PencereTesti, CsvListesindeLevhaPlaniSorulmazVeKaldirilacakPlanYok) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    EXPECT_FALSE(w.levha_plani_sec(yol(u"K1.levha.json"_s)));
    EXPECT_EQ(olaylar, QStringList{u"bilgi|Levha planı|Önce LUMIKAR'ın parça listesini (ezl-1) açın."_s});
    EXPECT_FALSE(w.levha_plani_kaldir());
    EXPECT_FALSE(w.dosya.degisti);
}

// Asking for the findings without a list gives an empty result and does not count as having built
// them. Opening a list builds them, though a CSV list still gets no code checker.
TEST_F(PencereTesti, KodBulgulariListesizKurulmaz) {
    auto& w = kur();
    EXPECT_TRUE(w.kod_bulgulari().isEmpty());
    EXPECT_FALSE(w.kod_kuruldu());
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    EXPECT_TRUE(w.kod_kuruldu());
    EXPECT_FALSE(w.kod_denetci.has_value());
    // Equal addresses mean that repeated calls return the same stored object, not a new one each
    // time.
    EXPECT_EQ(&w.kod_bulgulari(), &w.kod_bulgulari());
}

TEST_F(PencereTesti, KalemAyariPencereyleSaklanir) {
    auto& w = kur();
    ASSERT_TRUE(w.liste_ac(csv_listesi()));
    // Sorted by description, visible row 0 is the second item of the list.
    w.liste_sayfasi->model->sort(4, Qt::AscendingOrder);
    // kalem_duzenle() takes the position in the calculation result, not the visible row. After
    // sorting the two differ, so kaynak() translates: visible row 0 is item 1 here.
    const int kaynak = w.liste_sayfasi->model->kaynak(0);
    ASSERT_EQ(kaynak, 1);
    ASSERT_EQ(w.sonuc->satirlar[size_t(kaynak)].kalem->tanim, u"Somun M6"_s);

    // Replaces running the dialog; returning false stands for cancelling, after which the cost
    // must be unchanged.
    w.pencere_ac = [](QDialog*) { return false; };
    w.kalem_duzenle(kaynak);
    EXPECT_FALSE(w.dosya.degisti);

    // First the refusal: a negative price shows an error and the dialog does not accept. Then
    // valid input on the same dialog, each in the form a user types it: the decimal comma in
    // "12,5" becomes 12.5, the sign € is stored as EUR, and the blanks around the note are
    // dropped.
    w.pencere_ac = [](QDialog* d) {
        auto* k = qobject_cast<zm::pencere::KalemPenceresi*>(d);
        k->fiyat->setText(u"-1"_s);
        zm::test::tamam(*k);
        EXPECT_EQ(k->hata->text(), u"fiyat eksi olamaz"_s);
        k->fiyat->setText(u"12,5"_s);
        k->para->setCurrentText(u"€"_s);
        k->not_->setText(u"  elle  "_s);
        zm::test::tamam(*k);
        return k->result() == QDialog::Accepted;
    };
    w.kalem_duzenle(kaynak);
    // The setting is kept in the cost under the item's key, so it is looked up by that key and not
    // by a row number.
    const auto ayar = w.dosya.ayar(w.sonuc->satirlar[size_t(kaynak)].kalem->anahtar);
    EXPECT_EQ(ayar.birim_fiyat, zm::Ondalik("12.5"));
    EXPECT_EQ(ayar.para, u"EUR"_s);
    EXPECT_EQ(ayar.not_, u"elle"_s);
    EXPECT_TRUE(w.dosya.degisti);
    // The item had no price of its own source before; a price entered in the dialog now belongs to
    // this project and takes effect in the result at once.
    EXPECT_EQ(w.sonuc->satirlar[size_t(kaynak)].kaynak, u"proje"_s);
    EXPECT_TRUE(w.windowTitle().contains(u"Yeni maliyet *"_s));

    // The list has two items, so 99 is out of range and the call has to cope with it. The check
    // after it shows that pricing an item in euros does not invent an exchange rate: TRY at 1 is
    // still the single valid one.
    w.kalem_duzenle(99);
    EXPECT_EQ(zm::maliyet::gecerli_kurlar(w.dosya).size(), 1u);
    EXPECT_EQ(zm::maliyet::gecerli_kurlar(w.dosya).at(u"TRY"_s), zm::Ondalik(1));
}

TEST_F(PencereTesti, SatinAlmaProjeleriEklenirAyniYolBirKez) {
    auto& w = kur();
    const QString liste = csv_listesi();
    // The same path twice in one call: the first is added, the second is refused with a warning,
    // and the return value counts the added projects, hence 1.
    EXPECT_EQ(w.satinalma_proje_ekle({liste, liste}), 1);
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_EQ(olaylari(u"uyari"_s)[0], u"uyari|Proje eklenemedi|pano.csv listede zaten var."_s);
    EXPECT_EQ(w.sekmeler->currentWidget(), w.satinalma_sayfasi);
    EXPECT_TRUE(w.satinalma_sayfasi->sonuc.has_value());

    // Closing asks about the changed purchase list last, after the catalogue.
    w.katalog.degisti = true;
    olaylar.clear();
    QCloseEvent olay;
    QApplication::sendEvent(&w, &olay);
    // The cost has no unsaved changes, so no question is asked about it. Adding the project is
    // what marked the purchase list as changed.
    EXPECT_EQ(olaylar, (QStringList{u"kapanis|Katalog (Yeni katalog)"_s,
                                    u"kapanis|Satın alma listesi (Yeni satın alma listesi)"_s}));
    EXPECT_TRUE(olay.isAccepted());
}

// Compares the full sequence of entries, so a moved, renamed or missing entry or separator fails
// the test. A menu title that is not found gives an empty list, which fails as well.
TEST_F(PencereTesti, MenulerSiraVeAyraclar) {
    auto& w = kur();
    // "—" stands for a separator.
    const auto girdiler = [&w](const QString& baslik) {
        QStringList s;
        for (QAction* m : w.menuBar()->actions())
            if (m->text() == baslik)
                for (QAction* a : m->menu()->actions()) s << (a->isSeparator() ? u"—"_s : a->text());
        return s;
    };
    EXPECT_EQ(
        girdiler(u"&Dosya"_s),
        (QStringList{u"Parça listesi aç… (ezl-1, CSV)"_s, u"Maliyet dosyası aç…"_s, u"—"_s, u"Maliyeti kaydet"_s,
                     u"Maliyeti farklı kaydet…"_s, u"—"_s, u"Excel'e çıkar (Parça Listesi + Maliyet)…"_s,
                     u"Excel'den geri al (fiyat, tür, not)…"_s, u"—"_s, u"Levha planı seç… (LUMIKAR KESİM PLANI)"_s,
                     u"Levha planını kaldır"_s, u"—"_s, u"Revizyon farkı… (eski ve yeni parça listesi)"_s,
                     u"Kod şeması (LUMIKAR profili)…"_s, u"—"_s, u"TERAVIN için maliyet tahmini…"_s, u"—"_s, u"Çık"_s}));
    EXPECT_EQ(girdiler(u"&Satın Alma"_s),
              (QStringList{u"Proje ekle… (maliyet dosyası, ezl-1, CSV)"_s, u"Satın alma listesi aç…"_s,
                           u"Satın alma listesini kaydet"_s, u"Satın alma listesini farklı kaydet…"_s,
                           u"Excel'e çıkar (tedarikçiye göre)…"_s}));
}

// The heading of the dialog is rich text, so the code and description from the list must be
// escaped. Unescaped, "<6204-2RS>" would be taken for a tag and vanish from the screen. The bold
// tags and the line break are the dialog's own and stay.
TEST_F(PencereTesti, KalemAyariBasligiYaziOlarakGosterir) {
    auto& w = kur();
    const QString liste = yol(u"rulman.csv"_s);
    dosya_yaz(liste, "Kod;Tanım;Adet;Birim\nR<1>;Rulman yatağı <6204-2RS> & keçe;2;adet\n");
    ASSERT_TRUE(w.liste_ac(liste));
    QString baslik;
    // Picks out the heading by its opening bold tag and then cancels, since the test only needs to
    // read the dialog.
    w.pencere_ac = [&baslik](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().startsWith(u"<b>"_s)) baslik = l->text();
        return false;
    };
    w.kalem_duzenle(0);
    EXPECT_EQ(baslik,
              u"<b>R&lt;1&gt;</b> — Rulman yatağı &lt;6204-2RS&gt; &amp; keçe<br>Toplam miktar 2 · katalog: yok"_s);
}
