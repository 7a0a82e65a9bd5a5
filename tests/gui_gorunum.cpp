/*
 * Checks the helpers that turn stored data into tables, input widgets and display text. The widget
 * tests build their widgets without showing them, call a helper and read back the resulting state,
 * with expected widths taken from the font in use. The text tests compare whole strings, so
 * decimal commas, separators and the order of fields all count as part of the result.
 */
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::pencere;

TEST(TabloGorunumu, DoldurmaSirasindaBaslarBasliklaSiralar) {
    Tablo model({{u"Ad"_s, false}});
    std::unique_ptr<QTableView> g(tablo_gorunumu(&model));
    // Section -1 means that no column is sorted, so the filled rows stay in the order given ("b"
    // before "a") until sortByColumn asks for another.
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_FALSE(g->verticalHeader()->isVisible());
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 22);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(g->selectionBehavior(), QAbstractItemView::SelectRows);
    model.doldur({{u"b"_s}, {u"a"_s}});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"b"_s);
    g->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"a"_s);
    g->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"b"_s);

    genislik_ayarla(g.get(), &model);
    EXPECT_EQ(g->columnWidth(0), model.genislikler(g->fontMetrics()).at(0));
}

TEST(TabloGorunumu, PenceredekiTabloMetinleriKadarGenis) {
    QTableWidget t(2, 3);
    t.setHorizontalHeaderLabels({u"Tedarikçi"_s, u"Para"_s, u"Not"_s});
    t.setItem(0, 0, new QTableWidgetItem(u"WMWMWMWMWMWM GmbH"_s));
    t.setItem(1, 1, new QTableWidgetItem(u"TRY"_s));
    t.setColumnWidth(2, 77);
    genislik_ayarla(&t);
    const QFontMetrics olcu = t.fontMetrics();
    // A column is as wide as its widest text, header included, plus 18 pixels. The long cell
    // decides column 0; in column 1 the font decides whether "Para" or "TRY" is wider.
    EXPECT_EQ(t.columnWidth(0), olcu.horizontalAdvance(u"WMWMWMWMWMWM GmbH"_s) + 18);
    EXPECT_EQ(t.columnWidth(1), std::max(olcu.horizontalAdvance(u"Para"_s), olcu.horizontalAdvance(u"TRY"_s)) + 18);
    EXPECT_EQ(t.columnWidth(2), 77);  // the last one stretches: left alone
}

TEST(SayiKutusu, SagaYasliVeBos) {
    std::unique_ptr<QLineEdit> k(sayi_kutusu(u"0"_s));
    EXPECT_EQ(k->placeholderText(), u"0"_s);
    EXPECT_EQ(k->alignment(), Qt::AlignRight);
    EXPECT_TRUE(k->text().isEmpty());
}

TEST(SecimTemsilcisi, SecenekDisiMetinIlkSecenegeAcilir) {
    QStandardItemModel model(1, 1);
    SecimTemsilcisi t({u"TRY"_s, u"EUR"_s});
    QWidget ust;
    struct Durum {
        QString hucre, beklenen;
    };
    // Options match exactly, case included: an empty cell, "eur" and "USD" all open on "TRY".
    // Committing then writes "TRY" to the cell, so an unlisted text is replaced even if the user
    // picks nothing.
    for (const auto& [hucre, beklenen] :
         {Durum{u"EUR"_s, u"EUR"_s}, Durum{u""_s, u"TRY"_s}, Durum{u"eur"_s, u"TRY"_s}, Durum{u"USD"_s, u"TRY"_s}}) {
        SCOPED_TRACE(hucre.toStdString());
        const QModelIndex i = model.index(0, 0);
        model.setData(i, hucre);
        // The editor is a child of ust but is deleted at the end of each pass; Qt then removes it
        // from its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> e(t.createEditor(&ust, {}, i));
        auto* kutu = qobject_cast<QComboBox*>(e.get());
        ASSERT_NE(kutu, nullptr);
        EXPECT_FALSE(kutu->isEditable());
        t.setEditorData(kutu, i);
        EXPECT_EQ(kutu->currentText(), beklenen);
        t.setModelData(kutu, &model, i);
        EXPECT_EQ(model.data(i).toString(), beklenen);
    }
}

TEST(Gosterim, HtmlVeTarih) {
    // Every ampersand is escaped, even one that already starts an entity, so the text displays as
    // it was typed. Double quotes stay as they are.
    EXPECT_EQ(html(u"a<b> & \"c\" &lt;"_s), u"a&lt;b&gt; &amp; \"c\" &amp;lt;"_s);
    struct Durum {
        std::optional<QString> girdi;
        QString beklenen;
    };
    // A full year-month-day text is reordered without padding, so "2026-1-5" gives "5.1.2026".
    // Other text passes through unchanged, and a missing value gives an empty text.
    const Durum durumlar[] = {
        {u"2026-11-01"_s, u"01.11.2026"_s},
        {u""_s, u""_s},
        {std::nullopt, u""_s},
        {u"01.11.2026"_s, u"01.11.2026"_s},
        {u"2026-11"_s, u"2026-11"_s},
        {u"2026-1-5"_s, u"5.1.2026"_s},
    };
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(tarih_yaz(girdi), beklenen);
}

namespace {
std::optional<zm::Ondalik> d(const char* s) { return zm::Ondalik(std::string_view(s)); }
}  // namespace

TEST(Gosterim, KayitMetni) {
    zm::katalog::Kayit k;
    EXPECT_EQ(kayit_metni(k, u"birim_fiyat"_s), QString());
    EXPECT_EQ(kayit_metni(k, u"paket"_s), QString());
    EXPECT_EQ(kayit_metni(k, u"tercih"_s), QString());
    struct Durum {
        const char* fiyat;
        QString beklenen;
    };
    // Prices show at least two decimals and are rounded to four: 100 gives "100,00", 185.333 keeps
    // its three, 1.23456 gives "1,2346".
    for (const auto& [fiyat, beklenen] : {Durum{"100", u"100,00"_s}, Durum{"8113.1", u"8.113,10"_s},
                                          Durum{"185.333", u"185,333"_s}, Durum{"1.23456", u"1,2346"_s}}) {
        k.birim_fiyat = d(fiyat);
        EXPECT_EQ(kayit_metni(k, u"birim_fiyat"_s), beklenen);
    }
    k.paket = d("6.000");
    k.tercih = true;
    k.tarih = u"2026-11-01"_s;
    k.tedarikci = u"Demir A.Ş."_s;
    // Unlike a price, this number loses its trailing zeros: 6.000 gives "6".
    EXPECT_EQ(kayit_metni(k, u"paket"_s), u"6"_s);
    EXPECT_EQ(kayit_metni(k, u"tercih"_s), u"evet"_s);
    EXPECT_EQ(kayit_metni(k, u"tarih"_s), u"01.11.2026"_s);
    EXPECT_EQ(kayit_metni(k, u"tedarikci"_s), u"Demir A.Ş."_s);
}

TEST(Gosterim, Farklar) {
    zm::katalog::Kayit eski;
    eski.birim_fiyat = d("12.5");
    EXPECT_EQ(farklar(eski, eski), QString());
    zm::katalog::Kayit yeni = eski;
    yeni.birim_fiyat = d("12.50");
    // Numbers are compared by value, so 12.5 against 12.50 is no difference.
    EXPECT_EQ(farklar(eski, yeni), QString());

    yeni.birim_fiyat = d("13");
    yeni.para = u"EUR"_s;
    EXPECT_EQ(farklar(eski, yeni), u"Alış fiyatı: 12,5 → 13; Para: TRY → EUR"_s);

    zm::katalog::Kayit bos;
    zm::katalog::Kayit dolu;
    dolu.birim_fiyat = d("12.50");
    dolu.tanim = u"Vida"_s;
    dolu.tarih = u"2026-11-01"_s;
    bos.tarih = u"2026-10-01"_s;
    // An empty side shows as a dash, dates keep their stored form here, and the entries follow the
    // field order rather than the order of assignment above.
    EXPECT_EQ(farklar(bos, dolu), u"Tanım: — → Vida; Alış fiyatı: — → 12,5; Tarih: 2026-10-01 → 2026-11-01"_s);

    zm::katalog::Kayit tercihli;
    tercihli.tercih = true;
    EXPECT_EQ(farklar(zm::katalog::Kayit{}, tercihli), u"Tercih: hayır → evet"_s);
}
