// The catalogue file: layout, refusals and the changed-on-disk check.

#include "destek/dosya.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/dosya/dosya.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Records are written with designated initializers naming only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::katalog;
using json = nlohmann::ordered_json;

namespace {

// GoogleTest builds a new fixture for each test, so every case starts in an empty temporary
// directory, which QTemporaryDir deletes with its contents when the fixture goes.
class KatalogDosyasi : public ::testing::Test {
protected:
    QTemporaryDir klasor;
    // Builds a path without creating anything there. The default name is the one yaz() writes, so
    // a test can read the file back through yol().
    QString yol(const QString& ad = u"fiyat.katalog.json"_s) const { return klasor.filePath(ad); }

    // The bytes in the second argument go in front of the JSON text, which lets a case add a byte
    // order mark. A further call in the same test writes over the same file, and the returned path
    // can be passed straight to Katalog::ac or ac_hatasi.
    QString yaz(const json& j, const QByteArray& on = {}) {
        test::dosya_yaz(yol(), on + QByteArray::fromStdString(j.dump(1)));
        return yol();
    }

    // Turns a refusal into its message so that cases can compare text. If the file opens, the test
    // is marked failed and an empty string comes back, so the caller's comparison still runs; an
    // exception of another type passes through.
    QString ac_hatasi(const QString& p) {
        try {
            Katalog::ac(p);
        } catch (const DegerHatasi& e) {
            return e.mesaj();
        }
        ADD_FAILURE() << "açıldı";
        return {};
    }
};

}  // namespace

TEST_F(KatalogDosyasi, YeniKatalogunAnahtarSirasi) {
    Katalog k;
    EXPECT_EQ(k.kaydet(yol()), yol());
    const json d = json::parse(test::dosya_oku(yol()).toStdString());
    std::vector<std::string> anahtarlar;
    // ordered_json keeps keys in the order they were parsed, so this loop sees the order in the
    // file; the default nlohmann::json would sort them and hide a wrong layout.
    for (auto it = d.begin(); it != d.end(); ++it) anahtarlar.push_back(it.key());
    EXPECT_EQ(anahtarlar, (std::vector<std::string>{"bicim", "guncellendi", "kayitlar", "kaydeden"}));
    EXPECT_EQ(d["bicim"], "zembra-katalog-1");
    EXPECT_TRUE(d["kayitlar"].is_array() && d["kayitlar"].empty());
    EXPECT_EQ(d["kaydeden"].begin().key(), "kullanici");
    EXPECT_EQ(std::next(d["kaydeden"].begin()).key(), "bilgisayar");
    // The stamp has whole seconds and a numeric UTC offset, as in 2025-11-19T10:00:00+03:00;
    // fractions or a trailing Z would fail the pattern.
    EXPECT_TRUE(QString::fromStdString(d["guncellendi"])
                    .contains(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"_s)));
    // Saving does not refresh what was read from the file.
    EXPECT_EQ(k.guncellendi, QString());
    EXPECT_TRUE(k.kaydeden.empty());
    EXPECT_EQ(k.ad(), u"fiyat.katalog.json"_s);
    EXPECT_FALSE(k.degisti);
}

TEST_F(KatalogDosyasi, AcarVeKaydederken) {
    // Both K records claim the preference, the third has a zero pack and a negative price, and
    // there are unknown keys at the top level and in the first record. The three bytes at the end
    // are the UTF-8 byte order mark, which must not stop the parse.
    const QString p = yaz(json{{"bicim", "zembra-katalog-1"},
                               {"fazla", 1},
                               {"guncellendi", "2025-11-19T10:00:00+03:00"},
                               {"kayitlar",
                                {{{"kod", "K"}, {"tercih", true}, {"baska", "x"}},
                                 {{"kod", "K"}, {"tedarikci", "B"}, {"tercih", true}},
                                 {{"paket", "0"}, {"birim_fiyat", "-1"}}}},
                               {"kaydeden", {{"kullanici", "ayse"}, {"bilgisayar", "PC1"}}}},
                          "\xEF\xBB\xBF");
    Katalog k = Katalog::ac(p);
    ASSERT_EQ(k.kayitlar().size(), 3u);
    // The first record of an item keeps the preference and the later one loses it. That correction
    // does not count as an edit, so degisti stays false.
    EXPECT_TRUE(k.kayitlar()[0]->tercih);
    EXPECT_FALSE(k.kayitlar()[1]->tercih);
    EXPECT_EQ(k.uyarilar.size(), 1);
    EXPECT_FALSE(k.degisti);
    EXPECT_EQ(k.guncellendi, u"2025-11-19T10:00:00+03:00"_s);
    EXPECT_EQ(k.kaydeden["kullanici"], "ayse");
    EXPECT_EQ(k.kayitlar()[2]->paket, Ondalik(0));  // the editing rules do not apply to a file

    k.kaydet();
    const json d = json::parse(test::dosya_oku(p).toStdString());
    EXPECT_FALSE(d.contains("fazla"));
    // The unknown key is gone, the missing currency is written as TRY and empty fields are left
    // out. Comparing ordered_json objects also compares key order, so the order here matters.
    EXPECT_EQ(d["kayitlar"][0], (json{{"kod", "K"}, {"para", "TRY"}, {"tercih", true}}));
}

TEST_F(KatalogDosyasi, KayitlarYoksaBosKatalog) {
    // Null, an empty list, false and an empty string read as no records, just like a missing key
    // below. The number 5 is refused, so not every value of a wrong type is forgiven.
    for (const json& kayitlar : {json(nullptr), json::array(), json(false), json("")}) {
        SCOPED_TRACE(kayitlar.dump());
        Katalog k = Katalog::ac(yaz(json{{"bicim", "zembra-katalog-1"}, {"kayitlar", kayitlar}}));
        EXPECT_TRUE(k.kayitlar().empty());
        EXPECT_EQ(k.ad(), u"fiyat.katalog.json"_s);
    }
    EXPECT_TRUE(Katalog::ac(yaz(json{{"bicim", "zembra-katalog-1"}})).kayitlar().empty());
    EXPECT_EQ(ac_hatasi(yaz(json{{"bicim", "zembra-katalog-1"}, {"kayitlar", 5}})),
              u"fiyat.katalog.json: kayıtlar bir liste değil."_s);
}

TEST_F(KatalogDosyasi, YanlisBicim) {
    const QString beklenen = u"fiyat.katalog.json: ZEMBRA fiyat kataloğu değil (biçim zembra-katalog-1 bekleniyor)."_s;
    // One message covers a root that is not an object, a missing format, another format's name and
    // a format that is not text.
    for (const json& j :
         {json::array({1}), json{{"kayitlar", json::array()}}, json{{"bicim", "zembra-maliyet-1"}}, json{{"bicim", 1}}})
        EXPECT_EQ(ac_hatasi(yaz(j)), beklenen) << j.dump();
    EXPECT_TRUE(ac_hatasi(yol(u"yok.katalog.json"_s)).startsWith(u"Dosya okunamadı (yok.katalog.json): "_s));
}

TEST_F(KatalogDosyasi, OkunamayanKayitlar) {
    // satir is the number of detail lines expected below the summary. Three bad records give three
    // lines, but 25 give 20: the details stop there while the summary still counts all 25.
    struct Durum {
        int toplam;
        std::vector<int> bozuk;
        int satir;
    } durumlar[] = {{50, {7, 19, 50}, 3}, {30, {}, 20}};
    // Fills the second case with positions 3 to 27 of 30, so the damaged run has readable records
    // on both sides.
    for (int i = 1; i <= 25; ++i) durumlar[1].bozuk.push_back(i + 2);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.bozuk.size());
        json kayitlar = json::array();
        for (int n = 1; n <= d.toplam; ++n) {
            const bool bozuk = std::find(d.bozuk.begin(), d.bozuk.end(), n) != d.bozuk.end();
            // Bad records alternate by position: odd ones are a bare number instead of an object,
            // even ones an object whose pack is not a number. In the first case 7 and 19 are of
            // the first kind and 50 of the second.
            kayitlar.push_back(!bozuk  ? json{{"kod", std::to_string(n)}}
                               : n % 2 ? json(n)
                                       : json{{"kod", "x"}, {"paket", "abc"}});
        }
        const QStringList satirlar =
            ac_hatasi(yaz(json{{"bicim", "zembra-katalog-1"}, {"kayitlar", kayitlar}})).split(u'\n');
        ASSERT_EQ(satirlar.size(), d.satir + 1);
        EXPECT_EQ(satirlar[0], u"fiyat.katalog.json: "_s + QString::number(d.bozuk.size()) + u" kayıt okunamadı."_s);
        for (int s = 1; s <= d.satir; ++s)
            EXPECT_TRUE(satirlar[s].startsWith(QString::number(d.bozuk[s - 1]) + u". kayıt okunamadı: "_s))
                << satirlar[s].toStdString();
    }
}

// A price no screen or workbook could show is refused where it is read, by its field.
TEST_F(KatalogDosyasi, EkranaSigmayanSayi) {
    // The same limit is reached through a floating-point number, a text and an integer. The
    // message repeats the value, with quotes when the file held text.
    const struct {
        json deger;
        QString neden;
    } durumlar[] = {
        {json::parse("1e30"), u"Alış fiyatı çok büyük: 1e+30"_s},
        {json("1E+15"), u"Alış fiyatı çok büyük: \"1E+15\""_s},
        {json(1000000000000000LL), u"Alış fiyatı çok büyük: 1000000000000000"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger.dump());
        const json kayitlar = json::array({json{{"kod", "A"}, {"birim_fiyat", d.deger}}});
        EXPECT_EQ(ac_hatasi(yaz(json{{"bicim", "zembra-katalog-1"}, {"kayitlar", kayitlar}})),
                  u"fiyat.katalog.json: 1 kayıt okunamadı.\n1. kayıt okunamadı: "_s + d.neden);
    }
    // Just under the refused 1000000000000000. It is given as text because doubles of this size
    // are 0.125 apart, so the number would round up to the refused value before it was written.
    const json kayitlar = json::array({json{{"kod", "A"}, {"birim_fiyat", "999999999999999.99"}}});
    EXPECT_EQ(Katalog::ac(yaz(json{{"bicim", "zembra-katalog-1"}, {"kayitlar", kayitlar}})).kayitlar()[0]->birim_fiyat,
              Ondalik("999999999999999.99"));
}

TEST_F(KatalogDosyasi, BaskasiDegistirdiyse) {
    Katalog k;
    k.kaydet(yol());
    Katalog::ac(yol()).kaydet();  // someone else saves after us
    // Both saves can produce identical bytes when they fall in the same second, so the extra space
    // makes the file differ for certain.
    test::dosya_yaz(yol(), test::dosya_oku(yol()) + " ");
    const QByteArray onlarinki = test::dosya_oku(yol());

    // Another spelling of the same file is still the same file.
    const QString dolambacli = klasor.path() + u"/alt/../"_s + u"fiyat.katalog.json"_s;
    // On POSIX systems alt/.. resolves only while alt exists, so the directory is made before the
    // roundabout path is used.
    QDir().mkpath(klasor.filePath(u"alt"_s));
    // An empty target means the path the catalogue already has. A refused save must leave the
    // other person's bytes in place and the unsaved mark set, so the mark is set by hand before
    // each try.
    for (const QString& hedef : {QString(), yol(), dolambacli}) {
        SCOPED_TRACE(hedef.toStdString());
        k.degisti = true;
        EXPECT_THROW(k.kaydet(hedef), DegistiHatasi);
        EXPECT_EQ(test::dosya_oku(yol()), onlarinki);
        EXPECT_TRUE(k.degisti);
    }
    // A bare file name resolves against the working directory, which makes it a further spelling
    // of the same file.
    QDir::setCurrent(klasor.path());
    EXPECT_THROW(k.kaydet(u"fiyat.katalog.json"_s), DegistiHatasi);

    k.ekle(std::make_shared<Kayit>(Kayit{.kod = u"Z"_s}));
    // The second argument overrides the check: the other version is replaced, and reopening finds
    // the one record added here.
    k.kaydet({}, true);
    EXPECT_TRUE(Katalog::ac(yol()).kayitlar().size() == 1);
}

TEST_F(KatalogDosyasi, BaskaAdlaKaydetmeDenetlemez) {
    Katalog k;
    k.kaydet(yol());
    // The target already exists with foreign content and is still overwritten, because the check
    // concerns the file this catalogue was last tied to. After the save the catalogue takes over
    // the new path and fingerprint.
    test::dosya_yaz(yol(u"diger.katalog.json"_s), "eski");
    const QString diger = yol(u"diger.katalog.json"_s);
    EXPECT_EQ(k.kaydet(diger), diger);
    EXPECT_EQ(k.yol, diger);
    EXPECT_EQ(k.ad(), u"diger.katalog.json"_s);
    EXPECT_EQ(k.iz, dosya::Iz(diger));
    // A backslash separates directories in the name on every platform, not just on Windows.
    EXPECT_EQ(Katalog(Kayitlar{}, u"C:\\fiyat\\a.katalog.json"_s).ad(), u"a.katalog.json"_s);
}

// Prices keep every digit the file gives them; a number in a text field reads as before.
TEST_F(KatalogDosyasi, SayilarYazildigiGibi) {
    // Written as raw text because a json double would lose digits before reaching the file: the
    // first price has 20 significant digits and a double holds about 17.
    test::dosya_yaz(yol(), R"({"bicim": "zembra-katalog-1", "kayitlar": [
        {"kod": "A", "birim_fiyat": 0.12345678901234567891, "siparis_no": 1.50},
        {"kod": "B", "birim_fiyat": 12345678901234.5678, "siparis_no": 7}]})");
    const Katalog k = Katalog::ac(yol());
    ASSERT_EQ(k.kayitlar().size(), 2u);
    EXPECT_EQ(k.kayitlar()[0]->birim_fiyat, Ondalik("0.12345678901234567891"));
    EXPECT_EQ(k.kayitlar()[1]->birim_fiyat, Ondalik("12345678901234.5678"));
    EXPECT_EQ(k.kayitlar()[0]->siparis_no, u"1.5"_s);
    EXPECT_EQ(k.kayitlar()[1]->siparis_no, u"7"_s);
}

// Two or three distributors' full lists, some 70 MB: every record saved opens again.
TEST_F(KatalogDosyasi, ButunFiyatListeleriKaydedilipAcilir) {
    constexpr int KAYIT = 250'000;
    Kayitlar kayitlar;
    kayitlar.reserve(KAYIT);
    // Records come in pairs: i = 0 and 1 share ZM-000000 but differ in supplier and order number.
    // Only the even one is preferred, so opening has no second preference to take away and the
    // records can compare equal.
    for (int i = 0; i < KAYIT; ++i)
        kayitlar.push_back(std::make_shared<Kayit>(Kayit{
            .kod = u"ZM-%1"_s.arg(i / 2, 6, 10, QChar(u'0')),
            .uretici = u"Üretici %1"_s.arg(i % 37),
            .siparis_no = u"SN-%1-%2"_s.arg(i / 2).arg(i % 2),
            .tanim = u"Altıgen başlı cıvata M%1 x %2 DIN 933 8.8 galvaniz"_s.arg(i % 24 + 3).arg(i % 90 + 10),
            .birim = u"adet"_s,
            .paket = Ondalik(100),
            .birim_fiyat = Ondalik(u"12.%1"_s.arg(i % 9973).toStdString()),
            .para = i % 3 ? u"TRY"_s : u"EUR"_s,
            .liste_fiyati = Ondalik("15.20"),
            .iskonto_yuzde = Ondalik("18.5"),
            .tedarikci = i % 2 ? u"Tedarikçi A"_s : u"Tedarikçi B"_s,
            .tarih = u"2026-03-01"_s,
            .tercih = i % 2 == 0,
        }));
    Katalog k(kayitlar);
    k.kaydet(yol());
    // 64 << 20 is 67,108,864 bytes; the test means little if the records shrink below that.
    EXPECT_GT(QFileInfo(yol()).size(), std::int64_t{64} << 20);
    const Katalog acilan = Katalog::ac(yol());
    ASSERT_EQ(acilan.kayitlar().size(), size_t(KAYIT));
    // Compares the records themselves, not their pointers, and stops at the first difference
    // instead of reporting up to 250,000 of them.
    for (int i = 0; i < KAYIT; ++i)
        if (*acilan.kayitlar()[size_t(i)] != *kayitlar[size_t(i)]) FAIL() << i << ". kayıt farklı";
}

// Beyond the bound the save is refused and everything stays as it was: the file, and the
// catalogue's path, fingerprint and unsaved mark.
TEST_F(KatalogDosyasi, AcilamayacakBuyuklukteKaydedilmez) {
    Katalog k(Kayitlar{std::make_shared<Kayit>(Kayit{.kod = u"A"_s})});
    k.kaydet(yol());
    const QByteArray eski = test::dosya_oku(yol());
    const auto iz = k.iz;
    // The bound below leaves room for 1000 more bytes, while 1000 letters ş take at least 2000 in
    // UTF-8, so this record alone pushes the save past it.
    k.ekle(std::make_shared<Kayit>(Kayit{.kod = u"B"_s, .tanim = QString(1000, u'ş')}));
    const dosya::BelgeSiniriYerine sinir(eski.size() + 1000);
    try {
        k.kaydet();
        ADD_FAILURE() << "kaydedildi";
    } catch (const DosyaHatasi& h) {
        EXPECT_TRUE(h.neden().startsWith(u"kaydedilecek belge çok büyük: "_s)) << h.neden().toStdString();
    }
    EXPECT_EQ(test::dosya_oku(yol()), eski);
    EXPECT_EQ(k.yol, yol());
    EXPECT_EQ(k.iz, iz);
    EXPECT_TRUE(k.degisti);
}
