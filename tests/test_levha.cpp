/*
 * Checks the whole path of a sheet plan: reading its JSON, working out masses and names per group,
 * applying it to a parts list, and finding the plan that belongs to a list. The reading and
 * finding tests write real files into a temporary folder that each test gets afresh, and go
 * through ac, adaylar and bul. The value and binding tests build plans and lists in memory with
 * the small helpers at the top, so they need no files. Messages are compared in full wherever the
 * code under test words them itself, so a change of wording there has to be made here too.
 */
#include "zm/levha/levha.h"

#include "destek/dosya.h"
#include "zm/dosya/dosya.h"
#include "zm/liste/liste.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::levha::Grup;
using zm::levha::Levha;
using zm::levha::LevhaPlani;
using zm::levha::ParcaSayilari;
using zm::liste::Kalem;
using zm::liste::ParcaListesi;

namespace {

// Decimals are built from text, so no digit is lost and trailing zeros such as those in "211.950"
// are kept.
Ondalik d(const char* metin) { return Ondalik(std::string_view(metin)); }

// Comparing the text form checks the digits as well as the value: "3000.0" and "3000" are equal
// numbers but different texts.
QString yazi(const Ondalik& x) { return QString::fromStdString(x.bilimsel_metin()); }

// A group as the reader would build it, with the fields these tests vary.
Grup grup(QString hammadde, std::vector<Levha> levhalar = {}, const char* brut = "0", const char* net = "0") {
    // The values are given by position, so their order must follow the order of the fields in
    // Grup.
    return Grup{std::move(hammadde), {}, {}, std::move(levhalar), d(brut), d(net), {}};
}

LevhaPlani plan_yap(std::vector<Grup> gruplar, QString yol = u"p.levha.json"_s, QString kok = {}) {
    // The two empty places are the file hash and the production date, which plans built in memory
    // don't need.
    LevhaPlani plan{std::move(yol), {}, {}, std::move(kok)};
    // Groups are held as shared pointers to const, so a binding can point at the plan's own group
    // and the tests can compare the pointers.
    for (Grup& g : gruplar) plan.gruplar.push_back(std::make_shared<const Grup>(std::move(g)));
    return plan;
}

Kalem kalem(QString anahtar, QString tip, QString birim, QString kod = {}) {
    Kalem k{std::move(anahtar), std::move(tip), u"tanım"_s, std::move(birim)};
    k.kod = std::move(kod);
    return k;
}

ParcaListesi liste_yap(QString yol, QList<Kalem> kalemler = {}, QStringList kokler = {}, QString bicim = u"ezl-1"_s) {
    ParcaListesi l;
    l.yol = std::move(yol);
    l.bicim = std::move(bicim);
    l.kalemler = std::move(kalemler);
    l.kokler = std::move(kokler);
    return l;
}

// ---------------------------------------------------------------- reading

class PlanOkuma : public ::testing::Test {
protected:
    QTemporaryDir klasor;
    // The default name matters: the reader starts its messages with the file name, and the error
    // table expects this one.
    QString yaz(const QByteArray& icerik, const QString& ad = u"plan.levha.json"_s) {
        const QString yol = klasor.filePath(ad);
        zm::test::dosya_yaz(yol, icerik);
        return yol;
    }
};

TEST_F(PlanOkuma, GecerliPlanAlanlariylaOkunur) {
    // One plan gathers the accepted oddities: a byte order mark, unknown keys, outer spaces,
    // numbers written as text, nulls, and a key that appears twice in one group.
    const QString yol = yaz(QByteArray("\xEF\xBB\xBF") + R"({
 "bicim": "levha-plani-1", "kok": "  K-100 ", "uretildi": " 2026-03-01T10:00:00",
 "kaynak": {"urun": "LUMIKAR", "surum": "4.2"}, "bilinmeyen": [1, 2],
 "gruplar": [
  {"hammadde": " HM|S235JR 3 mm ", "malzeme": " S235JR ", "kalinlik_mm": 3,
   "levhalar": [{"en_mm": 1500, "boy_mm": "3000.0", "adet": 2, "stoktan": 1, "x": true},
                {"en_mm": 0, "boy_mm": 0, "adet": 0},
                {"en_mm": "15005e-1", "boy_mm": 2500, "adet": 1, "stoktan": null}],
   "brut_kutle_kg": 211.950, "net_kutle_kg": 89.019,
   "parcalar": [{"kod": " P-1 ", "adet": 2}, {"kod": "P-2", "adet": 0}, {"kod": "P-1", "adet": 3}],
   "sigmayan": null, "yetmeyen": [{"kod": "P-3", "adet": 1}], "yogunluk_varsayilan": true},
  {"hammadde": "HM2", "kalinlik_mm": "", "levhalar": null, "brut_kutle_kg": 0, "net_kutle_kg": "0",
   "yogunluk_varsayilan": "true"},
  {"hammadde": 7, "kalinlik_mm": null, "levhalar": 0, "brut_kutle_kg": 1e2, "net_kutle_kg": 0,
   "levhalar": [{"en_mm": 1000, "boy_mm": 2000, "adet": 1}]}
 ]})");
    const LevhaPlani plan = zm::levha::ac(yol);

    EXPECT_EQ(plan.yol, yol);
    // The hash is taken over the file's bytes, so it equals the one the general file helper
    // computes.
    EXPECT_EQ(plan.sha, zm::dosya::sha256(yol));
    EXPECT_EQ(plan.kok, u"K-100"_s);
    // The date text is kept exactly as written, leading space included, whereas the root code
    // above is trimmed.
    EXPECT_EQ(plan.uretildi, u" 2026-03-01T10:00:00"_s);
    EXPECT_EQ(plan.kaynak.value("urun", ""), "LUMIKAR");
    ASSERT_EQ(plan.gruplar.size(), 3u);

    const Grup& g = *plan.gruplar[0];
    EXPECT_EQ(g.hammadde, u"HM|S235JR 3 mm"_s);
    EXPECT_EQ(g.malzeme, u"S235JR"_s);
    EXPECT_EQ(yazi(g.kalinlik), u"3"_s);
    ASSERT_EQ(g.levhalar.size(), 2u);  // the sheet of count 0 is left out
    EXPECT_EQ(yazi(g.levhalar[0].boy), u"3000.0"_s);
    EXPECT_EQ(g.levhalar[0].stoktan, 1);
    // A number given as text may have an exponent: 15005e-1 is 1500.5.
    EXPECT_EQ(yazi(g.levhalar[1].en), u"1500.5"_s);
    // A null stock count reads as 0.
    EXPECT_EQ(g.levhalar[1].stoktan, 0);
    // Written as a JSON number, 211.950 loses its last zero, while the height "3000.0" above was
    // given as text and keeps it.
    EXPECT_EQ(yazi(g.brut), u"211.95"_s);
    EXPECT_EQ(yazi(g.net), u"89.019"_s);
    // Counts of the same code are added after trimming, so " P-1 " with 2 and "P-1" with 3 make 5.
    // P-2 has the count 0 and is left out.
    EXPECT_EQ(g.parcalar, (ParcaSayilari{{u"P-1"_s, 5}}));
    EXPECT_TRUE(g.sigmayan.empty());
    EXPECT_EQ(g.yetmeyen, (ParcaSayilari{{u"P-3"_s, 1}}));
    EXPECT_TRUE(g.yogunluk_varsayilan);

    // An empty text and a null both mean that no thickness is given, which is stored as zero.
    EXPECT_TRUE(plan.gruplar[1]->kalinlik.sifir_mi());
    EXPECT_TRUE(plan.gruplar[1]->levhalar.empty());
    // Only the JSON value true sets the flag; the text "true" does not.
    EXPECT_FALSE(plan.gruplar[1]->yogunluk_varsayilan);
    EXPECT_EQ(plan.gruplar[2]->hammadde, u"7"_s);
    // This group has the key "levhalar" twice, first as 0 and then as a list. The later one
    // counts: a gross mass of 100 without sheets would have been refused.
    EXPECT_EQ(yazi(plan.gruplar[2]->brut), u"100.0"_s);
}

// A size with more digits than a float holds keeps them; one a float holds reads as it always has.
TEST_F(PlanOkuma, OlculerYazildigiGibi) {
    const LevhaPlani plan = zm::levha::ac(yaz(R"({"bicim": "levha-plani-1", "gruplar": [
  {"hammadde": "HM", "brut_kutle_kg": 12.50, "net_kutle_kg": 1.25, "kalinlik_mm": 2.000000000000000000001,
   "levhalar": [{"en_mm": 1500.1234567890123456789, "boy_mm": 3e3, "adet": 1}]}]})"));
    ASSERT_EQ(plan.gruplar.size(), 1u);
    const Grup& g = *plan.gruplar[0];
    // These 23 digits are more than a double can hold, so the value can't have passed through one.
    EXPECT_EQ(yazi(g.levhalar[0].en), u"1500.1234567890123456789"_s);
    // 3e3 fits a double exactly and is written in the plain form of one, with a final ".0".
    EXPECT_EQ(yazi(g.levhalar[0].boy), u"3000.0"_s);
    // Read through a double, this thickness would have come out as exactly 2.
    EXPECT_EQ(yazi(g.kalinlik), u"2.000000000000000000001"_s);
    EXPECT_EQ(yazi(g.brut), u"12.5"_s);
}

TEST_F(PlanOkuma, BosGrupListesiGecerliPlandir) {
    const LevhaPlani plan = zm::levha::ac(yaz(R"({"bicim": "levha-plani-1", "gruplar": [], "kaynak": 5})"));
    EXPECT_TRUE(plan.gruplar.empty());
    // A source that is not an object is replaced by an empty object, so later lookups by key still
    // work.
    EXPECT_TRUE(plan.kaynak.is_object() && plan.kaynak.empty());
    EXPECT_TRUE(plan.kok.isEmpty());
}

// Every fault family once; the first fault met is the only one reported.
TEST_F(PlanOkuma, HatalarEtiketliIlkHataylaBildirilir) {
    // Wraps the text of one or more groups in an otherwise valid plan.
    const auto g = [](const char* grup) {
        return QByteArray(R"({"bicim": "levha-plani-1", "gruplar": [)") + grup + "]}";
    };
    // Puts the given sheets into a group whose masses are valid, so the first error can only come
    // from the sheets. The inner text is a temporary, but it lives until the end of the full
    // expression, and g copies it before then.
    const auto levha = [&g](const char* levha_) {
        return g((QByteArray(R"({"hammadde": "A", "brut_kutle_kg": 1, "net_kutle_kg": 0, "levhalar": [)") + levha_ + "]}")
                     .constData());
    };
    // The opposite case: one valid 1 × 1 sheet is already there, so the gross mass may be above
    // zero and only the given fields can fail.
    const auto kutle = [&g](const char* alanlar) {
        return g((QByteArray(R"({"hammadde": "A", "levhalar": [{"en_mm": 1, "boy_mm": 1, "adet": 1}], )") + alanlar + "}")
                     .constData());
    };
    // Messages quote the value as it was found: text in single quotes, numbers without, a missing
    // value as None and a boolean as True. A place is named by numbers that start at 1, followed
    // by the trimmed raw material once it is known. A sheet of count 0 is dropped later, but its
    // sizes are still read, so its missing width is reported. A thickness of one space is an
    // error, although an empty one is accepted. The text 1e999 inside a string must stay as it is
    // while the bare number becomes an infinity.
    const struct {
        const char* ad;
        QByteArray icerik;
        QString mesaj;
    } durumlar[] = {
        {"liste", "[1]", u"levha planı değil (biçim levha-plani-1 bekleniyor)"_s},
        {"başka biçim", R"({"bicim": "levha-plani-2", "gruplar": []})",
         u"levha planı değil (biçim levha-plani-1 bekleniyor)"_s},
        {"büyük harfli biçim", R"({"bicim": "LEVHA-PLANI-1", "gruplar": []})",
         u"levha planı değil (biçim levha-plani-1 bekleniyor)"_s},
        {"grupsuz", R"({"bicim": "levha-plani-1", "gruplar": {}})", u"gruplar listesi yok"_s},
        {"grup nesne değil", g("[]"), u"1. grup: nesne değil"_s},
        {"hammaddesiz", g(R"({"hammadde": "  "})"), u"1. grup: hammadde anahtarı yok"_s},
        {"aynı hammadde", g(R"({"hammadde": "A", "brut_kutle_kg": 0, "net_kutle_kg": 0},
              {"hammadde": " A ", "brut_kutle_kg": 0, "net_kutle_kg": 0})"),
         u"2. grup: aynı hammadde (A) iki grupta"_s},
        {"levhalar metin", g(R"({"hammadde": "A", "levhalar": "x"})"), u"1. grup (A) 1. levha: nesne değil"_s},
        {"levha nesne değil", levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 1}, 3)"), u"1. grup (A) 2. levha: nesne değil"_s},
        {"adet kesirli", levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 3.0})"),
         u"1. grup (A) 1. levha: adet tam sayı olmalı (3.0)"_s},
        {"stoktan metin", levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 2, "stoktan": "1"})"),
         u"1. grup (A) 1. levhanın stoktan adedi: adet tam sayı olmalı ('1')"_s},
        {"stoktan fazla", levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 2, "stoktan": 3})"),
         u"1. grup (A) 1. levha: stoktan (3) kullanılan adetten (2) büyük"_s},
        {"en yok", levha(R"({"boy_mm": 0, "adet": 0})"), u"1. grup (A) 1. levhanın eni: sayı değil (None)"_s},
        {"virgüllü en", levha(R"({"en_mm": "1500,5", "boy_mm": 1, "adet": 1})"),
         u"1. grup (A) 1. levhanın eni: sayı okunamadı ('1500,5'; ondalık nokta bekleniyor)"_s},
        {"binlikli en", levha(R"({"en_mm": "1.500,5", "boy_mm": 1, "adet": 1})"),
         u"1. grup (A) 1. levhanın eni: sayı okunamadı ('1.500,5'; ondalık nokta bekleniyor)"_s},
        {"eksi boy", levha(R"({"en_mm": 1, "boy_mm": "-5", "adet": 1})"),
         u"1. grup (A) 1. levhanın boyu: geçersiz sayı ('-5')"_s},
        {"NaN boy", levha(R"({"en_mm": 1, "boy_mm": " nan ", "adet": 1})"),
         u"1. grup (A) 1. levhanın boyu: geçersiz sayı (' nan ')"_s},
        {"eksi sayı boy", levha(R"({"en_mm": 1, "boy_mm": -1.5, "adet": 1})"),
         u"1. grup (A) 1. levhanın boyu: geçersiz sayı (-1.5)"_s},
        {"ekrana sığmayan boy", levha(R"({"en_mm": 1, "boy_mm": 1e30, "adet": 1})"),
         u"1. grup (A) 1. levhanın boyu: sayı çok büyük (1e+30)"_s},
        {"ekrana sığmayan metin kütle", kutle(R"("brut_kutle_kg": "1E+15", "net_kutle_kg": 0)"),
         u"1. grup (A) brüt kütle: sayı çok büyük ('1E+15')"_s},
        // Beyond a double's range: an infinity to LUMIKAR, named where it stands, not an unreadable file.
        {"sonsuz brüt kütle", kutle(R"("malzeme": "1e999 \" 1e999", "brut_kutle_kg": 1e999, "net_kutle_kg": 0)"),
         u"1. grup (A) brüt kütle: geçersiz sayı (inf)"_s},
        {"eksi sonsuz en", levha(R"({"en_mm": -1.5E+400, "boy_mm": 1, "adet": 1})"),
         u"1. grup (A) 1. levhanın eni: geçersiz sayı (-inf)"_s},
        {"sonsuz adet", levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 1e999})"),
         u"1. grup (A) 1. levha: adet tam sayı olmalı (inf)"_s},
        {"çok uzun tam sayı kütle",
         kutle((R"("brut_kutle_kg": 1)" + std::string(400, '0') + R"(, "net_kutle_kg": 0)").c_str()),
         u"1. grup (A) brüt kütle: geçersiz sayı (1"_s + QString(400, u'0') + u')'},
        {"ölçü sıfır", levha(R"({"en_mm": 1, "boy_mm": 0, "adet": 1})"), u"1. grup (A) 1. levha: ölçü sıfır"_s},
        {"net brütten büyük", kutle(R"("brut_kutle_kg": 10, "net_kutle_kg": "12.0")"),
         u"1. grup (A): net kütle (12.0 kg) brütten (10 kg) büyük"_s},
        {"levhasız brüt", g(R"({"hammadde": "A", "levhalar": [], "brut_kutle_kg": 5, "net_kutle_kg": 0})"),
         u"1. grup (A): brüt kütle var ama levha yok"_s},
        {"brüt yok", kutle(R"("net_kutle_kg": 0)"), u"1. grup (A) brüt kütle: sayı değil (None)"_s},
        {"net doğruluk", kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": true)"),
         u"1. grup (A) net kütle: sayı değil (True)"_s},
        {"boş kalınlık", kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": 0, "kalinlik_mm": " ")"),
         u"1. grup (A) kalınlık: sayı okunamadı (' '; ondalık nokta bekleniyor)"_s},
        {"parçalar nesne", kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": 0, "parcalar": {})"),
         u"1. grup (A) parçalar: liste bekleniyor"_s},
        {"kodsuz parça",
         kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": 0, "sigmayan": [{"kod": "P", "adet": 1}, {"adet": 1}])"),
         u"1. grup (A) sığmayan 2. satır: kod yok"_s},
        {"eksi parça adedi", kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": 0, "yetmeyen": [{"kod": " P ", "adet": -1}])"),
         u"1. grup (A) yetmeyen P: adet tam sayı olmalı (-1)"_s},
        {"sayfa toplamı taşar",
         levha(R"({"en_mm": 1, "boy_mm": 1, "adet": 9000000000000000000}, {"en_mm": 1, "boy_mm": 1, "adet": 9000000000000000000})"),
         u"1. grup (A) 2. levha: adet çok büyük (9000000000000000000)"_s},
        {"parça toplamı taşar",
         kutle(R"("brut_kutle_kg": 1, "net_kutle_kg": 0, "parcalar": [{"kod": "P", "adet": 9000000000000000000}],
                  "yetmeyen": [{"kod": "P", "adet": 9000000000000000000}])"),
         u"1. grup (A) yetmeyen P: adet çok büyük (9000000000000000000)"_s},
        {"iki hatadan ilki", g(R"({"hammadde": "A", "levhalar": [{"en_mm": 1, "boy_mm": 1, "adet": "2"}]}, 5)"),
         u"1. grup (A) 1. levha: adet tam sayı olmalı ('2')"_s},
    };
    // Each count of 9000000000000000000 fits a signed 64-bit integer, whose limit is
    // 9223372036854775807, but the sum of two does not. The message therefore names the second
    // sheet, or the second list that holds the same code, where the total would pass the limit. In
    // the last row the second group is wrong as well, yet only the first group's error may appear.
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        try {
            // Every row overwrites the same file, so nothing of the row before is left.
            zm::levha::ac(yaz(durum.icerik));
            ADD_FAILURE() << "okundu";
        } catch (const zm::PlanHatasi& h) {
            // The full text is compared, which also proves that no second error was appended.
            EXPECT_EQ(h.mesaj(), u"plan.levha.json: "_s + durum.mesaj);
        }
    }
}

TEST_F(PlanOkuma, OkunamayanDosyaOkumaHatasiniTasir) {
    const struct {
        const char* ad;
        // An empty optional means that no file is written at all, so the path points at nothing.
        std::optional<QByteArray> icerik;
    } durumlar[] = {{"JSON değil", QByteArray("{\"bicim\": ")}, {"UTF-8 değil", QByteArray("\"\xFF\"")}, {"yok", {}}};
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        const QString yol =
            durum.icerik ? yaz(*durum.icerik, u"bozuk.levha.json"_s) : klasor.filePath(u"yok.levha.json"_s);
        try {
            zm::levha::ac(yol);
            ADD_FAILURE() << "okundu";
        } catch (const zm::PlanHatasi& h) {
            // The reason in the middle comes from the file or JSON reader, so only the fixed start
            // is compared. All three causes must arrive as the same exception type, which lets a
            // caller catch one type.
            EXPECT_TRUE(h.mesaj().startsWith(u"Dosya okunamadı ("_s)) << h.what();
            // The reader's own error text may not bring a line break into the message.
            EXPECT_FALSE(h.mesaj().contains(u'\n'));
        }
    }
}

// ---------------------------------------------------------------- group values

TEST(GrupDegerleri, LevhaKutlesiAlanaGorePaylasilir) {
    // Two equal sheets share 211.950 kg, so each weighs 105.975 kg. One of them comes from stock,
    // so the stock mass is the same figure.
    const Grup iki_levha = grup(u"H"_s, {Levha{d("1500"), d("3000"), 2, 1}}, "211.950");
    EXPECT_EQ(iki_levha.levha_sayisi(), 2);
    EXPECT_EQ(iki_levha.stoktan_sayisi(), 1);
    EXPECT_EQ(yazi(iki_levha.levha_kutlesi(iki_levha.levhalar[0])), u"105.975"_s);
    EXPECT_EQ(yazi(iki_levha.stok_kutlesi()), u"105.975"_s);

    // The gross mass is shared out by area. The first size covers 1,000,000 mm² once and the
    // second 2,000,000 mm² twice, 5,000,000 in all. One small sheet gets 100 × 1/5 = 20 kg and one
    // large sheet 100 × 2/5 = 40 kg, and 20 + 2 × 40 gives the 100 back.
    const Grup iki_olcu = grup(u"H"_s, {Levha{d("1000"), d("1000"), 1}, Levha{d("1000"), d("2000"), 2}}, "100");
    EXPECT_EQ(iki_olcu.levha_kutlesi(iki_olcu.levhalar[0]), d("20"));
    EXPECT_EQ(iki_olcu.levha_kutlesi(iki_olcu.levhalar[1]), d("40"));
    EXPECT_EQ(iki_olcu.levha_metni(), u"1 × 1000×1000 mm; 2 × 1000×2000 mm"_s);

    // With no sheets the total area is zero, so the masses must come out as zero without a
    // division. The gross mass is zero too, and the waste ratio then has no value at all instead
    // of 0.
    const Grup levhasiz = grup(u"H"_s);
    EXPECT_EQ(levhasiz.levha_sayisi(), 0);
    EXPECT_TRUE(levhasiz.levha_metni().isEmpty());
    EXPECT_TRUE(levhasiz.levha_kutlesi(Levha{d("1"), d("1"), 1}).sifir_mi());
    EXPECT_TRUE(levhasiz.stok_kutlesi().sifir_mi());
    EXPECT_FALSE(levhasiz.artik_orani());
}

TEST(GrupDegerleri, ArtikOrani) {
    // The ratio is (gross − net) / gross: nothing is wasted when both are 10, and everything is
    // when the net mass is 0.
    EXPECT_EQ(grup(u"H"_s, {}, "10", "10").artik_orani(), d("0"));
    EXPECT_EQ(grup(u"H"_s, {}, "10", "0").artik_orani(), d("1"));
}

TEST(GrupDegerleri, AdVeOlcuMetinleri) {
    // The name is the material followed by the thickness, with a decimal comma and no trailing
    // zeros. A thickness of zero is left out, however many zeros it was written with. When neither
    // part is there, the raw material key stands in, so a name is never empty in these rows.
    const struct {
        const char* malzeme;
        const char* kalinlik;
        QString ad;
    } durumlar[] = {
        {"S235JR", "3", u"S235JR 3 mm"_s},
        {"", "2.50", u"2,5 mm"_s},
        {"S235JR", "0", u"S235JR"_s},
        {"", "0.000", u"HM|x"_s},
    };
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(durum.ad.toStdString());
        Grup g = grup(u"HM|x"_s);
        g.malzeme = QString::fromUtf8(durum.malzeme);
        g.kalinlik = d(durum.kalinlik);
        EXPECT_EQ(g.ad(), durum.ad);
    }
    EXPECT_EQ((Levha{d("1250.50"), d("2500"), 1}).olcu(), u"1250,5×2500"_s);
    // A value stored with an exponent is still shown in plain digits: 1E+3 becomes 1000.
    EXPECT_EQ((Levha{d("1E+3"), d("2.50"), 1}).olcu(), u"1000×2,5"_s);
    // Both kinds of slash split the path on every platform, because a plan's path may come from a
    // different system than the one reading it.
    EXPECT_EQ(plan_yap({}, u"C:\\proje\\00/XLSX DOSYALARI\\K-1.levha.json"_s).ad(), u"K-1.levha.json"_s);
}

TEST(GrupDegerleri, TumParcalarIlkGorulusSirasiyla) {
    Grup g = grup(u"H"_s);
    g.parcalar = {{u"P-1"_s, 3}};
    g.yetmeyen = {{u"P-1"_s, 1}, {u"P-2"_s, 2}};
    // P-1 occurs in both lists and is counted once as 3 + 1 = 4, at the place where it was first
    // met; P-2 follows with its 2.
    const ParcaSayilari beklenen{{u"P-1"_s, 4}, {u"P-2"_s, 2}};
    EXPECT_EQ(g.tum_parcalar(), beklenen);  // the comparison keeps order
}

// ---------------------------------------------------------------- binding

// A raw material used by parts whose codes, per-piece masses and total counts are given.
struct Kullanan {
    QString kod;
    const char* parca_basina;
    const char* toplam;
};

// Builds a list with one raw material and an item for each part that uses it. The type and unit
// can be changed to get a raw material the binding must refuse.
ParcaListesi hammaddeli_liste(const std::vector<Kullanan>& kullananlar, QString tip = u"hammadde"_s,
                              QString birim = u"KGM"_s) {
    Kalem hm = kalem(u"HM"_s, std::move(tip), std::move(birim));
    QList<Kalem> kalemler;
    for (const Kullanan& k : kullananlar) {
        const QString anahtar = u"u:"_s + k.kod;
        // The link holds only the user's key, not its code. The binding has to look up the item
        // with that key to learn the code, which is why each user also gets an item of its own
        // below.
        hm.ustler.push_back({anahtar, d(k.parca_basina), d(k.toplam)});
        kalemler.push_back(kalem(anahtar, u"uretim"_s, u"C62"_s, k.kod));
    }
    // Moved only after the loop, when all links have been added.
    kalemler.push_back(std::move(hm));
    return liste_yap(u"/p/liste.ezl.json"_s, std::move(kalemler));
}

TEST(Eslestirme, OrnekPlanBrutVeKalanNetleUygulanir) {
    Grup g = grup(u"HM"_s, {Levha{d("1500"), d("3000"), 2}}, "211.950", "89.019");
    g.malzeme = u"S235JR"_s;
    g.kalinlik = d("3");
    g.sigmayan = {{u"P-2"_s, 1}};
    g.yetmeyen = {{u"P-1"_s, 1}};
    const LevhaPlani plan = plan_yap({g});
    // The list needs one P-1 and one P-2. The plan names one of each as well, although neither was
    // placed, so the counts match and the plan is applied.
    const ParcaListesi liste = hammaddeli_liste({{u"P-1"_s, "20", "1"}, {u"P-2"_s, "10", "1"}});

    const zm::levha::Eslesme e = zm::levha::eslestir(&plan, &liste);
    ASSERT_EQ(e.gruplar.size(), 1u);
    const zm::levha::Uygulama& u = e.gruplar.at(u"HM"_s);
    // The binding refers to the very group object of the plan, not to a copy.
    EXPECT_EQ(u.grup, plan.gruplar[0]);
    // Unplaced parts are charged by their net mass: one P-2 of 10 kg that did not fit and one P-1
    // of 20 kg for which the stock ran out.
    EXPECT_EQ(u.kalan_net, d("30"));
    // The quantity is the gross mass plus that rest: 211.950 + 30 = 241.950.
    EXPECT_EQ(yazi(u.miktar()), u"241.950"_s);
    // The waste share covers the sheets only: (211.95 − 89.019) / 211.95 = 0.58, written as %58,0.
    EXPECT_EQ(u.bilgi(),
              u"levha planı: 2 × 1500×3000 mm; brüt 211,95 kg (levha artığı %58,0) + plana girmeyen "
              u"parçalar net 30 kg"_s);
    // Parts that did not fit are reported before parts the stock did not cover, and both warnings
    // name the group by its material and thickness.
    EXPECT_EQ(e.uyarilar,
              (QStringList{u"S235JR 3 mm: levhaya sığmayan 1 parça (P-2 ×1): bölünmesi gerekiyor; net kütle + genel "
                           u"fireyle hesaplandı"_s,
                           u"S235JR 3 mm: levha stoğu yetmedi, 1 parça plana girmedi (P-1 ×1); plan eksik, bu "
                           u"parçalar net kütle + genel fireyle"_s}));
}

TEST(Eslestirme, UygulanmayanGrupTekUyariAlir) {
    const auto parcali = [](ParcaSayilari parcalar) {
        Grup g = grup(u"HM"_s);
        g.parcalar = std::move(parcalar);
        return g;
    };
    // Seven codes that all differ by one piece, two more than a warning names.
    std::vector<Kullanan> yedi;
    ParcaSayilari yedi_plan;
    for (int i = 1; i <= 7; ++i) {
        yedi.push_back({u"K"_s + QString::number(i), "1", "2"});
        yedi_plan[u"K"_s + QString::number(i)] = 1;
    }
    // Adds a user whose key has no item in the list, so its code can't be found and the counts
    // can't be compared.
    ParcaListesi kodsuz = hammaddeli_liste({{u"P-1"_s, "1", "1"}});
    for (Kalem& k : kodsuz.kalemler)
        if (k.anahtar == u"HM"_s) k.ustler.push_back({u"yok-anahtar"_s, d("1"), d("1")});

    // In the row with differing counts, the list's "2.0" equals the plan's 2, so only P-2 is
    // named. Of seven differences the first five are written out and the rest become "(+2)". In
    // the last row P-9 is named before P-10, which plain text order would reverse, and its count
    // of 0 in the list still differs from a code the plan lacks.
    const struct {
        const char* ad;
        Grup grup_;
        ParcaListesi liste;
        QString uyari;
    } durumlar[] = {
        {"listede yok", grup(u"HM|yok"_s), hammaddeli_liste({}),
         u"HM|yok: levha planının hammaddesi (HM|yok) parça listesinde yok; plan uygulanmadı"_s},
        {"adet birimli hammadde", grup(u"HM"_s), hammaddeli_liste({}, u"hammadde"_s, u"C62"_s),
         u"HM: HM kilo birimli bir hammadde değil (hammadde, C62); plan uygulanmadı"_s},
        {"kilo birimli üretim parçası", grup(u"HM"_s), hammaddeli_liste({}, u"uretim"_s, u"KGM"_s),
         u"HM: HM kilo birimli bir hammadde değil (uretim, KGM); plan uygulanmadı"_s},
        {"kodsuz üst", grup(u"HM"_s), kodsuz,
         u"HM: hammaddeyi kullanan bir parçanın kodu yok (yok-anahtar); plan eşlenemedi, uygulanmadı"_s},
        {"adet farkı", parcali({{u"P-1"_s, 2}, {u"P-2"_s, 1}}),
         hammaddeli_liste({{u"P-1"_s, "1", "2.0"}, {u"P-2"_s, "1", "2"}}),
         u"HM: levha planı parça listesiyle uyuşmuyor (plan eski olabilir; P-2: planda 1, listede 2); plan "
         u"uygulanmadı, net kütle + genel fireyle hesaplandı"_s},
        {"yedi fark", parcali(yedi_plan), hammaddeli_liste(yedi),
         u"HM: levha planı parça listesiyle uyuşmuyor (plan eski olabilir; K1: planda 1, listede 2; K2: planda 1, "
         u"listede 2; K3: planda 1, listede 2; K4: planda 1, listede 2; K5: planda 1, listede 2 … (+2)); plan "
         u"uygulanmadı, net kütle + genel fireyle hesaplandı"_s},
        {"eksik ve fazla kod", parcali({{u"P-10"_s, 1}}), hammaddeli_liste({{u"P-9"_s, "1", "0"}}),
         u"HM: levha planı parça listesiyle uyuşmuyor (plan eski olabilir; P-9: planda yok, listede 0; P-10: "
         u"planda 1, listede yok); plan uygulanmadı, net kütle + genel fireyle hesaplandı"_s},
    };
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        const LevhaPlani plan = plan_yap({durum.grup_});
        // Both arguments are taken by address, so the plan and the list have to stay alive through
        // the call.
        const zm::levha::Eslesme e = zm::levha::eslestir(&plan, &durum.liste);
        EXPECT_TRUE(e.gruplar.empty());
        // A refused group gives exactly one warning, for the first reason that stops it.
        EXPECT_EQ(e.uyarilar, QStringList{durum.uyari});
    }
}

TEST(Eslestirme, UygulananGrupDurumlari) {
    const ParcaListesi liste = hammaddeli_liste({{u"P-1"_s, "2.5", "4"}});

    // The plan names no parts and the list has no users of the material. Two empty sides count as
    // a match, so the gross mass of 47.1 is applied without a warning.
    Grup parcasiz = grup(u"HM"_s, {Levha{d("1000"), d("2000"), 1}}, "47.1");
    const ParcaListesi ustsuz = hammaddeli_liste({});
    const LevhaPlani p1 = plan_yap({parcasiz});
    const auto e1 = zm::levha::eslestir(&p1, &ustsuz);
    ASSERT_EQ(e1.gruplar.size(), 1u);
    EXPECT_EQ(e1.gruplar.at(u"HM"_s).miktar(), d("47.1"));
    EXPECT_TRUE(e1.uyarilar.isEmpty());

    // Placed and missing pieces are added before the comparison: 3 + 1 = 4, as the list says. Only
    // the one missing piece is left to charge, at 2.5 kg.
    Grup cift = grup(u"HM"_s);
    cift.parcalar = {{u"P-1"_s, 3}};
    cift.yetmeyen = {{u"P-1"_s, 1}};
    cift.yogunluk_varsayilan = true;
    const LevhaPlani p2 = plan_yap({cift});
    const auto e2 = zm::levha::eslestir(&p2, &liste);
    ASSERT_EQ(e2.gruplar.size(), 1u);
    EXPECT_EQ(e2.gruplar.at(u"HM"_s).kalan_net, d("2.5"));
    // The group has no sheets, so their text is empty, and with a gross mass of 0 the waste share
    // is left out.
    EXPECT_EQ(e2.gruplar.at(u"HM"_s).bilgi(), u"levha planı: ; brüt 0 kg + plana girmeyen parçalar net 2,5 kg"_s);
    ASSERT_EQ(e2.uyarilar.size(), 2);
    EXPECT_TRUE(e2.uyarilar[0].contains(u"levha stoğu yetmedi"_s));
    EXPECT_TRUE(e2.uyarilar[1].startsWith(u"HM: malzemenin yoğunluğu LUMIKAR'ın malzeme tablosunda yok"_s));

    // With either the plan or the list missing there is nothing to bind, and the result is empty
    // without a warning.
    EXPECT_TRUE(zm::levha::eslestir(nullptr, &liste).gruplar.empty());
    EXPECT_TRUE(zm::levha::eslestir(&p2, nullptr).uyarilar.isEmpty());
}

// ---------------------------------------------------------------- finding

class PlanArama : public ::testing::Test {
protected:
    // Stands for the parent of one project folder. The list lies in "00" and the plans usually in
    // the sibling "XLSX DOSYALARI", so the search must step up one level from the list and down
    // again.
    QTemporaryDir kok;
    QString proje() const { return kok.filePath(u"proje"_s); }
    QString liste_klasoru() const { return proje() + u"/00"_s; }
    QString xlsx() const { return proje() + u"/XLSX DOSYALARI"_s; }

    // Writes the smallest plan the reader accepts. An empty root is the same as none, so such a
    // plan can only be matched by its name.
    void plan_yaz(const QString& yol, const QString& plan_kok = {}) {
        zm::test::dosya_yaz(
            yol, QByteArray(R"({"bicim": "levha-plani-1", "kok": ")") + plan_kok.toUtf8() + R"(", "gruplar": []})");
    }
    ParcaListesi liste(const QString& ad = u"montaj.ezl.json"_s, QStringList kokler = {u"K-1"_s}) {
        // Only the folder is created. The list itself stays in memory, and the search works from
        // its path.
        QDir().mkpath(liste_klasoru());
        return liste_yap(liste_klasoru() + u'/' + ad, {}, std::move(kokler));
    }
};

TEST_F(PlanArama, KokuUyanPlanSecilirBozukPlanNotOlur) {
    plan_yaz(xlsx() + u"/K-1.levha.json"_s, u"K-1"_s);
    // This file is valid JSON but not a plan. It must turn into a note and not keep the good plan
    // beside it from being chosen.
    zm::test::dosya_yaz(xlsx() + u"/Bozuk.levha.json"_s, "{}");
    const ParcaListesi l = liste();
    const zm::levha::Bulunan b = zm::levha::bul(&l);
    ASSERT_TRUE(b.plan);
    EXPECT_EQ(b.plan->ad(), u"K-1.levha.json"_s);
    EXPECT_EQ(b.notlar, QStringList{u"levha planı okunamadı: Bozuk.levha.json: levha planı değil (biçim "
                                    u"levha-plani-1 bekleniyor)"_s});
}

TEST_F(PlanArama, PlanBulunmayanDurumlarNotsuzdur) {
    const ParcaListesi bos = liste();
    EXPECT_FALSE(zm::levha::bul(&bos).plan);  // no sibling folder at all
    EXPECT_TRUE(zm::levha::bul(&bos).notlar.isEmpty());

    // The plan's own root outweighs the equal file name, so this one belongs to another list.
    plan_yaz(liste_klasoru() + u"/montaj.levha.json"_s, u"K-9"_s);  // named like the list, rooted elsewhere
    zm::test::dosya_yaz(xlsx() + u"/Bozuk.levha.json"_s, "{}");
    // For a CSV list no search is made. The unreadable file in the sibling folder would otherwise
    // have left a note.
    const ParcaListesi csv = liste_yap(liste_klasoru() + u"/montaj.csv"_s, {}, {}, u"csv"_s);
    const zm::levha::Bulunan b = zm::levha::bul(&csv);
    EXPECT_FALSE(b.plan);
    EXPECT_TRUE(b.notlar.isEmpty());
    EXPECT_TRUE(zm::levha::adaylar(&csv).bulunan.empty());
    // Only the plan is checked here, since for this list the search does run and the unreadable
    // file does leave a note.
    EXPECT_FALSE(zm::levha::bul(&bos).plan);
    EXPECT_FALSE(zm::levha::bul(nullptr).plan);
}

// Two plans with a fitting root are never settled by guessing. The note names z before K-1 because
// the list's own folder is searched before the sibling one; sorted by name alone, K-1 would come
// first.
TEST_F(PlanArama, IkiUyanPlanSecilmezAramaSirasiylaAnilir) {
    plan_yaz(xlsx() + u"/K-1.levha.json"_s, u"K-1"_s);
    plan_yaz(liste_klasoru() + u"/z.levha.json"_s, u"K-1"_s);
    const ParcaListesi l = liste();
    const zm::levha::Bulunan b = zm::levha::bul(&l);
    EXPECT_FALSE(b.plan);
    EXPECT_EQ(b.notlar, QStringList{u"bu parça listesine uyan 2 levha planı var (z.levha.json, K-1.levha.json); "
                                    u"kendiliğinden seçilmedi, \"Levha planı seç…\" ile seçin"_s});
}

TEST_F(PlanArama, KlasorAdlariKodNoktasiSirasiylaVeGizlilerleOkunur) {
#ifdef Q_OS_WIN
    // Names that differ in case only are one file here: "a" still sorts after "B" by code point.
    const QString kucuk = u"a.levha.json"_s;
#else
    const QString kucuk = u"b.levha.json"_s;
#endif
    // Plain QString comparison goes by UTF-16 units, where U+1D400 starts with the surrogate D835
    // and would sort before U+FF21. By code point it comes after. The hidden file and the
    // upper-case ending must be found too, while the name ending in ".bak" must not.
    const QStringList adlar = {kucuk,
                               u"\U0001D400.levha.json"_s,
                               u"\uFF21.levha.json"_s,
                               u".gizli.levha.json"_s,
                               u"B.LEVHA.JSON"_s,
                               u"liste.levha.json.bak"_s};
    for (const QString& ad : adlar) plan_yaz(xlsx() + u'/' + ad);
    // A folder with a fitting name is not a plan file and must not be listed.
    QDir().mkpath(xlsx() + u"/klasor.levha.json"_s);
    const ParcaListesi l = liste();
    QStringList bulunan;
    for (const auto& [yol, plan] : zm::levha::adaylar(&l).bulunan) bulunan << plan->ad();
    EXPECT_EQ(bulunan, (QStringList{u".gizli.levha.json"_s, u"B.LEVHA.JSON"_s, kucuk, u"\uFF21.levha.json"_s,
                                    u"\U0001D400.levha.json"_s}));
}

// Without a root the names decide, with letter case and spaces ignored and the endings
// ".ezl.json", ".json" and ".levha.json" cut off. With a root the name no longer matters: K-1 fits
// although the file is called x, and K-9 fails although the name is equal. Roots are compared
// exactly, so k-1 is not K-1.
TEST_F(PlanArama, KoksuzPlanAdiylaEslesir) {
    const struct {
        const char* ad;
        QString liste_adi;
        QString plan_adi;
        QString plan_kok;
        bool eslesir;
    } durumlar[] = {
        {"büyük harf ve boşluk", u"montaj.ezl.json"_s, u"MON TAJ.levha.json"_s, {}, true},
        {"yalnız .json", u"montaj.json"_s, u"montaj.levha.json"_s, {}, true},
        {"başka ad", u"montaj.ezl.json"_s, u"montaj2.levha.json"_s, {}, false},
        {"kök adı bastırır", u"montaj.ezl.json"_s, u"montaj.levha.json"_s, u"K-9"_s, false},
        {"kök listede", u"montaj.ezl.json"_s, u"x.levha.json"_s, u"K-1"_s, true},
        {"kök katlanmaz", u"montaj.ezl.json"_s, u"x.levha.json"_s, u"k-1"_s, false},
    };
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        // No files are needed, since the match looks only at the two paths and the roots.
        const ParcaListesi l = liste_yap(u"/p/00/"_s + durum.liste_adi, {}, {u"K-1"_s});
        EXPECT_EQ(zm::levha::eslesir_mi(plan_yap({}, u"/p/00/"_s + durum.plan_adi, durum.plan_kok), l), durum.eslesir);
    }
}

TEST_F(PlanArama, XlsxKlasorundekiListeKlasoruBirKezOkur) {
    plan_yaz(xlsx() + u"/K-1.levha.json"_s, u"K-1"_s);
    // The list lies in the very folder that is also searched as the sibling. Read twice, the one
    // plan would appear as two candidates, and bul would then refuse to choose between them.
    const ParcaListesi l = liste_yap(xlsx() + u"/montaj.ezl.json"_s, {}, {u"K-1"_s});
    EXPECT_EQ(zm::levha::adaylar(&l).bulunan.size(), 1u);
    EXPECT_TRUE(zm::levha::bul(&l).plan);
}

}  // namespace
