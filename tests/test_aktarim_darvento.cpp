/*
 * Tests the transfer of catalogue prices to DARVENTO, from building the lookup key to writing the
 * price workbook. The fixture keeps a JSON catalogue in a temporary folder; dv_katalog_oku turns
 * it into a map by normalised key, and darvento_onizle reads the same file to sort our records
 * into unchanged, changed, to be added and not transferred. darvento_yaz then works from that
 * preview and a target path alone. Each fixture test gets its own folder, so no file passes from
 * one to the next.
 */
#include "zm/aktarim/aktarim.h"
#include "zm/dosya/maliyet_json.h"

#include "destek/katalog.h"
#include "destek/dosya.h"
#include "destek/ortam.h"
#include "destek/yigin.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using zm::Ondalik;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::xlsx::Hucre;
namespace a = zm::aktarim;

// GoogleTest finds this by argument-dependent lookup on QString, so it must stay in the global
// namespace; inside the unnamed namespace below it would be missed.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

Katalog katalog(std::vector<Kayit> kayitlar) { return zm::test::katalog_yap(std::move(kayitlar)); }

struct Darvento : ::testing::Test {
    QTemporaryDir klasor;
    QString dv = klasor.filePath(u"firma_katalogu.json"_s);

    void dv_yaz(const ordered_json& kayitlar) {
        ordered_json d = ordered_json::object();
        d["bicim"] = "dv-katalog-1";
        d["kayitlar"] = kayitlar;
        zm::test::dosya_yaz(dv, QByteArray::fromStdString(d.dump()));
    }
    // Gives the message of the AktarimHatasi raised for these raw bytes, or "hata yok" when
    // reading succeeds, so a missing error shows as a failed text comparison.
    QString hata(const QByteArray& icerik) {
        zm::test::dosya_yaz(dv, icerik);
        try {
            a::dv_katalog_oku(dv);
            return u"hata yok"_s;
        } catch (const zm::AktarimHatasi& e) {
            return e.mesaj();
        }
    }
};

}  // namespace

TEST(DarventoAnahtar, UreticiVeSiparisNo) {
    // The halves are normalised differently: the manufacturer is trimmed, no-break space included,
    // and case-folded, while the order number is upper-cased and loses spaces, hyphens, slashes
    // and dots.
    EXPECT_EQ(a::dv_anahtar(u"  Festo\u00a0"_s, u"dsbc-32/50.pa n"_s), (std::pair{u"festo"_s, u"DSBC3250PAN"_s}));
    EXPECT_EQ(a::dv_anahtar(u"FESTO"_s, u"DSBC 32-50-PA-N"_s), a::dv_anahtar(u"festo"_s, u"dsbc3250pan"_s));
    EXPECT_EQ(a::dv_anahtar(u"Straße"_s, u"maß"_s), (std::pair{u"strasse"_s, u"MASS"_s}));
    // Values that are not strings still give a key: 12 becomes its digits and null the word NONE.
    EXPECT_EQ(a::dv_anahtar(ordered_json(12), ordered_json(nullptr)), (std::pair{u"12"_s, u"NONE"_s}));
}

TEST(DarventoAnahtar, KatalogYolu) {
    {
        const zm::test::OrtamDegiskeni dv("VL_DV_KATALOG", QByteArray("/x/k.json"));
        EXPECT_EQ(a::dv_katalog_yolu(), u"/x/k.json"_s);
    }
    const zm::test::OrtamDegiskeni bos("VL_DV_KATALOG", QByteArray(""));
    const zm::test::OrtamDegiskeni yerel("LOCALAPPDATA", QByteArray("/yerel"));
    EXPECT_EQ(a::dv_katalog_yolu(), u"/yerel/VeloraDarvento/firma_katalogu.json"_s);
    const zm::test::OrtamDegiskeni yok("LOCALAPPDATA", std::nullopt);
    EXPECT_EQ(a::dv_katalog_yolu(), u"VeloraDarvento/firma_katalogu.json"_s);
}

TEST_F(Darvento, KatalogOkuma) {
    // The format name is right here, so it is the byte order mark in front that makes the file
    // unreadable.
    EXPECT_TRUE(hata("\xEF\xBB\xBF{\"bicim\": \"dv-katalog-1\"}").startsWith(u"DARVENTO kataloğu okunamadı: "_s));
    EXPECT_EQ(hata("{\"bicim\": \"dv-katalog-2\"}"),
              u"firma_katalogu.json DARVENTO firma kataloğu değil (biçim dv-katalog-1)."_s);
    EXPECT_EQ(hata("[1]"), u"firma_katalogu.json DARVENTO firma kataloğu değil (biçim dv-katalog-1)."_s);
    EXPECT_TRUE(hata("{bozuk").startsWith(u"DARVENTO kataloğu okunamadı: "_s));
    EXPECT_TRUE(hata("{\"bicim\": \"dv-katalog-1\", \"x\": \"\xff\"}").startsWith(u"DARVENTO kataloğu okunamadı: "_s));
    QDir(klasor.path()).remove(u"firma_katalogu.json"_s);
    try {
        a::dv_katalog_oku(dv);
        FAIL();
    } catch (const zm::AktarimHatasi& e) {
        EXPECT_TRUE(e.mesaj().startsWith(u"DARVENTO kataloğu okunamadı: "_s)) << e.what();
    }

    // The records form an object here, not an array, and both are read. Entries a and c normalise
    // to the same key, festo with X1, so the later one wins with price 2; b is not an object and
    // is passed over.
    dv_yaz({{"a", {{"uretici", "Festo"}, {"siparis_no", "X-1"}, {"fiyat", 1}}},
            {"b", 5},
            {"c", {{"uretici", "FESTO "}, {"siparis_no", "x 1"}, {"fiyat", 2}}}});
    const a::DvKatalog k = a::dv_katalog_oku(dv);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k.begin()->second["fiyat"], 2);
    // Records of the wrong type give an empty catalogue, not an error.
    dv_yaz("kayitlar metin");
    EXPECT_TRUE(a::dv_katalog_oku(dv).empty());
}

// DARVENTO's prices are compared at their digits: a number token is never read through a double.
TEST_F(Darvento, FiyatRakamlariylaOkunur) {
    // Written as raw text, because building it through ordered_json would already round the price
    // to a double. The second order number is a 27-digit JSON number, too large for 64 bits, and
    // must still match the catalogue's text.
    zm::test::dosya_yaz(dv,
                        R"({"bicim": "dv-katalog-1", "kayitlar": [)"
                        R"({"uretici": "SMC", "siparis_no": "A1", "fiyat": 12.345678901234567891, "para": "TRY"},)"
                        R"({"uretici": "SMC", "siparis_no": 123456789012345678901234567, "fiyat": 7, "para": "TRY"}]})");
    const a::Onizleme on = a::darvento_onizle(
        katalog(
            {{.kod = u"K1"_s, .uretici = u"SMC"_s, .siparis_no = u"A1"_s, .birim_fiyat = D("12.345678901234567891")},
             {.kod = u"K2"_s, .uretici = u"SMC"_s, .siparis_no = u"123456789012345678901234567"_s, .birim_fiyat = D("7")}}),
        dv, {}, false);
    EXPECT_EQ(on.ayni, 2);
    EXPECT_TRUE(on.degisecek.empty());
}

TEST_F(Darvento, OnizlemeVeYazma) {
    ordered_json kayitlar = ordered_json::array();
    // Equals K1 despite its spelling: the key becomes festo with DSBC3250, "12,50" is read as 12.5
    // and the currency ignores case.
    kayitlar.push_back(
        {{"uretici", " festo"}, {"siparis_no", "DSBC.32/50"}, {"fiyat", "12,50"}, {"para", "try"}, {"tur", "silindir"}});
    kayitlar.push_back({{"uretici", "SMC"}, {"siparis_no", "A1"}, {"fiyat", 10}, {"para", "EUR"}, {"tur", "valf"}});
    // The text 1.250 could mean 1250 or 1.25, so it is taken as no old price and K3 counts as
    // changed although its price is 1250.
    kayitlar.push_back({{"uretici", "SMC"}, {"siparis_no", "A2"}, {"fiyat", "1.250"}, {"para", "TRY"}});
    kayitlar.push_back({{"uretici", "=smc"}, {"siparis_no", "A3"}});
    kayitlar.push_back(7);
    dv_yaz(kayitlar);
    const Katalog k = katalog({
        {.kod = u"K1"_s, .uretici = u"Festo"_s, .siparis_no = u"dsbc-32-50"_s, .birim_fiyat = D("12.5")},
        {.kod = u"K2"_s, .uretici = u"SMC"_s, .siparis_no = u"A1"_s, .birim_fiyat = D("10"), .para = u"TRY"_s},
        {.kod = u"K3"_s, .uretici = u"SMC"_s, .siparis_no = u"A2"_s, .birim_fiyat = D("1250")},
        {.kod = u"K4"_s, .uretici = u"=SMC"_s, .siparis_no = u"A3"_s, .birim_fiyat = D("4")},
        {.kod = u"K5"_s, .uretici = u"SMC"_s, .siparis_no = u"Yeni"_s, .tanim = u"Yeni valf"_s, .birim_fiyat = D("0")},
        {.kod = u"K6"_s, .uretici = u"SMC"_s, .birim_fiyat = D("1")},
        {.kod = u"K7"_s},
        {.kod = u"K8"_s, .uretici = u"SMC"_s, .siparis_no = u"A9"_s},
        {.kod = u"K9"_s, .uretici = u"SMC"_s, .siparis_no = u"A-1"_s, .birim_fiyat = D("11")},
    });

    const a::Onizleme on = a::darvento_onizle(k, dv, {}, false);
    EXPECT_EQ(on.hedef, u"DARVENTO"_s);
    EXPECT_EQ(on.para, u"TRY"_s);
    EXPECT_EQ(on.ayni, 1);
    std::vector<std::tuple<QString, std::optional<Ondalik>, QString>> degisen;
    for (const auto& d : on.degisecek) degisen.emplace_back(d.ad, d.eski, d.para);
    // SMC A1 is listed although both prices are 10, because DARVENTO's is in EUR and ours in TRY.
    // A-1 normalises to A1, so K9 is compared with that same record.
    EXPECT_EQ(degisen, (std::vector<std::tuple<QString, std::optional<Ondalik>, QString>>{
                           {u"SMC A1"_s, D("10"), u"TRY"_s},
                           {u"SMC A2"_s, std::nullopt, u"TRY"_s},
                           {u"=SMC A3"_s, std::nullopt, u"TRY"_s},
                           {u"SMC A-1"_s, D("10"), u"TRY"_s},
                       }));
    std::vector<std::pair<QString, QString>> aktarilmayan;
    for (const auto& x : on.aktarilmayan) aktarilmayan.emplace_back(x.ad, x.neden);
    // K8's missing price is reported ahead of its absence from DARVENTO's catalogue, while K5's
    // price of 0 does count as a price. K7 has neither manufacturer nor order number, so it is
    // named by its code.
    EXPECT_EQ(aktarilmayan, (std::vector<std::pair<QString, QString>>{
                                {u"SMC Yeni"_s, u"DARVENTO kataloğunuzda yok (istenirse yeni kayıt olarak eklenir)"_s},
                                {u"SMC"_s, u"üretici + sipariş no yok (DARVENTO bununla arar)"_s},
                                {u"K7"_s, u"üretici + sipariş no yok (DARVENTO bununla arar)"_s},
                                {u"SMC A9"_s, u"fiyat yok"_s},
                            }));

    const a::Onizleme yenili = a::darvento_onizle(k, dv, {}, true);
    ASSERT_EQ(yenili.eklenecek.size(), 1u);
    EXPECT_EQ(yenili.eklenecek[0].aciklama, u"Yeni valf"_s);
    // Four changed records and the added one, in catalogue order, which puts Yeni ahead of A-1 in
    // the sheet; the unchanged K1 is not written.
    ASSERT_EQ(yenili.yazilacak.size(), 5u);

    const QString cikti = klasor.filePath(u"DARVENTO.xlsx"_s);
    EXPECT_EQ(a::darvento_yaz(yenili, cikti), cikti);
    const zm::xlsx::Okuyucu wb(cikti);
    EXPECT_EQ(wb.sayfa_adlari(), QStringList{u"Fiyatlar"_s});
    const auto s = wb.satirlar(0);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (zm::xlsx::Satir{Hucre(u"Üretici"_s), Hucre(u"Sipariş no"_s), Hucre(u"Tür"_s),
                                     Hucre(u"Birim fiyat"_s), Hucre(u"Para birimi"_s)}));
    EXPECT_EQ(s[1][0], Hucre(u"SMC"_s));
    // The type comes from the matched DARVENTO record; A3 has none there and Yeni has no record,
    // so their cells stay empty.
    EXPECT_EQ(s[1][2], Hucre(u"valf"_s));
    EXPECT_EQ(*a::eski_fiyat(s[1][3]), D("10"));
    EXPECT_EQ(s[3][0], Hucre(u"=SMC"_s));  // stays text
    EXPECT_EQ(s[3][2], Hucre());
    EXPECT_EQ(s[4][1], Hucre(u"Yeni"_s));
    EXPECT_EQ(s[4][2], Hucre());
    EXPECT_EQ(*a::eski_fiyat(s[4][3]), D("0"));
    // The JSON catalogue and the workbook, with no temporary file left behind.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files).size(), 2);
}

// The record written for an item is the one the cost calculation uses: a rate of zero or below
// does not make a foreign record the cheapest.
TEST_F(Darvento, SifirVeEksiKurSecimiDegistirmez) {
    dv_yaz(ordered_json::array({{{"uretici", "SMC"}, {"siparis_no", "A1"}, {"fiyat", "1"}, {"para", "TRY"}}}));
    const Katalog k = katalog({
        {.kod = u"K"_s,
         .uretici = u"SMC"_s,
         .siparis_no = u"A1"_s,
         .birim_fiyat = D("100"),
         .para = u"EUR"_s,
         .tedarikci = u"Avrupa"_s},
        {.kod = u"K"_s, .uretici = u"SMC"_s, .siparis_no = u"A1"_s, .birim_fiyat = D("500"), .tedarikci = u"Yerli"_s},
    });
    // At rate 0 the EUR price of 100 would convert to 0, and at -35 to -3500, both below 500, yet
    // the TRY record must win.
    for (const char* kur : {"0", "-35"}) {
        SCOPED_TRACE(kur);
        zm::katalog::Kurlar kurlar;
        kurlar.emplace(u"EUR"_s, D(kur));
        const a::Onizleme on = a::darvento_onizle(k, dv, kurlar, false);
        ASSERT_EQ(on.yazilacak.size(), 1u);
        const auto& s = std::get<a::DvSatiri>(on.yazilacak[0]);
        EXPECT_EQ(s.fiyat, D("500"));
        EXPECT_EQ(s.para, u"TRY"_s);
    }
}

TEST_F(Darvento, YazilamayanKlasorHatasiYukari) {
    a::Onizleme on;
    on.hedef = u"DARVENTO"_s;
    EXPECT_THROW(a::darvento_yaz(on, klasor.filePath(u"yok/DARVENTO.xlsx"_s)), zm::DosyaHatasi);
}

TEST_F(Darvento, DerinKatalogKucukYigindaReddedilir) {
    zm::test::dosya_yaz(
        dv, "{\"bicim\": \"dv-katalog-1\", \"kayitlar\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    // A normal return and an AktarimHatasi both pass; what matters is that 100000 nested arrays do
    // not overflow the stack.
    zm::test::kucuk_yiginda([&] {
        try {
            a::dv_katalog_oku(dv);
        } catch (const zm::AktarimHatasi&) {
        }
    });
}
