// Our ezl-1 validator stand-in, reached through its link module as the program reaches it.

#include "destek/dosya.h"
#include "zm/kardes/ezl_bag.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Hands out a const reference from the link module: the tests borrow the validator and own
// nothing.
const zm::EzlDogrulayici& ezl() { return zm::ezl_bag::modul(); }

// The temporary directory is deleted when this function returns, so whatever the tests look at
// afterwards must be held by the returned reading and not fetched from the file later.
zm::EzlOkuma oku(const QByteArray& icerik) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"liste.ezl.json"_s);
    zm::test::dosya_yaz(yol, icerik);
    return ezl().oku(yol);
}

// A small list the way LUMIKAR writes one: one line, an assembly, a part with its raw material
// under a fractional quantity, and a bought item without a code.
const QByteArray GECERLI = R"({"bicim": "ezl-1", "urun": "VELORA LUMIKAR", "urun_surumu": "0",
 "uretildi": "2026-11-26T09:00:00+03:00", "alanlar": ["mekanik"], "kokler": ["K-0"],
 "kalemler": [
  {"anahtar": "K-0", "tip": "montaj", "kod": "K-0", "tanim": "Şasi", "birim": "C62"},
  {"anahtar": "P-1", "tip": "uretim", "kod": "P-1", "tanim": "DİKME", "birim": "C62"},
  {"anahtar": "MARKASIZ|S235JR 40x40x3", "tip": "hammadde", "uretici": "MARKASIZ",
   "siparis_no": "S235JR 40x40x3", "tanim": "KUTU PROFİL", "birim": "MTR", "malzeme": "S235JR"},
  {"anahtar": "ÖRNEK RULMAN|3-12-1", "tip": "hazir", "uretici": "ÖRNEK RULMAN",
   "siparis_no": "3-12-1", "tanim": "Satın alınan 1", "birim": "C62"}],
 "agac": [{"ust": "K-0", "alt": "P-1", "miktar": 4},
          {"ust": "P-1", "alt": "MARKASIZ|S235JR 40x40x3", "miktar": 2.6},
          {"ust": "K-0", "alt": "ÖRNEK RULMAN|3-12-1", "miktar": 24}]})";

// The quantity 4 must stay an integer and 2.6 must print as "2.6", so a reader that turned each
// quantity into a double with a fixed number of digits would fail here.
TEST(EzlOku, GecerliListeKabulEdilirVeMiktarlarOlduguGibiKalir) {
    const zm::EzlOkuma okunan = oku(GECERLI);
    EXPECT_TRUE(okunan.hatalar.isEmpty()) << okunan.hatalar.join(u'\n').toStdString();
    const Json& agac = okunan.belge["agac"];
    EXPECT_TRUE(agac[0]["miktar"].is_number_integer());
    EXPECT_EQ(agac[1]["miktar"].dump(), "2.6");  // the shortest text is the written one
    EXPECT_EQ(okunan.belge["kalemler"][1]["tanim"], "DİKME");
}

// The three bytes in front are the UTF-8 byte order mark. The item keys themselves stay unpadded,
// so " K-0 " and "P-1 " in the edge and "K-0  " in the root list match only if references are
// trimmed before they are looked up.
TEST(EzlOku, BomVeKenarlardaBosluklarKabulEdilir) {
    QByteArray metin = "\xEF\xBB\xBF" + GECERLI;
    metin.replace(R"("ust": "K-0", "alt": "P-1")", R"("ust": " K-0 ", "alt": "P-1 ")");
    metin.replace(R"("kokler": ["K-0"])", R"("kokler": ["K-0  "])");
    EXPECT_TRUE(oku(metin).hatalar.isEmpty()) << oku(metin).hatalar.join(u'\n').toStdString();
}

// Each case swaps one piece of GECERLI for another and states the whole error list. An empty list
// means that the change is accepted, as for a null code or a quantity of zero.
TEST(EzlOku, HatalarSirayla) {
    struct Durum {
        const char* ad;
        QByteArray eski, yeni;
        QStringList hatalar;
    };
    // Positions in the messages count from 1, so kalemler[1] is "2. kalem". Errors come in the
    // order items, edges, roots, cycles. Without the key of P-1 the item is reported first, then
    // edge 1, which has it as child, and edge 2, which has it as parent. In the self-edge case P-1
    // no longer hangs under the root K-0, yet its cycle is found, so the search must not start
    // from the roots alone.
    const Durum durumlar[] = {
        {"biçim", R"("bicim": "ezl-1")", R"("bicim": "ezl-2")", {u"biçim \"ezl-2\" tanınmıyor (ezl-1 bekleniyor)"_s}},
        {"biçim yok", R"("bicim": "ezl-1", )", "", {u"\"bicim\" yok (ezl-1 bekleniyor)"_s}},
        {"kökler yok", R"("kokler": ["K-0"],)", "", {u"\"kokler\" yok"_s}},
        {"kökler liste değil", R"("kokler": ["K-0"])", R"("kokler": "K-0")", {u"\"kokler\" bir liste değil"_s}},
        {"kalem alanı", R"("tanim": "DİKME")", R"("tanim": 5)", {u"2. kalem: \"tanim\" metin değil"_s}},
        {"kalem anahtarı eksik",
         R"("anahtar": "P-1", )",
         "",
         {u"2. kalem: \"anahtar\" yok"_s, u"1. kenar, alt: \"P-1\" diye bir kalem yok"_s,
          u"2. kenar, üst: \"P-1\" diye bir kalem yok"_s}},
        {"boş anahtar",
         R"("anahtar": "K-0")",
         R"("anahtar": "  ")",
         {u"1. kalem: anahtar boş"_s, u"1. kenar, üst: \"K-0\" diye bir kalem yok"_s,
          u"3. kenar, üst: \"K-0\" diye bir kalem yok"_s, u"1. kök: \"K-0\" diye bir kalem yok"_s}},
        {"isteğe bağlı alan", R"("malzeme": "S235JR")", R"("malzeme": ["S235JR"])", {u"3. kalem: \"malzeme\" metin değil"_s}},
        {"boş kod", R"("kod": "P-1")", R"("kod": null)", {}},
        {"miktar metin", R"("miktar": 2.6)", R"("miktar": "2.6")", {u"2. kenar: \"miktar\" sayı değil"_s}},
        {"miktar doğruluk", R"("miktar": 2.6)", R"("miktar": true)", {u"2. kenar: \"miktar\" sayı değil"_s}},
        {"miktar eksi", R"("miktar": 2.6)", R"("miktar": -2.6)", {u"2. kenar: \"miktar\" eksi olamaz"_s}},
        {"miktar sıfır", R"("miktar": 2.6)", R"("miktar": 0)", {}},
        {"miktar yok", R"(, "miktar": 24)", "", {u"3. kenar: \"miktar\" yok"_s}},
        {"kalemsiz kenar", R"("alt": "P-1")", R"("alt": "P-9")", {u"1. kenar, alt: \"P-9\" diye bir kalem yok"_s}},
        {"kalemsiz kök", R"("kokler": ["K-0"])", R"("kokler": ["K-0", "K-1"])", {u"2. kök: \"K-1\" diye bir kalem yok"_s}},
        // A root that is also a child would be counted again as a tree of its own.
        {"alt kalem olan kök",
         R"("kokler": ["K-0"])",
         R"("kokler": ["K-0", " P-1"])",
         {u"2. kök: \"P-1\" başka bir kalemin altında"_s}},
        {"döngü",
         R"("ust": "K-0", "alt": "ÖRNEK RULMAN|3-12-1")",
         R"("ust": "MARKASIZ|S235JR 40x40x3", "alt": "K-0")",
         {u"1. kök: \"K-0\" başka bir kalemin altında"_s,
          u"ağaçta döngü var: K-0 → P-1 → MARKASIZ|S235JR 40x40x3 → K-0"_s}},
        {"kendine kenar",
         R"("ust": "K-0", "alt": "P-1")",
         R"("ust": "P-1", "alt": "P-1")",
         {u"ağaçta döngü var: P-1 → P-1"_s}},
        {"uyarı türsüz", R"("kokler")", R"("uyarilar": [{"aciklama": "x"}], "kokler")", {u"1. uyarı: \"tur\" metni yok"_s}},
        {"uyarılar", R"("kokler")", R"("uyarilar": [{"tur": "eksik", "sayi": 3}], "kokler")", {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QByteArray metin = GECERLI;
        // A case whose old text is no longer in GECERLI would test the unchanged list, so the test
        // stops here instead.
        ASSERT_TRUE(metin.contains(d.eski));
        metin.replace(d.eski, d.yeni);
        EXPECT_EQ(oku(metin).hatalar.join(u'\n').toStdString(), d.hatalar.join(u'\n').toStdString());
    }
}

// The column is that of the last character of the unexpected token: the second string starts at
// column 19 and its closing quote stands at 26. Content errors are returned in the list, while a
// missing file is thrown.
TEST(EzlOku, OkunamayanBelgeVeEksikDosya) {
    EXPECT_EQ(oku(R"({"bicim": "ezl-1" "kokler": []})").hatalar.join(u'\n').toStdString(),
              "geçerli JSON değil (satır 1, sütun 26)");
    EXPECT_EQ(oku("{\"bicim\": \"ezl-\xFF\"}").hatalar.join(u'\n').toStdString(), "metin UTF-8 değil");
    EXPECT_EQ(oku("[1, 2]").hatalar.join(u'\n').toStdString(), "belge bir JSON nesnesi değil");
    EXPECT_EQ(oku(R"({"bicim": "ezl-1"})").hatalar.join(u'\n').toStdString(),
              "\"kalemler\" yok\n\"agac\" yok\n\"kokler\" yok");
    EXPECT_THROW(ezl().oku(u"/olmayan/liste.ezl.json"_s), zm::DosyaYokHatasi);
}

// The edge's own field wins, then the first entry of the document's list, then an empty string. A
// quantity kind that is not given counts as "kesin".
TEST(EzlKenar, SatirAlaniVeMiktarTuru) {
    const Json belge = Json::parse(R"({"alanlar": ["mekanik", "elektrik"]})");
    const Json alansiz = Json::parse(R"({"alanlar": []})");
    const Json duz = Json::parse(R"({"ust": "A", "alt": "B", "miktar": 1})");
    const Json ozel = Json::parse(R"({"ust": "A", "alt": "B", "miktar": 1, "alan": "elektrik",
                                      "miktar_turu": "kestirim"})");
    EXPECT_EQ(ezl().satir_alani(belge, duz), u"mekanik"_s);
    EXPECT_EQ(ezl().satir_alani(belge, ozel), u"elektrik"_s);
    EXPECT_EQ(ezl().satir_alani(alansiz, duz), QString());
    EXPECT_EQ(ezl().miktar_turu(duz), u"kesin"_s);
    EXPECT_EQ(ezl().miktar_turu(ozel), u"kestirim"_s);
}

TEST(EzlEslesme, AnahtarBosluklaraVeIBiçimlerineBakmaz) {
    const QString anahtar = ezl().eslesme_anahtari(u"ÖRNEK PNÖMATİK"_s, u"SN-00003"_s);
    // Without this check the equalities below would also hold if each key came out empty.
    EXPECT_FALSE(anahtar.isEmpty());
    EXPECT_EQ(ezl().eslesme_anahtari(u" örnek pnömatik "_s, u"sn-0000 3"_s), anahtar);
    EXPECT_EQ(ezl().eslesme_anahtari(u"ÖRNEK PNÖMATIK"_s, u"SN-00003"_s), anahtar);
    EXPECT_NE(ezl().eslesme_anahtari(u"ÖRNEK RULMAN"_s, u"SN-00003"_s), anahtar);
    // A blank maker, a blank order number or the maker "bilinmiyor" gives no key, so such items
    // cannot be matched to one another by an equal key.
    for (const auto& [uretici, siparis] :
         {std::pair{u""_s, u"SN-1"_s}, {u"ÖRNEK"_s, u"  "_s}, {u"bilinmiyor"_s, u"SN-1"_s}}) {
        SCOPED_TRACE(uretici.toStdString());
        EXPECT_EQ(ezl().eslesme_anahtari(uretici, siparis), QString());
    }
}

TEST(EzlSabitler, BirimlerVeAdlar) {
    for (const auto& [kod, ad] :
         {std::pair{u"C62"_s, u"adet"_s}, {u"MTR"_s, u"m"_s}, {u"KGM"_s, u"kg"_s}, {u"MTK"_s, u"m²"_s}})
        EXPECT_EQ(ezl().BIRIMLER().value(kod), ad);
    EXPECT_EQ(ezl().BICIM(), u"ezl-1"_s);
    EXPECT_TRUE(ezl().SATIN_ALINAN().contains(u"hazir"_s));
    EXPECT_TRUE(ezl().uretici_bilinmiyor(ezl().URETICI_BILINMIYOR()));
    // Folding lowers the dotted capital İ to i and drops both spaces, but keeps the ş.
    EXPECT_EQ(ezl().katla(u"SİPARİŞ  No"_s), u"siparişno"_s);
}

}  // namespace
