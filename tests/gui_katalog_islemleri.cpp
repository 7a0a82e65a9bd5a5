// The window's catalogue-tab operations: editing a record, comparing suppliers, importing a price
// table and writing the catalogue workbook, with every dialog answered by the test.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/pencere/katalog/ice_al_penceresi.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/katalog/kayit_penceresi.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::pencere::KayitPenceresi;

namespace {

// Runs the main window's catalogue operations end to end while the test plays the user. ac()
// builds the window, gives it a catalogue and announces the change; a test then sets pencere_ac to
// answer dialogs or secimler to answer file choosers, and only then calls the operation. What the
// window asks or reports is collected in olaylar as text split by bars, and olaylari() picks
// entries by their first word, so messages are checked along with the catalogue. Records come from
// kayit(), where a null price leaves birim_fiyat unset.
zm::katalog::KayitP kayit(const QString& kod, const char* fiyat, const QString& tedarikci = {}) {
    auto k = std::make_shared<Kayit>();
    k->kod = kod;
    k->tedarikci = tedarikci;
    if (fiyat) k->birim_fiyat = zm::Ondalik(std::string_view(fiyat));
    return k;
}

struct KatalogIslemleri : zm::test::PencereTesti {
    // The catalogue is assigned directly to the window, so katalog_degisti() has to follow before
    // the page and the title can show it.
    zm::pencere::AnaPencere& ac(zm::katalog::Kayitlar kayitlar) {
        auto& w = kur();
        w.katalog = Katalog(std::move(kayitlar));
        w.katalog_degisti();
        return w;
    }
    // The record editor answers with these inputs and OK.
    void kayit_yaz(zm::pencere::AnaPencere& w, QList<std::pair<QString, QString>> girdiler) {
        // The inputs are captured by value because the lambda runs later, when the window opens
        // its dialog.
        w.pencere_ac = [this, girdiler](QDialog* d) {
            auto* k = qobject_cast<KayitPenceresi*>(d);
            olaylar << u"pencere|"_s + d->windowTitle();
            // Keys are the editor's field names and are typed in the given order. Only line edits
            // can be filled this way: the currency box is a combo box, for which the cast yields
            // null.
            for (const auto& [alan, metin] : girdiler) qobject_cast<QLineEdit*>(k->kutular.value(alan))->setText(metin);
            zm::test::tamam(*k);
            // The answer is read from the dialog after OK is pressed, so an input that the editor
            // itself refuses reaches the window as a dialog not accepted.
            return k->result() == QDialog::Accepted;
        };
    }
};

}  // namespace

TEST_F(KatalogIslemleri, KayitEkleDuzeltVeRet) {
    auto& w = ac({kayit(u"A"_s, "1", u"X"_s)});
    kayit_yaz(w, {{u"kod"_s, u"B"_s}, {u"birim_fiyat"_s, u"2,5"_s}});
    // No index means a new record; an index edits the record at that place in the catalogue.
    EXPECT_TRUE(w.kayit_duzenle(std::nullopt));
    ASSERT_EQ(w.katalog.kayitlar().size(), 2u);
    EXPECT_EQ(w.katalog.kayitlar()[1]->birim_fiyat, zm::Ondalik(std::string_view("2.5")));
    EXPECT_TRUE(w.katalog.degisti);
    // The test does not call katalog_degisti() here, so the second row shows that the operation
    // refreshed the page itself.
    EXPECT_EQ(w.katalog_sayfasi->model->rowCount(), 2);

    // The same item and supplier again: refused with the catalogue's words, nothing changes.
    kayit_yaz(w, {{u"kod"_s, u"A"_s}, {u"tedarikci"_s, u"x"_s}});
    // The supplier is typed as "x" and the existing record has "X": letter case does not make it a
    // different supplier.
    EXPECT_FALSE(w.kayit_duzenle(std::nullopt));
    kayit_yaz(w, {{u"tedarikci"_s, u"X"_s}, {u"kod"_s, u"A"_s}});
    // Record 1 would become a second A from X, like record 0. Editing gets its own wording, which
    // speaks of another record.
    EXPECT_FALSE(w.kayit_duzenle(1));
    EXPECT_EQ(olaylari(u"uyari"_s),
              (QStringList{u"uyari|Katalog|Bu kalem bu tedarikçiyle katalogda zaten var."_s,
                           u"uyari|Katalog|Bu kalem bu tedarikçiyle katalogda başka bir kayıtta var."_s}));
    EXPECT_EQ(w.katalog.kayitlar()[1]->kod, u"B"_s);
    // Three attempts gave three dialogs, so a refusal by the catalogue does not open the editor
    // again.
    EXPECT_EQ(olaylari(u"pencere"_s), (QStringList{u"pencere|Katalog kaydı ekle"_s, u"pencere|Katalog kaydı ekle"_s,
                                                   u"pencere|Katalog kaydını düzelt"_s}));

    // A cancelled editor changes nothing.
    w.katalog.degisti = false;
    w.pencere_ac = [](QDialog*) { return false; };
    EXPECT_FALSE(w.kayit_duzenle(0));
    EXPECT_FALSE(w.katalog.degisti);
}

TEST_F(KatalogIslemleri, KarsilastirmaMaliyetKurlariylaVeDegisinceYenilenir) {
    auto euro = kayit(u"A"_s, "2", u"Y"_s);
    euro->para = u"EUR"_s;
    auto& w = ac({kayit(u"A"_s, "100", u"X"_s), euro});
    w.dosya.kurlar.insert({u"EUR"_s, {zm::Ondalik(std::string_view("40")), u"2026-11-01"_s}});
    EXPECT_EQ(zm::maliyet::gecerli_kurlar(w.dosya).size(), 2u);
    w.pencere_ac = [](QDialog* d) {
        auto* k = qobject_cast<zm::pencere::KarsilastirmaPenceresi*>(d);
        // 2 EUR at a rate of 40 is 80,00 TRY, below the 100 TRY of row 0, so the mark stands on
        // row 1.
        EXPECT_EQ(k->tablo->item(1, 3)->text(), u"80,00"_s);
        EXPECT_EQ(k->tablo->item(1, 6)->text(), u"◀ bu"_s);
        // tercih() acts on the table's current row, so a row must be made current first.
        k->tablo->setCurrentCell(0, 0);
        k->tercih(true);
        return false;  // closed with Esc: the change stays
    };
    const auto pencere = w.tedarikci_karsilastir(u"k:A"_s);
    // The window is still readable after closing, and its degisti tells of a change that the
    // dialog's answer of false does not.
    EXPECT_TRUE(pencere->degisti);
    EXPECT_TRUE(w.katalog.kayitlar()[0]->tercih);
    // The star in the summary line and in the title shows that the page and the window were
    // refreshed after the comparison closed.
    EXPECT_TRUE(w.katalog_sayfasi->ust->text().contains(u"</b> *"_s));
    EXPECT_TRUE(w.windowTitle().contains(u"Yeni katalog *"_s)) << w.windowTitle().toStdString();
}

// A rate of zero or below is no rate here either, as in the cost calculation: the record in that
// currency gets no TRY value and is not taken for the cheapest.
TEST_F(KatalogIslemleri, SifirVeEksiKurKarsilastirmadaYokSayilir) {
    auto euro = kayit(u"A"_s, "2", u"Y"_s);
    euro->para = u"EUR"_s;
    auto& w = ac({kayit(u"A"_s, "100", u"X"_s), euro});
    for (const char* kur : {"0", "-35"}) {
        SCOPED_TRACE(kur);
        // Assigning by key replaces the rate left by the previous round.
        w.dosya.kurlar[u"EUR"_s] = {zm::Ondalik(std::string_view(kur)), u"2026-11-01"_s};
        EXPECT_FALSE(zm::maliyet::gecerli_kurlar(w.dosya).contains(u"EUR"_s));
        w.pencere_ac = [](QDialog* d) {
            auto* k = qobject_cast<zm::pencere::KarsilastirmaPenceresi*>(d);
            // Taken at face value, a rate of -35 would make 2 EUR worth -70 TRY and a rate of 0
            // would make it worth nothing; both would beat 100 and move the mark to row 1.
            EXPECT_EQ(k->tablo->item(0, 6)->text(), u"◀ bu"_s);
            EXPECT_EQ(k->tablo->item(1, 3)->text(), u"EUR kuru yok"_s);
            EXPECT_EQ(k->tablo->item(1, 6)->text(), QString());
            return false;
        };
        w.tedarikci_karsilastir(u"k:A"_s);
    }
}

TEST_F(KatalogIslemleri, FiyatTablosuIceAlinir) {
    auto& w = ac({kayit(u"A"_s, "1", u"X"_s)});
    // No file chosen, or one that cannot be read.
    EXPECT_FALSE(w.katalog_ice_al());
    const QString bozuk = yol(u"bozuk.xlsx"_s);
    // Plain text under an xlsx name makes the opening fail.
    zm::test::dosya_yaz(bozuk, "zip değil");
    EXPECT_FALSE(w.katalog_ice_al(bozuk));
    // Two calls failed but only one warned: a cancelled chooser is silent.
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|İçe alınamadı|bozuk.xlsx açılamadı: "_s));

    const QString csv = yol(u"fiyat.csv"_s);
    // Against the catalogue's single A from X at price 1, the first row is an update to 2, the
    // second a new record, and the third is faulty for its negative price.
    zm::test::dosya_yaz(csv, "Kod;Alış fiyatı;Tedarikçi\nA;2;X\nB;3;X\nC;-1;X\n");
    w.pencere_ac = [](QDialog* d) {
        auto* d_ = qobject_cast<zm::pencere::IceAlPenceresi*>(d);
        // The dialog counts as accepted only if its apply button is enabled, which it must be in
        // spite of the faulty row.
        return d_->uygula->isEnabled();
    };
    // A fixed starting tab keeps the later check of the current page independent of where the
    // window opened.
    w.sekmeler->setCurrentIndex(0);
    secimler = {csv};
    ASSERT_TRUE(w.katalog_ice_al());
    // One chooser belongs to the cancelled first call and one to this call; the call that was
    // given a path did not ask.
    EXPECT_EQ(olaylar.filter(u"sec|"_s), QStringList(2, u"sec|Fiyat tablosunu içe al"_s));
    EXPECT_EQ(w.katalog.kayitlar().size(), 2u);
    EXPECT_EQ(w.katalog.kayitlar()[0]->birim_fiyat, zm::Ondalik(std::string_view("2")));
    EXPECT_TRUE(w.katalog.degisti);
    EXPECT_EQ(w.sekmeler->currentWidget(), w.katalog_sayfasi);
    EXPECT_EQ(olaylari(u"bilgi"_s),
              QStringList{u"bilgi|İçe alındı|1 kayıt eklendi, 1 kayıt güncellendi, 1 satır hatalı olduğu için "
                          u"alınmadı. Kataloğu kaydetmeyi unutmayın."_s});
    EXPECT_TRUE(zm::test::gunluk_metni().contains(
        u"Fiyat tablosu içe alındı | fiyat.csv · 1 eklenecek, 1 güncellenecek, 0 aynı, 1 hatalı"_s));

    // A dialog given up imports nothing.
    w.pencere_ac = [](QDialog*) { return false; };
    // The path is given, so only the dialog's refusal stops this import.
    EXPECT_FALSE(w.katalog_ice_al(csv));
}

TEST_F(KatalogIslemleri, KatalogExceleCikar) {
    auto& w = ac({kayit(u"A"_s, "1")});
    EXPECT_TRUE(w.katalog_sayfasi->findChildren<QLabel*>().size() > 0);
    const QString hedef = yol(u"Fiyat Katalogu.xlsx"_s);
    secimler = {hedef};
    EXPECT_TRUE(w.katalog_excel());
    EXPECT_EQ(olaylar.filter(u"sec|"_s), QStringList{u"sec|Kataloğu Excel'e çıkar"_s});
    EXPECT_TRUE(QFileInfo::exists(hedef));
    // The status bar names the full path, while the log entry has only the file name.
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Excel dosyası yazıldı: "_s + hedef);
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"Katalog Excel'e çıkarıldı | Fiyat Katalogu.xlsx · 1 kayıt"_s));

    // The folder "yok" is not created by the test, so the workbook cannot be written there.
    EXPECT_FALSE(w.katalog_excel(yol(u"yok/k.xlsx"_s)));
    EXPECT_FALSE(w.katalog_excel());  // chooser cancelled
    // The failed write warned and the cancelled chooser did not.
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|Excel'e çıkarılamadı|"_s));
}

TEST_F(KatalogIslemleri, KatalogMenusuVeSayfaDugmeleriUlasir) {
    auto& w = ac({});
    EXPECT_TRUE(menuden(u"Fiyat tablosunu içe al (xlsx, csv)…"_s));
    EXPECT_TRUE(menuden(u"Kataloğu Excel'e çıkar…"_s));
    for (auto* d : w.katalog_sayfasi->findChildren<QPushButton*>())
        if (d->text() == u"Fiyat tablosunu içe al…"_s || d->text() == u"Excel'e çıkar…"_s) d->click();
    // With no answer queued in secimler each action stops at its chooser, so the titles alone show
    // that the menu and then the page's buttons reach the same two operations.
    EXPECT_EQ(olaylar, (QStringList{u"sec|Fiyat tablosunu içe al"_s, u"sec|Kataloğu Excel'e çıkar"_s,
                                    u"sec|Fiyat tablosunu içe al"_s, u"sec|Kataloğu Excel'e çıkar"_s}));
}
