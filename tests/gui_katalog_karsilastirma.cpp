// The supplier comparison: TRY values at the cost file's rates, the record the cost uses, and
// preference changes made at once in the shared catalogue.

#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::katalog::KayitP;
using zm::pencere::KarsilastirmaPenceresi;

namespace {

// Tests the comparison window directly on a catalogue, with no main window around it. Pencere
// holds the catalogue, the window built on it and the warnings that the window reports; a test
// reads the table by row and column, makes a row current with sec() and calls tercih(), then looks
// at both the table and the catalogue, since the window changes that same catalogue. ozet() builds
// the summary text expected for a count, a supplier and a reason. Records are in TRY, not
// preferred and of item K-1 unless a test says otherwise.
KayitP kayit(const QString& tedarikci, const char* fiyat, const QString& para = u"TRY"_s, bool tercih = false,
             const QString& kod = u"K-1"_s) {
    auto k = std::make_shared<Kayit>();
    k->kod = kod;
    k->tedarikci = tedarikci;
    if (fiyat) k->birim_fiyat = zm::Ondalik(std::string_view(fiyat));
    k->para = para;
    k->tercih = tercih;
    return k;
}

// The currency codes and rates are written as plain literals; a rate is the TRY value of one unit,
// so 35.5 for EUR turns 2 EUR into 71 TRY.
zm::katalog::Kurlar kurlar(std::initializer_list<std::pair<const char*, const char*>> ciftler) {
    zm::katalog::Kurlar k;
    for (const auto& [para, kur] : ciftler) k.insert({QString::fromUtf8(para), zm::Ondalik(std::string_view(kur))});
    return k;
}

// Member order matters: the window works on katalog and reports into uyarilar, so both are
// declared before it and outlive it. The callback holds this, so an instance must stay where it
// was built.
struct Pencere {
    Katalog katalog;
    QStringList uyarilar;
    std::unique_ptr<KarsilastirmaPenceresi> p;

    Pencere(zm::katalog::Kayitlar kayitlar, zm::katalog::Kurlar kur = {}, const QString& kimlik = u"k:K-1"_s)
        : katalog(std::move(kayitlar)) {
        // There is no parent widget, which leaves the unique_ptr as the only owner. A warning adds
        // two entries to uyarilar, its title and its text.
        p = std::make_unique<KarsilastirmaPenceresi>(nullptr, katalog, kimlik, std::move(kur),
                                                     [this](const QString& b, const QString& m) { uyarilar << b << m; });
    }
    // The cell must exist: the item is used without a check, so r has to be below the row count.
    QString hucre(int r, int c) const { return p->tablo->item(r, c)->text(); }
    QStringList sutun(int c) const {
        QStringList s;
        for (int r = 0; r < p->tablo->rowCount(); ++r) s << hucre(r, c);
        return s;
    }
    void sec(int r) { p->tablo->setCurrentCell(r, 0); }
};

// The supplier must be passed as the label shows it, already escaped for HTML. An empty reason
// still leaves its pair of brackets.
QString ozet(const QString& sayi, const QString& tedarikci, const QString& neden) {
    return u"<b>"_s + sayi + u" tedarikçi.</b> Maliyette kullanılan: "_s + tedarikci + u" ("_s + neden +
           u"). Kural: tercih edilen; yoksa TL karşılığı en düşük olan (kurlar maliyet sayfasından)."_s;
}

}  // namespace

TEST(KarsilastirmaPenceresi, KurulusVeSutunlar) {
    // The record of item K-2 sits between the two of K-1, so table rows and catalogue indexes
    // differ.
    Pencere w({kayit(u"A"_s, "10"), kayit(u"B"_s, "5", u"TRY"_s, false, u"K-2"_s), kayit(u""_s, "12.345")});
    EXPECT_EQ(w.p->windowTitle(), u"Tedarikçileri karşılaştır — K-1"_s);
    EXPECT_EQ(w.p->size(), QSize(820, 360));
    EXPECT_EQ(KarsilastirmaPenceresi::SUTUNLAR,
              (QStringList{u"Tedarikçi"_s, u"Alış fiyatı"_s, u"Para"_s, u"TL karşılığı"_s, u"Tarih"_s, u"Tercih"_s,
                           u"Maliyette"_s}));
    // siralar() gives catalogue indexes by row: row 1 is catalogue record 2.
    EXPECT_EQ(w.p->siralar(), (std::vector<qsizetype>{0, 2}));
    // A record without a supplier is shown as a dash.
    EXPECT_EQ(w.sutun(0), (QStringList{u"A"_s, u"—"_s}));
    // Three significant decimals as a price, two rounded half up as TRY: TRY is rate 1 always.
    EXPECT_EQ(w.hucre(1, 1), u"12,345"_s);
    EXPECT_EQ(w.hucre(1, 3), u"12,35"_s);
    EXPECT_EQ(w.p->tablo->item(1, 3)->textAlignment(), int(zm::pencere::SAG));
    // 10 is below 12.345, so the first row is the one used in the cost.
    EXPECT_EQ(w.sutun(6), (QStringList{u"◀ bu"_s, QString()}));
    EXPECT_EQ(w.p->ozet->text(), ozet(u"2"_s, u"A"_s, u"en ucuz"_s));
    EXPECT_FALSE(w.p->degisti);
}

TEST(KarsilastirmaPenceresi, MaliyetteKullanilanKayit) {
    // One case: tl and isaret list the expected TRY and mark columns from the top row down.
    struct Durum {
        const char* ad;
        zm::katalog::Kayitlar kayitlar;
        zm::katalog::Kurlar kurlar;
        QStringList tl, isaret;
        QString ozet;
    };
    // At 35.5, 2 EUR is 71,00: it wins against 100 and, level with 71, loses to the earlier row.
    // Without a rate, 1 EUR does not beat 100 TRY although its number is smaller, and the reason
    // adds the missing rate. When both records are in USD without a rate, the plain amounts decide
    // and 2 beats 3. With no prices at all the first record is taken.
    const Durum durumlar[] = {
        {"tercih pahalıyı da seçer",
         {kayit(u"A"_s, "5"), kayit(u"B"_s, "9", u"TRY"_s, true)},
         {},
         {u"5,00"_s, u"9,00"_s},
         {QString(), u"◀ bu"_s},
         ozet(u"2"_s, u"B"_s, u"tercih"_s)},
        {"EUR kuruyla en ucuz",
         {kayit(u"A"_s, "100"), kayit(u"B"_s, "2", u"EUR"_s)},
         kurlar({{"EUR", "35.5"}}),
         {u"100,00"_s, u"71,00"_s},
         {QString(), u"◀ bu"_s},
         ozet(u"2"_s, u"B"_s, u"en ucuz"_s)},
        {"eşit TL değerinde öndeki",
         {kayit(u"A"_s, "71"), kayit(u"B"_s, "2", u"EUR"_s)},
         kurlar({{"EUR", "35.5"}}),
         {u"71,00"_s, u"71,00"_s},
         {u"◀ bu"_s, QString()},
         ozet(u"2"_s, u"A"_s, u"en ucuz"_s)},
        {"EUR kuru yok",
         {kayit(u"A"_s, "100"), kayit(u"B"_s, "1", u"EUR"_s)},
         kurlar({{"USD", "30"}}),
         {u"100,00"_s, u"EUR kuru yok"_s},
         {u"◀ bu"_s, QString()},
         ozet(u"2"_s, u"A"_s, u"en ucuz, kur yok"_s)},
        {"iki USD kursuz",
         {kayit(u"A"_s, "3", u"USD"_s), kayit(u"B"_s, "2", u"USD"_s)},
         {},
         {u"USD kuru yok"_s, u"USD kuru yok"_s},
         {QString(), u"◀ bu"_s},
         ozet(u"2"_s, u"B"_s, u"en ucuz"_s)},
        {"fiyatsız",
         {kayit(u"A"_s, nullptr), kayit(u""_s, nullptr)},
         {},
         {QString(), QString()},
         {u"◀ bu"_s, QString()},
         ozet(u"2"_s, u"A"_s, u"fiyatsız"_s)},
        {"adlar kaçışlı",
         {kayit(u"<i>Ay & Co</i>"_s, "1")},
         {},
         {u"1,00"_s},
         {u"◀ bu"_s},
         ozet(u"1"_s, u"&lt;i&gt;Ay &amp; Co&lt;/i&gt;"_s, u"en ucuz"_s)},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Pencere w(d.kayitlar, d.kurlar);
        EXPECT_EQ(w.sutun(3), d.tl);
        EXPECT_EQ(w.sutun(6), d.isaret);
        EXPECT_EQ(w.p->ozet->text(), d.ozet);
    }
}

TEST(KarsilastirmaPenceresi, TarihVeBilinmeyenKimlik) {
    auto k = kayit(u"A"_s, "1");
    // A date in ISO form is shown in Turkish order, while text that is no date is shown as it
    // stands.
    k->tarih = u"2026-11-01"_s;
    auto serbest = kayit(u"B"_s, "2");
    serbest->tarih = u"Kasım"_s;
    Pencere w({k, serbest});
    EXPECT_EQ(w.sutun(4), (QStringList{u"01.11.2026"_s, u"Kasım"_s}));

    // An identity that no record has gives an empty table, a count of 0, a dash for the supplier
    // and no reason.
    Pencere yok({kayit(u"A"_s, "1")}, {}, u"k:YOK"_s);
    EXPECT_EQ(yok.p->tablo->rowCount(), 0);
    EXPECT_EQ(yok.p->ozet->text(), ozet(u"0"_s, u"—"_s, QString()));
    // An empty table has no cell to make current, so tercih() finds no row and leaves the
    // catalogue untouched.
    yok.sec(0);
    yok.p->tercih(true);
    EXPECT_FALSE(yok.p->degisti);
    EXPECT_FALSE(yok.katalog.degisti);
}

TEST(KarsilastirmaPenceresi, TercihYapVeKaldir) {
    Pencere w({kayit(u"A"_s, "5", u"TRY"_s, true), kayit(u"B"_s, "9"), kayit(u"C"_s, "7")});
    // Without a current row both buttons do nothing.
    w.p->tercih(false);
    EXPECT_FALSE(w.p->degisti);
    EXPECT_FALSE(w.katalog.degisti);

    w.sec(1);
    w.p->tercih(true);
    EXPECT_TRUE(w.p->degisti);
    EXPECT_TRUE(w.katalog.degisti);
    // Preferring B took the flag from A: an item has one preferred supplier at a time. B is then
    // used at 9 although A costs 5.
    EXPECT_EQ(w.sutun(5), (QStringList{QString(), u"evet"_s, QString()}));
    EXPECT_EQ(w.sutun(6), (QStringList{QString(), u"◀ bu"_s, QString()}));
    EXPECT_EQ(w.p->ozet->text(), ozet(u"3"_s, u"B"_s, u"tercih"_s));
    EXPECT_FALSE(w.katalog.kayitlar()[0]->tercih);

    // The row is made current again, so the test does not rely on the current cell outliving the
    // table's refresh.
    w.sec(1);
    w.p->tercih(false);
    EXPECT_EQ(w.sutun(5), (QStringList{QString(), QString(), QString()}));
    // With no preference left the lowest price decides again: A at 5, before C at 7 and B at 9.
    EXPECT_EQ(w.sutun(6), (QStringList{u"◀ bu"_s, QString(), QString()}));
    EXPECT_EQ(w.p->ozet->text(), ozet(u"3"_s, u"A"_s, u"en ucuz"_s));

    // Clearing a flag that is not set still counts as a change.
    Pencere ayni({kayit(u"A"_s, "5"), kayit(u"B"_s, "9")});
    ayni.sec(1);
    ayni.p->tercih(false);
    EXPECT_TRUE(ayni.p->degisti);
    EXPECT_TRUE(ayni.katalog.degisti);
    EXPECT_TRUE(ayni.uyarilar.isEmpty());
}

TEST(KarsilastirmaPenceresi, ReddedilenDegisiklikGosterilir) {
    // Two records of one item and supplier (a file edited by hand): the catalogue refuses the change.
    Pencere w({kayit(u"Demir"_s, "5"), kayit(u"DEMİR"_s, "6")});
    w.sec(0);
    w.p->tercih(true);
    EXPECT_EQ(w.uyarilar, (QStringList{u"Katalog"_s, u"Bu kalem bu tedarikçiyle katalogda başka bir kayıtta var."_s}));
    // A refused change leaves no trace: neither flag is raised, the record keeps its old
    // preference and the column stays empty.
    EXPECT_FALSE(w.p->degisti);
    EXPECT_FALSE(w.katalog.degisti);
    EXPECT_FALSE(w.katalog.kayitlar()[0]->tercih);
    EXPECT_EQ(w.sutun(5), (QStringList{QString(), QString()}));
}
