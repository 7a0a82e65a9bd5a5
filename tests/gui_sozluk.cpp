#include "zm/pencere/cerceve/sozluk.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::pencere;

TEST(Sozluk, RollerVeHizalama) {
    EXPECT_EQ(static_cast<int>(SAG), 0x82);
    EXPECT_EQ((std::array{GOSTER, HIZALA, ZEMIN}), (std::array{0, 7, 8}));
    EXPECT_EQ((std::array{ANAHTAR_ROLU, SATIR_ROLU, YOL_ROLU}), (std::array{257, 258, 259}));
}

TEST(Sozluk, SutunTablolari) {
    EXPECT_EQ(LISTE_SUTUNLARI.at(11).baslik, u"Tutar (TL)"_s);
    EXPECT_TRUE(LISTE_SUTUNLARI.at(11).sayi);
    EXPECT_EQ(AGAC_SUTUNLARI.indexOf(u"Alt toplam (TL)"_s), 6);
    EXPECT_EQ(LISTE_SUTUNLARI.size(), 16);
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
    EXPECT_EQ(rol_adi(u"baska"_s), u"baska"_s);
}

TEST(Sozluk, DosyaSuzgecleri) {
    const QString hepsi = u";;Bütün dosyalar (*)"_s;
    EXPECT_FALSE(SUZ_XLSX.contains(u";;"_s));
    for (const QString& s : {SUZ_LISTE, SUZ_MALIYET, SUZ_KATALOG, SUZ_ICE, SUZ_PROJE, SUZ_SATINALMA, SUZ_EZT,
                             SUZ_PROFIL, SUZ_LEVHA})
        EXPECT_TRUE(s.endsWith(hepsi)) << s.toStdString();
    EXPECT_TRUE(SUZ_LISTE.contains(u" *.json "_s));
    EXPECT_TRUE(SUZ_PROJE.contains(u" *.json "_s));
    EXPECT_TRUE(SUZ_PROFIL.contains(u"(*.json)"_s));
}
