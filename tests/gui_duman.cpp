// The smoke test's runner over steps of the test's own: records, report form, folder and log.
#include "kurulum/duman.h"

#include "destek/dosya.h"
#include "destek/ortam.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::kurulum::Adim;
using zm::kurulum::DenetimHatasi;
using zm::kurulum::Ek;
using zm::kurulum::Ortam;

namespace {

// Runs zm::kurulum::duman over small steps made up in each test and reads back the JSON report it
// writes. The fixture's calistir puts a step of its own in front, which notes the run's temporary
// folder, so a test's first step is entry 1 of adimlar, and the run has to come before gecici or
// oku is used. The report lies in klasor, apart from the run's folder, and therefore outlives it.
struct DumanTesti : ::testing::Test {
    QTemporaryDir klasor;
    zm::test::OrtamDegiskeni gunluk{"VL_ZEMBRA_GUNLUK", std::nullopt};  // the run sets it for good
    QString rapor = klasor.filePath(u"rapor.json"_s);
    QString gecici;  // the run's folder, as a step saw it

    int calistir(std::vector<Adim> adimlar) {
        adimlar.insert(adimlar.begin(), Adim{u"klasör"_s, [this](Ortam& o) {
                                                 gecici = QString::fromStdU16String(o.gecici.u16string());
                                                 return Ek();
                                             }});
        return zm::kurulum::duman(rapor, adimlar);
    }
    Ek oku() const { return Ek::parse(zm::test::dosya_oku(rapor).toStdString()); }
};

TEST_F(DumanTesti, BasarisizAdimKaydedilirSonrakilerYineCalisir) {
    int sonraki = 0;
    const int cikis = calistir({
        {u"boş"_s, [](Ortam&) { return Ek(); }},
        {u"düşen"_s, [](Ortam&) -> Ek { throw DenetimHatasi(u"kâr ≠ 20"_s); }},
        {u"dosya"_s, [](Ortam&) -> Ek { throw zm::DosyaHatasi(u"a.json"_s, u"yok"_s); }},
        {u"pencere"_s,
         [](Ortam& o) -> Ek {
             // No window was opened, so this call throws and the return is not reached; entry 4 of
             // the report records it as AnahtarHatasi: 'p'.
             o.pencere();
             return 1;
         }},
        {u"tutar"_s,
         [&](Ortam&) {
             ++sonraki;
             // The decimal goes into the report as text, which keeps its two zeros, while the
             // count stays a number.
             return Ek{{"tutar", zm::Ondalik("2360.00")}, {"adet", 2}};
         }},
    });
    EXPECT_EQ(cikis, 1);
    EXPECT_EQ(sonraki, 1);
    const Ek r = oku();
    ASSERT_EQ(r["adimlar"].size(), 6u);
    EXPECT_FALSE(r["tamam"].get<bool>());

    const Ek& bos = r["adimlar"][1];
    EXPECT_EQ(bos["ek"], nullptr);
    EXPECT_FALSE(bos.contains("hata"));

    const Ek& dusen = r["adimlar"][2];
    EXPECT_FALSE(dusen["tamam"].get<bool>());
    EXPECT_FALSE(dusen.contains("ek"));
    // The text has several lines: the source place of the throw comes before the last one, which
    // gives type and message.
    const std::string hata = dusen["hata"];
    EXPECT_TRUE(hata.ends_with("\nDenetimHatasi: kâr ≠ 20")) << hata;
    EXPECT_NE(hata.find("gui_duman.cpp:"), std::string::npos) << hata;  // where the check failed

    EXPECT_TRUE(r["adimlar"][3]["hata"].get<std::string>().ends_with("\nDosyaHatasi: a.json: yok"))
        << r["adimlar"][3]["hata"];
    EXPECT_TRUE(r["adimlar"][4]["hata"].get<std::string>().ends_with("\nAnahtarHatasi: 'p'")) << r["adimlar"][4]["hata"];
    EXPECT_EQ(r["adimlar"][5]["ek"].dump(), R"({"tutar":"2360.00","adet":2})");

    EXPECT_FALSE(gecici.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(gecici));
}

TEST_F(DumanTesti, RaporBicimi) {
    zm::test::dosya_yaz(rapor, QByteArray(5000, 'x'));  // an older report is replaced whole
    ASSERT_EQ(calistir({{u"Türkçe ağaç"_s,
                         [](Ortam&) {
                             return Ek{{"liste", Ek::array()}, {"nesne", Ek::object()}};
                         }}}),
              0);
    const QByteArray metin = zm::test::dosya_oku(rapor);
    // Times differ from run to run, so they are read from the report and put into the expected
    // text. Everything else is compared byte by byte: one-space indents, key order, unescaped
    // Turkish letters and no newline at the end.
    const int ms0 = oku()["adimlar"][0]["ms"], ms1 = oku()["adimlar"][1]["ms"], toplam = oku()["toplam_ms"];
    const QByteArray beklenen =
        QStringLiteral(
            "{\n \"surum\": \"%1\",\n \"adimlar\": [\n  {\n   \"ad\": \"klasör\",\n   \"tamam\": true,\n"
            "   \"ms\": %2,\n   \"ek\": null\n  },\n  {\n   \"ad\": \"Türkçe ağaç\",\n   \"tamam\": true,\n"
            "   \"ms\": %3,\n   \"ek\": {\n    \"liste\": [],\n    \"nesne\": {}\n   }\n  }\n ],\n"
            " \"toplam_ms\": %4,\n \"tamam\": true\n}")
            .arg(zm::SURUM)
            .arg(ms0)
            .arg(ms1)
            .arg(toplam)
            .toUtf8();
    EXPECT_EQ(metin, beklenen);
}

TEST_F(DumanTesti, UzunHataSonundanKarakterBolmedenKesilir) {
    struct Durum {
        const char* ad;
        QString harf;  // one character of 1 to 4 UTF-8 bytes
    };
    const Durum durumlar[] = {{"ascii", u"a"_s}, {"iki bayt", u"ğ"_s}, {"üç bayt", u"€"_s}, {"dört bayt", u"𝄞"_s}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString mesaj = d.harf.repeated(2000) + u" son"_s;
        calistir({{u"uzun"_s, [&](Ortam&) -> Ek { throw DenetimHatasi(mesaj); }}});
        const std::string hata = oku()["adimlar"][1]["hata"];
        const QString metin = QString::fromStdString(hata);
        // Counted in code points: 𝄞 takes two units in a QString and four bytes in UTF-8, so the
        // size of either would give another number.
        EXPECT_EQ(metin.toUcs4().size(), zm::kurulum::HATA_SINIRI);
        EXPECT_EQ(metin.toUtf8().toStdString(), hata);  // whole characters only
        // The place and type stood before the message, so starting with the letter shows that the
        // cut was made at the front.
        EXPECT_TRUE(metin.startsWith(d.harf));
        EXPECT_TRUE(metin.endsWith(d.harf + u" son"_s));
    }
}

TEST_F(DumanTesti, GunlukGeciciKlasordeKlasorSonraSilinir) {
    QString gunluk_klasoru;
    QString gunluk_dosyasi;
    calistir({{u"günlük"_s, [&](Ortam&) -> Ek {
                   // Both values are copied while the step runs, because the folder is gone
                   // afterwards. Without a log, value(0) gives an empty text and the .log check
                   // below fails.
                   gunluk_klasoru = qEnvironmentVariable("VL_ZEMBRA_GUNLUK");
                   gunluk_dosyasi = QDir(gunluk_klasoru).entryList({u"*.log"_s}).value(0);
                   throw DenetimHatasi();
               }}});
    EXPECT_EQ(gunluk_klasoru, QDir(gecici).filePath(u"gunluk"_s));
    EXPECT_TRUE(gunluk_dosyasi.endsWith(u".log"_s));
    EXPECT_TRUE(QFileInfo(gecici).fileName().startsWith(u"zm_duman_"_s));
    EXPECT_FALSE(QFileInfo::exists(gecici));
    EXPECT_TRUE(oku()["adimlar"][1]["hata"].get<std::string>().ends_with("\nDenetimHatasi"));
}

TEST_F(DumanTesti, RaporYazilamazsaKlasorKalirHataCikar) {
    rapor = klasor.filePath(u"yok/rapor.json"_s);
    // The report's folder does not exist. The first step has already noted gecici when the
    // exception leaves calistir, so the kept folder can be found.
    EXPECT_THROW(calistir({}), zm::DosyaHatasi);
    EXPECT_FALSE(QFileInfo::exists(rapor));
    EXPECT_TRUE(QFileInfo(gecici).isDir());
    // The run leaves its folder behind in this case, so the test removes it itself.
    QDir(gecici).removeRecursively();
}

}  // namespace
