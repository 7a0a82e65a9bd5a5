/*
 * Checks how free spellings of a unit are folded to one short form, and what comes back when the
 * text is no known unit. The first test walks the table BIRIMLER itself, so a spelling added there
 * is tried in its written form, in capitals and with blanks around it. The others give ortak, adi
 * and uyusmuyor small tables of inputs. No state passes between the tests.
 */
#include "zm/temel/birim.h"

#include "zm/temel/metin.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::birim;

namespace {

TEST(Birim, TabloFormlariKendiBirimineKatlanir) {
    int yazim_sayisi = 0;
    QSet<QString> anahtarlar;
    for (const auto& [kisa, yazimlar] : BIRIMLER) {
        for (const QString& yazim : yazimlar) {
            SCOPED_TRACE(yazim.toStdString());
            ++yazim_sayisi;
            anahtarlar.insert(zm::metin::katla(yazim));
            EXPECT_EQ(ortak(yazim), kisa);
            EXPECT_EQ(ortak(yazim.toUpper()), kisa);
            EXPECT_EQ(ortak(u" "_s + yazim + u"\t"_s), kisa);
        }
    }
    // 61 spellings give 60 folded keys, so exactly one spelling shares its key with another.
    // Adding a spelling to the table changes both numbers.
    EXPECT_EQ(yazim_sayisi, 61);
    EXPECT_EQ(anahtarlar.size(), 60);
    EXPECT_EQ(BIRIMLER.begin()->first, u"adet"_s);
    EXPECT_EQ((BIRIMLER.end() - 1)->first, u"m³"_s);
}

TEST(Birim, Ortak) {
    struct Durum {
        std::optional<QString> birim;
        std::optional<QString> beklenen;
    };
    // Blanks inside the text count for nothing, and TAKIM and TAKİM are one word. The ü written as
    // u and a combining diaeresis must match too.
    const Durum durumlar[] = {
        {u"Metre"_s, u"m"_s},       {u"MTR"_s, u"m"_s},
        {u" m e t r e "_s, u"m"_s}, {u"SET"_s, u"adet"_s},
        {u"TAKIM"_s, u"adet"_s},    {u"TAKİM"_s, u"adet"_s},
        {u"AD."_s, u"adet"_s},      {u"T"_s, u"t"_s},
        {u"L"_s, u"l"_s},           {u"M2"_s, u"m²"_s},
        {u"m 2"_s, u"m²"_s},        {u"M^2"_s, u"m²"_s},
        {u"m²"_s, u"m²"_s},         {u"metreku\u0308p"_s, u"m³"_s},
        {u"mm"_s, u"mm"_s},         {u"mtül"_s, std::nullopt},
        {u""_s, std::nullopt},      {std::nullopt, std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.birim.value_or(u"<yok>"_s).toStdString());
        EXPECT_EQ(ortak(d.birim), d.beklenen);
    }
}

TEST(Birim, Adi) {
    EXPECT_EQ(adi(u"KGM"_s), u"kg"_s);
    // Unknown text comes back untouched, outer blanks included.
    EXPECT_EQ(adi(u" Kutu 10 "_s), u" Kutu 10 "_s);
    EXPECT_EQ(adi(std::optional<QString>{}), u""_s);
    EXPECT_EQ(adi(u""_s), u""_s);
}

TEST(Birim, Uyusmuyor) {
    struct Durum {
        std::optional<QString> katalog, kalem;
        QString beklenen;
    };
    // Both sides are folded before comparing, so KGM and Metre are reported as kg and m.
    const Durum durumlar[] = {
        {u"KGM"_s, u"Metre"_s, u"katalog kg, liste m"_s},
        {u"m"_s, u"mm"_s, u"katalog m, liste mm"_s},
        {u"SET"_s, u"adet"_s, {}},
        {u"kg"_s, u"KGM"_s, {}},
        {u"kg"_s, u""_s, {}},
        {u"kg"_s, std::nullopt, {}},
        {u"mtül"_s, u"m"_s, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.katalog.value_or(u"<yok>"_s).toStdString() + " / " + d.kalem.value_or(u"<yok>"_s).toStdString());
        EXPECT_EQ(uyusmuyor(d.katalog, d.kalem), d.beklenen);
    }
}

}  // namespace
