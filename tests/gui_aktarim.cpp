// The price-transfer preview dialog and the two transfer actions, with every dialog and chooser
// answered by the test.
#include "destek/dosya.h"
#include "destek/ortam.h"
#include "destek/zip_yazici.h"
#include "destek_gui/pencere.h"
#include "zm/aktarim/aktarim.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <nlohmann/json.hpp>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::pencere::AktarimPenceresi;
namespace a = zm::aktarim;

// GoogleTest finds this by argument-dependent lookup, which works because QString lives in the
// global namespace too. Without it a failed comparison would not show the strings as plain text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Prices are given as text so that a value such as 85.5 never passes through a double. The pointer
// must not be null.
Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

// A cell without an item reads "<yok>", so a row that was never filled in cannot pass for one with
// empty texts.
QStringList satir(const QTableWidget* t, int r) {
    QStringList s;
    for (int c = 0; c < t->columnCount(); ++c) s << (t->item(r, c) ? t->item(r, c)->text() : u"<yok>"_s);
    return s;
}
// Judges the row by its first cell, which must have an item.
bool gri(const QTableWidget* t, int r) { return t->item(r, 0)->background().color() == zm::pencere::GRI; }

// One material whose sizes differ in price, and one code price.
a::Onizleme malzemeli_onizleme() {
    a::Onizleme on;
    on.hedef = u"LUMIKAR"_s;
    // S235 goes from 85.5 to 92, while A-1 has no current price, which the table shows as a dash.
    // The last numbers, 2 and 3, are the same ones malzeme_yazilacak and yazilacak carry for these
    // entries.
    on.degisecek = {{u"Malzeme: S235"_s, D("85.5"), D("92"), u"TRY"_s, 2},
                    {u"A-1"_s, std::nullopt, D("12.5"), u"EUR"_s, 3}};
    on.eklenecek = {{u"Malzeme: AlMg3"_s, D("4"), u"TRY"_s, u"yeni malzeme satırı"_s, u"malzeme"_s}};
    on.aktarilmayan = {{u"P"_s, u"fiyat yok"_s}};
    // S235 overwrites the row it already has; AlMg3 has no row yet, hence the nullopt.
    on.malzeme_yazilacak = {{2, u"S235"_s, D("92"), true}, {std::nullopt, u"AlMg3"_s, D("4"), true}};
    on.malzeme_aciklama.insert({u"Malzeme: S235"_s, u"ölçüler: 85,50 – 92,00"_s});
    // Both materials count as differing in price by size, so unticking the box takes out both and
    // leaves A-1 as the single thing to write.
    on.malzeme_farkli = {u"Malzeme: S235"_s, u"Malzeme: AlMg3"_s};
    on.yazilacak = {a::HazirSatiri{3, u"A-1"_s, D("12.5"), {}}};
    return on;
}

}  // namespace

// With nothing to add or change the apply button stays off, even though 12 entries are the same on
// both sides. Both boxes are hidden: no rebuild function is passed, and no material is listed as
// differing.
TEST(AktarimPenceresi, BosOnizleme) {
    a::Onizleme on;
    on.hedef = u"DARVENTO"_s;
    on.ayni = 12;
    AktarimPenceresi d(nullptr, on, u"açıklama"_s);
    EXPECT_EQ(d.windowTitle(), u"DARVENTO'e fiyat aktarımı — önizleme"_s);
    EXPECT_EQ(d.tablo->rowCount(), 0);
    EXPECT_FALSE(d.uygula->isEnabled());
    EXPECT_EQ(d.ozet->text(),
              u"<b>Önizleme:</b> 0 eklenecek, 0 değişecek, 12 aynı, 0 aktarılmayan · hedef para TRY. "
              u"Aktar'a basmadan hiçbir dosya değişmez."_s);
    EXPECT_TRUE(d.yeniler->isHidden());
    EXPECT_TRUE(d.farkli->isHidden());
    EXPECT_EQ(d.tablo->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The currency is TRY without having been set above. Once it is empty, the whole
    // target-currency part of the summary goes, separator included.
    on.para.clear();
    AktarimPenceresi parasiz(nullptr, on, {});
    EXPECT_EQ(parasiz.ozet->text(),
              u"<b>Önizleme:</b> 0 eklenecek, 0 değişecek, 12 aynı, 0 aktarılmayan. "
              u"Aktar'a basmadan hiçbir dosya değişmez."_s);
}

// Two changed entries, one added and one not transferred give four rows, in that order. The test
// then unticks and reticks the box on the same dialog, so each step starts from the state the one
// before left.
TEST(AktarimPenceresi, SatirlarSiraVeFarkliOlculer) {
    AktarimPenceresi d(nullptr, malzemeli_onizleme(), {});
    ASSERT_EQ(d.tablo->rowCount(), 4);
    EXPECT_FALSE(d.farkli->isHidden());
    EXPECT_TRUE(d.farkli->isChecked());
    // Prices are shown with a decimal comma and two digits, 85.5 as 85,50. The target currency
    // follows the new price and not the current one.
    EXPECT_EQ(satir(d.tablo, 0),
              (QStringList{u"değişecek"_s, u"Malzeme: S235"_s, u"85,50"_s, u"92,00 TRY"_s, u"ölçüler: 85,50 – 92,00"_s}));
    // No current price; the new price carries the entry's own currency.
    EXPECT_EQ(satir(d.tablo, 1), (QStringList{u"değişecek"_s, u"A-1"_s, u"—"_s, u"12,50 EUR"_s, QString()}));
    EXPECT_EQ(satir(d.tablo, 2),
              (QStringList{u"eklenecek"_s, u"Malzeme: AlMg3"_s, QString(), u"4,00 TRY"_s, u"yeni malzeme satırı"_s}));
    EXPECT_EQ(satir(d.tablo, 3), (QStringList{u"aktarılmaz"_s, u"P"_s, QString(), QString(), u"fiyat yok"_s}));
    EXPECT_FALSE(gri(d.tablo, 0));
    EXPECT_TRUE(gri(d.tablo, 3));
    EXPECT_TRUE(d.uygula->isEnabled());

    // Both materials kept out: their rows grey, and only the code price is left to write.
    d.farkli->setChecked(false);
    EXPECT_TRUE(d.on.farkli_disari);
    EXPECT_EQ(d.tablo->item(0, 0)->text(), u"aktarılmaz"_s);
    EXPECT_EQ(d.tablo->item(2, 0)->text(), u"aktarılmaz"_s);
    EXPECT_EQ(d.tablo->item(1, 0)->text(), u"değişecek"_s);
    EXPECT_TRUE(gri(d.tablo, 0));
    EXPECT_TRUE(gri(d.tablo, 2));
    EXPECT_FALSE(gri(d.tablo, 1));
    // The filter works on what will be written, not just on the labels in the table.
    EXPECT_TRUE(d.on.malzeme_satirlari().empty());
    EXPECT_TRUE(d.uygula->isEnabled());  // the code price is still written

    // Ticking the box again gives each row back the label of its own group: S235 had a price and
    // changes, AlMg3 is new.
    d.farkli->setChecked(true);
    EXPECT_EQ(d.tablo->item(0, 0)->text(), u"değişecek"_s);
    EXPECT_EQ(d.tablo->item(2, 0)->text(), u"eklenecek"_s);
    EXPECT_FALSE(gri(d.tablo, 0));
    EXPECT_FALSE(gri(d.tablo, 2));
}

// The preview arrives with the differing materials already kept out, so the box must open
// unticked. Without code prices those materials are all there is to write, and the apply button
// has to follow the box both ways.
TEST(AktarimPenceresi, YalnizDisaridakilerVarkenAktarKapali) {
    a::Onizleme on = malzemeli_onizleme();
    on.yazilacak.clear();
    on.farkli_disari = true;
    AktarimPenceresi d(nullptr, on, {});
    EXPECT_FALSE(d.farkli->isChecked());
    EXPECT_FALSE(d.uygula->isEnabled());
    d.farkli->setChecked(true);
    EXPECT_TRUE(d.uygula->isEnabled());
    d.farkli->setChecked(false);
    EXPECT_FALSE(d.uygula->isEnabled());
}

TEST(AktarimPenceresi, BinSatirdaKesilir) {
    a::Onizleme on;
    on.hedef = u"LUMIKAR"_s;
    // The three lists add up to 600 + 600 + 300 = 1500 entries, more than the table takes.
    for (int i = 0; i < 600; ++i) on.degisecek.push_back({u"D%1"_s.arg(i), D("1"), D("2"), u"TRY"_s, i + 2});
    for (int i = 0; i < 600; ++i) on.eklenecek.push_back({u"E%1"_s.arg(i), D("1"), u"TRY"_s, {}, {}});
    for (int i = 0; i < 300; ++i) on.aktarilmayan.push_back({u"A%1"_s.arg(i), u"fiyat yok"_s});
    AktarimPenceresi d(nullptr, on, {});
    ASSERT_EQ(d.tablo->rowCount(), AktarimPenceresi::EN_COK_SATIR);
    // The cut falls on the joined lists and not on each one: D0 to D599 fill rows 0 to 599, so row
    // 600 is E0 and row 999 is E399. The summary keeps the full counts, so the user can tell that
    // rows are left out.
    EXPECT_EQ(d.tablo->item(599, 1)->text(), u"D599"_s);
    EXPECT_EQ(d.tablo->item(600, 1)->text(), u"E0"_s);
    EXPECT_EQ(d.tablo->item(999, 1)->text(), u"E399"_s);
    EXPECT_TRUE(d.ozet->text().contains(u"600 eklenecek, 600 değişecek, 0 aynı, 300 aktarılmayan"_s));
}

TEST(AktarimPenceresi, YenidenKurmaVeBasarisizligi) {
    a::Onizleme ilk;
    ilk.hedef = u"DARVENTO"_s;
    ilk.aktarilmayan = {{u"SMC Yeni"_s, u"DARVENTO kataloğunuzda yok"_s}};
    QList<bool> istenen;
    bool basarili = true;
    // The function is called again at each toggle and captures by reference, so flipping basarili
    // later makes the next rebuild fail. The locals it uses must outlive the dialog.
    AktarimPenceresi d(nullptr, ilk, {}, [&](bool evet) -> std::optional<a::Onizleme> {
        istenen << evet;
        if (!basarili) return std::nullopt;
        a::Onizleme on;
        on.hedef = u"DARVENTO"_s;
        if (evet)
            on.eklenecek = {{u"SMC Yeni"_s, D("3"), u"TRY"_s, u"Yeni valf"_s, {}}};
        else
            on.aktarilmayan = ilk.aktarilmayan;
        on.yazilacak = {a::DvSatiri{u"SMC"_s, u"Yeni"_s, {}, D("3"), u"TRY"_s}};
        return on;
    });
    // Passing a rebuild function is what makes this box appear; compare the empty preview, which
    // has none and hides it.
    EXPECT_FALSE(d.yeniler->isHidden());
    EXPECT_FALSE(d.yeniler->isChecked());
    EXPECT_TRUE(d.farkli->isHidden());
    EXPECT_TRUE(istenen.isEmpty());  // building the dialog rebuilds nothing
    EXPECT_FALSE(d.uygula->isEnabled());

    d.yeniler->setChecked(true);
    EXPECT_EQ(satir(d.tablo, 0), (QStringList{u"eklenecek"_s, u"SMC Yeni"_s, QString(), u"3,00 TRY"_s, u"Yeni valf"_s}));
    EXPECT_FALSE(gri(d.tablo, 0));
    EXPECT_TRUE(d.uygula->isEnabled());

    // A rebuild that fails keeps the preview shown and the box that matches it.
    basarili = false;
    d.yeniler->setChecked(false);
    EXPECT_TRUE(d.yeniler->isChecked());
    EXPECT_EQ(d.tablo->item(0, 0)->text(), u"eklenecek"_s);
    // Two requests and no third: the dialog puts the tick back after the failure without asking
    // for another rebuild.
    EXPECT_EQ(istenen, (QList<bool>{true, false}));
}

// ---- the actions -------------------------------------------------------------------------------

namespace {

// The text sits in the cell itself, so these workbooks need no shared strings member. The row
// number in ref has to agree with the one given to xsatir.
QByteArray metin_hucresi(const char* ref, const QString& m) {
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + m.toHtmlEscaped().toUtf8() + "</t></is></c>";
}
// The value goes in as written, with a decimal point and no style, so the reader sees a plain
// number.
QByteArray sayi_hucresi(const char* ref, const char* v) {
    return "<c r=\"" + QByteArray(ref) + "\"><v>" + v + "</v></c>";
}
QByteArray xsatir(int r, const QByteArray& h) { return "<row r=\"" + QByteArray::number(r) + "\">" + h + "</row>"; }

// Runs the two transfer actions on real files in the fixture's temporary folder. A test calls ac()
// for a window with a known catalogue, writes the target with lumikar() or darvento(), and sets
// the dialog's answer with yanit(). The later assertions on events, files and log lines rest on
// the prices fixed here.
struct Aktarimlar : zm::test::PencereTesti {
    // A catalogue of three priced records, one in euros, and one without a price.
    zm::pencere::AnaPencere& ac() {
        auto& w = kur();
        zm::katalog::Kayitlar k;
        for (const auto& [kod, uretici, siparis, fiyat, para] :
             std::vector<std::tuple<QString, QString, QString, const char*, QString>>{
                 {u"A-1"_s, u"SMC"_s, u"V1"_s, "12", u"TRY"_s},
                 {u"B-2"_s, u"SMC"_s, u"V2"_s, "3", u"EUR"_s},
                 {u"C-3"_s, u"SMC"_s, u"Yeni"_s, "7", u"TRY"_s},
                 {u"P"_s, {}, {}, nullptr, u"TRY"_s}}) {
            auto r = std::make_shared<zm::katalog::Kayit>();
            r->kod = kod;
            r->uretici = uretici;
            r->siparis_no = siparis;
            // P keeps its price unset instead of zero, so it has nothing to transfer and never
            // counts among the written prices.
            if (fiyat) r->birim_fiyat = D(fiyat);
            r->para = para;
            k.push_back(r);
        }
        w.katalog = zm::katalog::Katalog(std::move(k));
        // At 40 TRY per euro, B-2 at 3 EUR becomes 120 TRY in LUMIKAR's workbook.
        eur_kuru();
        return w;
    }
    // Opening a list starts a new cost file: its rates are set again after.
    void eur_kuru() { p->dosya.kurlar.insert({u"EUR"_s, {D("40"), u"2026-11-01"_s}}); }
    // LUMIKAR's template: a Malzeme sheet with S235 at 85.5, a Hazır ve Norm sheet with A-1 at 10, and Ayarlar.
    QString lumikar(const QString& klasor_adi = {}, const char* a1 = "10") {
        // A folder of its own lets a test count the files next to the workbook without meeting the
        // fixture's other files.
        const QString k = klasor_adi.isEmpty() ? klasor.path() : yol(klasor_adi);
        QDir().mkpath(k);
        const QString y = QDir(k).filePath(a::LUMIKAR_DOSYA);
        zm::test::XlsxKitap kitap;
        kitap.stiller = zm::test::EN_AZ_STILLER;
        // Sheet order matters: malzeme_fiyati reads sheet 0 and hazir_sayfasi reads sheet 2. The
        // empty sheet in between keeps those positions.
        kitap.sayfalar.push_back(
            {u"Malzeme"_s, xsatir(1, metin_hucresi("A1", u"Malzeme"_s)) +
                               xsatir(2, metin_hucresi("A2", u"S235"_s) + sayi_hucresi("B2", "85.5"))});
        kitap.sayfalar.push_back({u"İşçilik"_s, {}});
        kitap.sayfalar.push_back(
            {u"Hazır ve Norm"_s, xsatir(1, metin_hucresi("A1", u"Kod"_s) + metin_hucresi("B1", u"Birim fiyat"_s)) +
                                     xsatir(2, metin_hucresi("A2", u"A-1"_s) + sayi_hucresi("B2", a1))});
        kitap.sayfalar.push_back(
            {u"Ayarlar"_s, xsatir(1, metin_hucresi("A1", u"Para birimi"_s) + metin_hucresi("B1", u"TL"_s))});
        zm::test::xlsx_yaz(y, kitap);
        return y;
    }
    // DARVENTO's firm catalogue knowing SMC V1 and SMC V2.
    QString darvento(double v1 = 10) {
        // Each braced pair that starts with a string becomes a key and its value, and the list of
        // two such objects becomes an array. V2 has no "tur", so the catalogue is also read with
        // that field absent.
        nlohmann::ordered_json d = {
            {"bicim", "dv-katalog-1"},
            {"kayitlar",
             {{{"uretici", "SMC"}, {"siparis_no", "V1"}, {"fiyat", v1}, {"para", "TRY"}, {"tur", "valf"}},
              {{"uretici", "SMC"}, {"siparis_no", "V2"}, {"fiyat", 120}, {"para", "TRY"}}}}};
        const QString y = yol(u"firma_katalogu.json"_s);
        // The name is the same for each call, so calling again with another v1 changes the
        // catalogue in place, as the toggle test does while the dialog is open.
        zm::test::dosya_yaz(y, QByteArray::fromStdString(d.dump()));
        return y;
    }
    // The dialog is recorded and answered with `kabul`, after `is` ran on it.
    void yanit(bool kabul, std::function<void(AktarimPenceresi*)> is = {}) {
        // This replaces the handler that kur() installed, so it has to come after ac(), which
        // builds a new window with the default one. The answer stays in force for later dialogs
        // until yanit() is called again, and is runs before the answer is given, while the dialog
        // still exists.
        p->pencere_ac = [this, kabul, is](QDialog* d) {
            auto* a_ = qobject_cast<AktarimPenceresi*>(d);
            EXPECT_NE(a_, nullptr);
            // The title follows a bar here, so olaylari() can find this entry, unlike the bare one
            // of the default handler.
            olaylar << u"pencere|"_s + d->windowTitle();
            son_aciklama = a_->aciklama->text();
            if (is) is(a_);
            return kabul;
        };
    }
    QString son_aciklama;
};

// Opens the workbook afresh on each call, so it shows what is on disk now. Numbers come back as
// text, 120 as "120".
std::vector<QStringList> hazir_sayfasi(const QString& y) {
    const zm::xlsx::Okuyucu wb(y);
    std::vector<QStringList> s;
    for (const zm::xlsx::Satir& r : wb.satirlar(2).yogun()) {
        QStringList h;
        for (const auto& c : r) h << a::hucre_metni(c);
        s.push_back(h);
    }
    return s;
}

}  // namespace

TEST_F(Aktarimlar, LumikarDosyaSecilmezseHicbirSeyOlmaz) {
    auto& w = ac();
    // No path is given and the queue is empty, so the chooser answers as cancelled. The single
    // event shows that neither a dialog nor a warning followed.
    EXPECT_EQ(w.lumikar_aktar(), QString());
    EXPECT_EQ(olaylar, QStringList{u"sec|LUMIKAR'ın Maliyet Fiyatları.xlsx dosyasını seçin (ortak Tablolar klasörü)"_s});
}

TEST_F(Aktarimlar, LumikarOkunamayanKitapUyarilir) {
    auto& w = ac();
    // A path passed in skips the chooser, and the missing file is reported before any preview.
    EXPECT_EQ(w.lumikar_aktar(yol(u"yok.xlsx"_s)), QString());
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|LUMIKAR'a aktarılamadı|yok.xlsx yok."_s))
        << olaylari(u"uyari"_s).at(0).toStdString();
    EXPECT_TRUE(olaylari(u"pencere"_s).isEmpty());
}

TEST_F(Aktarimlar, LumikarAktarilirYedekAlinir) {
    auto& w = ac();
    ASSERT_TRUE(w.dosya_ac(csv_listesi()));  // a CSV list gives no material prices
    eur_kuru();
    // A folder name with markup characters is shown as written.
    const QString kitap = lumikar(u"R&D <ortak>"_s);
    const QByteArray once = zm::test::dosya_oku(kitap);

    // Cancelled: nothing written, no backup.
    yanit(false);
    // The empty result is how a caller tells that nothing was written; a finished transfer returns
    // the path of its backup.
    EXPECT_EQ(w.lumikar_aktar(kitap), QString());
    EXPECT_EQ(zm::test::dosya_oku(kitap), once);
    // The workbook is the one file in this folder, so a count of 1 means no backup was left
    // behind.
    EXPECT_EQ(QDir(QFileInfo(kitap).path()).entryList(QDir::Files).size(), 1);
    // The path lands in rich text, so the ampersand and angle brackets of the folder name must
    // arrive as entities, or part of the name would be taken for a tag.
    EXPECT_TRUE(son_aciklama.startsWith(u"<b>"_s + kitap.toHtmlEscaped() + u"</b><br>"_s)) << son_aciklama.toStdString();
    EXPECT_TRUE(
        son_aciklama.contains(u"\"Malzeme\" sayfasına dokunulmaz (malzeme fiyatları için önce LUMIKAR'ın parça "
                              u"listesini açın)."_s));
    EXPECT_TRUE(son_aciklama.endsWith(u"Maliyet sayfasındaki kurlarla TRY'ye çevrilir."_s));

    yanit(true, [](AktarimPenceresi* d) {
        EXPECT_TRUE(d->yeniler->isHidden());
        EXPECT_TRUE(d->farkli->isHidden());
        EXPECT_TRUE(d->uygula->isEnabled());
    });
    const QString yedek = w.lumikar_aktar(kitap);
    ASSERT_FALSE(yedek.isEmpty());
    // The backup has to hold the bytes from before the write, so it is compared with the copy read
    // at the start.
    EXPECT_EQ(zm::test::dosya_oku(yedek), once);
    EXPECT_TRUE(QFileInfo(yedek).fileName().startsWith(u"Maliyet Fiyatları (yedek "_s));
    EXPECT_TRUE(olaylari(u"sec"_s).isEmpty());
    const auto hazir = hazir_sayfasi(kitap);
    // The heading and three priced records make four rows. A-1 keeps its row and goes from 10 to
    // 12, B-2 is converted as 3 × 40 = 120, and C-3 is added at 7; P has no price and does not
    // appear. That is the one change and two additions the log line reports.
    ASSERT_EQ(hazir.size(), 4u);
    EXPECT_EQ(hazir[1].mid(0, 2), (QStringList{u"A-1"_s, u"12"_s}));
    EXPECT_EQ(hazir[2].mid(0, 2), (QStringList{u"B-2"_s, u"120"_s}));
    EXPECT_EQ(hazir[3].mid(0, 2), (QStringList{u"C-3"_s, u"7"_s}));
    ASSERT_EQ(olaylari(u"bilgi"_s).size(), 1);
    EXPECT_EQ(olaylari(u"bilgi"_s).at(0),
              u"bilgi|LUMIKAR'a aktarıldı|3 kod fiyatı, 0 malzeme fiyatı yazıldı.\nYedek: "_s + yedek);
    EXPECT_TRUE(
        zm::test::gunluk_metni().contains(u"LUMIKAR'a aktarıldı | Maliyet Fiyatları.xlsx · 2 eklenecek, 1 değişecek"_s));
}

TEST_F(Aktarimlar, LumikarOnizlemedenSonraDegisenKitabaYazilmaz) {
    auto& w = ac();
    const QString kitap = lumikar();
    QByteArray once;
    yanit(true, [&](AktarimPenceresi*) {  // someone saves the workbook while the dialog is open
        // Writes the same workbook again with A-1 at 11 instead of 10, so the file no longer
        // matches what the preview was built from.
        lumikar({}, "11");
        // Taken after the second save: the later comparison then proves that the other person's
        // version survived the confirmed transfer.
        once = zm::test::dosya_oku(kitap);
    });
    EXPECT_EQ(w.lumikar_aktar(kitap), QString());
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|LUMIKAR'a aktarılamadı|"_s));
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).contains(u"önizlemeden sonra değişmiş"_s))
        << olaylari(u"uyari"_s).at(0).toStdString();
    EXPECT_EQ(zm::test::dosya_oku(kitap), once);
    // The change is noticed before the backup step, so no copy is left lying about.
    EXPECT_EQ(QDir(klasor.path()).entryList({u"*yedek*"_s}, QDir::Files).size(), 0);
    EXPECT_TRUE(olaylari(u"bilgi"_s).isEmpty());
}

TEST_F(Aktarimlar, LumikarEzlListesiyleMalzemeCumlesiAdiKacirir) {
    auto& w = ac();
    auto liste = std::make_shared<zm::liste::ParcaListesi>();
    // The list exists only in memory; its name alone matters here, because it is quoted in rich
    // text and must show its angle brackets as entities.
    liste->yol = yol(u"a<b>.ezl.json"_s);
    liste->bicim = u"ezl-1"_s;
    w.liste = liste;
    yanit(false);
    w.lumikar_aktar(lumikar());
    EXPECT_TRUE(son_aciklama.contains(u"açık parça listesinin (a&lt;b&gt;.ezl.json) hammaddelerinden"_s))
        << son_aciklama.toStdString();
}

TEST_F(Aktarimlar, LumikarFarkliOlculerDisaridaKalirsaYazilmaz) {
    auto& w = ac();
    // Two sizes of one material at different prices per kilogram.
    for (const auto& [kod, fiyat] : {std::pair{u"S235-10"_s, "85.50"}, std::pair{u"S235-20"_s, "92"}}) {
        auto r = std::make_shared<zm::katalog::Kayit>();
        r->kod = kod;
        r->birim = u"kg"_s;
        r->birim_fiyat = D(fiyat);
        // These two join the three priced records from ac(), which makes the five code prices
        // expected below.
        w.katalog.ekle(r);
    }
    auto liste = std::make_shared<zm::liste::ParcaListesi>();
    liste->yol = yol(u"pano.ezl.json"_s);
    liste->bicim = u"ezl-1"_s;
    // Each item points to its catalogue record by kod, and both name the same malzeme. S235
    // therefore gets two prices, 85.50 and 92, and counts as differing.
    for (const auto& [anahtar, kod, tanim] :
         {std::tuple{u"k1"_s, u"S235-10"_s, u"Sac 10"_s}, std::tuple{u"k2"_s, u"S235-20"_s, u"Sac 20"_s}}) {
        zm::liste::Kalem k;
        k.anahtar = anahtar;
        k.tip = u"hammadde"_s;
        k.malzeme = u"S235"_s;
        k.tanim = tanim;
        k.kod = kod;
        k.birim = u"kg"_s;
        liste->kalemler.push_back(k);
    }
    w.liste = liste;
    const QString kitap = lumikar();
    // Reopens the workbook on each call and reads row index 1, column index 1 of the first sheet,
    // which is B2, the S235 price.
    const auto malzeme_fiyati = [&] { return a::hucre_metni(zm::xlsx::Okuyucu(kitap).satirlar(0).at(1).at(1)); };
    const QString once = malzeme_fiyati();

    yanit(true, [](AktarimPenceresi* d) {
        EXPECT_FALSE(d->farkli->isHidden());
        ASSERT_TRUE(d->farkli->isChecked());
        d->farkli->setChecked(false);
        // Finds the row by its text, because its position depends on how many entries come before
        // it.
        const auto bulunan = d->tablo->findItems(u"Malzeme: S235"_s, Qt::MatchExactly);
        ASSERT_EQ(bulunan.size(), 1);
        EXPECT_EQ(d->tablo->item(bulunan[0]->row(), 0)->text(), u"aktarılmaz"_s);
    });
    const QString yedek = w.lumikar_aktar(kitap);
    ASSERT_FALSE(yedek.isEmpty());
    // Unticking the box holds back the material price alone: the two sizes are still written as
    // codes of their own, giving 3 + 2 = 5.
    EXPECT_EQ(olaylari(u"bilgi"_s).at(0),
              u"bilgi|LUMIKAR'a aktarıldı|5 kod fiyatı, 0 malzeme fiyatı yazıldı.\nYedek: "_s + yedek);
    EXPECT_EQ(malzeme_fiyati(), once);

    // Let in, the material's highest price goes to the Malzeme sheet.
    olaylar.clear();
    yanit(true);
    ASSERT_FALSE(w.lumikar_aktar(kitap).isEmpty());
    // The number of code prices is left open, because the first transfer already wrote them. 92 is
    // expected since it is the higher of 85.50 and 92.
    EXPECT_TRUE(olaylari(u"bilgi"_s).at(0).contains(u" kod fiyatı, 1 malzeme fiyatı yazıldı."_s));
    EXPECT_EQ(malzeme_fiyati(), u"92"_s);
}

TEST_F(Aktarimlar, DarventoVarsayilanKatalogYoksaSorulur) {
    auto& w = ac();
    // Points the default at a file that does not exist, so the action has to fall back on the
    // chooser whatever this machine has configured.
    const zm::test::OrtamDegiskeni dv("VL_DV_KATALOG", yol(u"yok.json"_s).toUtf8());
    EXPECT_EQ(w.darvento_aktar(), QString());
    EXPECT_EQ(olaylar, QStringList{u"sec|DARVENTO'in firma kataloğunu seçin (firma_katalogu.json)"_s});

    // The default catalogue exists: read without asking.
    olaylar.clear();
    const zm::test::OrtamDegiskeni var("VL_DV_KATALOG", darvento().toUtf8());
    yanit(false);
    EXPECT_EQ(w.darvento_aktar(), QString());
    // The dialog is the one event: no chooser came before it, and declining it brings no message.
    EXPECT_EQ(olaylar, QStringList{u"pencere|DARVENTO'e fiyat aktarımı — önizleme"_s});
}

TEST_F(Aktarimlar, DarventoYazilirYenilerHerSeferindeOkunur) {
    auto& w = ac();
    const QString dv = darvento();
    const QString hedef = yol(u"DARVENTO.xlsx"_s);
    yanit(true, [&](AktarimPenceresi* d) {
        EXPECT_FALSE(d->yeniler->isHidden());
        EXPECT_FALSE(d->yeniler->isChecked());
        EXPECT_TRUE(d->farkli->isHidden());
        // The catalogue knows SMC V1 and V2 but not SMC Yeni, so C-3 turns up as an addition only
        // while the box is ticked.
        EXPECT_EQ(d->on.eklenecek.size(), 0u);
        d->yeniler->setChecked(true);
        EXPECT_EQ(d->on.eklenecek.size(), 1u);
        // Read again at each toggle: a price changed in DARVENTO meanwhile shows up.
        darvento(12);
        d->yeniler->setChecked(false);
        EXPECT_EQ(d->on.eklenecek.size(), 0u);
        EXPECT_EQ(d->on.ayni, 1);
        // Left ticked when the dialog is confirmed, which is why C-3 ends up in the written file.
        d->yeniler->setChecked(true);
    });
    // With both the source and the target passed in, no chooser appears, and the result is the
    // path of the written file.
    EXPECT_EQ(w.darvento_aktar(dv, hedef), hedef);
    EXPECT_TRUE(olaylari(u"sec"_s).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(hedef));
    const zm::xlsx::Okuyucu wb(hedef);
    EXPECT_EQ(wb.sayfa_adlari(), QStringList{u"Fiyatlar"_s});
    // V1 is at 12 on both sides now; V2 goes in its own currency; C-3 is added.
    const auto satirlar = wb.satirlar(0);
    // A heading and two entries. V1 is missing because its price is equal on both sides, so V2
    // comes first and the new record after it.
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(a::hucre_metni(satirlar[1][1]), u"V2"_s);
    // Unlike LUMIKAR's workbook, this file keeps the record's own currency, so V2 stays at its
    // euro price without conversion.
    EXPECT_EQ(a::hucre_metni(satirlar[1][4]), u"EUR"_s);
    EXPECT_EQ(a::hucre_metni(satirlar[2][1]), u"Yeni"_s);
    EXPECT_EQ(olaylari(u"bilgi"_s),
              QStringList{u"bilgi|DARVENTO için fiyat dosyası yazıldı|"_s + hedef +
                          u"\n\nDARVENTO'te: Katalog ▸ Firma kataloğu… ▸ \"Excel / CSV'den…\". Üretici ve tür sorularını "
                          u"boş / olduğu gibi bırakın (dosyada var)."_s});
    EXPECT_TRUE(zm::test::gunluk_metni().contains(u"DARVENTO için fiyat dosyası | DARVENTO.xlsx · "_s));
}

TEST_F(Aktarimlar, DarventoReddeSebepler) {
    auto& w = ac();
    // Not DARVENTO's format.
    const QString bozuk = yol(u"bozuk.json"_s);
    zm::test::dosya_yaz(bozuk, "{\"bicim\": \"baska\"}");
    // A readable JSON file is refused by its "bicim" value, before any dialog opens.
    EXPECT_EQ(w.darvento_aktar(bozuk, yol(u"x.xlsx"_s)), QString());
    EXPECT_EQ(
        olaylari(u"uyari"_s),
        QStringList{u"uyari|DARVENTO'e aktarılamadı|bozuk.json DARVENTO firma kataloğu değil (biçim dv-katalog-1)."_s});

    // Confirmed with nothing to write: no save chooser.
    olaylar.clear();
    const QString dv = darvento();
    // With an empty catalogue there is no entry to write, so confirming the dialog ends the action
    // early.
    w.katalog = zm::katalog::Katalog();
    yanit(true);
    EXPECT_EQ(w.darvento_aktar(dv), QString());
    EXPECT_TRUE(olaylari(u"sec"_s).isEmpty());

    // The catalogue vanished before a toggle: told, the box and the preview stay.
    olaylar.clear();
    // Restores the full catalogue by building a new window. The reference w refers to the old,
    // destroyed one from here on, so the calls below go through p.
    ac();
    yanit(false, [&](AktarimPenceresi* d) {
        QFile::remove(dv);
        d->yeniler->setChecked(true);
        EXPECT_FALSE(d->yeniler->isChecked());
        // The preview from before the failed read is still there: V1 from 10 to 12 and V2 from 120
        // TRY to 3 EUR.
        EXPECT_EQ(d->on.degisecek.size(), 2u);
    });
    EXPECT_EQ(p->darvento_aktar(dv), QString());
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|DARVENTO'e aktarılamadı|"_s));

    // A target that cannot be written.
    olaylar.clear();
    // Writes the catalogue back, because the step before removed it.
    darvento();
    yanit(true);
    // The folders in this path are never created, so the write fails after the preview was
    // confirmed and the target chosen. The queued path is handed out by the save chooser.
    secimler = {yol(u"yok/klasor/DARVENTO.xlsx"_s)};
    EXPECT_EQ(p->darvento_aktar(dv), QString());
    EXPECT_EQ(olaylari(u"sec"_s), QStringList{u"sec|DARVENTO için fiyat dosyası"_s});
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    EXPECT_TRUE(olaylari(u"uyari"_s).at(0).startsWith(u"uyari|Yazılamadı|"_s));
    // A failed write must not be followed by the success message.
    EXPECT_TRUE(olaylari(u"bilgi"_s).isEmpty());
}
