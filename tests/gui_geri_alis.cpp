// The Excel read-back: its preview dialog (rows, order, colours, notes) and the main window's
// action from the workbook it exported, edited in place, back to the cost file and the catalogue.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/pencere/geri_alis/geri_alis_penceresi.h"
#include "zm/xlsx/xlsx.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace zm;
using geri_alis::Degisiklik;
using geri_alis::GeriOnizleme;
using pencere::GeriAlisPenceresi;
using zm::test::PencereTesti;

namespace {

Degisiklik degisiklik(int satir, const QString& anahtar, std::vector<fark::AlanFarki> farklar) {
    Degisiklik d;
    d.satir = satir;
    d.anahtar = anahtar;
    d.farklar = std::move(farklar);
    return d;
}

// Each cell is dereferenced, so the table must hold an item in all its columns, even where the
// text is empty.
QStringList satir_metni(const QTableWidget& t, int r) {
    QStringList s;
    for (int c = 0; c < t.columnCount(); ++c) s << t.item(r, c)->text();
    return s;
}

// Looks for the exact button text and returns null when no button carries it.
QPushButton* dugme(const QDialog& d, const QString& metin) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == metin) return b;
    return nullptr;
}

// Relies on the summary being the first label among the dialog's children; a label placed before
// it would be read instead.
QString ozet_metni(const QDialog& d) { return d.findChildren<QLabel*>().at(0)->text(); }

// Sets the "Birim fiyat" cell of the row whose "Kod" is `kod` (empty: the row without a code), as
// a spreadsheet program would.
void fiyat_yaz(const QString& yol, const QString& kod, double fiyat) {
    // The edited workbook is saved under a second name and then takes the place of the first, so
    // the path known to the test stays the same.
    const QString yeni = yol + u".yeni"_s;
    {  // closed before the replace, as Windows requires
        xlsx::Yama y(yol);
        const auto satirlar = y.satirlar(0).yogun();
        // Columns are found by their header text, so the helper survives a change in their order.
        // A missing header is recorded as a failure, and 0 is returned only to give the lambda a
        // value.
        const auto sutun = [&](const QString& baslik) {
            for (size_t c = 0; c < satirlar[0].size(); ++c)
                if (satirlar[0][c].metin() == baslik) return c;
            ADD_FAILURE() << baslik.toStdString();
            return size_t(0);
        };
        const size_t kod_sutunu = sutun(u"Kod"_s);
        // Starts below the header and stops at the first match. A cell without text counts as an
        // empty code, which is how an empty `kod` finds the row that has none.
        size_t r = 1;
        while (r < satirlar.size() && satirlar[r][kod_sutunu].metin().value_or(QString()) != kod) ++r;
        // Without a match r ends at the row count, and writing there would add a price below the
        // list.
        ASSERT_LT(r, satirlar.size()) << kod.toStdString();
        // The vectors count from 0 but yaz counts rows and columns from 1, hence the added ones:
        // index 1, the first item, is sheet row 2.
        y.yaz(0, static_cast<int>(r) + 1, static_cast<int>(sutun(u"Birim fiyat"_s)) + 1, xlsx::Hucre(fiyat));
        y.kaydet(yeni);
    }
    // QFile::rename doesn't overwrite an existing file, so the old workbook has to be removed
    // first.
    ASSERT_TRUE(QFile::remove(yol));
    ASSERT_TRUE(QFile::rename(yeni, yol));
}

}  // namespace

TEST_F(PencereTesti, GeriAlisPenceresiSatirSirasiRenklerVeMetinler) {
    auto& w = kur();
    GeriOnizleme on;
    // Two changed fields of one item make one table row and count as one item in the summary. The
    // note had no old value, which leaves the gap before its arrow.
    on.degisecek.push_back(degisiklik(7, u"k:A"_s, {{u"Birim fiyat"_s, u"10"_s, u"12,5"_s}, {u"Not"_s, {}, u"acil"_s}}));
    on.degisecek.push_back(degisiklik(9, u"k:C"_s, {{u"Tür"_s, u"Satın alma"_s, u"Standart"_s}}));
    on.hatali = {{3, u"Birim fiyat okunamadı: 'abc'"_s}};
    on.bulunamayan = {{5, u"X-9 Yok olan"_s}};
    on.salt = {{7, u"k:A"_s, u"Miktar"_s, u"2"_s, u"3"_s}, {11, u"k:D"_s, u"Tanım"_s, {}, u"Yeni"_s}};
    // Unchanged items appear in the summary only. The table has six rows: two changes, one error,
    // one item not found and two read-only edits.
    on.ayni = 40;

    GeriAlisPenceresi d(&w, on, u"/bir/yer/liste.xlsx"_s);
    EXPECT_EQ(d.windowTitle(), u"Excel'den geri al — liste.xlsx"_s);
    EXPECT_EQ(d.size(), QSize(1100, 640));
    // Unticked at first, so prices go to the project alone unless the user asks for the catalogue
    // too.
    EXPECT_FALSE(d.katalog->isChecked());
    EXPECT_EQ(d.katalog->text(), u"Değişen fiyatları fiyat kataloğuna da yaz"_s);
    ASSERT_EQ(d.tablo->columnCount(), 4);
    EXPECT_EQ(d.tablo->horizontalHeaderItem(3)->text(), u"Açıklama"_s);
    EXPECT_FALSE(d.tablo->verticalHeader()->isVisibleTo(&d));
    // Sorting by a header click stays off, which keeps the rows in the order of the sheet.
    EXPECT_FALSE(d.tablo->isSortingEnabled());
    EXPECT_EQ(d.tablo->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Sheet order; on row 7 the change before the refused read-only edit. Empty sides of a change
    // stay empty, those of a read-only edit show "—".
    const QList<QStringList> beklenen{
        {u"3"_s, u"hatalı"_s, {}, u"Birim fiyat okunamadı: 'abc'"_s},
        {u"5"_s, u"bulunamadı"_s, u"X-9 Yok olan"_s, u"listede bu kalem yok"_s},
        {u"7"_s, u"değişecek"_s, u"k:A"_s, u"Birim fiyat: 10 → 12,5; Not:  → acil"_s},
        {u"7"_s, u"alınmaz"_s, u"k:A"_s, u"Miktar: 2 → 3 (kaynağında değiştirin)"_s},
        {u"9"_s, u"değişecek"_s, u"k:C"_s, u"Tür: Satın alma → Standart"_s},
        {u"11"_s, u"alınmaz"_s, u"k:D"_s, u"Tanım: — → Yeni (kaynağında değiştirin)"_s},
    };
    ASSERT_EQ(d.tablo->rowCount(), beklenen.size());
    const QColor kirmizi(u"#fbe3e1"_s), gri(u"#eef0f3"_s);
    for (int r = 0; r < d.tablo->rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(satir_metni(*d.tablo, r), beklenen[r]);
        const QString durum = beklenen[r][1];
        for (int c = 0; c < 4; ++c) {
            const QBrush zemin = d.tablo->item(r, c)->background();
            // Grey marks edits that are not taken, and red covers both errors and items not found.
            // For a change the brush style is checked instead of the colour, because an unset
            // QBrush still reports a colour.
            if (durum == u"alınmaz"_s)
                EXPECT_EQ(zemin.color(), gri);
            else if (durum == u"değişecek"_s)
                EXPECT_EQ(zemin.style(), Qt::NoBrush);
            else
                EXPECT_EQ(zemin.color(), kirmizi);
        }
    }
    EXPECT_TRUE(dugme(d, u"Uygula"_s)->isEnabled());
    EXPECT_TRUE(dugme(d, u"Vazgeç"_s)->isEnabled());
    EXPECT_EQ(ozet_metni(d),
              u"<b>Önizleme:</b> 2 kalem değişecek, 40 aynı, 1 hatalı, 1 bulunamayan, 2 salt okunur değişiklik "
              u"(alınmaz). Alınan: Birim fiyat, Para, Tür, Not → bu projeye özel ayar. Miktar, kod, tanım gibi "
              u"alanlar parça listesinindir; kaynağında (LUMIKAR / DARVENTO / PALMIRON) değiştirilir."_s);
}

TEST_F(PencereTesti, GeriAlisPenceresiUygulanacakYoksaDugmeKapaliNotlarKacirilir) {
    auto& w = kur();
    GeriOnizleme on;
    // An error alone gives nothing to apply, so the button must be disabled although the table has
    // a row.
    on.hatali = {{4, u"<b>bozuk</b>"_s}};
    on.notlar = {u"Kur <EUR> farklı"_s, u"A & B"_s};
    GeriAlisPenceresi d(&w, on, u"k.xlsx"_s);
    EXPECT_FALSE(dugme(d, u"Uygula"_s)->isEnabled());
    // The workbook's notes are text, never markup, in the warning colour one per line.
    EXPECT_TRUE(ozet_metni(d).endsWith(u"<br><span style='color:#8a4b00'>Kur &lt;EUR&gt; farklı<br>A &amp; B</span>"_s))
        << ozet_metni(d).toStdString();
    // Table cells are plain text.
    EXPECT_EQ(d.tablo->item(0, 3)->text(), u"<b>bozuk</b>"_s);

    // An empty preview still opens, with no rows and nothing to apply. Without notes the summary
    // ends at its fixed sentence, with no coloured part after it.
    GeriAlisPenceresi bos(&w, GeriOnizleme{}, u"b.xlsx"_s);
    EXPECT_EQ(bos.tablo->rowCount(), 0);
    EXPECT_FALSE(dugme(bos, u"Uygula"_s)->isEnabled());
    EXPECT_TRUE(ozet_metni(bos).endsWith(u"değiştirilir."_s));
}

TEST_F(PencereTesti, GeriAlisPenceresiEnDusukBinSatiriGosterir) {
    auto& w = kur();
    GeriOnizleme on;
    // The errors are added from sheet row 1201 down to row 2, so the dialog has to sort before it
    // cuts. Cutting first would keep rows 1201 to 202 instead of 2 to 1001.
    for (int i = 1200; i >= 1; --i) on.hatali.push_back({i + 1, u"h"_s});
    GeriAlisPenceresi d(&w, on, u"c.xlsx"_s);
    ASSERT_EQ(d.tablo->rowCount(), GeriAlisPenceresi::GOSTERILEN);
    EXPECT_EQ(d.tablo->item(0, 0)->text(), u"2"_s);
    EXPECT_EQ(d.tablo->item(999, 0)->text(), u"1001"_s);
    // The limit applies to the table only; the summary still gives the full number.
    EXPECT_TRUE(ozet_metni(d).contains(u"1200 hatalı"_s));
}

namespace {

// A parts list open in the window and its workbook exported next to it.
struct GeriAl : PencereTesti {
    QString kitap;
    pencere::AnaPencere& hazirla(const QByteArray& csv = "Kod;Tanım;Adet;Birim\nA-1;Vida M6;3;adet\nB-2;Somun M6;4;adet\n") {
        auto& w = kur();
        test::dosya_yaz(yol(u"pano.csv"_s), csv);
        EXPECT_TRUE(w.liste_ac(yol(u"pano.csv"_s)));
        // Exports inline, so the workbook is complete when excel_cikar returns and can be edited
        // at once.
        w.arka_plan = false;
        kitap = yol(u"pano.xlsx"_s);
        EXPECT_TRUE(w.excel_cikar(kitap));
        // Drops the events of opening and exporting, so the tests see only those of the read-back.
        olaylar.clear();
        return w;
    }
    // The dialog is accepted as the user left it, the catalogue box ticked or not.
    void kabul(pencere::AnaPencere& w, bool kataloga) {
        // The window keeps this function after kabul has returned, so the tick state is captured
        // by value. Recording the title lets a test see that the dialog came up.
        w.pencere_ac = [this, kataloga](QDialog* d) {
            olaylar << u"pencere|"_s + d->windowTitle();
            qobject_cast<GeriAlisPenceresi*>(d)->katalog->setChecked(kataloga);
            return true;
        };
    }
};

}  // namespace

TEST_F(GeriAl, ListeYokkenDosyaOkunmaz) {
    auto& w = kur();
    // No such file exists, so getting the information message instead of a read error shows that
    // the open list is checked before the file.
    EXPECT_FALSE(w.excel_geri_al(yol(u"yok.xlsx"_s)));
    EXPECT_EQ(olaylar, QStringList{u"bilgi|Excel'den geri al|Önce parça listesini (ya da maliyet dosyasını) açın."_s});
}

TEST_F(GeriAl, VazgecilenSeciciVeOkunamayanDosyaHicBirSeyDegistirmez) {
    auto& w = hazirla();
    // No path is given and no choice is queued, so the chooser comes up and counts as cancelled.
    EXPECT_FALSE(w.excel_geri_al());
    EXPECT_EQ(olaylar, QStringList{u"sec|Excel'den geri al: düzenlenmiş Parça Listesi"_s});

    olaylar.clear();
    // Plain text under a workbook's name: opening it must end in a warning that names the file,
    // with the cost file and status bar left as they were.
    test::dosya_yaz(yol(u"metin.xlsx"_s), "bu bir çalışma kitabı değil");
    EXPECT_FALSE(w.excel_geri_al(yol(u"metin.xlsx"_s)));
    ASSERT_EQ(olaylar.size(), 1);
    EXPECT_TRUE(olaylar[0].startsWith(u"uyari|Geri alınamadı|metin.xlsx açılamadı"_s)) << olaylar[0].toStdString();
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
}

TEST_F(GeriAl, DegisiklikYoksaKabulEdilseDeUygulanmaz) {
    auto& w = hazirla();
    // The box is ticked as well, to show that neither the cost file nor the catalogue is marked as
    // changed when nothing differs. The dialog is still shown, but the log gets no entry.
    kabul(w, true);
    EXPECT_FALSE(w.excel_geri_al(kitap));
    EXPECT_EQ(olaylar, QStringList{u"pencere|Excel'den geri al — pano.xlsx"_s});
    EXPECT_FALSE(w.dosya.degisti);
    EXPECT_FALSE(w.katalog.degisti);
    EXPECT_FALSE(test::gunluk_metni().contains(u"Excel'den geri alındı | pano.xlsx"_s));
}

TEST_F(GeriAl, DegisenFiyatMaliyeteYaDaKatalogaDaYazilir) {
    struct Durum {
        bool kataloga;
        // The first number counts the items whose settings were taken, the second the prices
        // written to the catalogue.
        std::pair<int, int> sonuc;
        QString durum_metni;
    } const durumlar[] = {
        {false, {1, 0}, u"1 kalemin ayarı alındı. Maliyeti kaydetmeyi unutmayın."_s},
        {true, {1, 1}, u"1 kalemin ayarı alındı, katalogda 1 fiyat. Maliyeti kaydetmeyi unutmayın."_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kataloga);
        // Each round opens the list and exports the workbook again, so the edit starts from a
        // fresh export.
        auto& w = hazirla();
        fiyat_yaz(kitap, u"A-1"_s, 12.5);
        kabul(w, d.kataloga);
        EXPECT_EQ(w.excel_geri_al(kitap), d.sonuc);
        // The project price is set in both rounds; the tick box only decides whether the catalogue
        // gets a record too.
        EXPECT_EQ(w.dosya.ayar(w.liste->kalemler[0].anahtar).birim_fiyat, Ondalik("12.5"));
        EXPECT_TRUE(w.dosya.degisti);
        EXPECT_EQ(w.katalog.degisti, d.kataloga);
        EXPECT_EQ(w.katalog.kayitlar().size(), d.kataloga ? 1u : 0u);
        // Recalculated: the row is priced by the project price now.
        EXPECT_EQ(w.sonuc->fiyatsiz, 1);
        EXPECT_EQ(w.statusBar()->currentMessage(), d.durum_metni);
        EXPECT_TRUE(test::gunluk_metni().contains(
            u"Excel'den geri alındı | pano.xlsx · 1 kalem değişecek, 1 aynı, 0 hatalı, 0 bulunamayan, 0 salt okunur "
            u"değişiklik (alınmaz) · katalog "_s +
            QString::number(d.sonuc.second)));
    }
}

TEST_F(GeriAl, KatalogReddederseHicBirSeyYazilmaz) {
    // The second item has neither code nor order number: the catalogue refuses a record for it.
    auto& w = hazirla("Kod;Tanım;Adet;Birim\nA-1;Vida M6;3;adet\n;Pul;2;adet\n");
    ASSERT_EQ(w.liste->kalemler.size(), 2);
    // A-1 would be accepted on its own. It is edited along with the item the catalogue refuses to
    // show that one refusal holds back the whole read-back.
    fiyat_yaz(kitap, u"A-1"_s, 12.5);
    // The empty code picks the row of Pul, the item that has none.
    fiyat_yaz(kitap, {}, 3.0);
    kabul(w, true);
    EXPECT_FALSE(w.excel_geri_al(kitap));
    ASSERT_EQ(olaylari(u"uyari"_s).size(), 1);
    const QString uyari = olaylari(u"uyari"_s)[0];
    EXPECT_TRUE(uyari.startsWith(u"uyari|Geri alınamadı|Satır "_s)) << uyari.toStdString();
    EXPECT_TRUE(uyari.endsWith(u"Kayıtta kod ya da sipariş no olmalı.\nHiçbir ayar ve katalog fiyatı yazılmadı."_s))
        << uyari.toStdString();
    EXPECT_FALSE(w.dosya.degisti);
    // Not even A-1's valid price may remain, so both the settings and the catalogue must be empty,
    // not merely unmarked.
    EXPECT_TRUE(w.dosya.kalemler.empty());
    EXPECT_FALSE(w.katalog.degisti);
    EXPECT_TRUE(w.katalog.kayitlar().empty());
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
}
