/*
 * Checks the parts list type itself and the choice of reader when a file is opened. The list tests
 * fill kalemler by hand and then search by key, so they cover a lookup after direct changes, after
 * a copy and from two threads at once. The opening tests pass paths to zm::liste::ac and tell from
 * the resulting bicim, or from the error thrown, which way the file name led.
 */
#include "zm/liste/liste.h"

#include "destek/dosya.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::liste::Kalem;
using zm::liste::ParcaListesi;

namespace {

// Sets only the key, the description and a fixed unit; the other members keep their defaults,
// which the Kalem test below relies on.
Kalem kalem(const QString& anahtar, const QString& tanim = {}) {
    return Kalem{.anahtar = anahtar, .tip = {}, .tanim = tanim, .birim = u"C62"_s};
}

}  // namespace

TEST(ParcaListesi, AnahtarlaAramaTamEslesmeIster) {
    ParcaListesi bos;
    EXPECT_EQ(bos.kalem(u"A"_s), nullptr);

    ParcaListesi l;
    // Vida occurs twice on purpose: a lookup must give the later one, so the description found is
    // "son", not "ilk".
    l.kalemler = {kalem(u"Vida"_s, u"ilk"_s), kalem(u"Somun"_s), kalem(u"Vida"_s, u"son"_s)};
    ASSERT_NE(l.kalem(u"Vida"_s), nullptr);
    EXPECT_EQ(l.kalem(u"Vida"_s)->tanim, u"son"_s);
    EXPECT_EQ(l.kalem(u"Somun"_s), &l.kalemler[1]);
    // Keys are compared as they stand: neither blanks nor letter case are forgiven, and an empty
    // key finds nothing.
    for (const QString& yakin : {u" Vida"_s, u"vida"_s, u"Vida "_s, u""_s})
        EXPECT_EQ(l.kalem(yakin), nullptr) << yakin.toStdString();
}

TEST(ParcaListesi, KopyaKendiDizininiKurar) {
    ParcaListesi l;
    l.kalemler = {kalem(u"A"_s)};
    l.dizini_kur();
    // The index of l is already built when it is copied. The copy must still find an item appended
    // later, and point into its own kalemler rather than into l's.
    ParcaListesi kopya = l;
    kopya.kalemler.append(kalem(u"B"_s));
    ASSERT_NE(kopya.kalem(u"B"_s), nullptr);
    EXPECT_EQ(kopya.kalem(u"A"_s), &kopya.kalemler[0]);
    EXPECT_EQ(l.kalem(u"B"_s), nullptr);

    // l was searched just before, so assignment has to replace what that lookup knew as well as
    // the items.
    l = kopya;
    EXPECT_NE(l.kalem(u"B"_s), nullptr);
}

TEST(ParcaListesi, IkiIsParcacigiAyniAndaArayabilir) {
    ParcaListesi l;
    for (int i = 0; i < 2000; ++i) l.kalemler.append(kalem(QString::number(i)));
    std::atomic<int> bulunan = 0;
    // dizini_kur is not called first, so the first lookups of both threads may coincide. Each
    // thread should find all 2000 keys, 4000 in total.
    const auto ara = [&] {
        for (int i = 0; i < 2000; ++i) bulunan += l.kalem(QString::number(i)) != nullptr;
    };
    std::thread a(ara), b(ara);
    a.join();
    b.join();
    EXPECT_EQ(bulunan, 4000);
}

TEST(ParcaListesi, AdKlasorsuzDosyaAdidir) {
    ParcaListesi l;
    for (const auto& [yol, ad] :
         {std::pair{u"liste.csv"_s, u"liste.csv"_s}, std::pair{u"/a/b/Proje.ezl.json"_s, u"Proje.ezl.json"_s},
          std::pair{u"göreli/klasör/x.txt"_s, u"x.txt"_s}}) {
        l.yol = yol;
        EXPECT_EQ(l.ad(), ad);
    }
}

TEST(Kalem, Varsayilanlar) {
    const Kalem k = kalem(u"A"_s);
    EXPECT_EQ(k.miktar, Ondalik(0));
    EXPECT_TRUE(k.yaprak);
    EXPECT_FALSE(k.kestirim);
    EXPECT_FALSE(k.hammaddeli);
    EXPECT_TRUE(k.ustler.isEmpty());
    EXPECT_TRUE(k.alanlar.isEmpty());
    EXPECT_FALSE(k.kg_m.has_value());
    for (const QString* metin : {&k.kod, &k.uretici, &k.siparis_no, &k.malzeme, &k.revizyon, &k.hata, &k.bilgi})
        EXPECT_TRUE(metin->isEmpty());
}

TEST(AcmaHatasi, MesajlarSatirSonuylaBirlesir) {
    EXPECT_EQ(zm::AcmaHatasi({u"a"_s}).mesaj(), u"a"_s);
    EXPECT_EQ(zm::AcmaHatasi({u"a"_s, u"b"_s, u"c"_s}).mesaj(), u"a\nb\nc"_s);
    const zm::AcmaHatasi bos({});
    EXPECT_EQ(bos.mesaj(), u""_s);
    EXPECT_TRUE(bos.hatalar().isEmpty());
}

TEST(Ac, UzantiyaGoreOkuyucuSecer) {
    QTemporaryDir klasor;
    const QByteArray csv = "Kod;Adet\nK1;2\n";
    // The extension counts in any letter case, while yol keeps the spelling it was given.
    for (const QString& ad : {u"LISTE.CSV"_s, u"liste.Txt"_s, u"a.csv"_s}) {
        SCOPED_TRACE(ad.toStdString());
        const QString yol = klasor.filePath(ad);
        zm::test::dosya_yaz(yol, csv);
        const ParcaListesi l = zm::liste::ac(yol);
        EXPECT_EQ(l.bicim, u"csv"_s);
        EXPECT_EQ(l.yol, yol);
    }
}

TEST(Ac, JsonAdlariEzl1OkuyucusunaGider) {
    // No validator is reachable here: the ezl-1 reader's own error shows which reader was chosen.
    qputenv("VL_ZEMBRA_EZL", "/yok/ezl-dogrulayici");
    for (const QString& ad : {u"/a/LISTE.EZL.JSON"_s, u"liste.Json"_s, u"proje.zembra.json"_s}) {
        SCOPED_TRACE(ad.toStdString());
        try {
            zm::liste::ac(ad);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::DosyaYokHatasi& h) {
            EXPECT_TRUE(h.mesaj().startsWith(u"ezl-1 doğrulayıcısı bulunamadı: "_s)) << h.what();
        }
    }
    qunsetenv("VL_ZEMBRA_EZL");
}

TEST(Ac, BilinmeyenUzantiReddedilir) {
    // Only the last extension decides, so liste.json.bak is refused despite its .json. The message
    // names the file without its folder.
    for (const auto& [yol, ad] :
         {std::pair{u"/klasor/fiyat.xlsx"_s, u"fiyat.xlsx"_s}, std::pair{u"k/liste.json.bak"_s, u"liste.json.bak"_s},
          std::pair{u"uzantisiz"_s, u"uzantisiz"_s}}) {
        SCOPED_TRACE(yol.toStdString());
        try {
            zm::liste::ac(yol);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::AcmaHatasi& h) {
            EXPECT_EQ(h.hatalar(), QStringList{u"Bu dosya türü açılmıyor: "_s + ad + u" (ezl-1 .ezl.json ya da .csv)"_s});
        }
    }
}
