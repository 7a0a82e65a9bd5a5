// Our material-equivalence stand-in, reached through its link module.

#include "destek/ortam.h"
#include "zm/kardes/esdeger_bag.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Esdeger, Esle) {
    // Clears the variable while the test runs, so that a value set on a developer's machine cannot
    // change the result.
    const zm::test::OrtamDegiskeni gelistirme("VL_ZEMBRA_ESDEGER", std::nullopt);
    struct Durum {
        QString ad;
        QStringList liste;
        std::optional<QString> beklenen;
    };
    // The names are compared without regard to case or blanks, so "s235 jr" still finds 1.0038. An
    // unknown name or an empty list gives none instead of a guess.
    const Durum durumlar[] = {
        {u"X5CrNi18-10"_s, {u"S235JR"_s, u"1.4301"_s}, u"1.4301"_s},
        {u"1.4301"_s, {u"S235JR"_s, u"x5crni18-10"_s}, u"x5crni18-10"_s},  // in the list's form
        {u"S235JR"_s, {u"1.0038"_s, u"S235JR "_s}, u"S235JR "_s},          // the same name first
        {u"s235 jr"_s, {u"1.4301"_s, u"1.0038"_s}, u"1.0038"_s},
        {u"S235JR"_s, {u"S355J2"_s, u"1.0570"_s}, std::nullopt},
        {u"Bilinmeyen"_s, {u"S235JR"_s}, std::nullopt},
        {u"S235JR"_s, {}, std::nullopt},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString());
        EXPECT_EQ(zm::esdeger_bag::esle(d.ad, d.liste), d.beklenen);
    }
}

TEST(Esdeger, GruplarVeTablo) {
    const zm::test::OrtamDegiskeni gelistirme("VL_ZEMBRA_ESDEGER", std::nullopt);
    const zm::MalzemeEsdeger* esdeger = zm::esdeger_bag::modul();
    // modul() returns a pointer, so the test stops here if it is null and does not go on to use
    // it. The same holds for the size check before the first group is taken.
    ASSERT_NE(esdeger, nullptr);
    ASSERT_EQ(esdeger->gruplar(u"1.4301"_s).size(), 1);
    EXPECT_TRUE(esdeger->gruplar(u"1.4301"_s)[0].contains(u"X5CrNi18-10"_s));
    EXPECT_TRUE(esdeger->gruplar(u"yok"_s).isEmpty());
    // No name stands in two groups: an answer never depends on the table's order.
    QStringList gorulen;
    for (const QStringList& grup : esdeger->ESDEGERLER())
        for (const QString& ad : grup) {
            // Checked before the name is added, and in lower case, so a name repeated inside one
            // group fails as well.
            EXPECT_FALSE(gorulen.contains(ad.toLower())) << ad.toStdString();
            gorulen << ad.toLower();
        }
}

}  // namespace
