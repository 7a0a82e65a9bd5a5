/*
 * Checks the cost calculation by hand-worked numbers: which price an item gets, how much raw
 * material is counted, and how the totals and foreign amounts follow. The tests build a small list
 * and catalogue in memory, put rates, percentages and settings into a cost document and pass all
 * three to hesapla. They then look up single rows by item key and compare sums and status texts.
 * The central rule is that material must not be paid for twice when a part has a price of its own,
 * and a sheet plan can further change the quantity. Only the last test touches the disk.
 */
#include "zm/maliyet/maliyet_hesap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;
using katalog::Kayit;

namespace {

// One row of a test list, not an exchange rate. It shares its name with maliyet::Kur, so the tests
// below have to write that one with its namespace; the bare name would be ambiguous there.
struct Kur {
    QString anahtar;
    QString tip;
    QString birim;
    Ondalik miktar;
    QList<liste::UstPay> ustler{};
    // The defaults describe a bought or raw item with nothing below it. Assemblies and parts made
    // of material must set these two themselves.
    bool yaprak = true;
    bool hammaddeli = false;
};

// Key and code get the same text, so one name serves for the catalogue, which is filled by code,
// and for the settings, which go by key.
std::shared_ptr<liste::ParcaListesi> liste_(std::initializer_list<Kur> kalemler) {
    auto l = std::make_shared<liste::ParcaListesi>();
    for (const Kur& k : kalemler) {
        liste::Kalem kalem;
        kalem.anahtar = k.anahtar;
        kalem.kod = k.anahtar;
        kalem.tip = k.tip;
        kalem.birim = k.birim;
        kalem.miktar = k.miktar;
        kalem.ustler = k.ustler;
        kalem.yaprak = k.yaprak;
        kalem.hammaddeli = k.hammaddeli;
        l->kalemler.append(kalem);
    }
    return l;
}

// A catalogue record, by default in TRY. If the unit is left empty, the price is accepted for an
// item in any of the units used here; a unit that differs from the item's makes the price
// unusable.
katalog::KayitP kayit(QString kod, Ondalik fiyat, QString para = u"TRY"_s, QString birim = {}) {
    auto k = std::make_shared<Kayit>();
    k->kod = std::move(kod);
    k->birim_fiyat = fiyat;
    k->para = std::move(para);
    k->birim = std::move(birim);
    k->tedarikci = u"Tedarikçi "_s + k->kod;
    return k;
}

// The reference points into the given result, so it must not be used after that result is assigned
// again.
const Satir& satir(const Sonuc& s, const QString& anahtar) {
    for (const Satir& r : s.satirlar)
        if (r.kalem->anahtar == anahtar) return r;
    // A missing row ends the test with an exception, so callers need not check for it.
    throw std::runtime_error("satır yok");
}

// Assembly K-0 with P-1 (4 ×) and P-2 (2 ×), both made of R only: 2.6 m and 3.5 m.
std::shared_ptr<liste::ParcaListesi> hammaddeli_liste() {
    // The material's quantity is the sum over its parents, the amount per piece times the number
    // of pieces: 2.6 × 4 + 3.5 × 2 = 17.4. The shares have to agree with it, because the
    // calculation takes them away one by one.
    return liste_({
        {u"K-0"_s, u"montaj"_s, u"C62"_s, Ondalik(1), {}, false},
        {u"P-1"_s, u"uretim"_s, u"C62"_s, Ondalik(4), {{u"K-0"_s, Ondalik(4), Ondalik(1)}}, false, true},
        {u"P-2"_s, u"uretim"_s, u"C62"_s, Ondalik(2), {{u"K-0"_s, Ondalik(2), Ondalik(1)}}, false, true},
        {u"R"_s,
         u"hammadde"_s,
         u"MTR"_s,
         Ondalik("17.4"),
         {{u"P-1"_s, Ondalik("2.6"), Ondalik(4)}, {u"P-2"_s, Ondalik("3.5"), Ondalik(2)}}},
    });
}

}  // namespace

TEST(Hesapla, HammaddeKendiFiyatliParcadaDahil) {
    const auto l = hammaddeli_liste();
    // P-2 has a price of its own and P-1 has none. The price of P-2 then covers its material,
    // while P-1 is paid for through its share of R.
    const katalog::Katalog kat({kayit(u"R"_s, Ondalik(150), u"TRY"_s, u"m"_s), kayit(u"P-2"_s, Ondalik(400))});
    MaliyetDosyasi d;
    Sonuc s = hesapla(l, &kat, d);

    EXPECT_EQ(satir(s, u"K-0"_s).durum, ALT_KALEMLER);
    EXPECT_EQ(satir(s, u"P-1"_s).durum, ALT_KALEMLER);
    EXPECT_EQ(satir(s, u"P-1"_s).bilgi, QString());
    EXPECT_EQ(satir(s, u"P-2"_s).tutar_tl, Ondalik("800.00"));
    EXPECT_EQ(satir(s, u"P-2"_s).bilgi, u"hammaddesi bu fiyata dahil"_s);
    const Satir& r = satir(s, u"R"_s);
    // 17.4 m less the 3.5 × 2 = 7 m in P-2 leaves 10.4 m, and at 150 that is 1560.
    EXPECT_EQ(r.miktar, Ondalik("10.4"));
    EXPECT_EQ(r.bilgi, u"7 m parça fiyatına dahil"_s);
    EXPECT_EQ(r.tutar_tl, Ondalik("1560.00"));
    ASSERT_EQ(r.parcalar.size(), 1u);
    // Only the share that is still counted is listed, the one of P-1.
    EXPECT_EQ(r.parcalar[0], std::pair(Ondalik("2.6"), Ondalik(4)));
    // 800 for the two P-2 and 1560 for R. A produced part with its own catalogue price counts as
    // material unless a setting says otherwise.
    EXPECT_EQ(s.turler.at(MALZEME), Ondalik("2360.00"));
    // P-2 and R carry the amounts. K-0 and P-1 only pass on what lies below them and are not
    // counted.
    EXPECT_EQ(s.yaprak, 2);
    EXPECT_EQ(s.satirlar.size(), 4u);

    // Under fason the part's price is a processing fee: the material counts in full.
    d.ayarla(u"P-2"_s, KalemAyari{FASON});
    s = hesapla(l, &kat, d);
    EXPECT_EQ(satir(s, u"R"_s).miktar, Ondalik("17.4"));
    // All 17.4 m at 150, while the 800 for P-2 moves from material to outside processing.
    EXPECT_EQ(satir(s, u"R"_s).tutar_tl, Ondalik("2610.00"));
    EXPECT_EQ(satir(s, u"P-2"_s).bilgi, u"hammaddesi ayrıca sayılır"_s);
    EXPECT_EQ(s.turler.at(FASON), Ondalik("800.00"));
    EXPECT_EQ(s.turler.at(MALZEME), Ondalik("2610.00"));
}

// The limit of the same rule: the one parent has its own price and uses all 7 kg, so nothing is
// left. The row stays visible as included but has no amount. An amount of zero or "no price" would
// suggest that something is missing.
TEST(Hesapla, TumuParcaFiyatinaDahilOlanHammadde) {
    const auto l = liste_({
        {u"P-2"_s, u"uretim"_s, u"C62"_s, Ondalik(2), {}, false, true},
        {u"R"_s, u"hammadde"_s, u"kg"_s, Ondalik(7), {{u"P-2"_s, Ondalik("3.5"), Ondalik(2)}}},
    });
    const katalog::Katalog kat({kayit(u"P-2"_s, Ondalik(400)), kayit(u"R"_s, Ondalik(3))});
    const Sonuc s = hesapla(l, &kat, MaliyetDosyasi());
    const Satir& r = satir(s, u"R"_s);
    EXPECT_EQ(r.durum, DAHIL);
    EXPECT_EQ(r.miktar, Ondalik(0));
    EXPECT_FALSE(r.tutar_tl);
    EXPECT_EQ(s.yaprak, 1);
    EXPECT_TRUE(r.hesap_disi());
}

TEST(Hesapla, LevhaPlaniBrutKutleyleVeFiresiz) {
    // S (kg) is cut for 10 pieces of P-1 at 15 kg each; 2 pieces did not fit the stock (30 kg net).
    const auto l = liste_({
        {u"P-1"_s, u"uretim"_s, u"C62"_s, Ondalik(10), {}, false, true},
        {u"S"_s, u"hammadde"_s, u"kg"_s, Ondalik(150), {{u"P-1"_s, Ondalik(15), Ondalik(10)}}},
    });
    // The plan's own figures: 8 pieces are placed with a net mass of 8 × 15 = 120 kg, but the
    // sheets to be bought weigh 211.950 kg. The other 2 pieces are listed as not fitting.
    auto grup = std::make_shared<levha::Grup>();
    grup->hammadde = u"S"_s;
    grup->malzeme = u"S235JR"_s;
    grup->kalinlik = Ondalik(3);
    grup->levhalar = {levha::Levha{Ondalik(1500), Ondalik(3000), 2}};
    grup->brut = Ondalik("211.950");
    grup->net = Ondalik(120);
    grup->parcalar = {{u"P-1"_s, 8}};
    grup->yetmeyen = {{u"P-1"_s, 2}};
    auto plan = std::make_shared<levha::LevhaPlani>();
    plan->yol = u"p.levha.json"_s;
    plan->gruplar = {grup};

    MaliyetDosyasi d;
    d.plan = plan;
    d.fire = Ondalik(5);
    const katalog::Katalog kat({kayit(u"S"_s, Ondalik(40), u"TRY"_s, u"kg"_s)});
    Sonuc s = hesapla(l, &kat, d);
    const Satir& r = satir(s, u"S"_s);
    // The gross mass of the sheets plus the net mass of the pieces without a sheet: 211.950 + 2 ×
    // 15 = 241.950 kg, at 40 gives 9678.
    EXPECT_EQ(r.miktar, Ondalik("241.950"));
    ASSERT_TRUE(r.levha);
    EXPECT_EQ(r.tutar_tl, Ondalik("9678.00"));
    // The sheets' share, 211.950 × 40, is free of the scrap percentage because their gross mass
    // already contains the offcuts. Scrap falls only on the remaining 30 kg: 5 % of 1200 is 60.
    EXPECT_EQ(s.firesiz, Ondalik("8478.00"));
    EXPECT_EQ(s.fire, Ondalik("60.00"));
    EXPECT_TRUE(r.bilgi.startsWith(u"levha planı: "_s)) << r.bilgi.toStdString();
    EXPECT_EQ(s.plan, plan);
    // Other warnings may appear, for instance about the pieces that did not fit, but none may say
    // that the plan was left aside.
    for (const QString& u : s.levha_uyarilari) EXPECT_FALSE(u.contains(u"uygulanmadı"_s)) << u.toStdString();

    // The part priced itself: the plan cannot be applied to what remains of S.
    const katalog::Katalog kat2({kayit(u"S"_s, Ondalik(40), u"TRY"_s, u"kg"_s), kayit(u"P-1"_s, Ondalik(1))});
    // S now goes into P-1 and D, 150 kg and 15 kg. The price of P-1 covers the first share, so
    // only 15 kg are left to count, while the plan's sheets are cut for both together and their
    // mass cannot be divided between them.
    const auto l2 = liste_({
        {u"P-1"_s, u"uretim"_s, u"C62"_s, Ondalik(10), {}, false, true},
        {u"D"_s, u"montaj"_s, u"C62"_s, Ondalik(1), {}, false},
        {u"S"_s,
         u"hammadde"_s,
         u"kg"_s,
         Ondalik(165),
         {{u"P-1"_s, Ondalik(15), Ondalik(10)}, {u"D"_s, Ondalik(15), Ondalik(1)}}},
    });
    // The document holds the plan, and the plan holds this same group by pointer, so the change
    // takes effect in d without setting the plan again.
    grup->parcalar = {{u"P-1"_s, 10}, {u"D"_s, 1}};
    grup->yetmeyen.clear();
    s = hesapla(l2, &kat2, d);
    const Satir& r2 = satir(s, u"S"_s);
    EXPECT_FALSE(r2.levha);
    EXPECT_EQ(r2.miktar, Ondalik(15));
    // Has to stop the test here, since back() of an empty list is undefined.
    ASSERT_FALSE(s.levha_uyarilari.isEmpty());
    EXPECT_TRUE(s.levha_uyarilari.back().endsWith(u"; levha planı uygulanmadı"_s))
        << s.levha_uyarilari.back().toStdString();
}

// A rate that is absent, zero or negative counts as no rate. The price is known but cannot be
// converted, so the row shows the price without an amount, and the currency is reported instead of
// a missing price.
TEST(Hesapla, KurYokVeSifirKur) {
    const auto l = liste_({
        {u"A"_s, u"norm"_s, u"C62"_s, Ondalik(1)},
        {u"B"_s, u"norm"_s, u"C62"_s, Ondalik(1)},
        {u"C"_s, u"norm"_s, u"C62"_s, Ondalik(1)},
    });
    const katalog::Katalog kat({kayit(u"A"_s, Ondalik(10), u"USD"_s), kayit(u"B"_s, Ondalik(10), u"CHF"_s),
                                kayit(u"C"_s, Ondalik(10), u"GBP"_s)});
    MaliyetDosyasi d;
    d.kurlar.emplace(u"CHF"_s, maliyet::Kur{Ondalik(0), {}});  // a hand-edited file
    d.kurlar.emplace(u"GBP"_s, maliyet::Kur{Ondalik(-2), {}});
    // A second use of USD, this time outside the list. It must be noticed too, yet USD appears
    // once among the missing currencies below, which come out in sorted order.
    d.ek_satirlar.push_back({u"x"_s, DIGER, Ondalik(5), u"USD"_s});
    const Sonuc s = hesapla(l, &kat, d);
    EXPECT_EQ(satir(s, u"A"_s).durum, u"USD kuru yok"_s);
    EXPECT_EQ(satir(s, u"A"_s).birim_fiyat, Ondalik(10));
    EXPECT_FALSE(satir(s, u"A"_s).tutar_tl);
    EXPECT_EQ(satir(s, u"B"_s).durum, u"CHF kuru yok"_s);
    EXPECT_EQ(satir(s, u"C"_s).durum, u"GBP kuru yok"_s);
    EXPECT_EQ(s.kursuz, (QStringList{u"CHF"_s, u"GBP"_s, u"USD"_s}));
    EXPECT_EQ(s.fiyatsiz, 0);
    // The proposed price cannot be divided by a zero or negative rate, so such currencies are left
    // out here as well.
    EXPECT_TRUE(s.doviz.empty());
    EXPECT_TRUE(s.onerilen.sifir_mi());
}

TEST(Hesapla, ProjeFiyatiVeBirimUyusmazligi) {
    const auto l = liste_({
        {u"A"_s, u"norm"_s, u"C62"_s, Ondalik(2)},
        {u"P"_s, u"uretim"_s, u"C62"_s, Ondalik(1), {}, false, true},
        {u"R"_s, u"hammadde"_s, u"kg"_s, Ondalik(1), {{u"P"_s, Ondalik(1), Ondalik(1)}}},
        {u"Y"_s, u"norm"_s, u"C62"_s, Ondalik(1)},
        {u"Z"_s, u"norm"_s, u"C62"_s, Ondalik(1)},
    });
    // P and Y are priced by kg but listed by the piece, so both prices are unusable. R has no
    // record at all, and Z has a price that ends exactly between two kuruş.
    const katalog::Katalog kat({kayit(u"A"_s, Ondalik(99)), kayit(u"P"_s, Ondalik(5), u"TRY"_s, u"kg"_s),
                                kayit(u"Y"_s, Ondalik(5), u"TRY"_s, u"kg"_s), kayit(u"Z"_s, Ondalik("0.125"))});
    MaliyetDosyasi d;
    // The project price of 7 replaces the catalogue's 99 and, without a currency, is in TRY: 2 × 7
    // = 14. The supplier still comes from the catalogue record, because the setting has none.
    d.ayarla(u"A"_s, KalemAyari{{}, Ondalik(7), {}, u"proje notu"_s});
    const Sonuc s = hesapla(l, &kat, d);

    const Satir& a = satir(s, u"A"_s);
    EXPECT_EQ(a.para, u"TRY"_s);
    EXPECT_EQ(a.kaynak, u"proje"_s);
    EXPECT_EQ(a.tedarikci, u"Tedarikçi A"_s);
    EXPECT_EQ(a.not_, u"proje notu"_s);
    EXPECT_EQ(a.tutar_tl, Ondalik("14.00"));

    // P can fall back on its material, so the unusable price is only a remark. Y has nothing below
    // it, and for Y the same mismatch becomes the status.
    EXPECT_EQ(satir(s, u"P"_s).durum, ALT_KALEMLER);
    EXPECT_EQ(satir(s, u"P"_s).bilgi, u"kendi katalog fiyatı kullanılmadı: birim uyuşmuyor (katalog kg, liste adet)"_s);
    EXPECT_EQ(satir(s, u"Y"_s).durum, u"birim uyuşmuyor (katalog kg, liste adet)"_s);
    EXPECT_EQ(satir(s, u"R"_s).durum, FIYAT_YOK);
    // Y and R. P is not counted, because its cost is expected from R.
    EXPECT_EQ(s.fiyatsiz, 2);
    EXPECT_EQ(satir(s, u"Z"_s).tutar_tl, Ondalik("0.13"));  // half up at the kuruş
    EXPECT_EQ(s.yaprak, 4);
}

// The steps build on one another: overhead is 10 % of 1000, and profit is 20 % of the 1100 that
// includes it, so the proposal is 1320 and not 1300.
TEST(Hesapla, ToplamlarVeDoviz) {
    const auto l = liste_({{u"A"_s, u"norm"_s, u"C62"_s, Ondalik(1)}});
    const katalog::Katalog kat({kayit(u"A"_s, Ondalik(1000))});
    MaliyetDosyasi d;
    d.genel_gider = Ondalik(10);
    d.kar = Ondalik(20);
    d.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("35.50"), {}});
    d.kurlar.emplace(u"JPY"_s, maliyet::Kur{Ondalik(0), {}});
    d.kurlar.emplace(u"USD"_s, maliyet::Kur{Ondalik("32"), {}});
    const Sonuc s = hesapla(l, &kat, d);
    EXPECT_EQ(s.ara, Ondalik("1000.00"));
    EXPECT_EQ(s.genel_gider, Ondalik("100.00"));
    EXPECT_EQ(s.maliyet, Ondalik("1100.00"));
    EXPECT_EQ(s.onerilen, Ondalik("1320.00"));
    QStringList kodlar;
    for (const auto& [kod, tutar] : s.doviz) kodlar << kod;
    // JPY is left out because its rate is zero.
    EXPECT_EQ(kodlar, (QStringList{u"EUR"_s, u"USD"_s}));
    // 1320 / 35.50 = 37.183…, rounded to two decimals. The USD amount below comes out even at
    // 41.25.
    EXPECT_EQ(s.doviz.at(u"EUR"_s), Ondalik("37.18"));
    EXPECT_EQ(s.doviz.at(u"USD"_s), Ondalik("41.25"));
}

// Without a list and a catalogue the calculation still has to work, since a job may consist of
// labour and extra lines alone.
TEST(Hesapla, ListesizIscilikVeEkSatirlar) {
    MaliyetDosyasi d;
    d.iscilik.push_back({u"Kaynak"_s, Ondalik("7.5"), Ondalik(120)});
    // A type the calculation does not know is added to the other costs, so its 50 is not lost from
    // the total.
    d.ek_satirlar.push_back({u"Boya"_s, u"bilinmez"_s, Ondalik(50)});
    d.ek_satirlar.push_back({u"Sac"_s, MALZEME, Ondalik(100)});
    // A line in a currency of its own goes in at its rate: 80 EUR at 37.50.
    d.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("37.50"), u"2026-11-19"_s});
    d.ek_satirlar.push_back({u"Nakliye"_s, FASON, Ondalik(80), u"EUR"_s});
    d.fire = Ondalik(10);
    const Sonuc s = hesapla(nullptr, nullptr, d);
    EXPECT_TRUE(s.satirlar.empty());
    EXPECT_EQ(s.yaprak, 0);
    EXPECT_EQ(s.turler.at(ISCILIK), Ondalik("900.00"));
    EXPECT_EQ(s.turler.at(DIGER), Ondalik("50.00"));
    EXPECT_EQ(s.turler.at(FASON), Ondalik("3000.00"));
    // Scrap is taken on material only, so 10 % of the 100 for Sac; labour, processing and the rest
    // are left alone.
    EXPECT_EQ(s.fire, Ondalik("10.00"));
    // 900 + 50 + 100 + 3000 and the 10 of scrap. Overhead and profit are zero, so the proposal
    // below is the same.
    EXPECT_EQ(s.ara, Ondalik("4060.00"));
    EXPECT_EQ(s.onerilen, Ondalik("4060.00"));
    QStringList kodlar;
    for (const auto& [kod, tutar] : s.turler) kodlar << kod;
    // All five types are present in a fixed order, including the bought items, which have no
    // amount here. That is what lets the tests use at() on them.
    EXPECT_EQ(kodlar, (QStringList{MALZEME, ISCILIK, SATIN_ALINAN, FASON, DIGER}));
}

TEST(Hesapla, KaydedilipAcilanDosyaAyniOnerilenFiyati) {
    QTemporaryDir tmp;
    const auto l = hammaddeli_liste();
    // Rates, prices and percentages with several decimals, so a digit lost in saving would be
    // likely to move the proposed price.
    const katalog::Katalog kat({kayit(u"R"_s, Ondalik("150.333"), u"EUR"_s, u"m"_s), kayit(u"P-2"_s, Ondalik(400))});
    MaliyetDosyasi d;
    d.kurlar.emplace(u"EUR"_s, maliyet::Kur{Ondalik("48.1234"), u"2026-11-19"_s});
    d.fire = Ondalik("2.5");
    d.genel_gider = Ondalik("7.25");
    d.kar = Ondalik("18");
    d.iscilik.push_back({u"Montaj"_s, Ondalik("3.25"), Ondalik("410.5")});
    d.ayarla(u"P-1"_s, KalemAyari{{}, Ondalik("12.34"), u"EUR"_s});
    const Sonuc once = hesapla(l, &kat, d);
    d.kaydet(tmp.filePath(u"m.zembra.json"_s));
    // The list and the catalogue are the same objects as before, so a difference could only come
    // from the saved document.
    const Sonuc sonra = hesapla(l, &kat, MaliyetDosyasi::ac(*d.yol));
    EXPECT_EQ(sonra.onerilen, once.onerilen);
    // Two zeros would also be equal, so the price must be shown to exist.
    EXPECT_FALSE(once.onerilen.sifir_mi());
}
