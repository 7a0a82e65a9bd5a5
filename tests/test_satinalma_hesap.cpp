// Combining projects into purchase lines, order quantities with bar cutting, and the supplier views.

#include "destek/satinalma.h"
#include "zm/levha/levha.h"
#include "zm/maliyet/maliyet.h"
#include "zm/satinalma/satinalma.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::satinalma;
using katalog::Kayit;

namespace {

// Amounts are given as text so that a figure like 2.5 reaches Ondalik as written, without first
// passing through a binary double.
Ondalik D(const char* t) { return Ondalik(t); }

// ---- Order quantities -----------------------------------------------------------------------

AlimSatiri cubuk_satiri(const char* birim, const char* miktar, std::optional<Ondalik> paket,
                        std::vector<Parca> parcalar = {}) {
    // Only the inputs of the order calculation are set here. The order quantity, package count and
    // texts keep their defaults until siparis fills them in.
    AlimSatiri a;
    a.birim = QString::fromUtf8(birim);
    a.miktar = D(miktar);
    a.paket = paket;
    a.parcalar = std::move(parcalar);
    return a;
}

}  // namespace

// An order is rounded up to whole packages, by one of two routes. In a length unit, whole-number
// pieces that add up exactly to the quantity are laid out on bars; otherwise the quantity is
// divided by the package. Three pieces of 4 m on 6 m bars need 3 bars, where 12 / 6 would give
// only 2. A layout is done for 50000 pieces but not for 50001, and the info text tells which route
// was taken.
TEST(Siparis, BoyVePaketKurallari) {
    // The pieces add up to 7.5 + 3 + 7 + 5 = 22.5, the quantity of the first row, so they are laid
    // out. The 7 m piece takes one bar, the five of 2.5 m open three more, and the three of 1 m
    // fill what is left of those. That makes 4 bars, or 24 m.
    const std::vector<Parca> ornek = {{D("2.5"), D("3")}, {D("1"), D("3")}, {D("7"), D("1")}, {D("2.50"), D("2")}};
    // Rows come in near pairs that differ in one condition. With 14 m asked but only 12 m of
    // pieces, or with 2.5 pieces of 4 m, the layout is dropped for plain division. A package that
    // is absent, zero or negative leaves the order equal to the quantity with no package count,
    // and so does a quantity of zero.
    const struct {
        const char* ad;
        AlimSatiri satir;
        std::optional<Ondalik> siparis;
        std::optional<Ondalik> paket_sayisi;
        // The wording is part of what is checked: "boy" appears only after a layout, and the
        // "yaklaşık" note where a weight was divided by the package.
        QString bilgi;
        QString durum;
    } durumlar[] = {
        {"isleyen ornek", cubuk_satiri("MTR", "22.5", D("6"), ornek), D("24"), D("4"),
         u"4 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s, u"parça boydan uzun (7 > 6 m)"_s},
        {"ayni miktar kilogramda",
         cubuk_satiri("KGM", "22.5", D("6")),
         D("24"),
         D("4"),
         u"4 × 6 kg (yaklaşık: yerleşim yapılmadı)"_s,
         {}},
        {"uc 4 m parca 6 m boyda",
         cubuk_satiri("m", "12", D("6"), {{D("4"), D("3")}}),
         D("18"),
         D("3"),
         u"3 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s,
         {}},
        {"boy kadar parca",
         cubuk_satiri("m", "12", D("6"), {{D("6"), D("2")}}),
         D("12"),
         D("2"),
         u"2 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s,
         {}},
        {"parcalar miktardan az", cubuk_satiri("m", "14", D("6"), {{D("4"), D("3")}}), D("18"), D("3"), u"3 × 6 m"_s, {}},
        {"kesirli adet", cubuk_satiri("m", "10", D("6"), {{D("4"), D("2.5")}}), D("12"), D("2"), u"2 × 6 m"_s, {}},
        {"50000 parca yerlesir",
         cubuk_satiri("mm", "50000", D("6000"), {{D("1"), D("50000")}}),
         D("54000"),
         D("9"),
         u"9 boy × 6.000 mm (parça boylarıyla yerleşim, testere payı yok)"_s,
         {}},
        {"50001 parca yuvarlanir",
         cubuk_satiri("mm", "50001", D("6000"), {{D("1"), D("50001")}}),
         D("54000"),
         D("9"),
         u"9 × 6.000 mm"_s,
         {}},
        {"tanınmayan birim", cubuk_satiri("kutu", "25", D("10")), D("30"), D("3"), u"3 × 10 kutu"_s, {}},
        {"ton", cubuk_satiri("TNE", "2.5", D("1")), D("3"), D("3"), u"3 × 1 t (yaklaşık: yerleşim yapılmadı)"_s, {}},
        {"tam bolunen", cubuk_satiri("adet", "24", D("6")), D("24"), D("4"), u"4 × 6 adet"_s, {}},
        {"binlik ayraçsız sayı", cubuk_satiri("adet", "12500", D("10")), D("12500"), D("1250"), u"1250 × 10 adet"_s, {}},
        {"paket yok", cubuk_satiri("m", "5", std::nullopt), D("5"), std::nullopt, {}, {}},
        {"paket sifir", cubuk_satiri("m", "5", D("0")), D("5"), std::nullopt, {}, {}},
        {"paket eksi", cubuk_satiri("m", "5", D("-6")), D("5"), std::nullopt, {}, {}},
        {"miktar sifir", cubuk_satiri("m", "0", D("6")), D("0"), std::nullopt, {}, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // siparis writes its results into the line it is given, so each row works on a copy and
        // the const table stays as written.
        AlimSatiri a = d.satir;
        siparis(a);
        EXPECT_EQ(a.siparis_miktari, d.siparis);
        EXPECT_EQ(a.paket_sayisi, d.paket_sayisi);
        EXPECT_EQ(a.bilgi, d.bilgi);
        EXPECT_EQ(a.durum, d.durum);
    }
}

// Texts already on the line survive: the info is appended after "; ", while a status that is
// already set keeps its place. The single 7 m piece counts as 1 bar although it is longer than the
// 6 m bar; dividing 7 by 6 would have given 2.
TEST(Siparis, VarOlanMetinler) {
    AlimSatiri a = cubuk_satiri("m", "7", D("6"), {{D("7"), D("1")}});
    a.durum = u"projelerde türü farklı (Malzeme / Diğer)"_s;
    a.bilgi = u"kod"_s;
    siparis(a);
    EXPECT_EQ(a.durum, u"projelerde türü farklı (Malzeme / Diğer)"_s);  // over-long not reported then
    EXPECT_EQ(a.bilgi, u"kod; 1 boy × 6 m (parça boylarıyla yerleşim, testere payı yok)"_s);
}

// A sheet plan takes precedence over package rounding. The order is the quantity less the stock
// weight, 850 - 140.5 = 709.5 kg, and the package of 6 is ignored, so no package count is set.
TEST(Siparis, LevhaPlani) {
    AlimSatiri a = cubuk_satiri("kg", "850", D("6"));
    // The key is the sheet size; the value holds the total number of sheets and how many of them
    // come from stock. Here 4 - 1 = 3 are bought. The size entered second is named first in the
    // text, so the text goes by size and not by order of entry.
    a.levhalar[{D("1500"), D("3000")}] = {D("4"), D("1")};
    a.levhalar[{D("1250"), D("2500")}] = {D("2"), D("0")};
    a.stok_kg = D("140.5");
    siparis(a);
    EXPECT_EQ(a.siparis_miktari, D("709.5"));
    EXPECT_FALSE(a.paket_sayisi);
    EXPECT_EQ(a.bilgi, u"levha planı: 1250×2500 mm: 2 levha alınır; 1500×3000 mm: 3 levha alınır (1 levha stoktan)"_s);

    // Stock may exceed the need: 100 - 120 would be -20 kg, and the order stops at zero. The 2.5
    // mm side also shows that sizes are written with a decimal comma.
    AlimSatiri fazla = cubuk_satiri("kg", "100", std::nullopt);
    fazla.levhalar[{D("2.5"), D("3000")}] = {D("1"), D("1")};
    fazla.stok_kg = D("120");
    siparis(fazla);
    EXPECT_EQ(fazla.siparis_miktari, D("0"));
    EXPECT_EQ(fazla.bilgi, u"levha planı: 2,5×3000 mm: 0 levha alınır (1 levha stoktan)"_s);
}

// boy_sayisi returns the number of bars and the longest piece that does not fit on one. Lengths or
// counts of zero or less are skipped, so a 9 m piece counted -1 is not reported as over-long
// either. Fractional counts are cut down: 2.9 pieces of 3 m become 2 and share one 6 m bar. Each
// over-long piece takes a bar of its own, so 6.5 and 7 give 2 bars and report 7.
TEST(BoySayisi, Durumlar) {
    const struct {
        const char* ad;
        std::vector<Parca> parcalar;
        Ondalik boy;
        Ondalik sayi;
        std::optional<Ondalik> en_uzun;
    } durumlar[] = {
        {"bos", {}, D("6"), D("0"), std::nullopt},
        {"sifir ve eksiler",
         {{D("0"), D("3")}, {D("2"), D("0")}, {D("-1"), D("2")}, {D("9"), D("-1")}},
         D("6"),
         D("0"),
         std::nullopt},
        {"2.5 ile 2.50 tek boy", {{D("2.5"), D("2")}, {D("2.50"), D("2")}}, D("5"), D("2"), std::nullopt},
        {"6.5 ve 7", {{D("6.5"), D("1")}, {D("7"), D("1")}}, D("6"), D("2"), D("7")},
        {"6 ve 4", {{D("6"), D("1")}, {D("4"), D("1")}}, D("6"), D("2"), std::nullopt},
        {"kesirli adet kesilir", {{D("3"), D("2.9")}}, D("6"), D("1"), std::nullopt},
        // Bars opened for 2.5 are filled by 1 before a new one opens: [0, 0, 0, 2.5].
        {"ilk uyan", {{D("2.5"), D("5")}, {D("1"), D("3")}, {D("7"), D("1")}}, D("6"), D("4"), D("7")},
        // Each bar of a stretch takes as many as fit: 4 bars of 1.5 free take 1 each, then 0.4 x 10.
        {"parcali dolum", {{D("4.5"), D("4")}, {D("1.5"), D("3")}, {D("0.4"), D("10")}}, D("6"), D("5"), std::nullopt},
        {"cok buyuk adet", {{D("1"), D("1000000000000000000000")}}, D("6"), D("166666666666666666667"), std::nullopt},
    };
    // The last row asks for 10^21 pieces of 1 m, six to a bar, and expects 10^21 / 6 rounded up.
    // That count does not fit in 64 bits and could not be reached by placing pieces one at a time,
    // so bars have to be counted in groups with decimal numbers.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto [sayi, en_uzun] = boy_sayisi(d.parcalar, d.boy);
        EXPECT_EQ(sayi, d.sayi);
        EXPECT_EQ(en_uzun, d.en_uzun);
    }
}

// ---- Combining ------------------------------------------------------------------------------

namespace {

// A list item in short form. The defaults let a row of just a code and a quantity stand for a
// ready-made article counted in pieces, and later fields are named only where a test needs them.
struct K {
    // When empty, the loader makes up a key from the item's position in the list, such as "a4" for
    // the fifth item.
    QString kod;
    const char* miktar;
    QString birim = u"adet"_s;
    QString tip = u"norm"_s;
    QString tanim = {};
    QString siparis_no = {};
    QString uretici = {};
    // A text here marks the row as unreadable. Such a row is counted and warned about, but it is
    // not bought.
    QString hata = {};
    // Weight per metre, from which the approximate weight note of a line in metres is worked out.
    std::optional<Ondalik> kg_m = {};
    bool kestirim = false;
};

struct P {
    // When empty, the project is shown under its file name without the extension.
    QString proje_kodu;
    std::vector<K> kalemler;
    std::vector<std::pair<QString, const char*>> kurlar = {};
    // Keyed by the item key, which the loader makes equal to the code for items that have one.
    std::map<QString, maliyet::KalemAyari> ayarlar = {};
};

// A loader over projects held in memory, by path.
struct Bellek {
    std::map<QString, P> projeler;
    // The returned loader holds a pointer to this object, so it must not outlive it. Projects are
    // looked up at the time of the call, so entries added or changed after the loader was made are
    // seen too.
    Yukleyici yukleyici() const {
        return [this](const QString& yol) {
            const auto p = projeler.find(yol);
            // Stands in for a file that cannot be opened. hesapla is expected to catch this and
            // put the text in the status of that project alone.
            if (p == projeler.end()) throw ProjeHatasi(u"açılamadı: "_s + yol);
            // Each call builds a new list, so two loads of one path do not share a list object.
            auto l = std::make_shared<liste::ParcaListesi>();
            int i = 0;
            for (const K& k : p->second.kalemler) {
                liste::Kalem kalem;
                // The index goes up for coded items too, so made-up keys follow the position in
                // the list and stay distinct within it.
                kalem.anahtar = k.kod.isEmpty() ? u"a"_s + QString::number(i) : k.kod;
                ++i;
                kalem.kod = k.kod;
                kalem.miktar = D(k.miktar);
                kalem.birim = k.birim;
                kalem.tip = k.tip;
                kalem.tanim = k.tanim;
                kalem.siparis_no = k.siparis_no;
                kalem.uretici = k.uretici;
                kalem.hata = k.hata;
                kalem.kg_m = k.kg_m;
                kalem.kestirim = k.kestirim;
                l->kalemler.append(kalem);
            }
            ProjeYuklemesi y{l, {}, {}};
            y.dosya.proje_kodu = p->second.proje_kodu;
            for (const auto& [para, kur] : p->second.kurlar) y.dosya.kurlar[para] = maliyet::Kur{D(kur)};
            for (const auto& [anahtar, ayar] : p->second.ayarlar) y.dosya.kalemler[anahtar] = ayar;
            return y;
        };
    }
    AlimSonucu hesapla(const std::vector<std::pair<QString, const char*>>& adetler,
                       const katalog::Katalog* katalog = nullptr, std::optional<QSet<QString>> turler = {}) const {
        // The projects keep the order of the argument. That matters to the callers, because the
        // first project decides such things as which of two differing rates is used.
        std::vector<Proje> p;
        for (const auto& [yol, adet] : adetler) p.push_back({yol, D(adet)});
        return satinalma::hesapla(SatinAlmaDosyasi(p, std::move(turler)), katalog, yukleyici());
    }
};

// Builds a catalogue record. A price of nullopt is a record that names a supplier but has no
// price, which differs from a price of zero.
katalog::KayitP kayit(QString kod, std::optional<Ondalik> fiyat, QString tedarikci, QString para = u"TRY"_s,
                      std::optional<Ondalik> paket = {}) {
    auto k = std::make_shared<Kayit>();
    k->kod = std::move(kod);
    k->birim_fiyat = fiyat;
    k->tedarikci = std::move(tedarikci);
    k->para = std::move(para);
    k->paket = paket;
    return k;
}

// Gives the first line with this code, so it cannot tell apart lines of one code split by unit.
// The reference points into the result passed in, which must therefore be a named object that
// outlives its use.
const AlimSatiri& satir(const AlimSonucu& s, const QString& kod) {
    for (const AlimSatiri& a : s.satirlar)
        if (a.kod == kod) return a;
    // Throwing instead of returning a null pointer stops the test at once with the code that was
    // looked for.
    throw std::runtime_error("satır yok: " + kod.toStdString());
}

std::vector<QString> kodlar(const std::vector<AlimSatiri>& satirlar) {
    std::vector<QString> k;
    // A line without a code is shown by its order number, so that lists of expected lines can name
    // it as well.
    for (const AlimSatiri& a : satirlar) k.push_back(a.kod.isEmpty() ? a.siparis_no : a.kod);
    return k;
}

}  // namespace

// Even with no projects there is a rate for TRY, fixed at 1, so amounts in lira need no special
// case.
TEST(Birlesim, BosBelge) {
    const AlimSonucu s = Bellek{}.hesapla({});
    EXPECT_TRUE(s.satirlar.empty());
    EXPECT_TRUE(s.hammaddesiz.empty());
    EXPECT_TRUE(s.projeler.empty());
    EXPECT_TRUE(s.uyarilar.isEmpty());
    EXPECT_EQ(s.disarida, 0);
    ASSERT_EQ(s.kurlar.size(), 1u);
    EXPECT_EQ(s.kurlar.at(u"TRY"_s), Ondalik(1));
}

// Item quantities are multiplied by the count of their project and then added: (5 + 1) × 2 + 4 × 3
// = 24.
TEST(Birlesim, MiktarlarAdetleCarpilir) {
    Bellek b;
    b.projeler[u"/p/a.csv"_s] = {{}, {{u"K"_s, "5"}, {u"K"_s, "1"}}};
    b.projeler[u"/p/B.iki.zembra.json"_s] = {u"PR-B"_s, {{u"K"_s, "4"}}};
    const AlimSonucu s = b.hesapla({{u"/p/a.csv"_s, "2"}, {u"/p/B.iki.zembra.json"_s, "3"}});
    ASSERT_EQ(s.satirlar.size(), 1u);
    const AlimSatiri& k = s.satirlar[0];
    // Two items of one code in one list: one line, the project listed twice.
    EXPECT_EQ(k.miktar, D("24"));
    // Shares are kept per item and not summed per project, hence a (10) and a (2). The first
    // project has no code of its own and is named after its file, the second goes by its code
    // PR-B.
    EXPECT_EQ(k.proje_metni(), u"a (10), a (2), PR-B (12)"_s);
    EXPECT_EQ(s.projeler[0].ad, u"a"_s);
    EXPECT_EQ(s.projeler[1].ad, u"PR-B"_s);
    EXPECT_EQ(s.projeler[0].kalem, 2);
}

// Codes are compared with their case, so K and k stay apart. With U and M merged across the
// projects and G split into kg and m, six lines remain.
TEST(Birlesim, AnahtarVeBirimler) {
    Bellek b;
    // An ezl-1 unit code and a written name of the same unit are one unit: "C62" is "adet",
    // "MTR" is "m". Units that differ keep their lines apart.
    b.projeler[u"a"_s] = {
        {}, {{u"K"_s, "1"}, {u"k"_s, "1"}, {u"U"_s, "1", u"C62"_s}, {u"M"_s, "1", u"MTR"_s}, {u"G"_s, "1", u"kg"_s}}};
    b.projeler[u"b"_s] = {{}, {{u"U"_s, "2", u"adet"_s}, {u"M"_s, "2", u"m"_s}, {u"G"_s, "1", u"Metre"_s}}};
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}, {u"b"_s, "1"}});
    EXPECT_EQ(s.satirlar.size(), 6u);
    EXPECT_EQ(satir(s, u"U"_s).miktar, D("3"));
    // The merged line keeps the unit as the first project wrote it, even though the comparison is
    // made on the common name.
    EXPECT_EQ(satir(s, u"U"_s).birim, u"C62"_s);
    EXPECT_EQ(satir(s, u"M"_s).miktar, D("3"));
    EXPECT_EQ(s.uyarilar, QStringList{u"G: projelerde birimi farklı (kg, m); ayrı satırlarda."_s});
}

// Identity is looked for in a fixed order: the code, then maker with order number, then the order
// number alone, and last the item key. The prefixes k, e, s and a keep equal texts of different
// origin from meeting. The second half of the pair is the unit under its common name, empty when
// none is given.
TEST(Birlesim, KodsuzKimlikler) {
    liste::Kalem kodlu;
    kodlu.anahtar = u"x"_s;
    kodlu.kod = u"K 1"_s;
    // A code keeps its blanks and case, unlike makers and order numbers, which are lowered and
    // stripped of blanks: "AB 12" becomes "ab12".
    EXPECT_EQ(birlesim_anahtari(kodlu), (std::pair{u"k:K 1"_s, QString()}));
    liste::Kalem esli;
    esli.uretici = u"Festo"_s;
    esli.siparis_no = u"AB 12"_s;
    esli.birim = u"Adet"_s;
    EXPECT_EQ(birlesim_anahtari(esli), (std::pair{u"e:festo|ab12"_s, u"adet"_s}));
    liste::Kalem sipli;
    sipli.siparis_no = u"Ab 12"_s;
    EXPECT_EQ(birlesim_anahtari(sipli).first, u"s:ab12"_s);
    liste::Kalem yalin;
    yalin.anahtar = u"u:7"_s;
    EXPECT_EQ(birlesim_anahtari(yalin).first, u"a:u:7"_s);
}

TEST(Birlesim, KurCatismasi) {
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s, {{u"K"_s, "1"}}, {{u"EUR"_s, "35"}, {u"TRY"_s, "2"}}};
    b.projeler[u"b"_s] = {u"B"_s, {{u"K"_s, "1"}}, {{u"EUR"_s, "35.00"}}};
    b.projeler[u"c"_s] = {u"C"_s, {{u"K"_s, "1"}}, {{u"EUR"_s, "36"}, {u"USD"_s, "0"}}};
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}, {u"b"_s, "1"}, {u"c"_s, "1"}});
    EXPECT_EQ(s.kurlar.at(u"EUR"_s), D("35"));
    EXPECT_EQ(s.kurlar.at(u"TRY"_s), D("1"));
    EXPECT_FALSE(s.kurlar.contains(u"USD"_s));  // a rate of zero is no rate
    EXPECT_EQ(s.uyarilar, QStringList{u"EUR kuru projelerde farklı (A: 35; C: 36); ilki alındı."_s});
}

// An unreadable row is counted apart from the rows left out by the type filter, so that the user
// can tell a fault in the list from a choice of their own.
TEST(Birlesim, KullanilamayanSatirlarSayilir) {
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s,
                          {{u"K"_s, "1"}, {u"H"_s, "0", u"adet"_s, u"norm"_s, {}, {}, {}, u"miktar okunamadı"_s}}};
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}});
    EXPECT_EQ(kodlar(s.satirlar), std::vector<QString>{u"K"_s});
    EXPECT_EQ(s.disarida, 0);
    EXPECT_EQ(s.kullanilamayan, 1);
    EXPECT_EQ(s.uyarilar, QStringList{u"A: okunamayan 1 satır alınacaklara girmedi."_s});
}

TEST(Birlesim, ProjeDurumlari) {
    Bellek b;
    b.projeler[u"/x/a.csv"_s] = {{}, {{u"K"_s, "1"}}, {{u"EUR"_s, "30"}}};
    b.projeler[u"/x/sifir.csv"_s] = {{}, {{u"Z"_s, "1"}}, {{u"EUR"_s, "40"}}};
    // The three projects are one that cannot be opened, one that is bought and one with a count of
    // zero, and each keeps its place in the result.
    const AlimSonucu s = b.hesapla({{u"/x/yok.csv"_s, "1"}, {u"/x/a.csv"_s, "1"}, {u"/x/sifir.csv"_s, "0"}});
    ASSERT_EQ(s.projeler.size(), 3u);
    // A project that could not be opened is shown by its full file name, while opened ones without
    // a code lose the extension, as "sifir" does below.
    EXPECT_EQ(s.projeler[0].ad, u"yok.csv"_s);
    EXPECT_EQ(s.projeler[0].hata, u"açılamadı: /x/yok.csv"_s);
    EXPECT_EQ(s.projeler[0].kalem, 0);
    // A count of zero read from a file is shown, not refused; it buys nothing and gives no rate.
    EXPECT_EQ(s.projeler[2].notlar, QStringList{u"adet sıfırdan büyük değil (0); alınacaklara katılmadı"_s});
    // The failure to open is told only in the status of that project; the warnings hold just the
    // zero count. The zero-count project's rate of 40 causes no conflict warning, as it takes no
    // part.
    EXPECT_EQ(s.uyarilar, QStringList{u"sifir: adet sıfırdan büyük değil (0); alınacaklara katılmadı."_s});
    EXPECT_EQ(kodlar(s.satirlar), std::vector<QString>{u"K"_s});
    EXPECT_EQ(s.kurlar.at(u"EUR"_s), D("30"));
}

// More projects than there are workers to price them: lines and project shares still come in
// project order, each priced from the catalogue.
TEST(Birlesim, CokProjeSirayla) {
    // hardware_concurrency may return 0 when the number is not known, so at least one is assumed.
    // With 8 threads this makes 25 projects, and with one thread 4, which still includes the P1
    // checked at the end.
    const int n = 3 * int(std::max(1u, std::thread::hardware_concurrency())) + 1;
    Bellek b;
    std::vector<std::pair<QString, const char*>> adetler;
    QStringList beklenen;
    for (int i = 0; i < n; ++i) {
        const QString ad = u"P"_s + QString::number(i);
        b.projeler[ad] = {ad, {{u"ORTAK"_s, "1"}, {u"K"_s + QString::number(i), "2"}}};
        adetler.emplace_back(ad, "2");
        beklenen << ad + u" (2)"_s;
    }
    katalog::Katalog k({kayit(u"ORTAK"_s, D("3"), u"T"_s), kayit(u"K1"_s, D("7"), u"T"_s)});
    const AlimSonucu s = b.hesapla(adetler, &k);
    ASSERT_EQ(s.satirlar.size(), size_t(n) + 1);
    const AlimSatiri& ortak = satir(s, u"ORTAK"_s);
    // Every project adds 1 × 2 pieces of ORTAK, so the total is 2n and at a price of 3 the amount
    // is 6n. A project lost or added twice among the workers would show in both.
    EXPECT_EQ(ortak.miktar, Ondalik(2 * n));
    EXPECT_EQ(ortak.proje_metni(), beklenen.join(u", "_s));
    EXPECT_EQ(ortak.tutar_tl, Ondalik(6 * n));
    // Two pieces in a project counted twice make 4, at 7 each 28.
    EXPECT_EQ(satir(s, u"K1"_s).tutar_tl, D("28"));
    EXPECT_EQ(satir(s, u"K1"_s).proje_metni(), u"P1 (4)"_s);
}

// The items come from memory, but the digest is taken from the file on disk, which is why a real
// file is needed. The recorded "0000" cannot match a SHA-256 digest and brings the note; recording
// the true digest removes it.
TEST(Birlesim, DosyaDegistiNotu) {
    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"a.csv"_s);
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    Bellek b;
    b.projeler[yol] = {{}, {{u"K"_s, "1"}}};
    SatinAlmaDosyasi d({
        {yol, D("1"), u"0000"_s},
    });
    const AlimSonucu s = hesapla(d, nullptr, b.yukleyici());
    EXPECT_EQ(s.projeler[0].notlar, QStringList{u"dosya satın alma listesi kaydedildikten sonra değişmiş"_s});
    d.projeler[0].sha = dosya::sha256(yol);
    EXPECT_TRUE(hesapla(d, nullptr, b.yukleyici()).projeler[0].notlar.isEmpty());
}

namespace {

// WriteOnly empties an existing file first, so a second call replaces the content. A short write
// also counts as failure. The file is closed when the function returns, before anything reads it.
bool yaz(const QString& yol, QByteArrayView icerik) {
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(icerik.data(), icerik.size()) == icerik.size();
}

// What a purchase list shows of a result, to compare a reused calculation with a fresh one.
QStringList gorunen(const AlimSonucu& s) {
    QStringList g = s.uyarilar;
    for (const ProjeDurumu& d : s.projeler)
        g << d.ad + u'|' + QString::number(d.kalem) + u'|' + d.hata + u'|' + d.notlar.join(u';');
    // Production parts without raw material are kept apart from the lines to buy, so both lists
    // must go into the comparison.
    for (const auto* satirlar : {&s.satirlar, &s.hammaddesiz})
        for (const AlimSatiri& a : *satirlar)
            g << a.anahtar + u'|' + sayi::metin(a.miktar) + u'|' + a.proje_metni() + u'|' + sayi::yaz(a.tutar_tl) +
                     u'|' + a.durum_metni();
    return g;
}

}  // namespace

// A change of counts reuses the projects a calculation opened and priced; a catalogue change, a
// project file changed on disk or a project taken out does not keep them.
TEST(Birlesim, BellekAdetDegisimindeYenidenAcmaz) {
    QTemporaryDir tmp;
    // Only this project is a real file; the paths "a" and "b" exist just in the loader. That lets
    // one project change on disk while the others stay as they are.
    const QString dosyadaki = tmp.filePath(u"c.csv"_s);
    ASSERT_TRUE(yaz(dosyadaki, "x"));
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s, {{u"K"_s, "1"}, {u"L"_s, "2"}}};
    b.projeler[u"b"_s] = {u"B"_s, {{u"K"_s, "3"}}};
    b.projeler[dosyadaki] = {u"C"_s, {{u"L"_s, "1"}}};
    int acilan = 0;
    // Counts the projects opened. It asks for a fresh loader each time, but that loader reads the
    // same projects.
    const Yukleyici sayan = [&](const QString& yol) {
        ++acilan;
        return b.yukleyici()(yol);
    };
    katalog::Katalog k({kayit(u"K"_s, D("2"), u"T"_s)});
    SatinAlmaDosyasi d({{u"a"_s, D("1")}, {u"b"_s, D("2")}, {dosyadaki, D("1")}});
    ProjeBellegi bellek;
    // Calculates with the memory, checks the result against one made without it, and returns how
    // many projects were opened. The fresh calculation uses the plain loader so that its openings
    // are not counted.
    const auto ayni_mi = [&] {
        const int once = acilan;
        const AlimSonucu yeniden = hesapla(d, &k, sayan, &bellek);
        const int acilan_ = acilan - once;
        EXPECT_EQ(gorunen(yeniden), gorunen(hesapla(d, &k, b.yukleyici())));
        return acilan_;
    };
    EXPECT_EQ(ayni_mi(), 3);
    d.adet_yaz(1, D("5"));
    EXPECT_EQ(ayni_mi(), 0);
    // A count of zero takes the project out of the purchase but not out of the memory, so setting
    // it back to 2 below opens nothing either.
    d.projeler[0].adet = D("0");
    EXPECT_EQ(ayni_mi(), 0);
    d.projeler[0].adet = D("2");
    EXPECT_EQ(ayni_mi(), 0);
    // Prices come from the catalogue, so a new record makes the priced results of all three
    // projects out of date, and L gains a price.
    k.ekle(kayit(u"L"_s, D("4"), u"T"_s));
    EXPECT_EQ(ayni_mi(), 3);
    // The loader still gives the same items for this path, so only the number of openings can show
    // that the change on disk was noticed.
    ASSERT_TRUE(yaz(dosyadaki, "xy"));
    EXPECT_EQ(ayni_mi(), 1);
    d.sil({0});
    EXPECT_EQ(ayni_mi(), 0);
    // The entry of the removed project is dropped and not kept for later, so the memory does not
    // grow beyond the document.
    EXPECT_EQ(bellek.projeler.size(), 2u);
}

// One file named twice with different recorded digests: the change note is decided for each entry,
// also when the second comes from the memory.
TEST(Birlesim, DosyaDegistiNotuHerGirdininKendi) {
    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"a.csv"_s);
    ASSERT_TRUE(yaz(yol, "x"));
    Bellek b;
    b.projeler[yol] = {{}, {{u"K"_s, "1"}}};
    // The middle entry records the true digest, the outer two a wrong one. A note stored with the
    // remembered project, and not decided per entry, would spread to or vanish from its
    // neighbours.
    const SatinAlmaDosyasi d({{yol, D("1"), u"0000"_s}, {yol, D("2"), dosya::sha256(yol)}, {yol, D("1"), u"0000"_s}});
    const QStringList degisti{u"dosya satın alma listesi kaydedildikten sonra değişmiş"_s};
    ProjeBellegi bellek;
    // The three rounds use no memory, an empty memory, and the memory filled by the round before.
    for (ProjeBellegi* bl : {static_cast<ProjeBellegi*>(nullptr), &bellek, &bellek}) {
        const AlimSonucu s = hesapla(d, nullptr, b.yukleyici(), bl);
        ASSERT_EQ(s.projeler.size(), 3u);
        EXPECT_EQ(s.projeler[0].notlar, degisti);
        EXPECT_EQ(s.projeler[1].notlar, QStringList());
        EXPECT_EQ(s.projeler[2].notlar, degisti);
    }
}

// A project that cannot be opened or priced, whatever error of ours stops it, is its own status and
// gives nothing, not even a rate; the other projects are combined all the same.
TEST(Birlesim, BasarisizProjeKendiDurumunda) {
    // A price of 10^14 for a quantity of 10^14 gives 10^28, beyond the limit for amounts. This
    // project therefore opens well and fails only when it is priced.
    maliyet::KalemAyari pahali;
    pahali.birim_fiyat = D("100000000000000");
    Bellek b;
    b.projeler[u"tasan"_s] = {u"T"_s, {{u"K"_s, "100000000000000"}}, {{u"EUR"_s, "40"}}, {{u"K"_s, pahali}}};
    b.projeler[u"a"_s] = {u"A"_s, {{u"K"_s, "2"}}, {{u"EUR"_s, "30"}}};
    b.projeler[u"c"_s] = {u"C"_s, {{u"L"_s, "1"}}};
    const Yukleyici yukle = [&](const QString& yol) {
        // An error of another type than the loader's usual ProjeHatasi, to show that it is caught
        // and reported in the same way.
        if (yol == u"/x/bozuk.ezl.json"_s) throw AritmetikHatasi(u"sayı hesap sınırını aşıyor"_s);
        return b.yukleyici()(yol);
    };
    const SatinAlmaDosyasi d({{u"/x/bozuk.ezl.json"_s}, {u"tasan"_s}, {u"a"_s}, {u"yok"_s}, {u"c"_s}});
    ProjeBellegi bellek;
    for (ProjeBellegi* bl : {static_cast<ProjeBellegi*>(nullptr), &bellek, &bellek}) {
        const AlimSonucu s = hesapla(d, nullptr, yukle, bl);
        ASSERT_EQ(s.projeler.size(), 5u);
        EXPECT_EQ(s.projeler[0].ad, u"bozuk.ezl.json"_s);
        EXPECT_EQ(s.projeler[0].hata, u"açılamadı: sayı hesap sınırını aşıyor"_s);
        // A project that fails in pricing is shown by its path name although it has the code T, as
        // nothing is taken from it.
        EXPECT_EQ(s.projeler[1].ad, u"tasan"_s);
        EXPECT_EQ(s.projeler[1].hata, u"hesaplanamadı: Kalem K: tutar hesap sınırını aşıyor"_s);
        EXPECT_EQ(s.projeler[1].kalem, 0);
        EXPECT_EQ(s.projeler[3].hata, u"açılamadı: yok"_s);
        for (const size_t i : {2u, 4u}) EXPECT_EQ(s.projeler[i].hata, QString());
        EXPECT_EQ(kodlar(s.satirlar), (std::vector<QString>{u"K"_s, u"L"_s}));
        EXPECT_EQ(satir(s, u"K"_s).proje_metni(), u"A (2)"_s);
        // The failed project comes first and has a rate of 40. Were it used, it would win over the
        // 30 of A, and a conflict warning would appear.
        EXPECT_EQ(s.kurlar.at(u"EUR"_s), D("30"));
        EXPECT_EQ(s.uyarilar, QStringList());
    }
}

// The lines kept from the last calculation, with only the counts merged anew, equal a fresh
// calculation after every kind of change to the document or its files.
TEST(Birlesim, BellekteKalanSatirlarTazeHesabaEsit) {
    QTemporaryDir tmp;
    const QString dosyadaki = tmp.filePath(u"c.csv"_s);
    ASSERT_TRUE(yaz(dosyadaki, "x"));
    maliyet::KalemAyari diger;
    diger.tur = u"diger"_s;
    maliyet::KalemAyari fiyatli;
    fiyatli.birim_fiyat = D("7.50");
    Bellek b;
    // Holds the kinds of row that could go wrong when kept: a fractional quantity, another
    // spelling of a unit, an estimated raw material with a weight, an unreadable row and a
    // production part without raw material.
    b.projeler[u"a"_s] = {u"A"_s,
                          {{u"K"_s, "1.5"},
                           {u"L"_s, "2", u"Adet"_s},
                           {u"M"_s, "3", u"m"_s, u"hammadde"_s, {}, {}, {}, {}, D("2.5"), true},
                           {u"H"_s, "1", u"adet"_s, u"norm"_s, {}, {}, {}, u"okunamadı"_s},
                           {u"U"_s, "1", u"adet"_s, u"uretim"_s}},
                          {{u"EUR"_s, "30"}},
                          {{u"K"_s, diger}}};
    // Differs from A on purpose in the EUR rate, the unit of L and the price of L, so that the
    // merged lines depend on which project comes first.
    b.projeler[u"b"_s] = {
        u"B"_s, {{u"K"_s, "3"}, {u"L"_s, "1", u"m"_s}, {u"M"_s, "2.25", u"m"_s}}, {{u"EUR"_s, "31"}}, {{u"L"_s, fiyatli}}};
    b.projeler[dosyadaki] = {u"C"_s, {{u"L"_s, "1"}, {u"K"_s, "2"}}};
    katalog::Katalog k({kayit(u"K"_s, D("2"), u"T"_s, u"EUR"_s, D("4")), kayit(u"M"_s, D("3"), u"S"_s, u"TRY"_s, D("6"))});
    SatinAlmaDosyasi d({{u"a"_s, D("1")}, {u"b"_s, D("2")}, {dosyadaki, D("1")}});
    ProjeBellegi bellek;
    // The steps build on each other, each starting from the document the last one left. After the
    // swap the order is b, a, c, so the zero count falls on a, the removal takes out b, and the
    // next step appends b at the end.
    const struct {
        const char* ne;
        std::function<void()> degistir;
    } adimlar[] = {
        {"ilk", [] {}},
        {"adet", [&] { d.adet_yaz(1, D("3")); }},
        {"adet yine", [&] { d.adet_yaz(0, D("2.5")); }},
        {"tür süzgeci", [&] { d.turler.remove(u"diger"_s); }},
        {"tür süzgeci geri", [&] { d.turler.insert(u"diger"_s); }},
        {"sıra", [&] { std::swap(d.projeler[0], d.projeler[1]); }},
        {"sıfır adet", [&] { d.projeler[1].adet = D("0"); }},
        {"sıfır adet geri", [&] { d.projeler[1].adet = D("1"); }},
        {"dosya değişti", [&] { ASSERT_TRUE(yaz(dosyadaki, "xy")); }},
        {"katalog", [&] { k.ekle(kayit(u"L"_s, D("4"), u"T"_s)); }},
        {"çıkarıldı", [&] { d.sil({0}); }},
        {"eklendi",
         [&] {
             d.projeler.push_back({u"b"_s, D("1")});
         }},
        {"ayni adet", [] {}},
    };
    for (const auto& adim : adimlar) {
        SCOPED_TRACE(adim.ne);
        adim.degistir();
        // The calculation with memory runs after each change and carries its state to the next
        // step. The one below has no memory and serves as the measure.
        const QStringList kalan = test::butun_alanlar(hesapla(d, &k, b.yukleyici(), &bellek));
        EXPECT_EQ(kalan, test::butun_alanlar(hesapla(d, &k, b.yukleyici())));
    }
}

// Projects whose lists hold the same items are priced once when their settings and rates are the
// same too, and each with its own otherwise.
TEST(Birlesim, AyniListeliProjeler) {
    maliyet::KalemAyari fiyatli;
    fiyatli.birim_fiyat = D("7");
    maliyet::KalemAyari avroyla;
    avroyla.birim_fiyat = D("2");
    avroyla.para = u"EUR"_s;
    const std::vector<K> kalemler = {{u"K"_s, "1"}, {u"L"_s, "2"}};
    Bellek b;
    // A and D have equal items and no settings of their own, so they can share one pricing. B and
    // C have the same items but their own prices, and E differs in the quantity of L.
    b.projeler[u"a"_s] = {u"A"_s, kalemler};
    b.projeler[u"b"_s] = {u"B"_s, kalemler, {}, {{u"K"_s, fiyatli}}};
    b.projeler[u"c"_s] = {u"C"_s, kalemler, {{u"EUR"_s, "30"}}, {{u"L"_s, avroyla}}};
    b.projeler[u"d"_s] = {u"D"_s, kalemler};
    b.projeler[u"e"_s] = {u"E"_s, {{u"K"_s, "1"}, {u"L"_s, "3"}}};
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}, {u"b"_s, "2"}, {u"c"_s, "3"}, {u"d"_s, "4"}, {u"e"_s, "5"}});
    EXPECT_EQ(satir(s, u"K"_s).miktar, D("15"));
    EXPECT_EQ(satir(s, u"K"_s).kaynak, u"proje: B"_s);
    // The five counts make 15 pieces of K, and the only price is the 7 set in B, so 15 × 7 = 105.
    // If B had shared the pricing of A, there would be no price.
    EXPECT_EQ(satir(s, u"K"_s).tutar_tl, D("105.00"));
    EXPECT_EQ(satir(s, u"L"_s).miktar, D("35"));
    EXPECT_EQ(satir(s, u"L"_s).proje_metni(), u"A (2), B (4), C (6), D (8), E (15)"_s);
    EXPECT_EQ(satir(s, u"L"_s).kaynak, u"proje: C"_s);
    // L comes to 2 × (1 + 2 + 3 + 4) + 3 × 5 = 35 pieces. At 2 EUR and the rate of 30 from C, that
    // is 35 × 60 = 2100.
    EXPECT_EQ(satir(s, u"L"_s).tutar_tl, D("2100.00"));

    // Lists read from files: the same content is one list, another content of the same size is not.
    QTemporaryDir tmp;
    // The third file differs from the others by a single digit, so its size is the same and only
    // its content tells it apart. K1 then gives 2 × 1, 2 × 2 and 3 × 3.
    for (const auto& [ad, icerik] : {std::pair{"a.csv", "Kod;Adet\nK1;2\nK2;1\n"},
                                     {"b.csv", "Kod;Adet\nK1;2\nK2;1\n"},
                                     {"c.csv", "Kod;Adet\nK1;3\nK2;1\n"}})
        ASSERT_TRUE(yaz(tmp.filePath(QString::fromUtf8(ad)), icerik));
    const AlimSonucu f = hesapla(SatinAlmaDosyasi({{tmp.filePath(u"a.csv"_s), D("1")},
                                                   {tmp.filePath(u"b.csv"_s), D("2")},
                                                   {tmp.filePath(u"c.csv"_s), D("3")}}),
                                 nullptr);
    EXPECT_EQ(satir(f, u"K1"_s).proje_metni(), u"a (2), b (4), c (9)"_s);
    EXPECT_EQ(satir(f, u"K2"_s).miktar, D("6"));
}

// A price from one project applies to the whole combined line: P has a price only in B, yet both
// pieces are charged, 2 × 7 = 14. C is priced 5 from the catalogue in A, and B's own price of 7
// does not replace it.
TEST(Birlesim, FiyatKaynaklari) {
    maliyet::KalemAyari fiyatli;
    fiyatli.birim_fiyat = D("7");
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s, {{u"P"_s, "1"}, {u"C"_s, "1"}, {u"N"_s, "1"}, {u"E"_s, "2"}}};
    b.projeler[u"b"_s] = {u"B"_s, {{u"P"_s, "1"}, {u"C"_s, "1"}}, {}, {{u"P"_s, fiyatli}, {u"C"_s, fiyatli}}};
    const katalog::Katalog kat({kayit(u"C"_s, D("5"), u"Cam"_s), kayit(u"N"_s, std::nullopt, u"Nur"_s, u"TRY"_s, D("10")),
                                kayit(u"E"_s, D("2"), u"Ege"_s, u"EUR"_s)});
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}, {u"b"_s, "1"}}, &kat);
    EXPECT_EQ(satir(s, u"P"_s).birim_fiyat, D("7"));
    EXPECT_EQ(satir(s, u"P"_s).kaynak, u"proje: B"_s);
    EXPECT_EQ(satir(s, u"P"_s).tutar_tl, D("14.00"));
    EXPECT_EQ(satir(s, u"C"_s).birim_fiyat, D("5"));
    EXPECT_EQ(satir(s, u"C"_s).kaynak, u"kod"_s);
    // A record without a price still gives the supplier and the package.
    EXPECT_EQ(satir(s, u"N"_s).tedarikci, u"Nur"_s);
    EXPECT_EQ(satir(s, u"N"_s).paket, D("10"));
    EXPECT_EQ(satir(s, u"N"_s).durum, u"fiyat yok"_s);
    // The package of the unpriced record still rounds the order, from 1 up to 10.
    EXPECT_EQ(satir(s, u"N"_s).siparis_miktari, D("10"));
    EXPECT_EQ(satir(s, u"E"_s).durum, u"EUR kuru yok"_s);
    EXPECT_FALSE(satir(s, u"E"_s).kur);
    // Without a EUR rate the price stays known but there is no amount in lira. The amount is left
    // empty and not set to zero, which would look like a free article.
    EXPECT_FALSE(satir(s, u"E"_s).tutar_tl);
}

TEST(Birlesim, TurlerVeHammaddesiz) {
    maliyet::KalemAyari fason;
    fason.tur = u"fason"_s;
    maliyet::KalemAyari diger;
    diger.tur = u"diger"_s;
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s,
                          {{u"U2"_s, "1", u"adet"_s, u"uretim"_s},
                           {u"U1"_s, "1", u"adet"_s, u"uretim"_s},
                           {u"F"_s, "1", u"adet"_s, u"uretim"_s},
                           {u"S"_s, "1"},
                           {u"T"_s, "1", u"adet"_s, u"hammadde"_s}},
                          {},
                          {{u"F"_s, fason}, {u"T"_s, diger}}};
    b.projeler[u"b"_s] = {u"B"_s, {{u"T"_s, "1", u"adet"_s, u"hammadde"_s}}};
    // The filter lets only two types through. U1 and U2 are listed as lacking raw material even
    // though their type is not in it, since they point to a gap in the project.
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}, {u"b"_s, "1"}}, nullptr, QSet<QString>{u"fason"_s, u"diger"_s});
    EXPECT_EQ(kodlar(s.hammaddesiz), (std::vector<QString>{u"U1"_s, u"U2"_s}));
    EXPECT_EQ(s.hammaddesiz[0].durum, u"hammaddesi yazılmamış üretim parçası"_s);
    EXPECT_EQ(kodlar(s.satirlar), (std::vector<QString>{u"F"_s, u"T"_s}));
    EXPECT_EQ(s.disarida, 1);  // S, bought ready-made, is outside the filter
    // T is one line although the projects disagree on its type. It stays in the list with B's type
    // outside the filter, and the status names both types in project order.
    EXPECT_EQ(satir(s, u"T"_s).durum, u"projelerde türü farklı (Diğer / Malzeme)"_s);
}

// The weight note is quantity times weight per metre, 6 × 2.5 = 15 kg, and is written only for a
// line in metres. For the same figures in mm it is left out, as the product would be a thousand
// times too large.
TEST(Birlesim, AgirlikNotu) {
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s,
                          {{u"M"_s, "6", u"m"_s, u"hammadde"_s, {}, {}, {}, {}, D("2.5")},
                           {u"MM"_s, "6", u"mm"_s, u"hammadde"_s, {}, {}, {}, {}, D("2.5")},
                           {u"Y"_s, "1", u"m"_s, u"hammadde"_s, {}, {}, {}, {}, D("0.25")},
                           {u"Z"_s, "1", u"m"_s, u"hammadde"_s, {}, {}, {}, {}, D("0.35")}}};
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}});
    EXPECT_EQ(satir(s, u"M"_s).bilgi, u"≈ 15 kg"_s);
    EXPECT_EQ(satir(s, u"MM"_s).bilgi, QString());
    EXPECT_EQ(satir(s, u"Y"_s).bilgi, u"≈ 0,2 kg"_s);  // ties go to the even tenth
    EXPECT_EQ(satir(s, u"Z"_s).bilgi, u"≈ 0,4 kg"_s);
}

// A frame of four uprights of 2.6 m and two beams of 3.5 m of one profile; the beams have a price
// of their own, which holds the profile they are made of unless they are processed for a fee.
TEST(Birlesim, KendiFiyatliParcadakiHammaddeAlinmaz) {
    // Builds an item of the product tree. Its parents are given as the parent's key, the amount
    // used in one parent and the number of parents. Production parts are marked as having raw
    // material, so they are not reported as lacking it.
    const auto parca = [](const char* kod, const char* tip, const char* miktar, QList<liste::UstPay> ustler) {
        liste::Kalem k;
        k.anahtar = k.kod = QString::fromUtf8(kod);
        k.tip = QString::fromUtf8(tip);
        k.birim = u"C62"_s;
        k.miktar = D(miktar);
        k.ustler = std::move(ustler);
        k.yaprak = false;
        k.hammaddeli = k.tip == u"uretim"_s;
        return k;
    };
    // The profile R is used as 4 × 2.6 = 10.4 m in the uprights and 2 × 3.5 = 7 m in the beams,
    // together its 17.4 m.
    auto l = std::make_shared<liste::ParcaListesi>();
    l->kalemler = {parca("K-0", "montaj", "1", {}), parca("P-1", "uretim", "4", {{u"K-0"_s, D("4"), D("1")}}),
                   parca("P-2", "uretim", "2", {{u"K-0"_s, D("2"), D("1")}}),
                   parca("R", "hammadde", "17.4", {{u"P-1"_s, D("2.6"), D("4")}, {u"P-2"_s, D("3.5"), D("2")}})};
    // The helper makes items counted in pieces that are not leaves; the profile is measured in
    // metres and is the leaf of this tree.
    l->kalemler.back().birim = u"MTR"_s;
    l->kalemler.back().yaprak = true;
    const katalog::Katalog kat(
        {kayit(u"R"_s, D("150"), u"Demir"_s, u"TRY"_s, D("6")), kayit(u"P-2"_s, D("400"), u"Kaynak"_s)});

    maliyet::KalemAyari fason;
    fason.tur = u"fason"_s;
    // With the beams bought whole, two uprights fit on a 6 m bar, so 4 need 2 bars and three sets
    // need 6. With the beams processed for a fee, a 3.5 m beam leaves 2.5 m, too short for an
    // upright: 2 bars for beams and 2 for uprights, or 24 m. Plain division of 17.4 by 6 would
    // give only 3.
    const struct {
        const char* ad;
        const char* adet;
        bool kiris_fason;
        Ondalik miktar;
        std::vector<Parca> parcalar;
        Ondalik siparis;
        Ondalik boy;
    } durumlar[] = {
        {"kirisler profiliyle alinir", "1", false, D("10.4"), {{D("2.6"), D("4")}}, D("12"), D("2")},
        {"uc takim", "3", false, D("31.2"), {{D("2.6"), D("12")}}, D("36"), D("6")},
        {"kirisler fason", "1", true, D("17.4"), {{D("2.6"), D("4")}, {D("3.5"), D("2")}}, D("24"), D("4")},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        maliyet::MaliyetDosyasi dosya;
        if (d.kiris_fason) dosya.kalemler[u"P-2"_s] = fason;
        const Yukleyici yukle = [&](const QString&) { return ProjeYuklemesi{l, dosya, {}}; };
        const AlimSonucu s = satinalma::hesapla(SatinAlmaDosyasi({{u"sasi"_s, D(d.adet)}}), &kat, yukle);
        // P-2 is a line in each case, bought with its profile or sent out for work. P-1 has no
        // price and is covered by its raw material, so neither it nor the assembly is bought.
        EXPECT_EQ(kodlar(s.satirlar), (std::vector<QString>{u"R"_s, u"P-2"_s}));
        const AlimSatiri& r = satir(s, u"R"_s);
        EXPECT_EQ(r.miktar, d.miktar);
        EXPECT_EQ(r.proje_metni(), u"sasi ("_s + sayi::miktar_yaz(d.miktar) + u')');
        EXPECT_EQ(r.parcalar, d.parcalar);
        EXPECT_EQ(r.siparis_miktari, d.siparis);
        EXPECT_EQ(r.paket_sayisi, d.boy);
        // The amount is charged on the bars ordered and not on the length needed: 12 × 150 = 1800
        // for the first row.
        EXPECT_EQ(r.tutar_tl, sayi::kurus(d.siparis * D("150")));
    }
}

// A plan of two sheets of one group, one of them from stock (50 kg of its 100 kg gross): a project
// counted n times buys n sheets and n × 50 kg, never the stock of one set.
TEST(Birlesim, LevhaPlaniliSacAdetleCarpilir) {
    auto grup = std::make_shared<levha::Grup>();
    grup->hammadde = u"SAC"_s;
    // Sheet sides, then two sheets in all, one of them from stock.
    grup->levhalar = {{D("1000"), D("2000"), 2, 1}};
    // The purchase goes by the gross weight, so the line shows 100 kg where the list item below
    // has the net 80 kg.
    grup->brut = D("100");
    grup->net = D("80");
    grup->parcalar = {{u"P-1"_s, 1}};
    auto plan = std::make_shared<levha::LevhaPlani>();
    plan->gruplar = {grup};
    liste::Kalem parca;
    parca.anahtar = parca.kod = u"P-1"_s;
    parca.tip = u"uretim"_s;
    parca.birim = u"C62"_s;
    parca.miktar = D("1");
    parca.yaprak = false;
    parca.hammaddeli = true;
    liste::Kalem sac;
    sac.anahtar = sac.kod = u"SAC"_s;
    sac.tip = u"hammadde"_s;
    sac.birim = u"kg"_s;
    sac.miktar = D("80");
    sac.ustler = {{u"P-1"_s, D("80"), D("1")}};
    auto l = std::make_shared<liste::ParcaListesi>();
    l->kalemler = {parca, sac};
    const katalog::Katalog kat({kayit(u"SAC"_s, D("10"), u"Demir"_s)});

    // For a count of 3 the line has 300 kg in 6 sheets, of which 3 sheets or 150 kg come from
    // stock. The other 150 kg are ordered at 10 each, which makes 1500. Stock material is not
    // charged.
    const struct {
        const char* adet;
        Ondalik miktar, stok_kg, siparis, tutar;
        LevhaSayisi levha;
    } durumlar[] = {
        {"1", D("100"), D("50"), D("50"), D("500.00"), {D("2"), D("1")}},
        {"2", D("200"), D("100"), D("100"), D("1000.00"), {D("4"), D("2")}},
        {"3", D("300"), D("150"), D("150"), D("1500.00"), {D("6"), D("3")}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adet);
        maliyet::MaliyetDosyasi dosya;
        dosya.plan = plan;
        const Yukleyici yukle = [&](const QString&) { return ProjeYuklemesi{l, dosya, {}}; };
        const AlimSonucu s = satinalma::hesapla(SatinAlmaDosyasi({{u"sac"_s, D(d.adet)}}), &kat, yukle);
        const AlimSatiri& r = satir(s, u"SAC"_s);
        EXPECT_EQ(r.miktar, d.miktar);
        EXPECT_EQ(r.stok_kg, d.stok_kg);
        EXPECT_EQ(r.siparis_miktari, d.siparis);
        EXPECT_EQ(r.tutar_tl, d.tutar);
        ASSERT_EQ(r.levhalar.size(), 1u);
        EXPECT_EQ(r.levhalar.begin()->second.adet, d.levha.adet);
        EXPECT_EQ(r.levhalar.begin()->second.stoktan, d.levha.stoktan);
    }
}

// Lines are sorted by supplier, with Ç after C as in Turkish, and then by code with numbers read
// as numbers, so K2 comes before K10. Z0 has no supplier and goes last, where it forms the fifth
// group.
TEST(Birlesim, SatirSirasi) {
    Bellek b;
    b.projeler[u"a"_s] = {u"A"_s,
                          {{u"D1"_s, "1"},
                           {u"Z0"_s, "1"},
                           {u"C1"_s, "1"},
                           {u"K10"_s, "1"},
                           {{}, "1", u"adet"_s, u"norm"_s, u"t"_s, u"K2"_s},
                           {u"CAM"_s, "1"}}};
    // This record has no code and is found by its order number, which matches the list item that
    // has none either.
    auto k2 = kayit({}, D("1"), u"Kaya"_s);
    k2->siparis_no = u"K2"_s;
    const katalog::Katalog kat({kayit(u"D1"_s, D("1"), u"Demir"_s), kayit(u"C1"_s, D("1"), u"Çelik"_s),
                                kayit(u"CAM"_s, D("1"), u"Cam"_s), kayit(u"K10"_s, D("1"), u"Kaya"_s), k2});
    const AlimSonucu s = b.hesapla({{u"a"_s, "1"}}, &kat);
    EXPECT_EQ(kodlar(s.satirlar), (std::vector<QString>{u"CAM"_s, u"C1"_s, u"D1"_s, u"K2"_s, u"K10"_s, u"Z0"_s}));
    EXPECT_EQ(s.satirlar.back().tedarikci, QString());
    EXPECT_EQ(s.gruplar().size(), 5u);

    // Without a catalogue there are no suppliers to group by, so the code alone gives the order:
    // C1 now precedes CAM.
    const AlimSonucu katalogsuz = b.hesapla({{u"a"_s, "1"}});
    EXPECT_EQ(kodlar(katalogsuz.satirlar),
              (std::vector<QString>{u"C1"_s, u"CAM"_s, u"D1"_s, u"K2"_s, u"K10"_s, u"Z0"_s}));
    for (const AlimSatiri& a : katalogsuz.satirlar) EXPECT_EQ(a.tedarikci_sayisi, 0);
}

// Only lines with at least two suppliers are compared, so T drops out and three of the four
// remain. Candidates are ordered by their price in lira; those whose price is absent or cannot be
// converted follow at the end.
TEST(Karsilastirma, UcuzdanPahaliya) {
    AlimSonucu s;
    s.kurlar = {{u"TRY"_s, D("1")}, {u"EUR"_s, D("40")}};
    AlimSatiri cok;
    cok.kod = u"K"_s;
    cok.tedarikci_sayisi = 5;
    cok.adaylar = {kayit(u"K"_s, D("120"), u"a"_s), kayit(u"K"_s, std::nullopt, u"b"_s),
                   kayit(u"K"_s, D("2"), u"c"_s, u"EUR"_s), kayit(u"K"_s, D("120"), u"d"_s),
                   kayit(u"K"_s, D("1"), u"e"_s, u"USD"_s)};
    AlimSatiri tek;
    tek.kod = u"T"_s;
    tek.tedarikci_sayisi = 1;
    // This line counts two suppliers but carries no candidates, so they have to be looked up in
    // the catalogue again.
    AlimSatiri yeniden;
    yeniden.kod = u"Y"_s;
    yeniden.tedarikci_sayisi = 2;
    // No record exists for this code. The line is still returned, with an empty list of
    // candidates, so the caller must not assume there is a first one.
    AlimSatiri bulunmaz;
    bulunmaz.kod = u"N"_s;
    bulunmaz.tedarikci_sayisi = 2;
    s.satirlar = {cok, tek, yeniden, bulunmaz};
    const katalog::Katalog kat({kayit(u"Y"_s, D("3"), u"y1"_s), kayit(u"Y"_s, D("2"), u"y2"_s)});

    const auto k = karsilastirma(s, &kat);
    ASSERT_EQ(k.size(), 3u);
    // Each entry points to the line inside the result it was made from, so that result must
    // outlive the comparison.
    EXPECT_EQ(k[0].first, &s.satirlar[0]);
    std::vector<QString> sira;
    for (const Aday& a : k[0].second) sira.push_back(a.first->tedarikci);
    // 2 EUR at 40 is 80, cheaper than 120. The equal prices of a and d keep their given order, and
    // so do b, which has no price, and e, whose USD has no rate.
    EXPECT_EQ(sira, (std::vector<QString>{u"c"_s, u"a"_s, u"d"_s, u"b"_s, u"e"_s}));
    EXPECT_EQ(k[0].second[0].second, D("80"));
    EXPECT_FALSE(k[0].second[4].second);
    ASSERT_EQ(k[1].second.size(), 2u);
    EXPECT_EQ(k[1].second[0].first->tedarikci, u"y2"_s);
    EXPECT_TRUE(k[2].second.empty());
    EXPECT_TRUE(karsilastirma(AlimSonucu{}, &kat).empty());
}
