/*
 * Checks how ezl_ac turns a product tree in JSON into a flat parts list. Tests put a document
 * together, mostly from kalem and kenar; the fixture writes it to a temporary file and opens it
 * with SahteDogrulayici, which parses the file and passes on whatever errors the test put in
 * hatalar. The resulting ParcaListesi, or the AcmaHatasi thrown in its place, is compared with
 * values worked out by hand: totals multiplied down from the roots, parent shares, areas, flags,
 * header fields and warnings. Errors have to be set before the file is opened, since oku hands
 * them over at that moment.
 */
#include "zm/kardes/ezl_arayuz.h"
#include "zm/liste/liste.h"

#include "destek/dosya.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using zm::Ondalik;
using zm::liste::Kalem;
using zm::liste::ParcaListesi;
using zm::liste::UstPay;

namespace {

// Stands in for the validator: reads the file as JSON and reports the errors it was given. An
// edge's row area is its "alan", its quantity kind its "tur".
class SahteDogrulayici : public zm::EzlDogrulayici {
public:
    // Handed back by oku whatever the file holds, so a test can have a readable document refused.
    // Each test gets a new fixture, so the list starts out empty.
    QStringList hatalar;

    QString BICIM() const override { return u"ezl-1"_s; }
    const QMap<QString, QString>& BIRIMLER() const override { return birimler_; }
    const QStringList& SATIN_ALINAN() const override { return satin_alinan_; }
    QString URETICI_BILINMIYOR() const override { return {}; }
    // Parses into ordered_json, which keeps object keys in document order. Text that is not JSON
    // makes parse throw and adds nothing to hatalar.
    zm::EzlOkuma oku(const QString& yol) const override {
        std::ifstream dosya(yol.toStdString());
        return {Json::parse(dosya), hatalar};
    }
    QString katla(const QString& metin) const override { return metin; }
    QString eslesme_anahtari(const QString&, const QString&) const override { return {}; }
    bool uretici_bilinmiyor(const QString&) const override { return false; }
    // The area comes from the edge alone; the first argument is ignored. An edge without the key
    // gives an empty text.
    QString satir_alani(const Json&, const Json& kenar) const override {
        return QString::fromStdString(kenar.value("alan", ""));
    }
    QString miktar_turu(const Json& kenar) const override { return QString::fromStdString(kenar.value("tur", "")); }

private:
    // Members because BIRIMLER and SATIN_ALINAN return references, which would dangle if they
    // pointed at locals. Both stay empty in these tests.
    QMap<QString, QString> birimler_;
    QStringList satin_alinan_;
};

// The name is derived from the key, so "S" is called "Tanım S" and a test can tell which item it
// got.
Json kalem(const char* anahtar, const char* tip = "norm") {
    return {{"anahtar", anahtar}, {"tip", tip}, {"tanim", std::string("Tanım ") + anahtar}, {"birim", "C62"}};
}

// Expectations lean on the defaults: an edge that names no area puts "A" into its child's alanlar.
// miktar is a Json so that integers and doubles reach the file as they were written in the test.
Json kenar(const char* ust, const char* alt, Json miktar, const char* tur = "adet", const char* alan = "A") {
    return {{"ust", ust}, {"alt", alt}, {"miktar", std::move(miktar)}, {"tur", tur}, {"alan", alan}};
}

struct Ezl : ::testing::Test {
    QTemporaryDir klasor;
    SahteDogrulayici dogrulayici;

    // The name is fixed: each call overwrites the previous file, which lets a loop open many
    // documents, and the expected messages begin with this name.
    QString yaz(const Json& belge) {
        const QString yol = klasor.filePath(u"urun.ezl.json"_s);
        zm::test::dosya_yaz(yol, QByteArray::fromStdString(belge.dump()));
        return yol;
    }
    ParcaListesi ac(const Json& belge) { return zm::liste::ezl_ac(yaz(belge), dogrulayici); }
};

}  // namespace

// The root counts as 1 and totals multiply downwards: A is 2 × 1, P is 3 × 2 through A plus 0.5 ×
// 1 through B, which makes 6.5, S is 1.2 × 6.5 = 7.8 and V is 4 × 2 = 8. The one "kestirim" edge,
// K to B, marks B and what hangs below it, P and S, while A and V stay unmarked.
TEST_F(Ezl, MiktarlarAgactanCarpilarakIner) {
    const Json belge = {
        {"bicim", "ezl-1"},
        {"kalemler",
         {kalem("K", "montaj"), kalem("A", "montaj"), kalem("B", "montaj"), kalem("P", "uretim"),
          kalem("S", "hammadde"), kalem("V", "norm")}},
        {"agac",
         {kenar("K", "A", 2), kenar("K", "B", 1, "kestirim"), kenar("A", "P", 3, "adet", "Kaynak"),
          kenar("B", "P", 0.5, "adet", "Boya"), kenar("P", "S", 1.2), kenar("A", "V", 4)}},
        {"kokler", {"K"}},
    };
    const QString yol = yaz(belge);
    const ParcaListesi l = zm::liste::ezl_ac(yol, dogrulayici);

    // One row per item, in the order of "kalemler". An UstPay holds the parent's key, the quantity
    // on the edge and the parent's own total, so the products of the last two add up to miktar.
    struct Beklenen {
        QString anahtar;
        Ondalik miktar;
        bool yaprak, kestirim;
        QList<UstPay> ustler;
        bool hammaddeli;
    };
    const Ondalik bir(1), iki(2);
    const Beklenen beklenen[] = {
        {u"K"_s, bir, false, false, {}, false},
        {u"A"_s, iki, false, false, {{u"K"_s, iki, bir}}, false},
        {u"B"_s, bir, false, true, {{u"K"_s, bir, bir}}, false},
        {u"P"_s, Ondalik("6.5"), false, true, {{u"A"_s, Ondalik(3), iki}, {u"B"_s, Ondalik("0.5"), bir}}, true},
        {u"S"_s, Ondalik("7.8"), true, true, {{u"P"_s, Ondalik("1.2"), Ondalik("6.5")}}, false},
        {u"V"_s, Ondalik(8), true, false, {{u"A"_s, Ondalik(4), iki}}, false},
    };
    // Stops the test on a mismatch, because the loop reads beklenen with the list's own index.
    ASSERT_EQ(l.kalemler.size(), std::size(beklenen));
    for (qsizetype i = 0; i < l.kalemler.size(); ++i) {
        const Kalem& k = l.kalemler[i];
        const Beklenen& b = beklenen[i];
        SCOPED_TRACE(b.anahtar.toStdString());
        EXPECT_EQ(k.anahtar, b.anahtar);
        EXPECT_EQ(k.miktar, b.miktar) << k.miktar.duz_metin();
        EXPECT_EQ(k.yaprak, b.yaprak);
        EXPECT_EQ(k.kestirim, b.kestirim);
        EXPECT_EQ(k.ustler, b.ustler);
        EXPECT_EQ(k.hammaddeli, b.hammaddeli);
    }
    // Sorted, not in edge order: the edge with "Kaynak" comes first in the document.
    EXPECT_EQ(l.kalem(u"P"_s)->alanlar, (QStringList{u"Boya"_s, u"Kaynak"_s}));
    EXPECT_EQ(l.kalem(u"S"_s)->tanim, u"Tanım S"_s);
    EXPECT_EQ(l.bicim, u"ezl-1"_s);
    EXPECT_EQ(l.kokler, QStringList{u"K"_s});
    EXPECT_TRUE(l.taninmayan.isEmpty());
    // The hash covers the bytes as they lie on disk, so the expected value is taken from the file
    // read back and not from the Json.
    EXPECT_EQ(l.sha, QString::fromLatin1(
                         QCryptographicHash::hash(zm::test::dosya_oku(yol), QCryptographicHash::Sha256).toHex()));
}

// Each field once, in code-point order, however often and in whatever order the edges name it.
TEST_F(Ezl, AlanlarBirerKezSiralanir) {
    const Json belge = {
        {"kalemler", {kalem("K", "montaj"), kalem("A", "montaj"), kalem("B", "montaj"), kalem("V")}},
        {"agac",
         {kenar("K", "A", 1), kenar("K", "B", 1), kenar("A", "V", 1, "adet", "Ark"), kenar("B", "V", 1, "adet", "Boya"),
          kenar("K", "V", 1, "adet", "Boya")}},
        {"kokler", {"K"}},
    };
    const ParcaListesi l = ac(belge);
    EXPECT_EQ(l.kalem(u"V"_s)->alanlar, (QStringList{u"Ark"_s, u"Boya"_s}));
    // This "A" is the area that kenar fills in by default, not the item's key.
    EXPECT_EQ(l.kalem(u"A"_s)->alanlar, QStringList{u"A"_s});
}

// The exception carries a heading with the file name and the number of errors, followed by the
// validator's messages unchanged and in their order.
TEST_F(Ezl, DogrulayiciHatalariDosyayiReddeder) {
    // Json::array() keeps an empty list an array, which a bare {} would not.
    const Json belge = {{"kalemler", Json::array()}, {"agac", Json::array()}, {"kokler", Json::array()}};
    struct Durum {
        QStringList hatalar;
        QString baslik;
    };
    const Durum durumlar[] = {
        {{u"kalemler[0]: anahtar yok"_s}, u"urun.ezl.json: geçerli bir ezl-1 değil (1 hata)."_s},
        {{u"a"_s, u"b"_s, u"c"_s}, u"urun.ezl.json: geçerli bir ezl-1 değil (3 hata)."_s},
    };
    for (const Durum& d : durumlar) {
        dogrulayici.hatalar = d.hatalar;
        try {
            ac(belge);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::AcmaHatasi& h) {
            EXPECT_EQ(h.hatalar(), QStringList{d.baslik} + d.hatalar);
        }
    }
}

// Keys are trimmed on items, edges and roots alike, so " K ", " K" and "K " all meet as K. A
// doubled edge, a zero quantity, a cycle and an edge to a key without an item do not stop the list
// from opening.
TEST_F(Ezl, SaglamOlmayanAgac) {
    const Json belge = {
        {"kalemler",
         {kalem(" K "), kalem("A"), kalem("Y"), kalem("Z"), kalem("C1"), kalem("C2"), kalem("D"), kalem("E"), kalem("N")}},
        {"agac",
         {kenar("K", " A", 2, "tahmin"), kenar(" K", "A ", 3), kenar("K", "Z", 0), kenar("C1", "C2", 1),
          kenar("C2", "C1", 1), kenar("C1", "D", 5), kenar("K", "HAYALET", 1), kenar("E", "N", 2)}},
        {"kokler", {"K "}},
    };
    const ParcaListesi l = ac(belge);
    EXPECT_EQ(l.kokler, QStringList{u"K"_s});
    EXPECT_FALSE(l.kalem(u"K"_s)->yaprak);  // also through its edge to a key without an item
    // Exactly the items of the document: HAYALET, named by an edge alone, gets no entry.
    EXPECT_EQ(l.kalemler.size(), 9);

    // The two edges from K to A add up, 2 + 3 = 5, yet remain two separate shares. The kind
    // "tahmin" on the first does not set kestirim.
    const Kalem* a = l.kalem(u"A"_s);
    EXPECT_EQ(a->miktar, Ondalik(5));
    EXPECT_EQ(a->ustler.size(), 2);
    EXPECT_FALSE(a->kestirim);

    EXPECT_EQ(l.kalem(u"Z"_s)->miktar, Ondalik(0));
    // A zero edge is still a link: the total is 0, but the share is recorded.
    EXPECT_EQ(l.kalem(u"Z"_s)->ustler.size(), 1);

    // None of these is reached from K. C1 and C2 feed only each other, so neither gets a total,
    // and D stays at 0 despite the 5 on its edge. N records no share from E, since E has no total
    // to pass on.
    for (const QString& ulasilmayan : {u"Y"_s, u"C1"_s, u"C2"_s, u"D"_s, u"E"_s, u"N"_s}) {
        SCOPED_TRACE(ulasilmayan.toStdString());
        const Kalem* k = l.kalem(ulasilmayan);
        EXPECT_EQ(k->miktar, Ondalik(0));
        EXPECT_TRUE(k->ustler.isEmpty());
        EXPECT_TRUE(k->alanlar.isEmpty());
        EXPECT_FALSE(k->kestirim);
    }
    // Being a leaf depends on outgoing edges, not on being reached: Y has none, while E and C1 do.
    EXPECT_TRUE(l.kalem(u"Y"_s)->yaprak);
    EXPECT_FALSE(l.kalem(u"E"_s)->yaprak);
    EXPECT_FALSE(l.kalem(u"C1"_s)->yaprak);
}

// A list the validator accepts but whose quantities cannot be read or computed is refused like
// any other list that cannot be opened: by AcmaHatasi, naming the list.
TEST_F(Ezl, OkunamayanYaDaHesaplanamayanMiktarListeyiAdiylaReddeder) {
    Json zincir_kalemleri = Json::array(), zincir = Json::array();
    // Each edge multiplies by 1E+100: the 10,000th key lies beyond the arithmetic's exponent range.
    for (int i = 0; i <= 10000; ++i) {
        // The temporary string lives until the end of the statement, and kalem has copied its text
        // into the Json by then.
        zincir_kalemleri.push_back(kalem(std::to_string(i).c_str()));
        if (i > 0) zincir.push_back(kenar(std::to_string(i - 1).c_str(), std::to_string(i).c_str(), 1e100));
    }
    struct Durum {
        const char* ad;
        Json belge;
        QString hata;
    };
    // Numbers appear in messages as dump writes them, hence 1e+200, and keys appear trimmed. In
    // the chain key i totals 1E+(100 × i), and the message names 10000, so key 9999 at 1E+999900
    // still has to compute.
    const Durum durumlar[] = {
        {"1e200",
         {{"kalemler", {kalem("K"), kalem("A")}}, {"agac", {kenar(" K", "A ", 1e200)}}, {"kokler", {"K"}}},
         u"urun.ezl.json: K → A miktarı: sayı okunamadı: \"1e+200\""_s},
        {"1e-200",
         {{"kalemler", {kalem("K"), kalem("A")}}, {"agac", {kenar("K", "A", 1e-200)}}, {"kokler", {"K"}}},
         u"urun.ezl.json: K → A miktarı: sayı okunamadı: \"1e-200\""_s},
        {"hesap sınırını aşan zincir",
         {{"kalemler", zincir_kalemleri}, {"agac", zincir}, {"kokler", {"0"}}},
         u"urun.ezl.json: 10000 toplam miktarı: sayı hesap sınırını aşıyor"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        try {
            ac(d.belge);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::AcmaHatasi& h) {
            EXPECT_EQ(h.hatalar(), QStringList{d.hata});
        } catch (const std::exception& h) {
            // Reports another standard exception against the traced case, so the remaining cases
            // still run.
            ADD_FAILURE() << "AcmaHatasi değil: " << h.what();
        }
    }
    // An edge that no total reaches is never read.
    const ParcaListesi l =
        ac({{"kalemler", {kalem("K"), kalem("A"), kalem("B")}}, {"agac", {kenar("A", "B", 1e200)}}, {"kokler", {"K"}}});
    EXPECT_EQ(l.kalem(u"B"_s)->miktar, Ondalik(0));
}

// Multiplying doubles would give 0.30000000000000004. The plain text 0.3 requires 0.1 to become a
// decimal as it is written, before any arithmetic.
TEST_F(Ezl, KesirliMiktarlarTamOkunur) {
    const Json belge = {
        {"kalemler", {kalem("K"), kalem("A"), kalem("B")}},
        {"agac", {kenar("K", "A", 0.1), kenar("A", "B", 3)}},
        {"kokler", {"K"}},
    };
    const ParcaListesi l = ac(belge);
    EXPECT_EQ(l.kalem(u"B"_s)->miktar.duz_metin(), "0.3");
}

// Key, name, code and revision are trimmed, while tip and birim keep their blanks. A comparison
// with " uretim " elsewhere would therefore not match "uretim".
TEST_F(Ezl, KalemAlanlariKirpilirBirimVeTipOlduguGibi) {
    Json k = {{"anahtar", " X "}, {"tip", " uretim "},  {"tanim", "  Mil  "}, {"birim", " MTR"},
              {"kod", " 100 "},   {"uretici", nullptr}, {"siparis_no", ""},   {"revizyon", "B "}};
    const ParcaListesi l = ac({{"kalemler", {k}}, {"agac", Json::array()}, {"kokler", {"X"}}});
    const Kalem& x = l.kalemler[0];
    EXPECT_EQ(x.anahtar, u"X"_s);
    EXPECT_EQ(x.tip, u" uretim "_s);
    EXPECT_EQ(x.tanim, u"Mil"_s);
    EXPECT_EQ(x.birim, u" MTR"_s);
    EXPECT_EQ(x.kod, u"100"_s);
    // A null, an empty text and a missing key all come out empty. Comparing with u""_s does not
    // tell a null QString from an empty one.
    EXPECT_EQ(x.uretici, u""_s);
    EXPECT_EQ(x.siparis_no, u""_s);
    EXPECT_EQ(x.malzeme, u""_s);
    EXPECT_EQ(x.revizyon, u"B"_s);
    EXPECT_EQ(x.miktar, Ondalik(1));
}

// The flag needs a parent of tip "uretim" and children that are all "hammadde". A child without an
// item counts against it. When a key occurs twice the later tip decides: S1 is first "norm", then
// "hammadde", and the result is true.
TEST_F(Ezl, HammaddeliHerAltKalemHammaddeyse) {
    struct Durum {
        const char* ad;
        Json kalemler;
        bool beklenen;
    };
    const Json agac = {kenar("P", "S1", 1), kenar("P", "S2", 1)};
    const Durum durumlar[] = {
        {"hepsi hammadde", {kalem("P", "uretim"), kalem("S1", "hammadde"), kalem("S2", "hammadde")}, true},
        {"biri norm", {kalem("P", "uretim"), kalem("S1", "hammadde"), kalem("S2", "norm")}, false},
        {"biri kalemsiz", {kalem("P", "uretim"), kalem("S1", "hammadde")}, false},
        {"montaj", {kalem("P", "montaj"), kalem("S1", "hammadde"), kalem("S2", "hammadde")}, false},
        {"sonraki tip sayilir",
         {kalem("P", "uretim"), kalem("S1", "norm"), kalem("S2", "hammadde"), kalem("S1", "hammadde")},
         true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const ParcaListesi l = ac({{"kalemler", d.kalemler}, {"agac", agac}, {"kokler", {"P"}}});
        EXPECT_EQ(l.kalemler[0].hammaddeli, d.beklenen);
    }
}

TEST_F(Ezl, UstBilgiVeUyarilar) {
    const Json belge = {
        {"urun", "Konveyör"},
        {"urun_surumu", ""},
        {"proje_kodu", "P-12"},
        {"uretildi", "2026-01-02"},
        {"belge_kimligi", nullptr},
        {"makine_seri_no", 0},
        {"belge", "Ana liste"},
        {"kalemler", Json::array()},
        {"agac", Json::array()},
        {"kokler", Json::array()},
        {"uyarilar",
         {{{"tur", "birim"}, {"aciklama", "birimsiz kalem"}},
          {{"tur", "kod"}, {"aciklama", "kodsuz kalem"}, {"sayi", 3}},
          {{"tur", "agac"}}}},
    };
    const ParcaListesi l = ac(belge);
    QStringList anahtarlar;
    for (const auto& [anahtar, deger] : l.ust) anahtarlar.append(anahtar);
    // The order is fixed and not the document's, where proje_kodu stands before uretildi. The
    // empty text, the null and the number 0 are left out altogether.
    EXPECT_EQ(anahtarlar, (QStringList{u"urun"_s, u"uretildi"_s, u"proje_kodu"_s, u"belge"_s}));
    EXPECT_EQ(l.ust.at(u"proje_kodu"_s).toString(), u"P-12"_s);
    // A warning reads as kind, colon, explanation, with the count in brackets when there is one. A
    // missing explanation leaves the colon and its blank in place.
    EXPECT_EQ(l.uyarilar, (QStringList{u"birim: birimsiz kalem"_s, u"kod: kodsuz kalem (3)"_s, u"agac: "_s}));
    EXPECT_TRUE(l.kalemler.isEmpty());
}
