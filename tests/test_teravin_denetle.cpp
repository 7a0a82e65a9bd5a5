/*
 * Pins down, sentence by sentence, what denetle says about an estimate document. The usual path is
 * to take the valid document from gecerli, break one thing through ile or tek_satir, and compare
 * the whole returned list, so a missing, extra or reordered sentence fails too; an empty list
 * means the document is accepted. The helpers keep unrelated rules satisfied, so that the rule
 * under test speaks alone. The last test starts from raw text and kesin_coz instead, where
 * integers may exceed 64 bits.
 */
#include "zm/aktarim/teravin.h"

#include "destek/yigin.h"
#include "zm/dosya/maliyet_json.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
namespace t = zm::teravin;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// tur and rol are plain text, while the other fields take any JSON value, so a test can pass a
// number, null or array where text is required. A wrong type for tur or rol is set later, on the
// finished document.
ordered_json satir(const char* tur, const char* rol, ordered_json tanim, ordered_json miktar, ordered_json birim,
                   ordered_json birim_maliyet, ordered_json tutar) {
    ordered_json s = ordered_json::object();
    s["tur"] = tur;
    s["rol"] = rol;
    s["tanim"] = std::move(tanim);
    s["miktar"] = std::move(miktar);
    s["birim"] = std::move(birim);
    s["birim_maliyet"] = std::move(birim_maliyet);
    s["tutar"] = std::move(tutar);
    return s;
}

// A valid EUR document with two rows summing to 125.00.
ordered_json gecerli() {
    // The values depend on each other: 1 × 100.00 and 2.5 × 10.00 make the total 125.00, and a EUR
    // document must carry a EUR rate. Changing one of them changes the sentences expected in the
    // tests below.
    ordered_json d = ordered_json::object();
    d["bicim"] = "ezt-1";
    d["urun"] = "VELORA ZEMBRA";
    d["urun_surumu"] = "0.1.2";
    d["uretildi"] = "2026-11-19T10:05:04+03:00";
    d["kaynak"] = {{"kimlik", "3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f"}};
    d["para_birimi"] = "EUR";
    d["kurlar"] = {{"EUR", {{"kur", "37.50"}, {"tarih", "2026-11-19"}}}};
    d["satirlar"] = ordered_json::array();
    d["satirlar"].push_back(satir("satin_alinan", "kalemler", "Parçalar", "1", "takım", "100.00", "100.00"));
    d["satirlar"].push_back(satir("iscilik", "iscilik", "Montaj", "2.5", "saat", "10.00", "25.00"));
    d["toplam"] = "125.00";
    return d;
}

// One row only, with the total set to its amount when that reads.
ordered_json tek_satir(ordered_json s) {
    ordered_json d = gecerli();
    // Must run before s is moved into the array. A tutar that is not text leaves the total at
    // 125.00, the figure expected in the "uc alan" case.
    if (s["tutar"].is_string()) d["toplam"] = s["tutar"];
    d["satirlar"] = ordered_json::array({std::move(s)});
    return d;
}

struct Durum {
    const char* ad;
    std::function<ordered_json()> belge;
    QStringList beklenen;
};

void sina(const std::vector<Durum>& durumlar) {
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(t::denetle(d.belge()), d.beklenen);
    }
}

// degistir gets a new valid document each time, so cases cannot affect one another.
ordered_json ile(std::function<void(ordered_json&)> degistir) {
    ordered_json d = gecerli();
    degistir(d);
    return d;
}

}  // namespace

TEST(TeravinDenetle, GecerliBelge) { EXPECT_EQ(t::denetle(gecerli()), QStringList()); }

// A document that is not an object, or whose bicim is not exactly ezt-1, gets one sentence and no
// further checks; case and spaces count. With the right bicim, the faults in the heading fields
// are collected in a fixed order.
TEST(TeravinDenetle, BelgeTuru) {
    const QStringList bicim_degil{u"biçim ezt-1 değil"_s};
    sina({
        {"dizi",
         [] {
             return ordered_json::array({1, 2});
         },
         bicim_degil},
        {"metin", [] { return ordered_json("ezt-1"); }, bicim_degil},
        {"bicimsiz", [] { return ile([](auto& d) { d.erase("bicim"); }); }, bicim_degil},
        {"buyuk harf", [] { return ile([](auto& d) { d["bicim"] = "EZT-1"; }); }, bicim_degil},
        {"bosluklu", [] { return ile([](auto& d) { d["bicim"] = " ezt-1"; }); }, bicim_degil},
        {"yalniz bicim",
         [] {
             // One pair in braces makes an object, so this document has its format and nothing
             // else. A missing currency is shown as None. toplam is missing too but not mentioned,
             // since a satirlar that is not a list ends the check.
             return ordered_json{{"bicim", "ezt-1"}};
         },
         {u"para birimi tanınmıyor: None"_s, u"urun yok"_s, u"urun_surumu yok"_s, u"uretildi yok"_s,
          u"kaynak.kimlik yok ya da UUID değil"_s, u"satirlar liste değil"_s}},
        {"satirlar nesne",
         [] {
             return ile([](auto& d) {
                 // kurlar is made invalid as well, yet only satirlar is reported: the rates are
                 // not examined unless the rows form a list.
                 d["satirlar"] = ordered_json::object();
                 d["kurlar"] = 1;
             });
         },
         {u"satirlar liste değil"_s}},
    });
}

// An unknown currency is quoted when it is text and bare when it is a number: 'TL' against 12.0.
// It brings no second complaint about a missing rate.
TEST(TeravinDenetle, ParaVeKurlar) {
    // Removes kurlar before applying f, so a TRY case begins without rates, which is valid. A null
    // kurlar is not the same as an absent one: it is refused for not being an object.
    const auto try_belgesi = [](std::function<void(ordered_json&)> f) {
        return ile([f](ordered_json& d) {
            d["para_birimi"] = "TRY";
            d.erase("kurlar");
            f(d);
        });
    };
    sina({
        {"TL", [] { return ile([](auto& d) { d["para_birimi"] = "TL"; }); }, {u"para birimi tanınmıyor: 'TL'"_s}},
        {"sayi para", [] { return ile([](auto& d) { d["para_birimi"] = 12.0; }); }, {u"para birimi tanınmıyor: 12.0"_s}},
        {"TRY kursuz", [&] { return try_belgesi([](auto&) {}); }, {}},
        {"TRY kurlar null", [&] { return try_belgesi([](auto& d) { d["kurlar"] = nullptr; }); }, {u"kurlar nesne değil"_s}},
        {"TRY anahtari",
         [&] { return try_belgesi([](auto& d) {
                   // The key alone is refused; its value 5 brings no sentences about kur or tarih.
                   d["kurlar"] = {{"TRY", 5}};
               }); },
         {u"kurlar: 'TRY' olamaz (TRY dışındaki ISO 4217 kodu)"_s}},
        {"GBP anahtari",
         [] { return ile([](auto& d) {
                  d["kurlar"]["GBP"] = {{"kur", "40"}, {"tarih", "2026-11-19"}};
              }); },
         {u"kurlar: 'GBP' olamaz (TRY dışındaki ISO 4217 kodu)"_s}},
        {"EUR kurlar dizi",
         [] { return ile([](auto& d) { d["kurlar"] = ordered_json::array(); }); },
         {u"kurlar nesne değil"_s, u"kurlar.EUR yok: teklifin para birimi EUR ise kur zorunlu"_s}},
        {"USD sifir kur",
         [] {
             return ile([](auto& d) {
                 // Currency and key change together. With EUR left in the table, the missing USD
                 // rate would be reported and the zero would go untested.
                 d["para_birimi"] = "USD";
                 d["kurlar"] = {{"USD", {{"kur", "0"}, {"tarih", "2026-11-19"}}}};
             });
         },
         {u"kurlar.USD.kur sıfırdan büyük sayı (metin) olmalı"_s}},
        {"virgullu kur",
         [] { return ile([](auto& d) { d["kurlar"]["EUR"]["kur"] = "1,25"; }); },
         {u"kurlar.EUR.kur sıfırdan büyük sayı (metin) olmalı"_s}},
        {"sayi kur",
         [] { return ile([](auto& d) { d["kurlar"]["EUR"]["kur"] = 37.5; }); },
         {u"kurlar.EUR.kur sıfırdan büyük sayı (metin) olmalı"_s}},
        {"metin girdi",
         [] { return ile([](auto& d) { d["kurlar"]["EUR"] = "37.5"; }); },
         {u"kurlar.EUR.kur sıfırdan büyük sayı (metin) olmalı"_s,
          u"kurlar.EUR.tarih ISO 8601 tarih olmalı (YYYY-AA-GG)"_s}},
        {"EUR yok",
         [] { return ile([](auto& d) {
                  // The USD entry is valid in itself, compact date included, but it does not stand
                  // in for the rate of the document's own currency.
                  d["kurlar"] = {{"USD", {{"kur", "32"}, {"tarih", "20261119"}}}};
              }); },
         {u"kurlar.EUR yok: teklifin para birimi EUR ise kur zorunlu"_s}},
    });
}

TEST(TeravinDenetle, KurTarihi) {
    struct T {
        ordered_json tarih;
        bool gecer;
    };
    // Calendar and week dates pass with all their hyphens or with none, and a week needs no
    // weekday. A bare integer passes if its digits form a date. Nothing is trimmed, and ordinal
    // dates, year 0 and the mixed form 2026-1119 are refused. Week 53 depends on the year: 2020
    // and 2026 have one, 2025 does not.
    const T tarihler[] = {
        {"2026-11-19", true},        {"20261119", true},     {20261119, true},
        {"2026-W47", true},          {"2026W47", true},      {"2026-W47-4", true},
        {"2026W474", true},          {"2020-W53", true},     {"2024-02-29", true},
        {"2026-11-19T00:00", false}, {" 2026-11-19", false}, {"2026-11-19 ", false},
        {"2026-02-30", false},       {"2023-02-29", false},  {"2026-335", false},
        {"2026335", false},          {"2026-11", false},     {"2026", false},
        {"+2026-11-19", false},      {"0000-01-01", false},  {"2026-W54", false},
        {"2025-W53", false},         {"2026-W53", true},     {"2026-W47-8", false},
        {"19.11.2026", false},       {nullptr, false},       {"", false},
        {"2026-1119", false},
    };
    for (const T& d : tarihler) {
        SCOPED_TRACE(d.tarih.dump());
        ordered_json b = gecerli();
        b["kurlar"]["EUR"]["tarih"] = d.tarih;
        EXPECT_EQ(t::denetle(b).isEmpty(), d.gecer);
    }
    ordered_json tarihsiz = gecerli();
    tarihsiz["kurlar"]["EUR"].erase("tarih");
    EXPECT_EQ(t::denetle(tarihsiz), QStringList{u"kurlar.EUR.tarih ISO 8601 tarih olmalı (YYYY-AA-GG)"_s});
}

TEST(TeravinDenetle, UretilmeAni) {
    struct T {
        const char* an;
        bool gecer;
    };
    // Looser than the rate date: surrounding space is trimmed, a date alone is enough, and T, a
    // space or even x may separate date and time, though not TT. Fractions are accepted on the
    // seconds, after a point or a comma, but not on hours or minutes. 24:00 is refused both as a
    // time and as an offset.
    const T anlar[] = {
        {"  2026-11-19T10:05:04+03:00 ", true},
        {"2026-11-19", true},
        {"2026-11-19 10:05", true},
        {"2026-11-19T10", true},
        {"20261119T100504Z", true},
        {"2026-11-19T10:05:04.123456789+03:00", true},
        {"2026-11-19T10:05:04,5Z", true},
        {"2026-11-19T10:05:04+0300", true},
        {"2026-11-19T10:05:04-03", true},
        {"2026-11-19T10:05:04+03:00:30", true},
        {"2026-W47-4T10:00", true},
        {"2026-11-19x10:05", true},
        {"2026-11-19T24:00", false},
        {"2026-11-19T10:60", false},
        {"2026-11-19T10.5", false},
        {"2026-11-19T10:05.5", false},
        {"2026-11-19T10:05:04 fazla", false},
        {"12026-11-19T10:00", false},
        {"2026-11-19T", false},
        {"2026-11", false},
        {"2026-330T10:00", false},
        {"2026-11-19T10:05:04+24:00", false},
        {"2026-11-19T10:0504", false},
        {"2026-11-19TT10:05", false},
        {"2026-11-19T10:05:04.", false},
    };
    for (const T& d : anlar) {
        SCOPED_TRACE(d.an);
        ordered_json b = gecerli();
        b["uretildi"] = d.an;
        const QStringList h = t::denetle(b);
        if (d.gecer)
            EXPECT_EQ(h, QStringList());
        else
            EXPECT_EQ(h, QStringList{u"uretildi ISO 8601 tarih-saat değil ('%1')"_s.arg(QString::fromUtf8(d.an))});
    }
    // Blank text and a number count as no uretildi at all, so they get the shorter sentence. The
    // integer 20261119, which passes as a rate date, is refused here.
    sina({
        {"bosluklar", [] { return ile([](auto& d) { d["uretildi"] = "   "; }); }, {u"uretildi yok"_s}},
        {"sayi", [] { return ile([](auto& d) { d["uretildi"] = 20261119; }); }, {u"uretildi yok"_s}},
        {"urun yok",
         [] {
             return ile([](auto& d) {
                 d["urun"] = "";
                 d.erase("urun_surumu");
             });
         },
         {u"urun yok"_s, u"urun_surumu yok"_s}},
    });
}

TEST(TeravinDenetle, KaynakKimligi) {
    struct T {
        ordered_json kimlik;
        bool gecer;
    };
    // What counts is 32 hexadecimal digits; braces, the urn:uuid: prefix, hyphens and capitals are
    // tolerated. 12345 fails for its length, not its type: the 32-digit integer in the last test
    // is accepted.
    const T kimlikler[] = {
        {"3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f", true},
        {"{3F2B6C1E-8A4D-4C2B-9E1F-0A1B2C3D4E5F}", true},
        {"urn:uuid:3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f", true},
        {"3f2b6c1e8a4d4c2b9e1f0a1b2c3d4e5f", true},
        {"3f2b6c1e8a4d4c2b9e1f0a1b2c3d4e5", false},
        {"3f2b6c1e8a4d4c2b9e1f0a1b2c3d4e5g", false},
        {nullptr, false},
        {false, false},
        {0, false},
        {"", false},
        {12345, false},
        {ordered_json::array(), false},
    };
    for (const T& d : kimlikler) {
        SCOPED_TRACE(d.kimlik.dump());
        ordered_json b = gecerli();
        b["kaynak"]["kimlik"] = d.kimlik;
        EXPECT_EQ(t::denetle(b).isEmpty(), d.gecer);
    }
    sina({
        {"kaynak metin", [] { return ile([](auto& d) { d["kaynak"] = "x"; }); }, {u"kaynak.kimlik yok ya da UUID değil"_s}},
        {"kaynak yok", [] { return ile([](auto& d) { d.erase("kaynak"); }); }, {u"kaynak.kimlik yok ya da UUID değil"_s}},
    });
}

// Rows are numbered from 1 in the sentences. The role limits the kind: fire goes with malzeme and
// genel_gider with diger, while ek is accepted with both fason and diger. An unknown kind is
// reported alone, without judging the pair.
TEST(TeravinDenetle, SatirKurallari) {
    // Length limits are inclusive and count characters, not bytes: 200 times ş is 400 bytes in
    // UTF-8 and still passes, 201 does not. Text made only of space counts as empty.
    sina({
        {"ucuncu satir",
         [] {
             return ile([](auto& d) {
                 // The amounts are zero so that the total of 125.00 still holds and the third
                 // row's kind is the one thing wrong.
                 d["satirlar"].push_back(satir("malzeme", "ek", "Nakliye", "1", "takım", "0.00", "0.00"));
                 d["satirlar"][2]["tur"] = "yok";
             });
         },
         {u"satır 3: tür tanınmıyor 'yok'"_s}},
        {"rol tanınmıyor",
         [] { return ile([](auto& d) { d["satirlar"][0]["rol"] = nullptr; }); },
         {u"satır 1: rol tanınmıyor None"_s}},
        {"fire iscilik",
         [] { return tek_satir(satir("iscilik", "fire", "F", "1", "takım", "5.00", "5.00")); },
         {u"satır 1: \"fire\" satırının türü 'iscilik' olamaz (malzeme)"_s}},
        {"genel gider",
         [] { return tek_satir(satir("malzeme", "genel_gider", "G", "1", "takım", "5.00", "5.00")); },
         {u"satır 1: \"genel_gider\" satırının türü 'malzeme' olamaz (diger)"_s}},
        {"bilinmeyen tür, yalnız a",
         [] { return tek_satir(satir("x", "fire", "F", "1", "takım", "5.00", "5.00")); },
         {u"satır 1: tür tanınmıyor 'x'"_s}},
        {"ek her tür", [] { return tek_satir(satir("fason", "ek", "F", "1", "takım", "5.00", "5.00")); }, {}},
        {"tanim 200",
         [] { return tek_satir(satir("diger", "ek", QString(200, u'ş').toStdString(), "1", "takım", "1.00", "1.00")); },
         {}},
        {"tanim 201",
         [] { return tek_satir(satir("diger", "ek", QString(201, u'ş').toStdString(), "1", "takım", "1.00", "1.00")); },
         {u"satır 1: tanım boş ya da 200 karakterden uzun"_s}},
        {"tanim bosluk",
         [] { return tek_satir(satir("diger", "ek", " \t ", "1", "takım", "1.00", "1.00")); },
         {u"satır 1: tanım boş ya da 200 karakterden uzun"_s}},
        {"birim 12", [] { return tek_satir(satir("diger", "ek", "E", "1", "abcdefghijkl", "1.00", "1.00")); }, {}},
        {"birim 13",
         [] { return tek_satir(satir("diger", "ek", "E", "1", "abcdefghijklm", "1.00", "1.00")); },
         {u"satır 1: birim boş ya da 12 karakterden uzun"_s}},
        {"birim sayi",
         [] { return tek_satir(satir("diger", "ek", "E", "1", 5, "1.00", "1.00")); },
         {u"satır 1: birim boş ya da 12 karakterden uzun"_s}},
    });
}

// Limits and comparisons go by value: 1.230 passes as two decimals, and 3 × 0.10 equals 0.3. The
// product is shown with the decimals of both factors, so 1.10 × 2.00 reads 2.2000, and 10^40 ×
// 1.001 is 1001 followed by 37 zeros and three decimals.
TEST(TeravinDenetle, SatirSayilari) {
    const auto s = [](ordered_json miktar, ordered_json bm, ordered_json tutar) {
        return tek_satir(satir("diger", "ek", "E", std::move(miktar), "takım", std::move(bm), std::move(tutar)));
    };
    // If one of a row's three numbers cannot be read, the whole row is left out of the sum: with
    // miktar given as the number 2, the readable tutar of 20.00 is not counted and the total is
    // compared with 0. That is the second sentence in those cases. A number that is readable but
    // too long or too fine still takes part in the product and the sum.
    sina({
        {"miktar sayi",
         [&] { return s(2, "10.00", "20.00"); },
         {u"satır 1: miktar metin yazılmalı (2)"_s, u"toplam 20.00 ≠ satır tutarlarının toplamı 0"_s}},
        {"miktar virgul",
         [&] { return s("1,5", "10.00", "15.00"); },
         {u"satır 1: miktar sayı değil ('1,5'; nokta ondalık, üs ve virgül yok)"_s,
          u"toplam 15.00 ≠ satır tutarlarının toplamı 0"_s}},
        {"uc alan",
         [&] { return s(nullptr, true, ordered_json::array({1})); },
         {u"satır 1: miktar metin yazılmalı (None)"_s, u"satır 1: birim_maliyet metin yazılmalı (True)"_s,
          u"satır 1: tutar metin yazılmalı ([1])"_s, u"toplam 125.00 ≠ satır tutarlarının toplamı 0"_s}},
        {"miktar 0",
         [&] { return s("0", "10.00", "0.00"); },
         {u"satır 1: miktar sıfırdan büyük, en çok 2 ondalık ve 10 tam hane olmalı (0)"_s}},
        {"miktar -1",
         [&] { return s("-1", "10.00", "-10.00"); },
         {u"satır 1: miktar sıfırdan büyük, en çok 2 ondalık ve 10 tam hane olmalı (-1)"_s}},
        {"miktar 11 hane",
         [&] { return s("12345678901", "0.00", "0.00"); },
         {u"satır 1: miktar sıfırdan büyük, en çok 2 ondalık ve 10 tam hane olmalı (12345678901)"_s}},
        {"miktar 1.230", [&] { return s("1.230", "10.00", "12.3"); }, {}},
        {"miktar 1.235",
         [&] { return s(" 1.235 ", "2.00", "2.47"); },
         {u"satır 1: miktar sıfırdan büyük, en çok 2 ondalık ve 10 tam hane olmalı ( 1.235 )"_s}},
        {"12 hane", [&] { return s("1", "123456789012.00", "123456789012.00"); }, {}},
        {"13 hane",
         [&] { return s("1", "1234567890123", "1234567890123"); },
         {u"satır 1: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (1234567890123)"_s,
          u"satır 1: tutar en çok 2 ondalık ve 12 tam hane olmalı (1234567890123)"_s}},
        {"eksi", [&] { return s("1", "-5.00", "-5.00"); }, {}},
        {"3 × 0.10 = 0.3", [&] { return s("3", "0.10", "0.3"); }, {}},
        {"0.31", [&] { return s("3", "0.10", "0.31"); }, {u"satır 1: miktar × birim maliyet (0.30) ≠ tutar (0.31)"_s}},
        {"1.10 × 2.00",
         [&] { return s("1.10", "2.00", "2.3"); },
         {u"satır 1: miktar × birim maliyet (2.2000) ≠ tutar (2.3)"_s}},
        // Beyond the 28 digits of the arithmetic: the product is still exact.
        {"cok buyuk",
         [&] { return s("1" + std::string(40, '0'), "1.001", "1"); },
         {u"satır 1: miktar sıfırdan büyük, en çok 2 ondalık ve 10 tam hane olmalı (1%1)"_s.arg(QString(40, u'0')),
          u"satır 1: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (1.001)"_s,
          u"satır 1: miktar × birim maliyet (1001%1.000) ≠ tutar (1)"_s.arg(QString(37, u'0'))}},
    });
}

TEST(TeravinDenetle, Toplam) {
    struct T {
        ordered_json toplam;
        QStringList beklenen;
    };
    // The total is read more freely than the row numbers: JSON numbers, a plus sign and an
    // exponent are accepted, so 1.2e2 equals 120.00. true, Infinity and a quiet NaN can be read
    // and fail as a mismatch; a comma, null, an object and sNaN fail as not being a number.
    const T durumlar[] = {
        {"1.2e2", {}},
        {120, {}},
        {" 120 ", {}},
        {"+120.000", {}},
        {120.0, {}},
        {true, {u"toplam True ≠ satır tutarlarının toplamı 120.00"_s}},
        {0.1, {u"toplam 0.1 ≠ satır tutarlarının toplamı 120.00"_s}},
        {"120,00", {u"toplam sayı değil"_s}},
        {nullptr, {u"toplam sayı değil"_s}},
        {ordered_json::object(), {u"toplam sayı değil"_s}},
        {"Infinity", {u"toplam Infinity ≠ satır tutarlarının toplamı 120.00"_s}},
        {"-nan", {u"toplam -nan ≠ satır tutarlarının toplamı 120.00"_s}},
        {"sNaN", {u"toplam sayı değil"_s}},
    };
    for (const T& d : durumlar) {
        SCOPED_TRACE(d.toplam.dump());
        ordered_json b = tek_satir(satir("diger", "ek", "E", "1", "takım", "120.00", "120.00"));
        b["toplam"] = d.toplam;
        EXPECT_EQ(t::denetle(b), d.beklenen);
    }
    ordered_json kesirli = tek_satir(satir("diger", "ek", "E", "1", "takım", "12.50", "12.50"));
    // 12.5 has an exact binary value, so it equals 12.50. 0.1 has none and is refused even against
    // 0.10, as the last test shows.
    kesirli["toplam"] = 12.5;
    EXPECT_EQ(t::denetle(kesirli), QStringList());
    ordered_json bos = gecerli();
    // A document without rows is valid as long as its total is zero. toplam is still required, and
    // the empty sum is shown as 0, without decimals.
    bos["satirlar"] = ordered_json::array();
    bos["toplam"] = "0.00";
    EXPECT_EQ(t::denetle(bos), QStringList());
    bos.erase("toplam");
    EXPECT_EQ(t::denetle(bos), QStringList{u"toplam sayı değil"_s});
    bos["toplam"] = "1";
    EXPECT_EQ(t::denetle(bos), QStringList{u"toplam 1 ≠ satır tutarlarının toplamı 0"_s});
}

TEST(TeravinDenetle, YazilamayanKarakterlerKacisla) {
    ordered_json b = gecerli();
    b["satirlar"][0]["tur"] = "a\u00a0b\u2028c\u00add'";
    // Here single quotes are used, and the inner double quote stays as it is. The backslash is
    // doubled, the tab becomes an escape, and ş is left alone.
    b["satirlar"][1]["rol"] = "ş\"\\\t";
    EXPECT_EQ(t::denetle(b), (QStringList{u"satır 1: tür tanınmıyor \"a\\xa0b\\u2028c\\xadd'\""_s,
                                          u"satır 2: rol tanınmıyor 'ş\"\\\\\\t'"_s}));
}

TEST(TeravinDenetle, SatirNesneDegil) {
    ordered_json b = gecerli();
    // A row that is not an object is checked as if its fields were missing, so its kind is None.
    // The total then faces the sum of row 1 alone, 100.00.
    b["satirlar"][1] = 5;
    const QStringList h = t::denetle(b);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.first(), u"satır 2: tür tanınmıyor None"_s);
    EXPECT_EQ(h.last(), u"toplam 125.00 ≠ satır tutarlarının toplamı 100.00"_s);
}

TEST(TeravinDenetle, DerinDegerKucukYigindaCokmez) {
    zm::test::kucuk_yiginda([] {
        ordered_json ic = "x";
        // Builds the nesting from the inside out, one array per turn. The moves matter: copying a
        // nested ordered_json recurses into its elements, so a copy here or below would use stack
        // for each of the 100000 levels.
        for (int i = 0; i < 100000; ++i) {
            ordered_json dis = ordered_json::array();
            dis.push_back(std::move(ic));
            ic = std::move(dis);
        }
        ordered_json b = gecerli();
        b["satirlar"][0]["tur"] = std::move(ic);
        const QStringList h = t::denetle(b);
        // One sentence is expected, since an unknown kind skips the pairing check and the rest of
        // the row is valid. Its text must shorten the nesting to [...] instead of following it to
        // the bottom.
        ASSERT_EQ(h.size(), 1);
        EXPECT_TRUE(h.first().startsWith(u"satır 1: tür tanınmıyor [[[["_s));
        EXPECT_TRUE(h.first().contains(u"[...]"_s));
    });
}

// Documents read from text by the exact reader: integers beyond 64 bits keep their digits, and the
// row amounts are summed exactly, however many digits they have.
TEST(TeravinDenetle, MetindenOkunanBelgeTamSayilarla) {
    // An open prefix: each case adds kaynak, satirlar and toplam and closes the object. TRY needs
    // no kurlar, which keeps rates out of these cases.
    const QByteArray bas =
        R"({"bicim": "ezt-1", "urun": "VELORA ZEMBRA", "urun_surumu": "0.1.2", "uretildi": "2026-11-19", )"
        R"("para_birimi": "TRY", )";
    const QByteArray uuid = R"("kaynak": {"kimlik": "3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f"}, )";
    // The arguments are pasted in as raw JSON, so the caller chooses between text and a bare
    // number by supplying the quotes or leaving them out.
    const auto satir = [](const char* miktar, const char* birim_maliyet, const char* tutar) {
        return QByteArray(R"({"tur": "diger", "rol": "ek", "tanim": "T", "birim": "adet", "miktar": )") + miktar +
               R"(, "birim_maliyet": )" + birim_maliyet + R"(, "tutar": )" + tutar + "}";
    };
    // 10^25 as quoted text. It breaks the 12-digit limit in both birim_maliyet and tutar, so the
    // cases using it expect the sentence below twice, with %1 filled by the field name.
    const QByteArray buyuk = "\"10000000000000000000000000\"";
    const QString buyuk_hane = u"satır 1: %1 en çok 2 ondalık ve 12 tam hane olmalı (10000000000000000000000000)"_s;
    // The integer cases need every digit: as doubles, 10^25 and 10^25 + 1 would be equal, and a
    // 32-digit kimlik would be lost. A fraction is taken at its binary value, and that of 0.1 is
    // not exactly a tenth, so it differs from 0.10. In the long sums, rounding to 28 digits would
    // lose the 0.01.
    const struct {
        const char* ad;
        QByteArray belge;
        QStringList beklenen;
    } durumlar[] = {
        {"32 haneli tamsayı kimlik",
         bas + R"("kaynak": {"kimlik": 12345678901234567890123456789012}, "satirlar": [], "toplam": 0})",
         {}},
        {"31 haneli tamsayı kimlik",
         bas + R"("kaynak": {"kimlik": 1234567890123456789012345678901}, "satirlar": [], "toplam": 0})",
         {u"kaynak.kimlik yok ya da UUID değil"_s}},
        {"iletide hanesiyle büyük tamsayı",
         bas + uuid + R"("satirlar": [)" + satir("123456789012345678901234", "\"1.00\"", "\"1.00\"") + R"(], "toplam": 0})",
         {u"satır 1: miktar metin yazılmalı (123456789012345678901234)"_s}},
        {"toplam 10^25 tamsayı",
         bas + uuid + R"("satirlar": [)" + satir("\"1\"", buyuk, buyuk) + R"(], "toplam": 10000000000000000000000000})",
         {buyuk_hane.arg(u"birim_maliyet"_s), buyuk_hane.arg(u"tutar"_s)}},
        {"toplam 10^25 tamsayı eşit değil",
         bas + uuid + R"("satirlar": [)" + satir("\"1\"", buyuk, buyuk) + R"(], "toplam": 10000000000000000000000001})",
         {buyuk_hane.arg(u"birim_maliyet"_s), buyuk_hane.arg(u"tutar"_s),
          u"toplam 10000000000000000000000001 ≠ satır tutarlarının toplamı 10000000000000000000000000"_s}},
        {"kesirli toplam ikili değeriyle",
         bas + uuid + R"("satirlar": [)" + satir("\"1\"", "\"0.10\"", "\"0.10\"") + R"(], "toplam": 0.1})",
         {u"toplam 0.1 ≠ satır tutarlarının toplamı 0.10"_s}},
        {"toplam 28 haneden uzun, tam toplanır",
         bas + uuid + R"("satirlar": [)" +
             satir("\"1\"", "\"100000000000000000000000000000.00\"", "\"100000000000000000000000000000.00\"") + ", " +
             satir("\"1\"", "\"0.01\"", "\"0.01\"") + R"(], "toplam": "100000000000000000000000000000.01"})",
         {u"satır 1: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (100000000000000000000000000000.00)"_s,
          u"satır 1: tutar en çok 2 ondalık ve 12 tam hane olmalı (100000000000000000000000000000.00)"_s}},
        {"uzun toplam tam hanesiyle farklı",
         bas + uuid + R"("satirlar": [)" + satir("\"1\"", "\"0.01\"", "\"0.01\"") + ", " +
             satir("\"1\"", "\"99999999999999999999999999999.99\"", "\"99999999999999999999999999999.99\"") +
             R"(], "toplam": "100000000000000000000000000000"})",
         {u"satır 2: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (99999999999999999999999999999.99)"_s,
          u"satır 2: tutar en çok 2 ondalık ve 12 tam hane olmalı (99999999999999999999999999999.99)"_s}},
        {"uzun toplam bir kuruş eksik",
         bas + uuid + R"("satirlar": [)" + satir("\"1\"", "\"0.01\"", "\"0.01\"") + ", " +
             satir("\"1\"", "\"99999999999999999999999999999.99\"", "\"99999999999999999999999999999.99\"") +
             R"(], "toplam": "99999999999999999999999999999.99"})",
         {u"satır 2: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (99999999999999999999999999999.99)"_s,
          u"satır 2: tutar en çok 2 ondalık ve 12 tam hane olmalı (99999999999999999999999999999.99)"_s,
          u"toplam 99999999999999999999999999999.99 ≠ satır tutarlarının toplamı 100000000000000000000000000000.00"_s}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // kesin_coz keeps the digits of large integers, which lets the sentence about miktar quote
        // all 24 of them.
        EXPECT_EQ(t::denetle(zm::maliyet::kesin_coz(d.belge)), d.beklenen);
    }
}
