/*
 * Drives the table model directly, without a view: rows are filled in, sorted, filtered and read
 * back as a view would read them. The model keeps the source rows apart from the displayed order,
 * and kaynak leads from a displayed row back to its source position. The recorded sort column and
 * the filter outlast a refill and are applied to the new rows. Sorting is stable, so the order of
 * earlier calls shows in the results.
 */
#include "zm/pencere/cerceve/tablo.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::pencere::Tablo;

namespace {

// Two columns: a text column and a number column.
Tablo* yeni_tablo() {
    auto* t = new Tablo({{u"Ad"_s, false}, {u"Tutar"_s, true}});
    // The tester watches the model's signals and indexes during every test and aborts at the first
    // breach of Qt's model rules. It is a child of the model and goes with it; the caller owns the
    // model.
    new QAbstractItemModelTester(t, QAbstractItemModelTester::FailureReportingMode::Fatal, t);
    return t;
}

// Reads the rows as displayed, so the result shows sorting and filtering together.
QStringList sutun(const Tablo& t, int c) {
    QStringList s;
    for (int r = 0; r < t.rowCount(); ++r) s.append(t.data(t.index(r, c)).toString());
    return s;
}

std::optional<Ondalik> d(const char* metin) { return Ondalik(std::string_view(metin)); }

// Rows (name, amount); an amount of nullptr is absent.
void doldur(Tablo& t, const std::vector<std::pair<QString, const char*>>& satirlar) {
    // Texts and numbers are parallel lists, with one entry per column in each row. The text column
    // has no number; an absent amount has an empty text and no number, which is different from
    // zero.
    QList<QStringList> metin;
    QList<Tablo::Sayilar> sayi;
    for (const auto& [ad, tutar] : satirlar) {
        metin.append({ad, tutar ? QString::fromLatin1(tutar) : QString()});
        sayi.append({std::nullopt, tutar ? d(tutar) : std::nullopt});
    }
    t.doldur(metin, sayi);
}

}  // namespace

TEST(Tablo, YeniModelBosVeBasliklariGosterir) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->headerData(0, Qt::Horizontal).toString(), u"Ad"_s);
    EXPECT_FALSE(t->headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(t->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    doldur(*t, {{u"a"_s, "1"}});
    // Cells have no children: for a valid parent both counts must be 0, or a view would take the
    // table for a tree.
    EXPECT_EQ(t->rowCount(t->index(0, 0)), 0);
    EXPECT_EQ(t->columnCount(t->index(0, 0)), 0);
}

TEST(Tablo, SayiSutunuBoslariOnceYaDaSonaKoyarVeKararlidir) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    // "5" and "5.0" are equal as numbers, so a stays before d in both directions. Rows without an
    // amount come first ascending and last descending.
    doldur(*t, {{u"a"_s, "5"}, {u"b"_s, nullptr}, {u"c"_s, "2.50"}, {u"d"_s, "5.0"}, {u"e"_s, nullptr}});
    t->sort(1, Qt::AscendingOrder);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"b"_s, u"e"_s, u"c"_s, u"a"_s, u"d"_s}));
    t->sort(1, Qt::DescendingOrder);
    // Descending keeps equal keys in their present order: not the ascending list read backwards.
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"a"_s, u"d"_s, u"c"_s, u"b"_s, u"e"_s}));
}

TEST(Tablo, EsitSayilarOncekiSiralamayiKorurDoldurmaKaynakSirasinaDoner) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    const std::vector<std::pair<QString, const char*>> satirlar{
        {u"Demir"_s, "1"}, {u"Cam"_s, "1"}, {u"Çelik"_s, "2"}, {u"Bakır"_s, "1"}};
    doldur(*t, satirlar);
    // The second sort keeps the order of the first among equal amounts: Bakır, Cam and Demir all
    // have 1 and stay alphabetical, then Çelik follows with 2.
    t->sort(0);
    t->sort(1);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"Bakır"_s, u"Cam"_s, u"Demir"_s, u"Çelik"_s}));
    doldur(*t, satirlar);  // same column recorded: ties now come in source order
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"Demir"_s, u"Cam"_s, u"Bakır"_s, u"Çelik"_s}));
}

TEST(Tablo, EksiBirSutunuSiralamayiBirakirSonrakiDoldurmaKaynakSirasi) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    doldur(*t, {{u"b"_s, "1"}, {u"a"_s, "2"}});
    t->sort(0);
    // -1 leaves the rows as they stand but gives up the recorded column, so a refill has nothing
    // to sort by and shows the source order.
    t->sort(-1);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"a"_s, u"b"_s}));
    t->sort(7);  // outside the table: recorded, nothing reorders
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"a"_s, u"b"_s}));
    doldur(*t, {{u"b"_s, "1"}, {u"a"_s, "2"}});
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"b"_s, u"a"_s}));
}

TEST(Tablo, SayilarVerilmeyenSayiSutunuSiralamayiDegistirmez) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    // The texts look like numbers, but no numbers are given. A number column sorts by the given
    // values alone and doesn't read its texts, so the rows stay put.
    t->doldur({{u"b"_s, u"2"_s}, {u"a"_s, u"1"_s}});
    t->sort(1);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"b"_s, u"a"_s}));
}

TEST(Tablo, MetinSiralamasiTurkceVeSayiDegerli) {
    struct Durum {
        QStringList girdi, beklenen;
    };
    // Ç is a letter of its own between C and D, while plain code point order would put it after
    // every unaccented capital. Runs of digits compare by value, so K2 comes before K10.
    const Durum durumlar[] = {
        {{u"Demir"_s, u"Çelik"_s, u"Cam"_s}, {u"Cam"_s, u"Çelik"_s, u"Demir"_s}},
        {{u"K10"_s, u"K2"_s}, {u"K2"_s, u"K10"_s}},
        // I pairs with ı and İ with i: IRMAK and ırmak tie (order kept) and come before irmak.
        {{u"irmak"_s, u"ırmak"_s, u"IRMAK"_s}, {u"ırmak"_s, u"IRMAK"_s, u"irmak"_s}},
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        SCOPED_TRACE(girdi.join(u", "_s).toStdString());
        std::unique_ptr<Tablo> t(yeni_tablo());
        QList<QStringList> satirlar;
        for (const QString& s : girdi) satirlar.append({s, QString()});
        t->doldur(satirlar);
        t->sort(0);
        EXPECT_EQ(sutun(*t, 0), beklenen);
    }
}

TEST(Tablo, SuzmeDortIHarfiniBirTutarKosulIleBirlesir) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    t->doldur({{u"INOX vida"_s, u""_s}, {u"Cam"_s, u"İnox"_s}, {u"ınox"_s, u"1"_s}, {u"çelik"_s, u"2"_s}});
    // Outer spaces are dropped and I, ı, İ and i count as one letter. Any cell may match: Cam is
    // found through the "İnox" in its second column.
    t->suz(u"  inox "_s);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"INOX vida"_s, u"Cam"_s, u"ınox"_s}));

    // The condition receives source positions, here 1 and 3, and an empty text filters nothing.
    t->suz(QString(), [](int kaynak) { return kaynak % 2 == 1; });
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"Cam"_s, u"çelik"_s}));

    // Both must hold: the text matches rows 0, 1 and 2, and the condition takes out row 1.
    t->suz(u"inox"_s, [](int kaynak) { return kaynak != 1; });
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"INOX vida"_s, u"ınox"_s}));

    // A call replaces the text and the condition together. Blank text without a condition shows
    // all 4 rows again.
    t->suz(u"   "_s);
    EXPECT_EQ(t->rowCount(), 4);
}

TEST(Tablo, SuzmeHucrelerArasindaEslesmez) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    t->doldur({{u"ab"_s, u"cd"_s}});
    // "bc" would appear only if "ab" and "cd" were joined without a separator.
    t->suz(u"bc"_s);
    EXPECT_EQ(t->rowCount(), 0);
}

// A refill under a text filter filters the new rows by their own texts, also when their number
// stays the same.
TEST(Tablo, SuzgecYenidenDoldurulanSatirlaraUygulanir) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    t->doldur({{u"inox"_s, u""_s}, {u"cam"_s, u""_s}});
    t->suz(u"inox"_s);
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"inox"_s}));
    // Two rows again, but now the second one matches. Matches remembered from the old rows would
    // show the first.
    t->doldur({{u"cam"_s, u""_s}, {u"çelik"_s, u"İNOX"_s}});
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"çelik"_s}));
    t->doldur({{u"a"_s, u""_s}, {u"ınox"_s, u""_s}, {u"b"_s, u""_s}});
    EXPECT_EQ(sutun(*t, 0), (QStringList{u"ınox"_s}));
    t->suz(QString());
    EXPECT_EQ(t->rowCount(), 3);
}

TEST(Tablo, KaynakSiralamaVeSuzmedenSonraKaynakKonumunuVerir) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    doldur(*t, {{u"c"_s, "3"}, {u"a"_s, "1"}, {u"b"_s, "2"}, {u"x"_s, "9"}});
    t->sort(1, Qt::DescendingOrder);
    // Descending by amount the source order is 3, 0, 2, 1; the condition removes 3 and leaves 0,
    // 2, 1. A row past the end gives -1.
    t->suz(QString(), [](int k) { return k != 3; });
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->kaynak(0), 0);
    EXPECT_EQ(t->kaynak(1), 2);
    EXPECT_EQ(t->kaynak(2), 1);
    EXPECT_EQ(t->kaynak(3), -1);
}

TEST(Tablo, RenkVeHizalama) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    // Colours run parallel to the source rows, one per row and valid for all its cells;
    // std::nullopt leaves a row without a background.
    t->doldur({{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}}, std::nullopt,
              QList<std::optional<QColor>>{zm::pencere::KIRMIZI, std::nullopt, QColor(u"#fbe3e1"_s)});
    const QVariant a = t->data(t->index(0, 0), zm::pencere::ZEMIN);
    const QVariant c = t->data(t->index(2, 1), zm::pencere::ZEMIN);
    ASSERT_TRUE(a.canConvert<QBrush>());
    EXPECT_EQ(a.value<QBrush>().color(), zm::pencere::KIRMIZI);
    EXPECT_EQ(a.value<QBrush>(), c.value<QBrush>());
    EXPECT_FALSE(t->data(t->index(1, 0), zm::pencere::ZEMIN).isValid());
    // Alignment follows the column's number flag: right for amounts, nothing for texts, which
    // leaves the view's default.
    EXPECT_EQ(t->data(t->index(0, 1), zm::pencere::HIZALA).value<Qt::Alignment>(), zm::pencere::SAG);
    EXPECT_FALSE(t->data(t->index(0, 0), zm::pencere::HIZALA).isValid());
    EXPECT_FALSE(t->data(t->index(0, 0), Qt::ToolTipRole).isValid());
}

TEST(Tablo, GenislikBaslikVeEnUzunMetindenSinirli) {
    std::unique_ptr<Tablo> t(yeni_tablo());
    const QFontMetrics olcu(QApplication::font());
    // With no rows the header alone decides the width, plus 18 pixels.
    t->doldur({});
    EXPECT_EQ(t->genislikler(olcu),
              (QList<int>{olcu.horizontalAdvance(u"Ad"_s) + 18, olcu.horizontalAdvance(u"Tutar"_s) + 18}));
    // Every row counts, filtered or not; the cap holds.
    t->doldur({{u"WW"_s, u"1"_s}, {u"iii"_s, u"2"_s}, {QString(200, u'x'), u"3"_s}});
    // The filter shows only "WW", yet the hidden text of 200 letters still sets the width, which
    // stops at 380. Widths therefore don't jump while the user types a filter.
    t->suz(u"ww"_s);
    const QList<int> g = t->genislikler(olcu);
    EXPECT_EQ(g.at(0), 380);
    // The drawn width decides, not the number of characters: a maker in capitals is not clipped.
    const QString genis = u"WMWMWMWM"_s, dar = u"iiiiiiiiiiii"_s;
    // Guards the test itself: in a font with equal letter widths the 12 narrow letters would be
    // wider than the 8 broad ones, and the check below would prove nothing.
    ASSERT_GT(olcu.horizontalAdvance(genis), olcu.horizontalAdvance(dar));
    t->doldur({{dar, u"1"_s}, {genis, u"2"_s}});
    EXPECT_EQ(t->genislikler(olcu).at(0), olcu.horizontalAdvance(genis) + 18);
}
