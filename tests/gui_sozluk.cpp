/*
 * Pins down the constants and small lookups that the pages share: item roles, column tables, row
 * colours, role names and file filters. The tests need no window and keep no state, so they can
 * run in any order. Most compare a value with a literal, so a change to a shared table has to be
 * made here too. The column checks tie each enum to its table, because pages address columns by
 * enum while the headers come from the table.
 */
#include "zm/pencere/cerceve/sozluk.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::pencere;

TEST(Sozluk, RollerVeHizalama) {
    // Qt's right alignment (0x02) together with vertical centring (0x80).
    EXPECT_EQ(static_cast<int>(SAG), 0x82);
    // These equal Qt's display, text alignment and background roles, so views ask for them by
    // themselves.
    EXPECT_EQ((std::array{GOSTER, HIZALA, ZEMIN}), (std::array{0, 7, 8}));
    // The page's own roles start just above Qt::UserRole, which is 256, and must differ from each
    // other.
    EXPECT_EQ((std::array{ANAHTAR_ROLU, SATIR_ROLU, YOL_ROLU}), (std::array{257, 258, 259}));
}

TEST(Sozluk, SutunTablolari) {
    // Each table named by an enum has the enum's columns, and the names the pages fill point at
    // their headers.
    EXPECT_EQ(LISTE_SUTUNLARI.size(), sutun_no(ListeSutunu::sayisi));
    EXPECT_EQ(AGAC_SUTUNLARI.size(), sutun_no(AgacSutunu::sayisi));
    EXPECT_EQ(KARSILASTIRMA_SUTUNLARI.size(), sutun_no(KarsilastirmaSutunu::sayisi));
    EXPECT_EQ(TERAVIN_SUTUNLARI.size(), sutun_no(TeravinSutunu::sayisi));
    // Sizes alone would miss two swapped columns, so some names are checked against their header
    // texts.
    const struct {
        const QStringList& basliklar;
        int no;
        QString baslik;
    } adlar[] = {
        {AGAC_SUTUNLARI, sutun_no(AgacSutunu::kalem), u"Kalem"_s},
        {AGAC_SUTUNLARI, sutun_no(AgacSutunu::fiyati_olmayan), u"Fiyatı olmayan"_s},
        {AGAC_SUTUNLARI, sutun_no(AgacSutunu::durum), u"Durum"_s},
        {KARSILASTIRMA_SUTUNLARI, sutun_no(KarsilastirmaSutunu::tedarikci), u"Tedarikçi"_s},
        {KARSILASTIRMA_SUTUNLARI, sutun_no(KarsilastirmaSutunu::maliyette), u"Maliyette"_s},
        {TERAVIN_SUTUNLARI, sutun_no(TeravinSutunu::tanim), u"Tanım"_s},
        {TERAVIN_SUTUNLARI, sutun_no(TeravinSutunu::tutar), u"Tutar"_s},
    };
    for (const auto& a : adlar) EXPECT_EQ(a.basliklar.at(a.no), a.baslik);
    // The parts-list table sorts as numbers exactly the columns the page gives numbers.
    QList<int> sayili;
    // Collects every column flagged as a number, so one flag too many fails as well as a missing
    // one.
    for (int i = 0; i < LISTE_SUTUNLARI.size(); ++i)
        if (LISTE_SUTUNLARI.at(i).sayi) sayili << i;
    EXPECT_EQ(sayili, (QList<int>{sutun_no(ListeSutunu::miktar), sutun_no(ListeSutunu::birim_fiyat),
                                  sutun_no(ListeSutunu::tutar_tl)}));
    EXPECT_EQ(LISTE_SUTUNLARI.at(sutun_no(ListeSutunu::tutar_tl)).baslik, u"Tutar (TL)"_s);
    EXPECT_EQ(SATINALMA_SUTUNLARI.size(), 16);
    EXPECT_EQ(FARK_SUTUNLARI.size(), 13);
}

TEST(Sozluk, FarkRenkleriVeRolAdlari) {
    EXPECT_EQ(fark_rengi(u"çıktı"_s), KIRMIZI);
    EXPECT_EQ(fark_rengi(u"eklendi"_s), QColor(u"#e3f4e1"_s));
    EXPECT_EQ(fark_rengi(u"değişti"_s), QColor(u"#fff4d6"_s));
    EXPECT_FALSE(fark_rengi(u"aynı"_s));
    EXPECT_EQ(rol_adi(u"iscilik"_s), u"işçilik"_s);
    EXPECT_EQ(rol_adi(u"ek"_s), u"ek satır"_s);
    EXPECT_EQ(rol_adi(u"genel_gider"_s), u"genel gider"_s);
    // An unknown role comes back as it was given.
    EXPECT_EQ(rol_adi(u"baska"_s), u"baska"_s);
}

TEST(Sozluk, DosyaSuzgecleri) {
    const QString hepsi = u";;Bütün dosyalar (*)"_s;
    // Qt separates filters by ";;", so this one is a single filter.
    EXPECT_FALSE(SUZ_XLSX.contains(u";;"_s));
    for (const QString& s :
         {SUZ_LISTE, SUZ_MALIYET, SUZ_KATALOG, SUZ_ICE, SUZ_PROJE, SUZ_SATINALMA, SUZ_EZT, SUZ_PROFIL, SUZ_LEVHA})
        EXPECT_TRUE(s.endsWith(hepsi)) << s.toStdString();
    // The spaces show that *.json stands between other patterns here; for profiles it is the only
    // one.
    EXPECT_TRUE(SUZ_LISTE.contains(u" *.json "_s));
    EXPECT_TRUE(SUZ_PROJE.contains(u" *.json "_s));
    EXPECT_TRUE(SUZ_PROFIL.contains(u"(*.json)"_s));
}
