#include "zm/temel/metin.h"
#include "zm/temel/metin_blogu.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

using zm::metin::arama;
using zm::metin::katla;
using zm::metin::kucuk;
using zm::metin::tr_anahtar;

namespace {

struct Ornek {
    QString (*katlama)(const QString&);
    QString girdi;
    QString beklenen;
};

// The QString overloads of the two folds.
QString (*const KATLA)(const QString&) = katla;
QString (*const ARAMA)(const QString&) = arama;

TEST(Metin, Katlamalar) {
    const Ornek ornekler[] = {
        {KATLA, u"Sipariş No"_s, u"siparişno"_s},
        {KATLA, u"SİPARİŞ  NO"_s, u"siparişno"_s},
        {KATLA, u"Sipariş\tNo"_s, u"siparişno"_s},
        {KATLA, u"sipariş\u00a0no"_s, u"siparişno"_s},
        {KATLA, u" Sipariş\r\nNo "_s, u"siparişno"_s},
        {KATLA, u"İğne"_s, u"iğne"_s},
        {KATLA, u"IŞIK"_s, u"işik"_s},
        {KATLA, u"ışık"_s, u"işik"_s},
        {KATLA, u"Kâr payı %"_s, u"kârpayi%"_s},
        // Every white space of Python's isspace, the information separators and NEL included.
        {KATLA, u"a\u001cb\u001dc\u001ed\u001fe\u0085f\u000bg\u000ch"_s, u"abcdefgh"_s},
        {KATLA, u"a\u1680b\u2000c\u200ad\u2028e\u2029f\u202fg\u205fh\u3000i"_s, u"abcdefghi"_s},
        // A zero-width space is no white space.
        {KATLA, u"a\u200bb"_s, u"a\u200bb"_s},
        // Composed first: a decomposed İ (I + combining dot) and ç are their precomposed forms.
        {KATLA, u"I\u0307\u011eNE"_s, u"iğne"_s},
        {KATLA, u"c\u0327am"_s, u"çam"_s},
        // Full lower-case mapping with the final sigma, as the Unicode default mapping has it.
        {KATLA, u"ΟΔΟΣ"_s, u"οδος"_s},
        {KATLA, u""_s, u""_s},
        // Plain ASCII, written without the Unicode machinery: the same rules.
        {KATLA, u" Festo\tAB-12 x\u001fIy "_s, u"festoab-12xiy"_s},
        {KATLA, u" \t\r\n"_s, u""_s},
        {ARAMA, u"Sipariş No"_s, u"sipariş no"_s},
        {ARAMA, u"IŞIK"_s, u"işik"_s},
        {ARAMA, u"I İ ı i"_s, u"i i i i"_s},
        {ARAMA, u"  Kâr\tpayı "_s, u"  kâr\tpayi "_s},
        {ARAMA, u"c\u0327am"_s, u"çam"_s},
        {ARAMA, u""_s, u""_s},
        // Lower case alone: no normalisation, the combining mark stays where it is.
        {kucuk, u"IŞIK"_s, u"ışık"_s},
        {kucuk, u"İNCE"_s, u"ince"_s},
        {kucuk, u"ÇĞÖŞÜ"_s, u"çğöşü"_s},
        {kucuk, u"Kâğıt 12"_s, u"kâğıt 12"_s},
        {kucuk, u"C\u0327"_s, u"c\u0327"_s},
    };
    for (const auto& o : ornekler) {
        SCOPED_TRACE(o.girdi.toStdString());
        EXPECT_EQ(o.katlama(o.girdi), o.beklenen);
    }
    EXPECT_EQ(katla(std::optional<QString>{}), u""_s);
    EXPECT_EQ(katla(std::optional<QString>{u"Ad"_s}), u"ad"_s);
    EXPECT_EQ(arama(std::optional<QString>{}), u""_s);
}

TEST(Metin, TrAnahtarSirasi) {
    const QStringList sira = {
        u""_s,   u"-K2"_s,   u"q"_s,   u"quartz"_s, u"1a"_s,      u"9"_s,     u"10"_s,   u"a"_s,    u"a b"_s, u"a1"_s,
        u"ab"_s, u"Cam"_s,   u"Çam"_s, u"Dal"_s,    u"ıspanak"_s, u"Işık"_s,  u"ilik"_s, u"İnce"_s, u"K2"_s,  u"K10"_s,
        u"Ka"_s, u"Kağıt"_s, u"pim"_s, u"rulo"_s,   u"Sac"_s,     u"Şeker"_s, u"Tuz"_s,  u"w"_s,    u"x"_s,
    };
    QStringList karisik = sira;
    std::reverse(karisik.begin(), karisik.end());
    std::rotate(karisik.begin(), karisik.begin() + 11, karisik.end());
    std::stable_sort(karisik.begin(), karisik.end(),
                     [](const QString& a, const QString& b) { return tr_anahtar(a) < tr_anahtar(b); });
    EXPECT_EQ(karisik, sira);
}

TEST(Metin, TrAnahtarKarsilastirma) {
    struct Durum {
        QString once;
        QString sonra;
    };
    const Durum durumlar[] = {
        {u"Kâğıt"_s, u"K2"_s},
        {u"K 2"_s, u"K2"_s},
        {u"K-2"_s, u"K2"_s},
        {u"K2"_s, u"Ka"_s},
        {u"x99999999999999999999999999998"_s, u"x99999999999999999999999999999"_s},
        {u"x9"_s, u"x000000000000000000000000000010"_s},
        // Arabic-Indic digits are decimal digits: ٣ is 3.
        {u"x2"_s, u"x\u0663"_s},
        // Decomposed ç is c followed by an outside character, so it sorts before cb.
        {u"c\u0327"_s, u"cb"_s},
        {u"çam"_s, u"dal"_s},
        // Outside characters by their code point, also beyond the basic plane.
        {u"a-"_s, u"a\u00e2"_s},
        {u"a\u00e2"_s, u"a\u20ac"_s},
        {u"a\u20ac"_s, u"a\U0001F600"_s},
        {u"a\U0001F600"_s, u"a0"_s},
        {u"a\U0001F600"_s, u"aa"_s},
        // Numbers longer than any machine word.
        {u"x"_s + QString(94, u'9'), u"x1"_s + QString(94, u'0')},
        {u"x1"_s + QString(94, u'0'), u"x1"_s + QString(199, u'0')},
        {u"x1"_s + QString(199, u'0') + u"a"_s, u"x1"_s + QString(198, u'0') + u"1"_s},
        {u"x12345"_s, u"x12346"_s},
        {u"x12345 a"_s, u"x12345a"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((d.once + u" < "_s + d.sonra).toStdString());
        EXPECT_LT(tr_anahtar(d.once), tr_anahtar(d.sonra));
        EXPECT_GT(tr_anahtar(d.sonra), tr_anahtar(d.once));
    }
    EXPECT_EQ(tr_anahtar(u"K2"_s), tr_anahtar(u"k2"_s));
    EXPECT_EQ(tr_anahtar(u"K2"_s), tr_anahtar(u"K02"_s));
    EXPECT_EQ(tr_anahtar(u"x0"_s), tr_anahtar(u"x000"_s));
    EXPECT_EQ(tr_anahtar(u"x\u0663"_s), tr_anahtar(u"x3"_s));
    EXPECT_EQ(tr_anahtar(u"x"_s + QString(150, u'0') + u"7"_s), tr_anahtar(u"X7"_s));
    const QString uzun = u"Paslanmaz çelik sac levha 1500x3000x2 mm AISI 304 2B yüzey"_s;
    EXPECT_EQ(tr_anahtar(uzun), tr_anahtar(QString(uzun).replace(u"x2 mm"_s, u"x002 MM"_s)));
    EXPECT_LT(tr_anahtar(uzun), tr_anahtar(uzun + u"."_s));
    EXPECT_LT(tr_anahtar(u"x0"_s), tr_anahtar(u"x1"_s));
    EXPECT_LT(tr_anahtar(u""_s), tr_anahtar(u"\u0000"_s));
}

// Many threads sort through one cache larger than its capacity; every key must stay right.
TEST(Metin, TrAnahtarIsParcaciklariArasinda) {
    std::vector<QString> metinler;
    for (int i = 0; i < 70000; ++i) metinler.push_back(u"Parça %1 İç"_s.arg(i + 1));
    std::vector<std::thread> isciler;
    std::atomic<int> yanlis = 0;
    for (int t = 0; t < 4; ++t) {
        isciler.emplace_back([&, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i + 1 < metinler.size(); i += 3) {
                if (!(tr_anahtar(metinler[i]) < tr_anahtar(metinler[i + 1]))) ++yanlis;
                if (tr_anahtar(metinler[i]) != tr_anahtar(u"parça %1 iç"_s.arg(i + 1))) ++yanlis;
            }
        });
    }
    for (auto& i : isciler) i.join();
    EXPECT_EQ(yanlis, 0);
}

}  // namespace

TEST(MetinBloklari, MetinlerBlokBittiktenSonraDaYasarVeAyriDegisir) {
    QString vida, somun, uzun, bos;
    {
        zm::metin::MetinBloklari bloklar;
        vida = bloklar.kopya(u"vida");
        somun = bloklar.kopya(u"somun");
        uzun = bloklar.kopya(QString(zm::metin::MetinBloklari::BLOK + 10, u'x'));  // a block of its own
        bos = bloklar.kopya(u"");
    }
    vida.append(u" M8");  // the block is shared: the text gets its own copy
    EXPECT_EQ(vida, u"vida M8"_s);
    EXPECT_EQ(somun, u"somun"_s);
    EXPECT_EQ(somun.constData()[somun.size()], QChar());  // ended by a NUL, as every QString
    somun.append(u" M10");                                // alone in its block now
    EXPECT_EQ(somun, u"somun M10"_s);
    EXPECT_EQ(uzun, QString(zm::metin::MetinBloklari::BLOK + 10, u'x'));
    EXPECT_TRUE(bos.isEmpty());
}
