#include "zm/maliyet/agac.h"

#include "fuzz/destek.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using agac::Dugum;

namespace {

struct Tanim {
    QString anahtar;
    Ondalik miktar;
    QList<liste::UstPay> ustler{};
    QString tip{};
    bool hammaddeli = false;
};

std::shared_ptr<liste::ParcaListesi> liste_(std::initializer_list<Tanim> tanimlar, QStringList kokler = {}) {
    auto l = std::make_shared<liste::ParcaListesi>();
    for (const Tanim& t : tanimlar) {
        liste::Kalem k;
        k.anahtar = t.anahtar;
        k.miktar = t.miktar;
        k.ustler = t.ustler;
        k.tip = t.tip;
        k.hammaddeli = t.hammaddeli;
        l->kalemler.append(k);
    }
    l->kokler = std::move(kokler);
    return l;
}

liste::UstPay ust(QString anahtar, long long basina, long long toplam) {
    return {std::move(anahtar), Ondalik(basina), Ondalik(toplam)};
}

// One row per item; `tutarlar` gives the amount of the priced ones (absent: no amount).
maliyet::Sonuc sonuc_(const liste::ParcaListesi& l,
                      std::initializer_list<std::pair<QString, std::optional<Ondalik>>> tutarlar) {
    maliyet::Sonuc s;
    for (const liste::Kalem& k : l.kalemler) {
        maliyet::Satir& r = s.satirlar.emplace_back(k, maliyet::MALZEME);
        r.durum = maliyet::ALT_KALEMLER;
        for (const auto& [anahtar, tutar] : tutarlar)
            if (anahtar == k.anahtar) {
                r.durum = tutar ? QString() : maliyet::FIYAT_YOK;
                r.tutar_tl = tutar;
                r.birim_fiyat = tutar;
            }
    }
    return s;
}

const Dugum& cocuk(const Dugum& d, std::size_t i) { return d.cocuklar.at(i); }

}  // namespace

TEST(Agac, EbeveynsizListeler) {
    EXPECT_FALSE(agac::var_mi(nullptr));
    const auto duz = liste_({{u"A"_s, Ondalik(1)}, {u"B"_s, Ondalik(2)}});
    EXPECT_FALSE(agac::var_mi(duz.get()));
    agac::Agac a = agac::kur(duz, nullptr);
    EXPECT_TRUE(a.kokler.empty());
    EXPECT_EQ(a.dugum, 0);
    EXPECT_FALSE(a.kesildi);
    EXPECT_EQ(a.toplam, Ondalik());

    // A cutting list: parent keys that name no item.
    const auto kesim = liste_({{u"A"_s, Ondalik(3), {ust(u"1200 mm"_s, 1, 3)}}});
    EXPECT_TRUE(agac::var_mi(kesim.get()));
    a = agac::kur(kesim, nullptr);
    EXPECT_TRUE(a.kokler.empty());
    EXPECT_EQ(a.toplam, Ondalik());
}

TEST(Agac, KoklerVePayKullanimaGore) {
    // K holds A1 and A2; X sits twice under A1 and three times under A2.
    const auto l = liste_({{u"K"_s, Ondalik(1)},
                           {u"A1"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}},
                           {u"A2"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}},
                           {u"X"_s, Ondalik(5), {ust(u"A1"_s, 2, 1), ust(u"A2"_s, 3, 1)}},
                           {u"Y"_s, Ondalik(1)}},
                          {u"YOK"_s});  // names no item: top-level parents become roots
    const maliyet::Sonuc s = sonuc_(*l, {{u"X"_s, Ondalik("50.00")}, {u"Y"_s, Ondalik(7)}});
    const agac::Agac a = agac::kur(l, &s);
    ASSERT_EQ(a.kokler.size(), 1u);  // Y has no children: nowhere in the tree
    const Dugum& k = a.kokler[0];
    EXPECT_EQ(k.basi, Ondalik(1));
    EXPECT_EQ(k.tutar, Ondalik(50));
    EXPECT_EQ(cocuk(cocuk(k, 0), 0).toplam, Ondalik(2));
    EXPECT_EQ(cocuk(cocuk(k, 0), 0).tutar, Ondalik(20));
    EXPECT_EQ(cocuk(cocuk(k, 1), 0).tutar, Ondalik(30));
    EXPECT_EQ(cocuk(cocuk(k, 1), 0).satir, 3);
    EXPECT_EQ(a.dugum, 5);
    EXPECT_EQ(a.toplam, Ondalik(50));

    // A root named twice is two roots, both counted.
    l->kokler = {u"K"_s, u"K"_s};
    const agac::Agac iki = agac::kur(l, &s);
    EXPECT_EQ(iki.kokler.size(), 2u);
    EXPECT_EQ(iki.toplam, Ondalik(100));

    // No result: no amounts, no missing counts, no rows.
    const agac::Agac sonucsuz = agac::kur(l, nullptr);
    EXPECT_FALSE(sonucsuz.kokler[0].tutar);
    EXPECT_EQ(sonucsuz.kokler[0].eksik, 0);
    EXPECT_FALSE(sonucsuz.kokler[0].satir);
}

TEST(Agac, EksikFiyatlarVeTutarsizAltAgac) {
    const auto l = liste_({{u"K"_s, Ondalik(1)},
                           {u"A"_s, Ondalik(2), {ust(u"K"_s, 2, 1)}},
                           {u"B"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}},
                           {u"U"_s, Ondalik(9), {ust(u"A"_s, 3, 2), ust(u"B"_s, 1, 1), ust(u"B"_s, 2, 1)}}},
                          {u"K"_s});
    const maliyet::Sonuc s = sonuc_(*l, {{u"U"_s, std::nullopt}});
    const agac::Agac a = agac::kur(l, &s);
    const Dugum& k = a.kokler[0];
    EXPECT_FALSE(k.tutar);                       // nothing priced anywhere: absent, not 0
    EXPECT_EQ(k.eksik, 3);                       // U occurs three times below K, whatever the quantities
    EXPECT_EQ(cocuk(k, 1).cocuklar.size(), 2u);  // two entries for one parent: listed twice
}

TEST(Agac, KendiFiyatliParcaninHammaddesi) {
    // P is made of R only and priced itself; R is also used by the plain assembly D.
    const auto l = liste_({{u"K"_s, Ondalik(1)},
                           {u"P"_s, Ondalik(2), {ust(u"K"_s, 2, 1)}, u"uretim"_s, true},
                           {u"D"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}},
                           {u"R"_s, Ondalik(10), {ust(u"P"_s, 3, 2), ust(u"D"_s, 4, 1)}, u"hammadde"_s}},
                          {u"K"_s});
    maliyet::Sonuc s = sonuc_(*l, {{u"P"_s, Ondalik(100)}, {u"R"_s, Ondalik(40)}});
    agac::Agac a = agac::kur(l, &s);
    const Dugum& p = cocuk(a.kokler[0], 0);
    EXPECT_EQ(p.tutar, Ondalik(100));
    EXPECT_TRUE(cocuk(p, 0).dahil);
    EXPECT_EQ(cocuk(p, 0).tutar, Ondalik(0));
    EXPECT_EQ(cocuk(p, 0).eksik, 0);
    // R's share is its amount over the quantity net of what P includes (10 − 6 = 4).
    EXPECT_EQ(cocuk(cocuk(a.kokler[0], 1), 0).tutar, Ondalik(40));
    EXPECT_EQ(a.toplam, Ondalik(140));

    // As fason P's raw material is priced on its path too.
    s.satirlar[1].tur = maliyet::FASON;
    a = agac::kur(l, &s);
    EXPECT_FALSE(cocuk(cocuk(a.kokler[0], 0), 0).dahil);
    EXPECT_EQ(cocuk(cocuk(a.kokler[0], 0), 0).tutar, Ondalik(24));
    EXPECT_EQ(a.toplam, Ondalik(140));
}

TEST(Agac, DugumSiniri) {
    const auto l = liste_(
        {{u"K"_s, Ondalik(1)}, {u"A"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}}, {u"B"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}}},
        {u"K"_s});
    const maliyet::Sonuc s = sonuc_(*l, {{u"A"_s, Ondalik(5)}, {u"B"_s, std::nullopt}});
    agac::Agac a = agac::kur(l, &s, 1);
    EXPECT_EQ(a.dugum, 1);
    EXPECT_TRUE(a.kesildi);
    EXPECT_TRUE(a.kokler[0].cocuklar.empty());
    EXPECT_EQ(a.kokler[0].tutar, Ondalik(5));  // the whole subtree still counts
    EXPECT_EQ(a.kokler[0].eksik, 1);

    a = agac::kur(l, &s, 3);
    EXPECT_EQ(a.dugum, 3);
    EXPECT_FALSE(a.kesildi);

    l->kokler = {u"K"_s, u"K"_s, u"K"_s};
    a = agac::kur(l, &s, 3);
    EXPECT_EQ(a.dugum, 5);
    EXPECT_TRUE(a.kesildi);
    EXPECT_TRUE(a.kokler[2].cocuklar.empty());
}

TEST(Agac, AyniAnahtarliSonSatirVeDongu) {
    const auto l = liste_({{u"K"_s, Ondalik(1), {ust(u"B"_s, 1, 1)}},
                           {u"A"_s, Ondalik(1), {ust(u"K"_s, 1, 1)}},
                           {u"B"_s, Ondalik(1), {ust(u"A"_s, 1, 1)}}},
                          {u"K"_s});
    maliyet::Sonuc s = sonuc_(*l, {{u"A"_s, Ondalik(5)}});
    maliyet::Satir ikinci = s.satirlar[1];
    ikinci.tutar_tl = Ondalik(8);
    s.satirlar.push_back(ikinci);
    const agac::Agac a = agac::kur(l, &s);
    ASSERT_EQ(a.kokler.size(), 1u);
    EXPECT_EQ(cocuk(a.kokler[0], 0).satir, 3);
    EXPECT_EQ(cocuk(a.kokler[0], 0).tutar, Ondalik(8));
    EXPECT_TRUE(cocuk(cocuk(a.kokler[0], 0), 0).cocuklar.empty());  // B's way back to K is not taken
    EXPECT_EQ(a.dugum, 3);
}

TEST(Agac, DerinZincirKucukYigindaKurulurVeBirakilir) {
    // A chain as deep as a list file may make it, on the 1 MiB stack of a Windows main thread.
    constexpr int DERINLIK = 15000;
    auto l = std::make_shared<liste::ParcaListesi>();
    for (int i = 0; i < DERINLIK; ++i) {
        liste::Kalem k;
        k.anahtar = QString::number(i);
        k.miktar = Ondalik(1);
        if (i > 0) k.ustler = {ust(QString::number(i - 1), 1, 1)};
        l->kalemler.append(k);
    }
    l->kokler = {u"0"_s};
    const maliyet::Sonuc s = sonuc_(*l, {{QString::number(DERINLIK - 1), Ondalik(7)}});
    int derinlik = 0;
    std::optional<Ondalik> tutar;
    fuzz::kucuk_yiginda([&] {
        const agac::Agac a = agac::kur(l, &s);
        tutar = a.kokler.at(0).tutar;
        for (const Dugum* d = &a.kokler.at(0); d; d = d->cocuklar.empty() ? nullptr : &d->cocuklar[0]) ++derinlik;
    });
    EXPECT_EQ(derinlik, DERINLIK);
    EXPECT_EQ(tutar, Ondalik(7));
}
