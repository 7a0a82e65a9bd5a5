/*
 * Generates synthetic parts lists with ornek::uret and checks both of its results: the JSON file
 * written under the given folder, read back from disk, and the price catalogue returned in memory.
 * One test pins the layout and the exact item counts of a 5000-item list, another that a seed
 * settles the output, and the last how very small sizes are handled. Every test writes into its
 * own temporary folder, and nearly all structural checks go through the two small JSON helpers.
 */
#include "destek/dosya.h"
#include "zm/maliyet/ornek.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace zm;
using Json = nlohmann::ordered_json;

namespace {

Json oku(const QString& yol) { return Json::parse(test::dosya_oku(yol).toStdString()); }

// Keys come back in file order because Json is ordered_json; with plain nlohmann::json they would
// be sorted and the key-order checks would fail.
std::vector<std::string> anahtarlar(const Json& nesne) {
    std::vector<std::string> a;
    for (const auto& [k, v] : nesne.items()) a.push_back(k);
    return a;
}

}  // namespace

TEST(Ornek, BesBinKalem) {
    QTemporaryDir tmp;
    const auto [yol, katalog] = ornek::uret(5000, tmp.filePath(u"yeni/alt"_s));
    // The folders yeni and alt do not exist beforehand, so uret has to create the whole path.
    EXPECT_EQ(yol, tmp.filePath(u"yeni/alt/ornek_5000.ezl.json"_s));
    const QByteArray bayt = test::dosya_oku(yol);
    EXPECT_FALSE(bayt.contains('\n'));
    EXPECT_TRUE(bayt.contains("ÖRNEK PNÖMATİK"));
    // Spacing after colons and commas is lost in parsing, so the prefix is compared on the raw
    // bytes.
    EXPECT_TRUE(bayt.startsWith(R"({"bicim": "ezl-1", "urun": "VELORA LUMIKAR", "urun_surumu": "0.1.70", )"));

    const Json v = oku(yol);
    EXPECT_EQ(anahtarlar(v), (std::vector<std::string>{"bicim", "urun", "urun_surumu", "uretildi", "alanlar",
                                                       "proje_kodu", "belge", "kokler", "kalemler", "agac"}));
    EXPECT_EQ(v["belge"], "9999-0001-00-00-000.SLDASM");
    const Json& kalemler = v["kalemler"];
    ASSERT_EQ(kalemler.size(), 5000u);
    EXPECT_EQ(v["agac"].size(), 4999u);

    int alt = 0, uretim = 0, satin = 0, tuzakli = 0;
    for (const Json& k : kalemler) {
        const std::string tip = k["tip"];
        // The root must stay out of this count: 1 root + 100 + 2450 + 2449 gives the 5000 items.
        if (tip == "montaj" && k["anahtar"] != "9999-0001-00-00-000") {
            ++alt;
        } else if (tip == "uretim") {
            ++uretim;
        } else if (tip == "norm" || tip == "hazir") {
            ++satin;
            EXPECT_EQ(anahtarlar(k),
                      (std::vector<std::string>{"anahtar", "tip", "uretici", "siparis_no", "tanim", "birim"}));
            const QString no = QString::fromStdString(k["siparis_no"]);
            if (!no.startsWith(u"SN-"_s)) {
                ++tuzakli;
                EXPECT_TRUE(no.startsWith(u"3-12-"_s) || no.startsWith(u"5E3-"_s) || no.startsWith(u"1.2.1-"_s))
                    << no.toStdString();
            }
        }
    }
    EXPECT_EQ(alt, 100);
    EXPECT_EQ(uretim, 2450);
    EXPECT_EQ(satin, 2449);
    // One in five purchased items, rounded up: 2449 / 5 = 489.8, so 490.
    EXPECT_EQ(tuzakli, 490);

    int kok_cocugu = 0;
    std::map<std::string, int> alt_sayisi;
    for (const Json& e : v["agac"]) {
        EXPECT_EQ(anahtarlar(e), (std::vector<std::string>{"ust", "alt", "miktar"}));
        EXPECT_TRUE(e["miktar"].is_number_integer());
        if (e["ust"] == "9999-0001-00-00-000") ++kok_cocugu;
        ++alt_sayisi[e["ust"]];
    }
    EXPECT_EQ(kok_cocugu, 100);
    // The 4899 parts are dealt to the 100 sub-assemblies in turn: 48 full rounds leave 99 over, so
    // the first one gets 49. That is also why its parts 001 and 002 stand 100 places apart, at 101
    // and 201.
    EXPECT_EQ(alt_sayisi["9999-0001-01-00-000"], 49);
    EXPECT_EQ(kalemler[101]["anahtar"], "9999-0001-01-00-001");
    EXPECT_EQ(kalemler[101]["tanim"], "Parça 0");
    EXPECT_EQ(kalemler[102]["siparis_no"], "3-12-1");
    EXPECT_EQ(kalemler[104]["siparis_no"], "SN-00003");
    EXPECT_EQ(kalemler[11]["anahtar"], "9999-0001-02-00-000");
    EXPECT_EQ(kalemler[201]["anahtar"], "9999-0001-01-00-002");

    // About 3 % without a record, about three fifths of the records in TRY.
    const auto kayit_sayisi = static_cast<double>(katalog.kayitlar().size());
    // 4899 is the number of parts, 2450 + 2449. The tolerance lets the record count lie between
    // about 4679 and 4825.
    EXPECT_NEAR(kayit_sayisi / 4899, 0.97, 0.015);
    double tl = 0;
    for (const auto& k : katalog.kayitlar()) {
        tl += k->para == u"TRY"_s;
        EXPECT_TRUE(*k->birim_fiyat >= Ondalik("0.05") && *k->birim_fiyat <= Ondalik(9000));
        EXPECT_EQ(k->tarih, u"2026-11-01"_s);
        // Exactly one of code and supplier is filled in each record; both or neither fails.
        EXPECT_TRUE(k->kod.isEmpty() != k->tedarikci.isEmpty());
    }
    EXPECT_NEAR(tl / kayit_sayisi, 0.6, 0.03);
    EXPECT_FALSE(katalog.degisti);
    EXPECT_FALSE(katalog.yol);
}

TEST(Ornek, AyniTohumAyniDosya) {
    QTemporaryDir tmp;
    const auto [yol, katalog] = ornek::uret(300, tmp.filePath(u"a"_s), 7);
    const auto [yol2, katalog2] = ornek::uret(300, tmp.filePath(u"b"_s), 7);
    // Equality of the bytes includes uretildi, so that field must not vary between runs either.
    EXPECT_EQ(test::dosya_oku(yol), test::dosya_oku(yol2));
    ASSERT_EQ(katalog.kayitlar().size(), katalog2.kayitlar().size());
    // The elements are pointers, so they are dereferenced to compare the records and not their
    // addresses.
    for (std::size_t i = 0; i < katalog.kayitlar().size(); ++i)
        EXPECT_EQ(*katalog.kayitlar()[i], *katalog2.kayitlar()[i]);

    // Another seed keeps the structure: codes, order numbers, names and parents.
    const auto [yol3, katalog3] = ornek::uret(300, tmp.filePath(u"c"_s), 8);
    const Json a = oku(yol), c = oku(yol3);
    EXPECT_NE(a.dump(), c.dump());
    for (std::size_t i = 0; i < a["kalemler"].size(); ++i) {
        const Json& x = a["kalemler"][i];
        const Json& y = c["kalemler"][i];
        EXPECT_EQ(x["tanim"], y["tanim"]);
        if (x["tip"] == "uretim" || x["tip"] == "montaj")
            EXPECT_EQ(x["anahtar"], y["anahtar"]);
        else
            EXPECT_EQ(x["siparis_no"], y["siparis_no"]);
    }
    for (std::size_t i = 0; i < a["agac"].size(); ++i) EXPECT_EQ(a["agac"][i]["ust"], c["agac"][i]["ust"]);

    // A second call into the same folder with the same n replaces the file.
    ornek::uret(300, tmp.filePath(u"a"_s), 8);
    // yol still names the file in folder a, now written with seed 8, so it must match the one in
    // folder c.
    EXPECT_EQ(test::dosya_oku(yol), test::dosya_oku(yol3));
}

TEST(Ornek, KucukSayilar) {
    QTemporaryDir tmp;
    const struct {
        int n;
        std::size_t kalem;
    } durumlar[] = {{-4, 3}, {0, 3}, {2, 3}, {3, 3}, {4, 4}, {149, 149}};
    // Sizes below 3 still give 3 items, yet the file name keeps the number asked for, as in
    // ornek_-4. Every item but the root has one tree entry, hence one fewer.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.n);
        const auto [yol, katalog] = ornek::uret(d.n, tmp.path());
        EXPECT_TRUE(yol.endsWith(u"ornek_"_s + QString::number(d.n) + u".ezl.json"_s));
        const Json v = oku(yol);
        EXPECT_EQ(v["kalemler"].size(), d.kalem);
        EXPECT_EQ(v["agac"].size(), d.kalem - 1);
    }
}
