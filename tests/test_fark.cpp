/*
 * Compares two small parts lists and checks the rows, amounts, warnings and order that come out.
 * karsilastir takes the old and the new list, with an optional catalogue and cost file that price
 * both sides, and returns a Fark that shares ownership of the lists. Its rows point at items
 * inside those lists, and the difference texts, quantities and amounts are worked out from the two
 * sides when asked for. The last tests look for settings in a cost file whose item is no longer in
 * a given list, and delete them.
 */
#include "zm/fark/fark.h"

#include "zm/katalog/katalog.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::fark;
using liste::Kalem;
using liste::ParcaListesi;

namespace {

// Key and code are the same text, so a test can name a row by either. The quantity is passed as
// text because its written form, such as "2.000", matters in some cases.
Kalem kalem(const QString& anahtar, const char* miktar = "1") {
    Kalem k;
    k.anahtar = anahtar;
    k.kod = anahtar;
    k.tanim = u"Parça "_s + anahtar;
    k.birim = u"adet"_s;
    k.miktar = Ondalik(miktar);
    return k;
}

// The code is cleared because the pairing tests need items that can be recognised only by their
// description once the key has changed.
Kalem hammadde(const QString& anahtar, const QString& tanim, const char* miktar = "1") {
    Kalem k = kalem(anahtar, miktar);
    k.kod.clear();
    k.tip = u"hammadde"_s;
    k.tanim = tanim;
    k.birim = u"m"_s;
    return k;
}

// Two lists made with the default hash count as the same file and draw a warning for it, so tests
// that compare different lists pass "1" and "2".
std::shared_ptr<ParcaListesi> liste_(QList<Kalem> kalemler, QString sha = u"sha-eski"_s, QString bicim = u"ezl-1"_s) {
    auto l = std::make_shared<ParcaListesi>();
    l->kalemler = std::move(kalemler);
    l->sha = std::move(sha);
    l->bicim = std::move(bicim);
    return l;
}

// The unit is the one kalem() gives its items, so the price can be multiplied by their quantity.
katalog::KayitP kayit(const QString& kod, const char* fiyat) {
    auto k = std::make_shared<katalog::Kayit>();
    k->kod = kod;
    k->birim_fiyat = Ondalik(fiyat);
    k->birim = u"adet"_s;
    return k;
}

// Returns the first row with the key, as a reference into the difference, which must outlive it. A
// missing row throws, so the test fails with a message instead of reading past the end.
const FarkSatiri& satir(const Fark& f, const QString& anahtar) {
    for (const FarkSatiri& r : f.satirlar)
        if (r.anahtar == anahtar) return r;
    throw std::runtime_error("satır yok");
}

// Joins key and status in row order, so that one comparison checks the statuses, the number of
// rows and their sorting.
QStringList durumlar(const Fark& f) {
    QStringList d;
    for (const FarkSatiri& r : f.satirlar) d << r.anahtar + u'=' + r.durum;
    return d;
}

}  // namespace

TEST(FarkSatiri, DegisenMetni) {
    struct Durum {
        const char* ad;
        std::optional<const char*> eski, yeni;
        std::vector<AlanFarki> degisenler;
        QString beklenen;
    };
    // Quantities are compared by value and shown without trailing zeros: "7.30" appears as 7,3,
    // and "2" against "2.000" gives no text. A changed quantity comes before the other fields, and
    // an empty value is shown as a dash.
    const std::vector<Durum> durumlar = {
        {"yalnız miktar", "7.30", "16", {}, u"Miktar: 7,3 → 16"_s},
        {"boş eski değer", "2", "2", {{u"Malzeme"_s, {}, u"S235"_s}}, u"Malzeme: — → S235"_s},
        {"miktar önce",
         "2",
         "3",
         {{u"Tanım"_s, u"Mil"_s, u"Mil uzun"_s}, {u"Birim"_s, u"adet"_s, u"m"_s}},
         u"Miktar: 2 → 3; Tanım: Mil → Mil uzun; Birim: adet → m"_s},
        {"eşit sayılan miktar", "2", "2.000", {}, QString()},
        {"iki yan boş", "1", "1", {{u"Revizyon"_s, {}, {}}}, u"Revizyon: — → —"_s},
        {"eklenen", std::nullopt, "5", {}, QString()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Kalem eski = kalem(u"A"_s, d.eski.value_or("0")), yeni = kalem(u"A"_s, d.yeni.value_or("0"));
        // The status is the same in all cases, so the empty text for the added item comes from its
        // missing old side.
        FarkSatiri r{u"A"_s, DEGISTI};
        // The row keeps only the address, so both items are declared before it and live as long as
        // it does. A side without a quantity stays null.
        if (d.eski) r.eski = &eski;
        if (d.yeni) r.yeni = &yeni;
        r.degisenler = d.degisenler;
        EXPECT_EQ(r.degisen_metni(), d.beklenen);
    }
}

TEST(FarkSatiri, MiktarVeTutarFarki) {
    const Kalem a = kalem(u"A"_s, "5"), b = kalem(u"B"_s, "3"), c = kalem(u"C"_s);
    const Kalem d_eski = kalem(u"D"_s, "2"), d_yeni = kalem(u"D"_s, "2.000");
    // The initialisers run: key, status, old item, new item, changed fields, old amount, new
    // amount. An added row counts as its whole new side, here 5 pieces and 35.00.
    FarkSatiri eklenen{u"A"_s, EKLENDI, nullptr, &a, {}, std::nullopt, Ondalik("35.00")};
    EXPECT_EQ(eklenen.kalem()->miktar, Ondalik(5));
    EXPECT_EQ(eklenen.miktar_farki(), Ondalik(5));
    EXPECT_EQ(eklenen.tutar_farki(), Ondalik("35.00"));

    // A removed row counts as minus its old side: 3 pieces at 12.40 give -3 and -12.40.
    FarkSatiri cikan{u"B"_s, CIKTI, &b, nullptr, {}, Ondalik("12.40")};
    EXPECT_EQ(cikan.kalem()->anahtar, u"B"_s);
    EXPECT_EQ(cikan.miktar_farki(), Ondalik(-3));
    EXPECT_EQ(cikan.tutar_farki(), Ondalik("-12.40"));

    FarkSatiri fiyatsiz_eklenen{u"C"_s, EKLENDI, nullptr, &c};
    EXPECT_EQ(fiyatsiz_eklenen.tutar_farki(), std::nullopt);

    // With both sides present both amounts are needed. While the new one is unknown the difference
    // is unknown too, not -4; once it is 3.50 the difference is -0.50.
    FarkSatiri iki_yanli{u"D"_s, DEGISTI, &d_eski, &d_yeni, {}, Ondalik(4)};
    EXPECT_EQ(iki_yanli.tutar_farki(), std::nullopt);
    EXPECT_TRUE(iki_yanli.miktar_farki().sifir_mi());
    iki_yanli.yeni_tutar = Ondalik("3.50");
    EXPECT_EQ(iki_yanli.tutar_farki(), Ondalik("-0.50"));

    EXPECT_EQ(FarkSatiri{}.kalem(), nullptr);
}

TEST(Fark, SayacVeToplamFarklari) {
    Fark bos{{}, liste_({}), liste_({}), {}, {}, {}};
    // The counter holds an entry for each known status, in the order of DURUMLAR, even when no row
    // has it, so a caller can look one up without testing for it first.
    const auto s = bos.sayac();
    QStringList sira;
    for (const auto& [durum, n] : s) {
        sira << durum;
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(sira, DURUMLAR);
    EXPECT_TRUE(bos.maliyet_farki().sifir_mi());

    bos.eski_sonuc.maliyet = Ondalik("100.00");
    bos.yeni_sonuc.maliyet = Ondalik("80.50");
    bos.eski_sonuc.onerilen = Ondalik("120");
    bos.yeni_sonuc.onerilen = Ondalik("125.25");
    EXPECT_EQ(bos.maliyet_farki(), Ondalik("-19.50"));
    EXPECT_EQ(bos.onerilen_farki(), Ondalik("5.25"));

    // A status outside DURUMLAR has no counter. It must be refused, or the counts would no longer
    // add up to the number of rows.
    bos.satirlar.push_back({u"X"_s, u"bilinmez"_s});
    EXPECT_THROW(bos.sayac(), std::out_of_range);
}

TEST(Karsilastir, AyniDosyaHerSatirAyni) {
    const auto l = liste_({kalem(u"A"_s, "2"), kalem(u"B"_s)});
    // An equal hash only adds a warning. The rows are still built and both sides are still costed,
    // here without a catalogue or a cost file.
    const Fark f = karsilastir(l, l);
    EXPECT_EQ(f.uyarilar, QStringList{u"İki dosya aynı (SHA aynı)."_s});
    EXPECT_EQ(durumlar(f), (QStringList{u"A=aynı"_s, u"B=aynı"_s}));
    EXPECT_EQ(f.eski_liste, l);
    EXPECT_EQ(f.eski_sonuc.satirlar.size(), 2u);
}

// The rows read the items of the lists the difference holds, for as long as it lives.
TEST(Karsilastir, SatirlarListelerinKalemleriniGosterir) {
    // Declared outside the block so that it outlives e and y. After the block only the pointers
    // held by the difference keep the lists alive, and the rows would dangle without them.
    std::shared_ptr<const Fark> f;
    {
        const auto e = liste_({kalem(u"A"_s, "2"), kalem(u"C"_s)}, u"1"_s);
        const auto y = liste_({kalem(u"A"_s, "3"), kalem(u"B"_s)}, u"2"_s);
        f = std::make_shared<const Fark>(karsilastir(e, y));
    }
    // Checks that the address lies inside the list's own array. A row pointing at a copy of an
    // item would have equal fields and pass any comparison by value.
    const auto icinde = [](const Kalem* k, const ParcaListesi& l) {
        return k >= l.kalemler.constData() && k < l.kalemler.constData() + l.kalemler.size();
    };
    ASSERT_EQ(f->satirlar.size(), 3u);
    for (const FarkSatiri& r : f->satirlar) {
        SCOPED_TRACE(r.anahtar.toStdString());
        EXPECT_TRUE(!r.eski || icinde(r.eski, *f->eski_liste));
        EXPECT_TRUE(!r.yeni || icinde(r.yeni, *f->yeni_liste));
        EXPECT_EQ(r.kalem()->anahtar, r.anahtar);
    }
    EXPECT_EQ(satir(*f, u"A"_s).miktar_farki(), Ondalik(1));
}

TEST(Karsilastir, Uyarilar) {
    struct Durum {
        const char* ad;
        QString eski_bicim, yeni_bicim;
        QString eski_kimlik, yeni_kimlik;
        QStringList beklenen;
    };
    // Two identities must both be present and differ before a warning is given. With one missing
    // there is nothing to compare.
    const std::vector<Durum> durumlar = {
        {"biçim", u"ezl-1"_s, u"csv"_s, {}, {}, {u"Biçimler farklı (ezl-1 / csv); kalem anahtarları uyuşmayabilir."_s}},
        {"kimlikler farklı",
         u"ezl-1"_s,
         u"ezl-1"_s,
         u"D-1"_s,
         u"D-2"_s,
         {u"Belge kimlikleri farklı (D-1 / D-2): farklı belgeler olabilir."_s}},
        {"tek yanda kimlik", u"ezl-1"_s, u"ezl-1"_s, {}, u"D-2"_s, {}},
        {"aynı kimlik", u"ezl-1"_s, u"ezl-1"_s, u"D-1"_s, u"D-1"_s, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The hashes differ on purpose: with equal ones the same-file warning would join the one
        // expected.
        auto e = liste_({kalem(u"A"_s)}, u"1"_s, d.eski_bicim);
        auto y = liste_({kalem(u"A"_s)}, u"2"_s, d.yeni_bicim);
        if (!d.eski_kimlik.isEmpty()) e->ust[u"belge_kimligi"_s] = d.eski_kimlik;
        if (!d.yeni_kimlik.isEmpty()) y->ust[u"belge_kimligi"_s] = d.yeni_kimlik;
        const Fark f = karsilastir(e, y);
        EXPECT_EQ(f.uyarilar, d.beklenen);
        EXPECT_EQ(f.satirlar.size(), 1u);
    }
}

TEST(Karsilastir, AlanDegisiklikleri) {
    Kalem alt_kazanan = kalem(u"P1"_s);
    Kalem alt_yitiren = kalem(u"P2"_s);
    alt_yitiren.yaprak = false;
    Kalem tanimi_silinen = kalem(u"P3"_s);
    Kalem buyuk_harf = kalem(u"P4"_s);
    Kalem miktar = kalem(u"P5"_s, "2");
    Kalem ayni = kalem(u"P6"_s, "2");
    // The list takes copies of the items, so the same variables can be edited below and used again
    // for the new list without changing the old one.
    const auto e = liste_({alt_kazanan, alt_yitiren, tanimi_silinen, buyuk_harf, miktar, ayni}, u"1"_s);

    alt_kazanan.yaprak = false;
    alt_yitiren.yaprak = true;
    tanimi_silinen.tanim.clear();
    // Only letter case and a doubled space differ from "Parça P4". That is still a change, because
    // fields are compared as written and not folded.
    buyuk_harf.tanim = u"PARÇA  P4"_s;
    miktar.miktar = Ondalik(3);
    ayni.miktar = Ondalik("2.000");
    const auto y = liste_({alt_kazanan, alt_yitiren, tanimi_silinen, buyuk_harf, miktar, ayni}, u"2"_s);

    const Fark f = karsilastir(e, y);
    EXPECT_EQ(satir(f, u"P1"_s).degisenler, (std::vector<AlanFarki>{{u"Alt kalem"_s, u"yok"_s, u"var"_s}}));
    EXPECT_EQ(satir(f, u"P2"_s).degisenler, (std::vector<AlanFarki>{{u"Alt kalem"_s, u"var"_s, u"yok"_s}}));
    EXPECT_EQ(satir(f, u"P3"_s).degisenler, (std::vector<AlanFarki>{{u"Tanım"_s, u"Parça P3"_s, QString()}}));
    EXPECT_EQ(satir(f, u"P4"_s).durum, DEGISTI);
    EXPECT_EQ(satir(f, u"P5"_s).durum, DEGISTI);
    // A changed quantity sets the status but gets no entry among the changed fields. The text adds
    // it from the two items.
    EXPECT_TRUE(satir(f, u"P5"_s).degisenler.empty());
    EXPECT_EQ(satir(f, u"P5"_s).degisen_metni(), u"Miktar: 2 → 3"_s);
    EXPECT_EQ(satir(f, u"P6"_s).durum, AYNI);
}

TEST(Karsilastir, TutarlarAyniKatalogVeDosyaIle) {
    const auto e = liste_({kalem(u"A"_s, "2"), kalem(u"C"_s, "1")}, u"1"_s);
    const auto y = liste_({kalem(u"A"_s, "3"), kalem(u"B"_s, "1")}, u"2"_s);
    const katalog::Katalog kat({kayit(u"A"_s, "10"), kayit(u"C"_s, "7.5")});
    maliyet::MaliyetDosyasi d;
    // B has a project price in the cost file and no catalogue record, so its 4.00 can come only
    // from the file given for both sides.
    maliyet::KalemAyari proje;
    proje.birim_fiyat = Ondalik(4);
    d.ayarla(u"B"_s, proje);

    const Fark f = karsilastir(e, y, &kat, &d);
    EXPECT_EQ(durumlar(f), (QStringList{u"B=eklendi"_s, u"C=çıktı"_s, u"A=değişti"_s}));
    EXPECT_EQ(satir(f, u"A"_s).eski_tutar, Ondalik("20.00"));
    EXPECT_EQ(satir(f, u"A"_s).yeni_tutar, Ondalik("30.00"));
    EXPECT_EQ(satir(f, u"B"_s).yeni_tutar, Ondalik("4.00"));
    EXPECT_EQ(satir(f, u"C"_s).tutar_farki(), Ondalik("-7.50"));
    EXPECT_EQ(f.maliyet_farki(), f.yeni_sonuc.maliyet - f.eski_sonuc.maliyet);
    // The old list costs 2 x 10 + 7.50 = 27.50 and the new one 3 x 10 + 4 = 34.00, which leaves
    // 6.50.
    EXPECT_EQ(f.maliyet_farki(), Ondalik("6.50"));
}

TEST(Karsilastir, HammaddeAnahtariDegisince) {
    // Key, order number, maker and the case of the description all differ. The folded description
    // is what links the two.
    Kalem eski_boru = hammadde(u"E:boru"_s, u"Boru 20x2"_s, "4");
    eski_boru.siparis_no = u"S-1"_s;
    Kalem yeni_boru = hammadde(u"N:boru"_s, u"BORU 20X2"_s, "4");
    yeni_boru.uretici = u"Borusan"_s;
    yeni_boru.siparis_no = u"S-2"_s;
    Kalem ayni_eski = hammadde(u"E:mil"_s, u"Mil"_s);
    Kalem ayni_yeni = hammadde(u"N:mil"_s, u"Mil"_s);
    // Two new candidates for one old one: no pair.
    Kalem cift_eski = hammadde(u"E:sac"_s, u"Sac"_s);
    Kalem cift_yeni1 = hammadde(u"N1:sac"_s, u"Sac"_s);
    Kalem cift_yeni2 = hammadde(u"N2:sac"_s, u"sac"_s);
    // Without a description nothing pairs.
    Kalem tanimsiz_eski = hammadde(u"E:x"_s, {});
    Kalem tanimsiz_yeni = hammadde(u"N:x"_s, {});

    const auto e = liste_({eski_boru, ayni_eski, cift_eski, tanimsiz_eski}, u"1"_s);
    const auto y = liste_({yeni_boru, ayni_yeni, cift_yeni1, cift_yeni2, tanimsiz_yeni}, u"2"_s);

    // The pairs map the key of a new item to the old item it replaces, as a pointer into the old
    // list. Only the pipe and the shaft have exactly one candidate on each side.
    const auto ciftler = esdeger_ciftleri(*e, *y);
    EXPECT_EQ(ciftler.size(), 2);
    EXPECT_EQ(ciftler.value(u"N:boru"_s), &e->kalemler[0]);

    const Fark f = karsilastir(e, y);
    const FarkSatiri& boru = satir(f, u"N:boru"_s);
    EXPECT_EQ(boru.eski->anahtar, u"E:boru"_s);
    // The description was folded to find the pair but is compared as written here, so its change
    // of case is reported.
    EXPECT_EQ(boru.degisenler, (std::vector<AlanFarki>{{u"Üretici"_s, {}, u"Borusan"_s},
                                                       {u"Sipariş no"_s, u"S-1"_s, u"S-2"_s},
                                                       {u"Tanım"_s, u"Boru 20x2"_s, u"BORU 20X2"_s}}));
    // A new key alone is no change: the row counts as the same when the other fields agree.
    EXPECT_EQ(satir(f, u"N:mil"_s).durum, AYNI);
    EXPECT_EQ(f.sayac().at(CIKTI), 2);  // E:sac and E:x
    // The two sheet candidates and the new item without a description stay unpaired and count as
    // added.
    EXPECT_EQ(f.sayac().at(EKLENDI), 3);
    for (const FarkSatiri& r : f.satirlar) EXPECT_NE(r.anahtar, u"E:boru"_s);
}

TEST(Karsilastir, TekrarlananAnahtarlar) {
    Kalem a1 = kalem(u"A"_s, "1"), a2 = kalem(u"A"_s, "2");
    Kalem b1 = kalem(u"B"_s, "1"), b2 = kalem(u"B"_s, "5");
    // At a price of 1 the amount equals the quantity, so the expected amounts show which of the
    // repeated items was used.
    const katalog::Katalog kat({kayit(u"A"_s, "1"), kayit(u"B"_s, "1")});

    // Twice in the new list: both rows meet the same old item and carry the later amount.
    {
        const Fark f = karsilastir(liste_({a1}, u"1"_s), liste_({a1, a2}, u"2"_s), &kat);
        ASSERT_EQ(f.satirlar.size(), 2u);
        for (const FarkSatiri& r : f.satirlar) {
            EXPECT_EQ(r.eski->miktar, Ondalik(1));
            EXPECT_EQ(r.yeni_tutar, Ondalik("2.00"));
        }
    }
    // Twice in the old list: once in the new compares the later; gone from the new gives two rows.
    {
        const Fark f = karsilastir(liste_({a1, a2, b1, b2}, u"1"_s), liste_({a2}, u"2"_s), &kat);
        EXPECT_EQ(durumlar(f), (QStringList{u"B=çıktı"_s, u"B=çıktı"_s, u"A=aynı"_s}));
        // Both rows carry 5.00, the amount of the later B, although the earlier one has a quantity
        // of 1.
        EXPECT_EQ(f.satirlar[0].eski_tutar, Ondalik("5.00"));
        EXPECT_EQ(f.satirlar[1].eski_tutar, Ondalik("5.00"));
        EXPECT_EQ(satir(f, u"A"_s).eski_tutar, Ondalik("2.00"));
    }
}

TEST(Karsilastir, SiraDurumSonraTurkceKod) {
    Kalem kodsuz = kalem(u"anahtar-b"_s);
    kodsuz.kod.clear();
    const auto e = liste_({kalem(u"X-1"_s), kalem(u"K-10"_s), kalem(u"K-2"_s)}, u"1"_s);
    const auto y =
        liste_({kalem(u"K-10"_s, "2"), kalem(u"Ç-1"_s), kodsuz, kalem(u"C-1"_s), kalem(u"K-2"_s, "3")}, u"2"_s);
    const Fark f = karsilastir(e, y);
    // Status sorts before code, so the removed X-1 stands before the changed K-2. Within a status
    // Ç follows C, and digits compare as numbers, which puts K-2 before K-10.
    EXPECT_EQ(durumlar(f), (QStringList{u"anahtar-b=eklendi"_s, u"C-1=eklendi"_s, u"Ç-1=eklendi"_s, u"X-1=çıktı"_s,
                                        u"K-2=değişti"_s, u"K-10=değişti"_s}));
}

TEST(SahipsizAyarlar, KodNoktasiSirasiVeSilme) {
    maliyet::MaliyetDosyasi d;
    maliyet::KalemAyari a;
    a.not_ = u"not"_s;
    // One setting for each key goes straight into the map, since the flag is set by hand below and
    // only K is in the list.
    for (const QString& k : {u"b-9"_s, u"b-10"_s, u"K"_s, u"a-1"_s, u"Ç-3"_s, u"B-2"_s, u"𝔸-1"_s, u"ￚ-1"_s})
        d.kalemler[k] = a;
    d.degisti = false;
    const auto l = liste_({kalem(u"K"_s)});

    // Plain code point order, unlike the order of the rows: b-10 comes before b-9. The last two
    // keys tell it from a comparison of UTF-16 units, where the first surrogate of 𝔸, 0xD835,
    // would sort before ￚ.
    EXPECT_EQ(sahipsiz_ayarlar(d, *l),
              (QStringList{u"B-2"_s, u"a-1"_s, u"b-10"_s, u"b-9"_s, u"Ç-3"_s, u"ￚ-1"_s, u"𝔸-1"_s}));
    EXPECT_FALSE(d.degisti);
    // Eight settings less the one for K. Listing them left the flag alone; only a deletion that
    // removes something sets it, so a cost file is not marked as changed for nothing.
    EXPECT_EQ(sahipsizleri_sil(d, *l), 7);
    EXPECT_TRUE(d.degisti);
    EXPECT_EQ(d.kalemler.size(), 1u);
    EXPECT_EQ(d.kalemler.count(u"K"_s), 1u);

    d.degisti = false;
    EXPECT_EQ(sahipsizleri_sil(d, *l), 0);
    EXPECT_FALSE(d.degisti);

    maliyet::MaliyetDosyasi bos;
    EXPECT_TRUE(sahipsiz_ayarlar(bos, *l).isEmpty());
    EXPECT_EQ(sahipsizleri_sil(bos, *l), 0);
    EXPECT_FALSE(bos.degisti);
}

TEST(SahipsizAyarlar, EskiRevizyonunAyarlariYalnizYeniListeyleGider) {
    maliyet::MaliyetDosyasi d;
    maliyet::KalemAyari a;
    a.tur = maliyet::FASON;
    d.kalemler[u"eski"_s] = a;
    d.kalemler[u"ortak"_s] = a;
    const auto eski = liste_({kalem(u"eski"_s), kalem(u"ortak"_s)});
    const auto yeni = liste_({kalem(u"ortak"_s, "9")});
    // Against the old list both keys still have an item and nothing goes. Only the new list, which
    // lacks "eski", makes that setting ownerless.
    EXPECT_EQ(sahipsizleri_sil(d, *eski), 0);
    EXPECT_EQ(sahipsizleri_sil(d, *yeni), 1);
    EXPECT_EQ(d.kalemler.begin()->first, u"ortak"_s);
}
