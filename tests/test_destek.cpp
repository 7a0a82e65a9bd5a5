/*
 * Checks the support address: which texts may go into it, how a Windows version becomes a readable
 * name, and how the query is put together. The tests run from the parts to the whole, since adres
 * takes the text that windows_yapisi makes from a Surum. The last test is built on systems other
 * than Windows.
 */
#include "zm/dosya/destek.h"
#include "zm/temel/paket.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace destek = zm::destek;

TEST(Destek, Uygun) {
    struct Durum {
        const char* ad;
        std::optional<QString> deger;
        bool uygun;
    };
    // The length bound includes 30 itself. Blanks, brackets, dots and hyphens pass along with
    // Turkish letters; plus, underscore, slash and colon do not.
    const Durum durumlar[] = {
        {"yok", std::nullopt, false},        {"bos", u""_s, false},
        {"tam 30", QString(30, u'a'), true}, {"31", QString(31, u'a'), false},
        {"tire", u"0.1.2-beta"_s, true},     {"arti", u"0.1.2+build"_s, false},
        {"alt cizgi", u"1.0_rc"_s, false},   {"turkce harf", u"şğİ (1)"_s, true},
        {"bolu", u"a/b"_s, false},           {"iki nokta", u"a:b"_s, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(destek::uygun(d.deger, destek::SURUM_SINIRI), d.uygun);
    }
}

TEST(Destek, WindowsYapisi) {
    struct Durum {
        destek::Surum surum;
        QString metin;
    };
    // The build number separates 10 from 11: 21999 is still Windows 10, 22000 is Windows 11,
    // though the major number is 10 in both.
    const Durum durumlar[] = {
        {{10, 19045}, u"Windows 10 (19045)"_s},
        {{10, 22000}, u"Windows 11 (22000)"_s},
        {{10, 21999}, u"Windows 10 (21999)"_s},
        {{6, 9600}, u"Windows 6 (9600)"_s},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(destek::windows_yapisi(d.surum), d.metin);
}

TEST(Destek, Surumden) {
    // The optional triple replaces a reported 6 and 9200 with 10 and 19041, but does not pull a
    // reported build of 19045 down to 19041.
    EXPECT_EQ(destek::surumden({6, 9200, std::array{10, 0, 19041}}), (destek::Surum{10, 19041}));
    EXPECT_EQ(destek::surumden({10, 19045, std::array{10, 0, 19041}}), (destek::Surum{10, 19045}));
    EXPECT_EQ(destek::surumden({6, 9200}), (destek::Surum{6, 9200}));
}

TEST(Destek, Adres) {
    struct Durum {
        const char* ad;
        QString surum;
        std::optional<QString> windows;
        QString dil;
        QString sonu;
    };
    // A value that is empty or too long drops out together with its key, so no bare "surum=" is
    // left. The language is compared with its case: en adds the en/ path, EN does not.
    const Durum durumlar[] = {
        {"10 19045", u"0.1.2"_s, destek::windows_yapisi(destek::Surum{10, 19045}), u"tr"_s,
         u"?urun=zembra&surum=0.1.2&windows=Windows+10+%2819045%29&kaynak=program"_s},
        {"10 22000", u"0.1.2"_s, destek::windows_yapisi(destek::Surum{10, 22000}), u"tr"_s,
         u"?urun=zembra&surum=0.1.2&windows=Windows+11+%2822000%29&kaynak=program"_s},
        {"windows yok", u"0.1.2"_s, u""_s, u"tr"_s, u"?urun=zembra&surum=0.1.2&kaynak=program"_s},
        {"uzun surum", QString(31, u'1'), u"Windows 10 (19045)"_s, u"tr"_s,
         u"?urun=zembra&windows=Windows+10+%2819045%29&kaynak=program"_s},
        {"ingilizce", u"0.1.2"_s, u""_s, u"en"_s, u"en/?urun=zembra&surum=0.1.2&kaynak=program"_s},
        {"buyuk harf EN turkce kalir", u"0.1.2"_s, u""_s, u"EN"_s, u"?urun=zembra&surum=0.1.2&kaynak=program"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(destek::adres(d.surum, d.windows, d.dil), destek::ADRES + d.sonu);
    }
}

#ifndef Q_OS_WIN
TEST(Destek, WindowsOlmayanSistemdeSurumYok) {
    EXPECT_EQ(destek::kayittan(), std::nullopt);
    EXPECT_EQ(destek::windows_yapisi(), QString());
    EXPECT_EQ(destek::adres(), destek::ADRES + u"?urun=zembra&surum="_s + zm::SURUM + u"&kaynak=program"_s);
}
#endif
