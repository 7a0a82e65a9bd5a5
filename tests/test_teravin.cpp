/*
 * Checks how a cost preview becomes an estimate document: the number and text helpers first, then
 * the JSON that sozluk builds, then the file that yaz puts on disk. The document tests start from
 * one fixture preview, change the fields under test and compare the result with literals. Whole
 * documents are built with a fixed moment, so they do not depend on the clock. The fixture breaks
 * the two-decimal rule: sozluk, ozet and toplam take it as it is, while yaz applies the rules and
 * throws.
 */
#include "zm/aktarim/teravin.h"
#include "zm/aktarim/teravin_ic.h"

#include "destek/dosya.h"
#include "destek/yigin.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/paket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using zm::Ondalik;
namespace t = zm::teravin;

// GoogleTest finds PrintTo by argument-dependent lookup. QString is in the global namespace, so
// this overload must be there too; in the unnamed namespace below it would not be found.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

// A moment in UTC, fixed.
const QDateTime AN(QDate(2026, 11, 19), QTime(10, 5, 4, 500), Qt::UTC);
const char* KIMLIK = "3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f";

// The rows 1 × 100.00 and 2.50 × 10.667 give the total 126.66750. Each call builds a new preview,
// so a test may change its copy freely. The counters are zero and the list is empty, so eksik_var
// starts out false.
t::EztOnizleme avro_onizlemesi() {
    // ordered_json keeps insertion order, and the byte comparison depends on it: assign the keys
    // in the order of the expected text.
    ordered_json kaynak = ordered_json::object();
    kaynak["kimlik"] = KIMLIK;
    kaynak["maliyet_dosyasi"] = nullptr;
    kaynak["parca_listesi"] = {{"dosya", "9999-0001.ezl.json"}, {"bicim", "ezl-1"}};
    kaynak["proje_kodu"] = nullptr;
    ordered_json eksikler = ordered_json::object();
    eksikler["fiyatsiz"] = 0;
    eksikler["kursuz"] = ordered_json::array();
    eksikler["miktari_okunamayan"] = 0;
    return t::EztOnizleme{
        .para = u"EUR"_s,
        .kur = D("37.50"),
        .kur_tarihi = u"2026-11-19"_s,
        .satirlar = {{u"satin_alinan"_s, u"kalemler"_s, u"Satın alınan — parça listesi (2 kalem)"_s, D("1"), u"takım"_s,
                      D("100.00")},
                     {u"iscilik"_s, u"iscilik"_s, u"Montaj"_s, D("2.50"), u"saat"_s, D("10.667")}},
        .toplam_try = D("5000.00"),
        .onerilen = D("160.00"),
        .kar = D("15.00"),
        .eksikler = eksikler,
        .kaynak = kaynak,
        .uyarilar = {},
    };
}

}  // namespace

// ---- number and text forms -------------------------------------------------------------------

TEST(TeravinBicim, TurlerMaliyettekiSirada) {
    QStringList kodlar;
    for (const auto& [kod, ad] : zm::maliyet::TURLER) kodlar << kod;
    EXPECT_EQ(t::TURLER_, kodlar);
}

// para_metni pads to two decimals and drops further trailing zeros without rounding: 2.500 gives
// 2.50, 12.345 stays. sayi_metni drops the trailing zeros after the point altogether. For negative
// zero, money keeps the sign and the plain number loses it.
TEST(TeravinBicim, ParaVeSayi) {
    struct Durum {
        const char* d;
        const char* para;
        const char* sayi;
    };
    const Durum durumlar[] = {
        {"12.3", "12.30", "12.3"},      {"5", "5.00", "5"},          {"2.500", "2.50", "2.5"},
        {"12.345", "12.345", "12.345"}, {"1E+3", "1000.00", "1000"}, {"1.000", "1.00", "1"},
        {"0.125", "0.125", "0.125"},    {"10", "10.00", "10"},       {"-0", "-0.00", "0"},
        {"-0.000", "-0.00", "0"},       {"-2.5", "-2.50", "-2.5"},   {"0.000", "0.00", "0"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.d);
        EXPECT_EQ(t::ic::para_metni(D(d.d)), QString::fromLatin1(d.para));
        EXPECT_EQ(t::ic::sayi_metni(D(d.d)), QString::fromLatin1(d.sayi));
    }
}

// A number must be JSON text. Surrounding space, the no-break space included, is trimmed; what
// remains is an optional minus, ASCII digits and, if there is a point, digits on both sides of it.
// The bare JSON number 12 is refused.
TEST(TeravinBicim, SayiOkuma) {
    struct Durum {
        ordered_json v;
        std::optional<const char*> sonuc;
    };
    const Durum durumlar[] = {
        {" 12.50 ", "12.50"}, {"-0", "-0"}, {"7", "7"}, {"\u00a01.5\t", "1.5"},
        {"1,5", {}},          {"1e3", {}},  {"+1", {}}, {".5", {}},
        {"5.", {}},           {"", {}},     {"-", {}},  {"1.2.3", {}},
        {"١٢", {}},           {12, {}},     {12.5, {}}, {nullptr, {}},
        {true, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.v.dump());
        const auto s = t::ic::sayi_oku(d.v);
        ASSERT_EQ(s.has_value(), d.sonuc.has_value());
        if (s) {
            EXPECT_EQ(s->duz_metin(), *d.sonuc);
            EXPECT_EQ(s->negatif(), std::string_view(*d.sonuc).starts_with('-'));
        }
    }
}

// tam_hane counts the digits before the point, leaving out the sign and a lone zero: 0.99 has 0,
// -123.4 has 3. iki_hane_mi ignores trailing zeros, so 2.500 passes and 1.235 does not.
TEST(TeravinBicim, HaneVeYuzde) {
    EXPECT_EQ(t::ic::tam_hane(D("0.99")), 0);
    EXPECT_EQ(t::ic::tam_hane(D("-123.4")), 3);
    EXPECT_EQ(t::ic::tam_hane(D("12.5")), 2);
    EXPECT_EQ(t::ic::tam_hane(D("1234567890.12")), 10);
    EXPECT_EQ(t::ic::tam_hane(D("0")), 0);
    EXPECT_TRUE(t::ic::iki_hane_mi(D("2.500")));
    EXPECT_TRUE(t::ic::iki_hane_mi(D("1.230")));
    EXPECT_FALSE(t::ic::iki_hane_mi(D("1.235")));
    // Exact far beyond the 28 digits of the arithmetic.
    EXPECT_TRUE(t::ic::iki_hane_mi(D("123456789012345678901234567890123456789.1000")));
    EXPECT_FALSE(t::ic::iki_hane_mi(D("123456789012345678901234567890123456789.1001")));
    EXPECT_EQ(t::ic::yuzde_metni(D("15")), u"%15"_s);
    EXPECT_EQ(t::ic::yuzde_metni(D("12.50")), u"%12,5"_s);
}

// The default limit is 200 characters with the ellipsis included: 201 letters become 199 plus the
// ellipsis, exactly 200 are left alone.
TEST(TeravinBicim, Kisalt) {
    const QString uzun = QString(201, u'a');
    EXPECT_EQ(t::ic::kisalt(uzun), QString(199, u'a') + u'…');
    EXPECT_EQ(t::ic::kisalt(uzun).size(), 200);
    EXPECT_EQ(t::ic::kisalt(QString(200, u'b')), QString(200, u'b'));
    EXPECT_EQ(t::ic::kisalt(u"  a\tb\n\nc\u2028d  "_s), u"a b c d"_s);
    EXPECT_EQ(t::ic::kisalt(QString()), QString());
    // A space just before the cut stays before the ellipsis; characters are code points.
    EXPECT_EQ(t::ic::kisalt(u"abcd efgh"_s, 6), u"abcd …"_s);
    // Each emoji takes two UTF-16 units in a QString, so a cut based on size() could split a
    // surrogate pair.
    EXPECT_EQ(t::ic::kisalt(u"😀😀😀"_s, 2), u"😀…"_s);
}

TEST(TeravinBicim, VarsayilanAd) {
    zm::liste::ParcaListesi l;
    zm::maliyet::MaliyetDosyasi d;
    d.proje_kodu = u"P-17"_s;
    l.yol = u"/x/9999-0001.ezl.json"_s;
    EXPECT_EQ(t::varsayilan_ad(l, d), u"P-17.ezt.json"_s);
    d.proje_kodu.clear();
    const std::pair<const char*, const char*> durumlar[] = {
        {"/x/9999-0001.ezl.json", "9999-0001.ezt.json"},
        {"liste.csv", "liste.ezt.json"},
        {"a.b.c.csv", "a.b.ezt.json"},
        {"..gizli", "..gizli.ezt.json"},
        {"..gizli.csv", "..gizli.ezt.json"},
        {"adsiz", "adsiz.ezt.json"},
    };
    for (const auto& [yol, ad] : durumlar) {
        SCOPED_TRACE(yol);
        l.yol = QString::fromUtf8(yol);
        EXPECT_EQ(t::varsayilan_ad(l, d), QString::fromUtf8(ad));
    }
}

// ---- the document ----------------------------------------------------------------------------

TEST(TeravinBelge, AvroBelgesiBaytBayt) {
    const t::EztOnizleme on = avro_onizlemesi();
    // %1: the program's version.
    const std::string beklenen = QString::fromUtf8(R"json({
 "bicim": "ezt-1",
 "urun": "VELORA ZEMBRA",
 "urun_surumu": "%1",
 "uretildi": "2026-11-19T10:05:04+00:00",
 "kaynak": {
  "kimlik": "3f2b6c1e-8a4d-4c2b-9e1f-0a1b2c3d4e5f",
  "maliyet_dosyasi": null,
  "parca_listesi": {
   "dosya": "9999-0001.ezl.json",
   "bicim": "ezl-1"
  },
  "proje_kodu": null
 },
 "para_birimi": "EUR",
 "kurlar": {
  "EUR": {
   "kur": "37.50",
   "tarih": "2026-11-19"
  }
 },
 "satirlar": [
  {
   "tur": "satin_alinan",
   "rol": "kalemler",
   "tanim": "Satın alınan — parça listesi (2 kalem)",
   "miktar": "1",
   "birim": "takım",
   "birim_maliyet": "100.00",
   "tutar": "100.00"
  },
  {
   "tur": "iscilik",
   "rol": "iscilik",
   "tanim": "Montaj",
   "miktar": "2.5",
   "birim": "saat",
   "birim_maliyet": "10.667",
   "tutar": "26.66750"
  }
 ],
 "toplam": "126.66750",
 "toplam_try": "5000.00",
 "oneri": {
  "kar_payi_yuzde": "15",
  "onerilen_fiyat": "160.00"
 },
 "eksikler": {
  "fiyatsiz": 0,
  "kursuz": [],
  "miktari_okunamayan": 0
 }
}
)json")
                                     .arg(zm::SURUM)
                                     .toStdString();
    // dump(1) adds no final newline, hence the one appended here. The half second in AN is
    // dropped. Amounts are exact products, so 2.50 × 10.667 appears as 26.66750.
    EXPECT_EQ(on.sozluk(AN).dump(1) + "\n", beklenen);
    EXPECT_EQ(on.ozet(), u"2 satır · toplam 126,67 EUR (ZEMBRA maliyeti 5.000,00 TL, kur 37,5)"_s);
    // The exact sum, 100.00 + 26.66750. The difference below is this total less the converted TRY
    // total, rounded to two decimals: 126.66750 − 133.33 = −6.66250.
    EXPECT_EQ(on.toplam().duz_metin(), "126.66750");
    // 5000.00 / 37.50 = 133.33
    EXPECT_EQ(on.ceviri_farki().duz_metin(), "-6.66250");
    EXPECT_FALSE(on.eksik_var());

    // The unit cost of 10.667 is kept unrounded, so the rules refuse the document and nothing is written.
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"x.ezt.json"_s);
    try {
        t::yaz(on, yol, AN);
        FAIL() << "yazıldı";
    } catch (const zm::TeravinHatasi& e) {
        // One heading, then one sentence per broken rule. Row 2's amount equals its exact product
        // and the total equals the sum, so neither of those is reported.
        EXPECT_EQ(e.mesaj(),
                  u"Maliyet tahmini dosyası kurala uymuyor:\n"
                  u"satır 2: birim_maliyet en çok 2 ondalık ve 12 tam hane olmalı (10.667)\n"
                  u"satır 2: tutar en çok 2 ondalık ve 12 tam hane olmalı (26.66750)"_s);
    }
    EXPECT_FALSE(QFile::exists(yol));
}

TEST(TeravinBelge, AnVeUtcFarki) {
    t::EztOnizleme on = avro_onizlemesi();
    const auto uretildi = [&](const std::optional<QDateTime>& an) {
        return QString::fromStdString(on.sozluk(an)["uretildi"].get<std::string>());
    };
    EXPECT_EQ(uretildi(AN), u"2026-11-19T10:05:04+00:00"_s);
    EXPECT_EQ(uretildi(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::OffsetFromUTC, 3 * 3600)),
              u"2026-03-07T09:05:04+03:00"_s);
    EXPECT_EQ(uretildi(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60))),
              u"2026-03-07T09:05:04-05:30"_s);
    // A moment without an offset is written without one.
    EXPECT_EQ(uretildi(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::LocalTime)), u"2026-03-07T09:05:04"_s);
    // Now: local time with its offset, never "Z".
    const QString simdi = uretildi(std::nullopt);
    EXPECT_TRUE(t::ic::iso_an_mi(simdi)) << simdi.toStdString();
    EXPECT_FALSE(simdi.endsWith(u'Z'));
    // The text up to the seconds is 19 characters long, so the offset's sign must stand at index
    // 19; fractional seconds would push it further.
    EXPECT_TRUE(simdi.mid(19, 1) == u"+"_s || simdi.mid(19, 1) == u"-"_s) << simdi.toStdString();
}

TEST(TeravinBelge, TryBosBelgeYazilirVeUzerineYazar) {
    t::EztOnizleme on = avro_onizlemesi();
    // For TRY the rate is one and has no date. sozluk then writes an empty kurlar object, which
    // the rules accept.
    on.para = u"TRY"_s;
    on.kur = t::BIR;
    on.kur_tarihi.clear();
    on.satirlar.clear();
    on.kaynak["maliyet_dosyasi"] = "P.zembra.json";
    EXPECT_EQ(on.ozet(), u"0 satır · toplam 0,00 TRY"_s);
    EXPECT_TRUE(on.toplam().sifir_mi());
    const ordered_json d = on.sozluk(AN);
    EXPECT_EQ(d["kurlar"].dump(), "{}");
    EXPECT_EQ(d["satirlar"].dump(), "[]");
    EXPECT_EQ(d["toplam"], "0.00");
    EXPECT_TRUE(t::denetle(d).isEmpty());

    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"sonek yok.json"_s);
    // The old file is longer than the new document, so bytes left over from it would break the
    // comparison below.
    zm::test::dosya_yaz(yol, QByteArray(5000, 'x'));
    EXPECT_EQ(t::yaz(on, yol, AN), yol);
    EXPECT_EQ(zm::test::dosya_oku(yol).toStdString(), d.dump(1) + "\n");
    // Hidden files are listed too, so a temporary file left beside the target would show up.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"sonek yok.json"_s});
}

// Each kind of gap is tried alone on a new preview; otherwise an earlier one would keep the answer
// true and mask the next.
TEST(TeravinBelge, EksikVar) {
    t::EztOnizleme on = avro_onizlemesi();
    EXPECT_FALSE(on.eksik_var());
    on.eksikler["kursuz"].push_back("GBP");
    EXPECT_TRUE(on.eksik_var());
    on = avro_onizlemesi();
    on.eksikler["miktari_okunamayan"] = 1;
    EXPECT_TRUE(on.eksik_var());
    on = avro_onizlemesi();
    on.eksikler["fiyatsiz"] = 3;
    EXPECT_TRUE(on.eksik_var());
}

TEST(TeravinBelge, YirmidenFazlaKuralIhlaliKesilir) {
    t::EztOnizleme on = avro_onizlemesi();
    on.satirlar.clear();
    for (int i = 0; i < 25; ++i)
        on.satirlar.push_back({u"malzeme"_s, u"fire"_s, u"x"_s, D("1"), u"takım"_s, D("0.001")});
    // 25 rows with a broken unit cost and amount: 50 sentences.
    EXPECT_EQ(t::denetle(on.sozluk(AN)).size(), 50);
    try {
        t::yaz(on, QDir::temp().filePath(u"yazilmamali.ezt.json"_s), AN);
        FAIL();
    } catch (const zm::TeravinHatasi& e) {
        // yaz reports the first 20 sentences under its heading, 21 lines in all. At two sentences
        // a row, the twentieth is the amount of row 10.
        const QStringList satirlar = e.mesaj().split(u'\n');
        EXPECT_EQ(satirlar.size(), 21);
        EXPECT_EQ(satirlar.first(), u"Maliyet tahmini dosyası kurala uymuyor:"_s);
        EXPECT_EQ(satirlar.last(), u"satır 10: tutar en çok 2 ondalık ve 12 tam hane olmalı (0.001)"_s);
    }
}
