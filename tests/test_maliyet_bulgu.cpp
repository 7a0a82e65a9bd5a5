/*
 * Tests how a price is found in the catalogue for one searched item, and what the finding says
 * about where the price came from. Most tests build a small catalogue in memory, call katalogdan
 * and read the chosen record, the source text, the status and the note from the Bulgu. They cover
 * matching by code, the unit rule with its kilo-to-metre conversion, the choice among several
 * records, and equivalents for raw material. The last test goes through hesapla with a parsed CSV
 * list, so the same lookup is seen in finished rows.
 */
#include "zm/maliyet/maliyet_bulgu.h"

#include "destek/liste.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;
using katalog::Kayit;
using katalog::KayitP;

namespace {

// The record is returned as a shared pointer that is still writable, so a test can add a package
// size or preference before building the catalogue. An empty price means the record exists but has
// no price.
KayitP kayit(QString kod, QString birim, std::optional<Ondalik> fiyat, QString tedarikci = {}) {
    auto k = std::make_shared<Kayit>();
    k->kod = std::move(kod);
    k->birim = std::move(birim);
    k->birim_fiyat = std::move(fiyat);
    k->tedarikci = std::move(tedarikci);
    return k;
}

// Makes an unbranded record that can be found by its description. The code stays empty unless
// given, so the note then has to name the order number instead.
KayitP esdeger(QString siparis_no, QString tanim, QString birim, Ondalik fiyat, QString kod = {}) {
    auto k = kayit(std::move(kod), std::move(birim), fiyat);
    k->uretici = liste::MARKASIZ;
    k->siparis_no = std::move(siparis_no);
    k->tanim = std::move(tanim);
    return k;
}

// An empty kg_m means the weight per metre is unknown, and then a kilo price cannot be turned into
// a metre price.
Aranan aranan(QString kod, QString birim, std::optional<Ondalik> kg_m = {}, QString tip = {}) {
    Aranan a;
    a.kod = std::move(kod);
    a.birim = std::move(birim);
    a.kg_m = std::move(kg_m);
    a.tip = std::move(tip);
    return a;
}

using KodsuzKalemler = test::CsvListesi;

}  // namespace

// A null catalogue is a valid input and gives an empty finding, without any status to explain the
// missing price.
TEST(Katalogdan, KatalogYoksaBosSonuc) {
    const Bulgu b = katalogdan(nullptr, aranan(u"K"_s, u"adet"_s));
    EXPECT_FALSE(b.kayit);
    EXPECT_TRUE(b.kaynak.isEmpty() && b.durum.isEmpty() && b.bilgi.isEmpty());
    EXPECT_EQ(b.adaylar(), 0);
}

TEST(Katalogdan, BirimKuraliVeKiloCevirme) {
    auto kg100 = kayit(u"R"_s, u"kg"_s, Ondalik(100), u"T1"_s);
    kg100->paket = Ondalik(15);
    // KGM is the same unit as kg after normalising, so both R records compete on price.
    auto kg90 = kayit(u"R"_s, u"KGM"_s, Ondalik(90), u"T2"_s);
    kg90->paket = Ondalik(15);
    const katalog::Katalog kat({kg100, kg90, kayit(u"S"_s, u"adet"_s, Ondalik(5)), kayit(u"S"_s, u"kg"_s, Ondalik(8)),
                                kayit(u"U"_s, QString(), Ondalik(3)), kayit(u"U"_s, u"kg"_s, Ondalik(4)),
                                kayit(u"F"_s, u"adet"_s, std::nullopt)});

    // Metres with kg/m: per-metre copies, the cheaper chosen, the catalogue untouched.
    Bulgu b = katalogdan(&kat, aranan(u"R"_s, u"m"_s, Ondalik("2.50")));
    ASSERT_TRUE(b.kayit);
    // The cheaper record gives 90 × 2.5 = 225 per metre, against 250 for the other. The package
    // goes the opposite way: 15 kg ÷ 2.5 kg/m = 6 m.
    EXPECT_EQ(b.kayit->birim_fiyat, Ondalik(225));
    EXPECT_EQ(b.kayit->paket, Ondalik(6));
    EXPECT_EQ(b.kayit->birim, u"m"_s);
    EXPECT_EQ(b.kayit->tedarikci, u"T2"_s);
    EXPECT_EQ(b.kaynak, u"kod · kg/m ile · en ucuz, 2 tedarikçi"_s);
    EXPECT_EQ(b.bilgi, u"kilo fiyatı × 2,5 kg/m"_s);
    EXPECT_EQ(b.adaylar(), 2);
    // The test still holds the pointers it gave to the catalogue. Converting in place would alter
    // these records, and a second lookup would then convert prices already per metre.
    EXPECT_EQ(kg100->birim_fiyat, Ondalik(100));
    EXPECT_EQ(kg90->paket, Ondalik(15));

    // Conversion needs a list unit of exactly metres and a weight above zero. Pieces, a missing
    // weight, a zero weight and millimetres are therefore refused, the last even with 2 kg/m
    // given. A refusal leaves a status naming both units but no record, source or candidates.
    const struct {
        Aranan a;
        QString durum;
    } redler[] = {
        {aranan(u"R"_s, u"adet"_s, {}, u"hammadde"_s), u"birim uyuşmuyor (katalog kg, liste adet)"_s},
        {aranan(u"R"_s, u"m"_s), u"birim uyuşmuyor (katalog kg, liste m)"_s},
        {aranan(u"R"_s, u"m"_s, Ondalik(0)), u"birim uyuşmuyor (katalog kg, liste m)"_s},
        {aranan(u"R"_s, u"mm"_s, Ondalik(2)), u"birim uyuşmuyor (katalog kg, liste mm)"_s},
    };
    for (const auto& r : redler) {
        SCOPED_TRACE((r.a.birim).toStdString());
        const Bulgu red = katalogdan(&kat, r.a);
        EXPECT_FALSE(red.kayit);
        EXPECT_EQ(red.durum, r.durum);
        EXPECT_TRUE(red.kaynak.isEmpty());
        EXPECT_EQ(red.adaylar(), 0);
    }

    // An "adet" record before a "kg" one: only the converted copy remains.
    b = katalogdan(&kat, aranan(u"S"_s, u"m"_s, Ondalik(2)));
    ASSERT_EQ(b.adaylar(), 1);
    // The piece record at 5 does not fit metres and drops out, although it is cheaper; the kilo
    // record gives 8 × 2 = 16.
    EXPECT_EQ(b.kayit->birim_fiyat, Ondalik(16));
    EXPECT_EQ(b.kaynak, u"kod · kg/m ile"_s);

    // A record without a unit passes unconverted, and then nothing is converted.
    b = katalogdan(&kat, aranan(u"U"_s, u"m"_s, Ondalik(2)));
    ASSERT_EQ(b.adaylar(), 1);
    // The kilo record would come to 4 × 2 = 8, but it is not even a candidate once a record fits
    // without conversion.
    EXPECT_EQ(b.kayit->birim_fiyat, Ondalik(3));
    EXPECT_EQ(b.kaynak, u"kod"_s);
    EXPECT_TRUE(b.bilgi.isEmpty());

    // One usable record without a price: chosen, bare match kind.
    b = katalogdan(&kat, aranan(u"F"_s, u"adet"_s));
    // The missing price is not reported at this level: the record is returned and the status stays
    // empty.
    ASSERT_TRUE(b.kayit);
    EXPECT_EQ(b.kaynak, u"kod"_s);
    EXPECT_TRUE(b.durum.isEmpty());
}

// Preference beats price: 20 is chosen over 10. The count in the source text covers both records,
// including the one whose supplier is empty.
TEST(Katalogdan, TercihEdilenPahaliOlsaDaSecilir) {
    auto ucuz = kayit(u"K"_s, u"adet"_s, Ondalik(10));
    auto tercih = kayit(u"K"_s, u"adet"_s, Ondalik(20));
    tercih->tercih = true;
    tercih->tedarikci = u"T"_s;
    const katalog::Katalog kat({ucuz, tercih});
    const Bulgu b = katalogdan(&kat, aranan(u"K"_s, u"adet"_s));
    // This compares pointers, so it also shows that a record needing no conversion is handed out
    // itself and not as a copy.
    EXPECT_EQ(b.kayit, tercih);
    EXPECT_EQ(b.kaynak, u"kod · tercih, 2 tedarikçi"_s);
}

TEST(Katalogdan, Esdegerler) {
    Aranan hm = aranan({}, u"m"_s, Ondalik("2.5"), u"hammadde"_s);
    hm.tanim = u"Lama 40x5"_s;
    // No catalogue record has this order number and the code is empty, so the lookup has to fall
    // back to the description.
    hm.siparis_no = u"YOK-1"_s;

    // Two equivalent items in the item's unit: none chosen.
    {
        // The descriptions differ only in case and MTR means m, so both records are equally valid.
        // Choosing the cheaper would be a guess between two different articles; the finding only
        // reports how many there are.
        const katalog::Katalog kat({esdeger(u"L1"_s, u"Lama 40x5"_s, u"m"_s, Ondalik(10)),
                                    esdeger(u"L2"_s, u"LAMA 40X5"_s, u"MTR"_s, Ondalik(11))});
        const Bulgu b = katalogdan(&kat, hm);
        EXPECT_FALSE(b.kayit);
        EXPECT_EQ(b.bilgi, u"2 eşdeğer hammadde var (aynı tanım); fiyat seçilmedi"_s);
    }
    // One of them in another unit (and no kg/m for it): the other is used.
    {
        const katalog::Katalog kat({esdeger(u"L1"_s, u"Lama 40x5"_s, u"adet"_s, Ondalik(10)),
                                    esdeger(u"L2"_s, u"Lama 40x5"_s, u"m"_s, Ondalik(11))});
        const Bulgu b = katalogdan(&kat, hm);
        ASSERT_TRUE(b.kayit);
        EXPECT_EQ(b.kaynak, u"eşdeğer hammadde"_s);
        // The note names the catalogue article actually used, because it was not matched by the
        // item's own number.
        EXPECT_EQ(b.bilgi, u"katalogda sipariş no L2 (eşdeğer)"_s);
    }
    // A kilo-priced equivalent with a code.
    {
        const katalog::Katalog kat({esdeger(u"L1"_s, u"Lama 40x5"_s, u"kg"_s, Ondalik(10), u"HM-9"_s)});
        const Bulgu b = katalogdan(&kat, hm);
        ASSERT_TRUE(b.kayit);
        // The equivalent goes through the same conversion: 10 × 2.5 = 25 per metre. With a code
        // present, the note shows HM-9 rather than the order number L1.
        EXPECT_EQ(b.kayit->birim_fiyat, Ondalik(25));
        EXPECT_EQ(b.kaynak, u"eşdeğer hammadde · kg/m ile"_s);
        EXPECT_EQ(b.bilgi, u"katalogda kod HM-9 (eşdeğer); kilo fiyatı × 2,5 kg/m"_s);
    }
    // Not raw material: equivalents are not searched.
    {
        const katalog::Katalog kat({esdeger(u"L1"_s, u"Lama 40x5"_s, u"m"_s, Ondalik(10))});
        // Only the type differs from the search that succeeds above, so the empty finding can come
        // from nothing else.
        Aranan parca = hm;
        parca.tip = u"uretim"_s;
        const Bulgu b = katalogdan(&kat, parca);
        EXPECT_FALSE(b.kayit);
        EXPECT_TRUE(b.bilgi.isEmpty() && b.kaynak.isEmpty() && b.durum.isEmpty());
    }
}

// Items without a code, read from a CSV list, priced the way the cost calculation looks them up:
// the maker + order-number key first, else an order number that belongs to one item only.
TEST_F(KodsuzKalemler, UreticiVeSiparisNoIleFiyatlanir) {
    // The code is left empty so that these records can be reached only through maker and order
    // number.
    const auto satin = [](QString uretici, QString siparis_no, int fiyat, QString tedarikci) {
        auto k = kayit({}, u"adet"_s, Ondalik(fiyat), std::move(tedarikci));
        k->uretici = std::move(uretici);
        k->siparis_no = std::move(siparis_no);
        return k;
    };
    // One order number under two makers: only the key tells the two apart.
    const katalog::Katalog kat({satin(u"Festo"_s, u"DSNU 20"_s, 120, u"Pnömatik A"_s),
                                satin(u"Bosch"_s, u"DSNU 20"_s, 90, u"Pnömatik B"_s),
                                satin(u"SMC"_s, u"VK 12"_s, 40, u"Valf C"_s)});
    // The rows cover, in order: a maker and number written differently from the catalogue, a
    // number without a maker, a maker the catalogue does not have, and a number it does not have.
    // "FESTO" with "dsnu20" must still find Festo's "DSNU 20" at 120 and not Bosch's at 90.
    const auto liste =
        std::make_shared<const liste::ParcaListesi>(ac("Üretici;Sipariş no;Tanım;Adet;Birim\n"
                                                       "FESTO;dsnu20;Silindir;2;adet\n"
                                                       ";VK 12;Valf;1;adet\n"
                                                       "Parker;vk 12;Valf;3;adet\n"
                                                       "Festo;YOK 1;Conta;4;adet\n"));
    // The cost document is empty, so no saved item setting can supply a price and every price seen
    // here comes from the catalogue.
    const Sonuc sonuc = hesapla(liste, &kat, MaliyetDosyasi());
    // Keys keep the spelling of the list, as in "FESTO|dsnu20", and are the bare order number when
    // no maker is given. The Parker row is priced from SMC's record because "VK 12" belongs to
    // that one item only.
    const struct {
        QString anahtar;
        QString kaynak;
        std::optional<Ondalik> fiyat;
        QString tedarikci;
        QString durum;
    } beklenen[] = {
        {u"FESTO|dsnu20"_s, u"üretici + sipariş no"_s, Ondalik(120), u"Pnömatik A"_s, {}},
        {u"VK 12"_s, u"sipariş no"_s, Ondalik(40), u"Valf C"_s, {}},
        {u"Parker|vk 12"_s, u"sipariş no"_s, Ondalik(40), u"Valf C"_s, {}},
        {u"Festo|YOK 1"_s, {}, std::nullopt, {}, FIYAT_YOK},
    };
    // Asserted because the loop indexes the rows by the table's length.
    ASSERT_EQ(sonuc.satirlar.size(), std::size(beklenen));
    for (size_t i = 0; i < std::size(beklenen); ++i) {
        const Satir& s = sonuc.satirlar[i];
        const auto& b = beklenen[i];
        SCOPED_TRACE(b.anahtar.toStdString());
        EXPECT_EQ(s.kalem->anahtar, b.anahtar);
        // Guards the setup: a code read from the list would send the lookup down another path.
        EXPECT_TRUE(s.kalem->kod.isEmpty());
        EXPECT_EQ(s.kaynak, b.kaynak);
        EXPECT_EQ(s.birim_fiyat, b.fiyat);
        EXPECT_EQ(s.tedarikci, b.tedarikci);
        EXPECT_EQ(s.durum, b.durum);
    }
    // Only the unknown order number, the last row, is left without a price.
    EXPECT_EQ(sonuc.fiyatsiz, 1);
}
