/*
 * Checks the basic rules of a cost row: which cost kind an item falls into, whether it takes a
 * price itself, and how its status reads. Nearly all tests build items with a small helper and
 * compare against tables of cases, where SCOPED_TRACE names the failing case. The later tests wrap
 * an item in a Satir and set its status by hand, so no catalogue or calculation is involved. The
 * last one looks at a fresh Sonuc before anything has been added to it.
 */
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;

namespace {

// Arguments left out stay empty strings, which is how the tables express a missing type, code,
// maker or order number. The quantity 7 is fixed because DurumMetniVeMiktar expects a row to pick
// it up from the item.
liste::Kalem kalem(QString tip, QString kod = {}, QString uretici = {}, QString siparis_no = {}) {
    liste::Kalem k;
    k.anahtar = u"A"_s;
    k.tip = std::move(tip);
    k.kod = std::move(kod);
    k.uretici = std::move(uretici);
    k.siparis_no = std::move(siparis_no);
    k.miktar = Ondalik(7);
    return k;
}

}  // namespace

// List equality covers order and length, so adding, dropping or reordering a kind fails here, as
// does changing a label.
TEST(MaliyetSozluk, TurlerVeEtiketleriSirasiyla) {
    QStringList kodlar, adlar;
    for (const auto& [kod, ad] : TUR_ADI) {
        kodlar << kod;
        adlar << ad;
    }
    EXPECT_EQ(kodlar, (QStringList{u"malzeme"_s, u"iscilik"_s, u"satin_alinan"_s, u"fason"_s, u"diger"_s}));
    EXPECT_EQ(adlar, (QStringList{u"Malzeme"_s, u"İşçilik"_s, u"Satın alınan"_s, u"Fason"_s, u"Diğer"_s}));
}

// A filled type decides alone, and an unknown one gives "diger". With an empty type, a maker or an
// order number points to a bought item, but a code outweighs the maker: K-1 with SKF is "malzeme",
// while SKF alone is "satin_alinan".
TEST(MaliyetSozluk, VarsayilanTur) {
    const struct {
        liste::Kalem k;
        QString beklenen;
    } durumlar[] = {
        {kalem(u"hammadde"_s), u"malzeme"_s},
        {kalem(u"uretim"_s), u"malzeme"_s},
        {kalem(u"norm"_s), u"satin_alinan"_s},
        {kalem(u"hazir"_s), u"satin_alinan"_s},
        {kalem(u"montaj"_s), u"diger"_s},
        {kalem(u"Hammadde"_s), u"diger"_s},  // no case folding
        {kalem(u"başka"_s), u"diger"_s},
        {kalem({}, {}, u"SKF"_s), u"satin_alinan"_s},
        {kalem({}, {}, {}, u"6204"_s), u"satin_alinan"_s},
        {kalem({}, u"K-1"_s, u"SKF"_s), u"malzeme"_s},
        {kalem({}), u"malzeme"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((d.k.tip + u'/' + d.k.kod + u'/' + d.k.uretici + u'/' + d.k.siparis_no).toStdString());
        EXPECT_EQ(varsayilan_tur(d.k), d.beklenen);
    }
}

// The identity is the folded description, a bar, then the unit in its common form. Folding drops
// spaces and case and maps both Turkish i letters to a plain i, yet keeps ş, so "Dİkİş Iı" in
// "Metre" becomes "dikişii|m". Items that are not raw material, or have no description, get an
// empty identity.
TEST(MaliyetSozluk, EsdegerKimligi) {
    const auto hm = [](QString tanim, QString birim, QString tip = u"hammadde"_s) {
        liste::Kalem k = kalem(std::move(tip));
        k.tanim = std::move(tanim);
        k.birim = std::move(birim);
        return k;
    };
    const struct {
        liste::Kalem k;
        QString beklenen;
    } durumlar[] = {
        {hm(u"Sac S235 JR 2 mm"_s, u"KGM"_s), u"sacs235jr2mm|kg"_s},
        {hm(u"SAC s235jr 2MM"_s, u"kg"_s), u"sacs235jr2mm|kg"_s},
        {hm(u"Dİkİş Iı"_s, u"Metre"_s), u"dikişii|m"_s},
        {hm(u"Boru"_s, u"MTR"_s), u"boru|m"_s},
        {hm(u"Boru"_s, u"Paket X"_s), u"boru|paketx"_s},  // unknown unit: folded only
        {hm(u"Parça"_s, u"C62"_s, u"uretim"_s), QString()},
        {hm(QString(), u"kg"_s), QString()},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((d.k.tanim + u" / "_s + d.k.birim).toStdString());
        EXPECT_EQ(esdeger_kimligi(d.k), d.beklenen);
    }
}

// A leaf is priced, and this relies on yaprak being true by default. An item with children is
// priced only when hammaddeli is set, since the plain assembly here is refused.
TEST(MaliyetSozluk, FiyatlanirMi) {
    liste::Kalem yaprak = kalem(u"norm"_s);
    liste::Kalem montaj = kalem(u"montaj"_s);
    montaj.yaprak = false;
    liste::Kalem hammaddeli = kalem(u"uretim"_s);
    hammaddeli.yaprak = false;
    hammaddeli.hammaddeli = true;
    EXPECT_TRUE(fiyatlanir_mi(yaprak));
    EXPECT_FALSE(fiyatlanir_mi(montaj));
    EXPECT_TRUE(fiyatlanir_mi(hammaddeli));
}

// fiyatsiz() needs both a price-related status and a missing unit price, so entering a price
// clears it even though the status text stays. An unreadable quantity does not count as a missing
// price. hesap_disi() holds for the two statuses whose cost is carried by another row.
TEST(MaliyetSatir, DurumOzellikleri) {
    const liste::Kalem k = kalem(u"norm"_s);
    const struct {
        QString durum;
        bool fiyatli;
        bool fiyatsiz;
        bool hesap_disi;
    } durumlar[] = {
        {QString(), false, false, false},
        {u"fiyat yok"_s, false, true, false},
        {u"fiyat yok"_s, true, false, false},
        {u"birim uyuşmuyor (katalog kg, liste m)"_s, false, true, false},
        {u"birim uyuşmuyor (katalog kg, liste m)"_s, true, false, false},
        {u"miktar okunamadı"_s, false, false, false},
        {u"USD kuru yok"_s, true, false, false},
        {u"alt kalemleri fiyatlanır"_s, false, false, true},
        {u"parça fiyatına dahil"_s, false, false, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((d.durum + (d.fiyatli ? u" +fiyat"_s : QString())).toStdString());
        Satir s(k, u"malzeme"_s);
        s.durum = d.durum;
        if (d.fiyatli) s.birim_fiyat = Ondalik(5);
        EXPECT_EQ(s.fiyatsiz(), d.fiyatsiz);
        EXPECT_EQ(s.hesap_disi(), d.hesap_disi);
    }
}

TEST(MaliyetSatir, DurumMetniVeMiktar) {
    const liste::Kalem k = kalem(u"norm"_s);
    Satir s(k, u"malzeme"_s);
    EXPECT_EQ(s.miktar, Ondalik(7));
    // An explicit zero quantity must survive; it is not the same as leaving the argument out,
    // which takes the item's 7.
    EXPECT_EQ(Satir(k, u"malzeme"_s, Ondalik(0)).miktar, Ondalik(0));
    EXPECT_EQ(s.durum_metni(), QString());
    s.durum = u"fiyat yok"_s;
    EXPECT_EQ(s.durum_metni(), u"fiyat yok"_s);
    s.bilgi = u"not"_s;
    // Status comes first and the note second; the separator appears only when both are filled.
    EXPECT_EQ(s.durum_metni(), u"fiyat yok · not"_s);
    s.durum.clear();
    EXPECT_EQ(s.durum_metni(), u"not"_s);
}

TEST(MaliyetSonuc, VarsayilanlarTazeVeBesTurSifir) {
    Sonuc a, b;
    // Changing one result must not show up in another, which would happen if the defaults were
    // shared.
    a.levha_uyarilari << u"x"_s;
    EXPECT_TRUE(b.levha_uyarilari.isEmpty());
    // The size is asserted first because the loop below would pass on an empty container.
    ASSERT_EQ(b.turler.size(), 5u);
    for (const auto& [kod, tutar] : b.turler) EXPECT_TRUE(tutar.sifir_mi()) << kod.toStdString();
}
