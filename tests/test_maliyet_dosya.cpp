/*
 * Exercises the cost document as a stored thing: its exact JSON text, what reading accepts, fills
 * in or refuses, and how the document behaves in memory. The tests write literal JSON into a
 * temporary folder or hand parsed JSON to sozlukten, then check the resulting fields or the error
 * text. Saving is what binds a document to a path: kaydet sets yol and iz, and later calls of
 * kaydet, plan_yolu and liste_yolu depend on them. The identity and the save time differ from run
 * to run, so whole-text comparisons go through a mask first.
 */
#include "destek/dosya.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_dosya_ic.h"
#include "zm/dosya/maliyet_json.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;
using Json = nlohmann::ordered_json;

namespace {

// Makes two saved texts comparable by blanking the two values that vary. A value is replaced only
// if it has the expected shape, so an identity that is not 36 characters of lower-case hex and
// dashes stays in the text and the comparison fails: the mask checks the format as well.
QString maskele(QString metin) {
    metin.replace(QRegularExpression(u"\"kimlik\": \"[0-9a-f-]{36}\""_s), u"\"kimlik\": \"<KIMLIK>\""_s);
    // The offset from UTC is part of the pattern. A time written with "Z" or with fractions of a
    // second would not be masked.
    metin.replace(QRegularExpression(u"\"kaydedildi\": \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\""_s),
                  u"\"kaydedildi\": \"<ZAMAN>\""_s);
    return metin;
}

// Turns a refusal into text that can be compared. Only Hata is caught, so another kind of
// exception still fails the test by itself, and a call that throws nothing gives "(hata yok)",
// which matches no expected message.
std::string hata_metni(const std::function<void()>& f) {
    try {
        f();
    } catch (const Hata& h) {
        return h.mesaj().toStdString();
    }
    return "(hata yok)";
}

// A document with something in each part that is saved except the sheet plan link. The item keys
// go in as b, A, a, which is not their sorted order, so the saved text shows whether writing sorts
// them.
MaliyetDosyasi dolu_dosya() {
    MaliyetDosyasi d;
    d.proje_kodu = u"P-7"_s;
    d.kaynak = Json{{"dosya", "liste.ezl.json"}, {"sha256", "ab"}, {"bicim", "ezl-1"}};
    d.kurlar.emplace(u"EUR"_s, Kur{Ondalik("48.10"), u"2026-11-19"_s});
    // A rate without a date, beside the dated EUR one, so that both forms make the round trip.
    d.kurlar.emplace(u"USD"_s, Kur{Ondalik("41.5"), {}});
    d.fire = Ondalik(3);
    d.genel_gider = Ondalik("12.5");
    d.kar = Ondalik(20);
    d.iscilik.push_back({u"Kaynak"_s, Ondalik("7.5"), Ondalik(120)});
    d.ek_satirlar.push_back({u"Nakliye"_s, u"diger"_s, Ondalik(300), u"EUR"_s});
    // A price of zero is a set price and differs from the unset one of the next entry; only an
    // optional can hold that difference.
    d.kalemler.emplace(u"b"_s, KalemAyari{u"fason"_s, Ondalik(0), {}, {}, {}});
    d.kalemler.emplace(u"A"_s, KalemAyari{{}, {}, {}, u"yalnız not"_s, {}});
    // The trailing zero of 12.50 has to survive, because decimals are saved as text with the
    // digits they hold. The key differs from "A" in case alone and is a separate item.
    d.kalemler.emplace(u"a"_s, KalemAyari{{}, Ondalik("12.50"), u"EUR"_s, {}, u"sac|kg"_s});
    return d;
}

}  // namespace

TEST(MaliyetDosyasi, YeniDosyaninMetni) {
    QTemporaryDir tmp;
    MaliyetDosyasi d;
    EXPECT_EQ(d.ad(), u"Yeni maliyet"_s);
    EXPECT_EQ(d.kimlik.size(), 36);
    const QString yol = tmp.filePath(u"Proje.zembra.json"_s);
    // Saving returns the path it wrote and keeps it in the document, which is why ad() changes
    // from the placeholder title to the file name just below.
    EXPECT_EQ(d.kaydet(yol), yol);
    EXPECT_EQ(d.ad(), u"Proje.zembra.json"_s);
    // The full text pins key order, the indent of one space and the final newline. A new document
    // already has its TRY rate of 1, and an empty sheet plan link is left out instead of being
    // written as an empty object.
    EXPECT_EQ(maskele(QString::fromUtf8(test::dosya_oku(yol))).toStdString(),
              "{\n"
              " \"bicim\": \"zembra-maliyet-1\",\n"
              " \"kimlik\": \"<KIMLIK>\",\n"
              " \"kaydedildi\": \"<ZAMAN>\",\n"
              " \"proje_kodu\": null,\n"
              " \"kaynak\": {},\n"
              " \"kurlar\": {\n"
              "  \"TRY\": {\n"
              "   \"kur\": \"1\",\n"
              "   \"tarih\": \"\"\n"
              "  }\n"
              " },\n"
              " \"oranlar\": {\n"
              "  \"fire\": \"0\",\n"
              "  \"genel_gider\": \"0\",\n"
              "  \"kar\": \"0\"\n"
              " },\n"
              " \"iscilik\": [],\n"
              " \"ek_satirlar\": [],\n"
              " \"kalemler\": {}\n"
              "}\n");
}

TEST(MaliyetDosyasi, KaydedipAcinceAyni) {
    QTemporaryDir tmp;
    MaliyetDosyasi d = dolu_dosya();
    const QString yol = tmp.filePath(u"p.zembra.json"_s);
    d.kaydet(yol);
    const QByteArray ilk = test::dosya_oku(yol);
    MaliyetDosyasi acilan = MaliyetDosyasi::ac(yol);
    // The file carries an identity, so nothing had to be made up on opening and there is nothing
    // new to save.
    EXPECT_FALSE(acilan.degisti);
    EXPECT_TRUE(acilan == d);

    // Keys in code-point order; each setting only with its non-empty fields, a price of 0 kept.
    const Json v = Json::parse(ilk.toStdString());
    EXPECT_EQ(
        v["kalemler"].dump(),
        R"({"A":{"not":"yalnız not"},"a":{"birim_fiyat":"12.50","para":"EUR","esdeger":"sac|kg"},"b":{"tur":"fason","birim_fiyat":"0"}})");
    // Read from the text "0", the price is present and zero. The same zero written as a JSON
    // number would count as no price.
    EXPECT_EQ(acilan.ayar(u"b"_s).birim_fiyat, Ondalik(0));
    EXPECT_EQ(v["kurlar"]["EUR"]["kur"], "48.10");

    // An unchanged document saved again differs only in "kaydedildi".
    acilan.kaydet();
    // The save above was given no path, so it went to the one that ac recorded, and the same file
    // is read again here.
    QString ikinci = QString::fromUtf8(test::dosya_oku(yol));
    EXPECT_EQ(maskele(ikinci), maskele(QString::fromUtf8(ilk)));
    EXPECT_TRUE(ikinci.contains(d.kimlik));
}

TEST(MaliyetDosyasi, OkumaVarsayilanlari) {
    // Dates in three states, a rate given as a number, an unknown line type, an empty price and an
    // unknown key: all of it has to open. There is no "kimlik", no TRY rate and no "oranlar"
    // either, so those come from the defaults.
    const Json eski = Json::parse(R"({"bicim": "zembra-maliyet-1",
        "kurlar": {"EUR": {"kur": "35.5", "tarih": "19.11.26"}, "GBP": {"kur": 40, "tarih": "dün"},
                   "CHF": {"kur": "38"}},
        "ek_satirlar": [{"tanim": "x", "tur": "bilinmez", "tutar": "5"}],
        "kalemler": {"k": {"birim_fiyat": ""}, "z": {}}, "bilinmeyen": 1})");
    const MaliyetDosyasi d = MaliyetDosyasi::sozlukten(eski);
    EXPECT_TRUE(d.degisti);  // no identity: a fresh one, saved next time
    EXPECT_EQ(d.kimlik.size(), 36);
    QStringList kodlar;
    for (const auto& [kod, kur] : d.kurlar) kodlar << kod;
    // Rates keep the order of the file, and a missing TRY is appended at the end, not put first.
    EXPECT_EQ(kodlar, (QStringList{u"EUR"_s, u"GBP"_s, u"CHF"_s, u"TRY"_s}));
    EXPECT_EQ(d.kurlar.at(u"EUR"_s).tarih, u"2026-11-19"_s);
    // A date that cannot be read is kept as typed, so opening and saving does not lose what the
    // user wrote.
    EXPECT_EQ(d.kurlar.at(u"GBP"_s).tarih, u"dün"_s);
    EXPECT_EQ(d.kurlar.at(u"CHF"_s).tarih, QString());
    EXPECT_EQ(d.kurlar.at(u"TRY"_s), (Kur{Ondalik(1), {}}));
    EXPECT_TRUE(d.fire.sifir_mi() && d.genel_gider.sifir_mi() && d.kar.sifir_mi());
    // A line without a currency counts as TRY. Its unknown type does not stop the file from
    // opening.
    EXPECT_EQ(d.ek_satirlar.at(0).para, u"TRY"_s);
    // An empty text means no price, not a price of zero.
    EXPECT_FALSE(d.ayar(u"k"_s).birim_fiyat);
    EXPECT_EQ(d.kalemler.size(), 2u);  // empty settings are kept as read
    EXPECT_TRUE(d.kaynak.is_object() && d.kaynak.empty());
    EXPECT_TRUE(d.levha_plani.empty());

    // The least that opens without a change: the format name and an identity. The identity is
    // taken as it stands, whatever its length, and the rate table still ends up with the one TRY
    // entry.
    const Json bos_kurlu = Json::parse(R"({"bicim": "zembra-maliyet-1", "kimlik": "x"})");
    const MaliyetDosyasi b = MaliyetDosyasi::sozlukten(bos_kurlu);
    EXPECT_FALSE(b.degisti);
    EXPECT_EQ(b.kimlik, u"x"_s);
    ASSERT_EQ(b.kurlar.size(), 1u);
}

// Dotted and slashed day-first dates become year-month-day, and a two-digit year lands in this
// century (26 gives 2026). A date already in that form, an empty text and an unreadable one pass
// through unchanged, so applying the function twice does no harm.
TEST(MaliyetDosyasi, IsoTarih) {
    const struct {
        QString girdi, beklenen;
    } durumlar[] = {
        {u"19.11.2026"_s, u"2026-11-19"_s},
        {u"19/11/2026"_s, u"2026-11-19"_s},
        {u"19.11.26"_s, u"2026-11-19"_s},
        {u"2026-11-19"_s, u"2026-11-19"_s},
        {QString(), QString()},
        {u"geçen hafta"_s, u"geçen hafta"_s},
    };
    for (const auto& d : durumlar) EXPECT_EQ(ic::iso_tarih(d.girdi), d.beklenen) << d.girdi.toStdString();
}

// Each malformed file must be refused with a message that starts with the file's name and says
// which part is wrong, since the user may have edited it by hand. A missing required key is
// reported by its quoted name alone, a wrong type by the place and the kind expected.
TEST(MaliyetDosyasi, BozukDosyalarDosyaAdiylaReddedilir) {
    QTemporaryDir tmp;
    const struct {
        const char* icerik;
        // Only the beginning of the message. For broken JSON the rest comes from the parser, and
        // its wording is not fixed here.
        const char* beklenen;
    } durumlar[] = {
        {R"({"bicim": "zembra-katalog-1"})",
         "m.zembra.json: ZEMBRA maliyet dosyası değil (biçim zembra-maliyet-1 bekleniyor)."},
        {R"([1])", "m.zembra.json: ZEMBRA maliyet dosyası değil (biçim zembra-maliyet-1 bekleniyor)."},
        {R"({"bicim": "zembra-maliyet-1", "kurlar": {"EUR": {"tarih": ""}}})", "m.zembra.json: 'kur'"},
        {R"({"bicim": "zembra-maliyet-1", "kurlar": {"EUR": {"kur": "abc"}}})",
         "m.zembra.json: kur EUR 'kur' sayı değil: abc"},
        {R"({"bicim": "zembra-maliyet-1", "kurlar": {"EUR": {"kur": null}}})",
         "m.zembra.json: kur EUR 'kur' sayı değil: null"},
        // Values that would stop every calculation are this file's fault alone.
        {R"({"bicim": "zembra-maliyet-1", "kurlar": {"EUR": {"kur": "1e30"}}})",
         "m.zembra.json: kur EUR 'kur' çok büyük: 1e30"},
        {R"({"bicim": "zembra-maliyet-1", "oranlar": {"kar": "1E+999999"}})",
         "m.zembra.json: oran 'kar' sayı değil: 1E+999999"},
        {R"({"bicim": "zembra-maliyet-1", "kurlar": {"EUR": 5}})", "m.zembra.json: kur EUR bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "kurlar": [1]})", "m.zembra.json: 'kurlar' bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "oranlar": "3"})", "m.zembra.json: 'oranlar' bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "oranlar": {"fire": null}})", "m.zembra.json: oran 'fire' sayı değil: null"},
        {R"({"bicim": "zembra-maliyet-1", "kalemler": ["a"]})", "m.zembra.json: 'kalemler' bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "kalemler": {"a": "fason"}})", "m.zembra.json: kalem a bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "kalemler": {"a": {"tur": [3]}}})", "m.zembra.json: kalem a 'tur' metin değil"},
        {R"({"bicim": "zembra-maliyet-1", "iscilik": [{"ad": "x", "saat": "1"}]})", "m.zembra.json: 'ucret'"},
        {R"({"bicim": "zembra-maliyet-1", "iscilik": [{"ad": {"x": 1}, "saat": "1", "ucret": "2"}]})",
         "m.zembra.json: işçilik satırı 'ad' metin değil"},
        {R"({"bicim": "zembra-maliyet-1", "iscilik": {"ad": "x"}})", "m.zembra.json: 'iscilik' bir liste değil"},
        {R"({"bicim": "zembra-maliyet-1", "ek_satirlar": [7]})", "m.zembra.json: ek satır bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "ek_satirlar": [{"tanim": "x", "tur": "diger"}]})", "m.zembra.json: 'tutar'"},
        {R"({"bicim": "zembra-maliyet-1", "kaynak": [1]})", "m.zembra.json: 'kaynak' bir nesne değil"},
        {R"({"bicim": "zembra-maliyet-1", "proje_kodu": [12]})", "m.zembra.json: 'proje_kodu' metin değil"},
        {"{\"bicim\": ", "Dosya okunamadı (m.zembra.json): "},
    };
    const QString yol = tmp.filePath(u"m.zembra.json"_s);
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.icerik);
        // One path is rewritten for all the cases, so the name in the messages stays the same and
        // each opening reads only its own case.
        test::dosya_yaz(yol, d.icerik);
        const std::string mesaj = hata_metni([&] { MaliyetDosyasi::ac(yol); });
        // Cuts the message to the length of the expected text. A shorter message is left whole and
        // then fails the comparison.
        EXPECT_EQ(mesaj.substr(0, std::string(d.beklenen).size()), d.beklenen);
    }
    // rfind with start position 0 can match only at the very beginning: it gives 0 if the message
    // starts with the text and npos otherwise. What follows the colon depends on the system.
    EXPECT_EQ(hata_metni([&] {
                  MaliyetDosyasi::ac(tmp.filePath(u"yok.zembra.json"_s));
              }).rfind("Dosya okunamadı (yok.zembra.json): ", 0),
              0u);
}

// Texts are taken without conversion: a number another program wrote there opens, in the form the
// sibling programs print it, and so does a rate date that is a number (kept as it is).
TEST(MaliyetDosyasi, MetinYerindekiSayiAcilir) {
    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"m.zembra.json"_s);
    // Numbers and a boolean stand where text belongs, in the project code, rate dates, labour
    // names and item fields. This differs from the lists and objects refused in the test before,
    // which have no sensible text form.
    test::dosya_yaz(yol, R"({"bicim": "zembra-maliyet-1", "kimlik": "k", "proje_kodu": 4711,
        "kurlar": {"EUR": {"kur": "35", "tarih": 20261119}, "USD": {"kur": "32", "tarih": 19.11}},
        "iscilik": [{"ad": 12.50, "saat": "1", "ucret": "2"}, {"ad": true, "saat": "1", "ucret": "2"}],
        "kalemler": {"a": {"tur": "fason", "para": 0.5, "not": 7, "esdeger": 1e3}}})");
    const MaliyetDosyasi d = MaliyetDosyasi::ac(yol);
    EXPECT_EQ(d.proje_kodu, u"4711"_s);
    EXPECT_EQ(d.kurlar.at(u"EUR"_s).tarih, u"20261119"_s);
    EXPECT_EQ(d.kurlar.at(u"USD"_s).tarih, u"19.11"_s);
    ASSERT_EQ(d.iscilik.size(), 2u);
    // The number's value is printed, not its spelling: 12.50 loses its zero here, and 1e3 becomes
    // 1000.0 below.
    EXPECT_EQ(d.iscilik[0].ad, u"12.5"_s);
    EXPECT_EQ(d.iscilik[1].ad, u"True"_s);
    const KalemAyari a = d.ayar(u"a"_s);
    EXPECT_EQ(a.para, u"0.5"_s);
    EXPECT_EQ(a.not_, u"7"_s);
    EXPECT_EQ(a.esdeger, u"1000.0"_s);
}

TEST(MaliyetDosyasi, JsonSayilariYazildigiKesinlikte) {
    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"m.zembra.json"_s);
    // The EUR rate has 20 significant digits and a double holds about 17, so the value survives
    // only if the decimal is built from the digits in the file. 0.1 has no exact double either.
    test::dosya_yaz(yol, R"({"bicim": "zembra-maliyet-1", "kimlik": "k",
        "kurlar": {"EUR": {"kur": 35.123456789012345678}},
        "oranlar": {"fire": 0.1, "kar": 1e1, "genel_gider": 7},
        "kalemler": {"a": {"birim_fiyat": 0.0}, "b": {"birim_fiyat": 12.50}, "c": {"birim_fiyat": false}},
        "kaynak": {"dosya": "l.csv", "oran": 2.5}})");
    const MaliyetDosyasi d = MaliyetDosyasi::ac(yol);
    EXPECT_EQ(d.kurlar.at(u"EUR"_s).kur, Ondalik("35.123456789012345678"));
    EXPECT_EQ(d.fire, Ondalik("0.1"));
    EXPECT_EQ(d.kar, Ondalik(10));
    EXPECT_EQ(d.genel_gider, Ondalik(7));
    EXPECT_FALSE(d.ayar(u"a"_s).birim_fiyat);  // a JSON zero is no price
    EXPECT_EQ(d.ayar(u"b"_s).birim_fiyat, Ondalik("12.5"));
    EXPECT_FALSE(d.ayar(u"c"_s).birim_fiyat);
    // The source block is passed through untouched, so its 2.5 is neither turned into text nor
    // into a decimal.
    EXPECT_EQ(d.kaynak.dump(), R"({"dosya":"l.csv","oran":2.5})");  // carried over as a number
}

TEST(MaliyetDosyasi, LevhaPlaniBaglantisi) {
    QTemporaryDir tmp;
    // With both paths empty there is nothing to link to, so the whole link is dropped on reading,
    // even though a checksum is present.
    const Json bos_plan =
        Json::parse(R"({"bicim": "zembra-maliyet-1", "levha_plani": {"dosya": "", "goreli": "", "sha256": "x"}})");
    EXPECT_TRUE(MaliyetDosyasi::sozlukten(bos_plan).levha_plani.empty());

    const QString plan = tmp.filePath(u"proje/XLSX DOSYALARI/a.levha.json"_s);
    test::dosya_yaz(plan, "{}");
    MaliyetDosyasi d;
    // Only the full path and the checksum are set. The relative path is worked out on saving,
    // because it depends on where the cost file goes.
    d.levha_plani.emplace(u"dosya"_s, plan);
    d.levha_plani.emplace(u"sha256"_s, u"ab"_s);
    d.kaydet(tmp.filePath(u"proje/m.zembra.json"_s));
    Json v = dosya::json_oku(*d.yol).first;
    // The relative path in the platform's syntax, as the documents hold it.
    const auto yerel = [](const char16_t* m) { return QDir::toNativeSeparators(QString::fromUtf16(m)).toStdString(); };
    // An ordered_json object compares its members in order, so "goreli" is also expected to come
    // last.
    EXPECT_EQ(v["levha_plani"],
              (Json{{"dosya", plan.toStdString()}, {"sha256", "ab"}, {"goreli", yerel(u"XLSX DOSYALARI/a.levha.json")}}));
    // Saved into a sibling folder, the relative path is computed anew: one step up and then down
    // into proje. Keeping the old value would point inside baska, where there is no plan.
    d.kaydet(tmp.filePath(u"baska/m.zembra.json"_s));
    v = dosya::json_oku(*d.yol).first;
    EXPECT_EQ(v["levha_plani"]["goreli"], yerel(u"../proje/XLSX DOSYALARI/a.levha.json"));

    // The whole project folder moved: the relative path finds the plan, the recorded one is stale.
    QDir(tmp.path()).rename(u"proje"_s, u"tasindi"_s);
    // This is the first save, which moved along with its folder. It holds the short relative path;
    // the second save still lies in baska.
    MaliyetDosyasi t = MaliyetDosyasi::ac(tmp.filePath(u"tasindi/m.zembra.json"_s));
    EXPECT_EQ(t.plan_yolu(), tmp.filePath(u"tasindi/XLSX DOSYALARI/a.levha.json"_s));
    // A file saved on the other kind of system: either separator leads to the plan.
    for (const QString& goreli : {u"XLSX DOSYALARI\\a.levha.json"_s, u"XLSX DOSYALARI/a.levha.json"_s}) {
        // insert_or_assign is needed because the opened file already has a "goreli", and emplace
        // would leave that one in place.
        t.levha_plani.insert_or_assign(u"goreli"_s, goreli);
        EXPECT_EQ(t.plan_yolu(), tmp.filePath(u"tasindi/XLSX DOSYALARI/a.levha.json"_s)) << goreli.toStdString();
    }
    // Without a path of its own the document has no folder to start from, so the recorded full
    // path is given back, although the rename has left nothing there.
    t.yol.reset();
    EXPECT_EQ(t.plan_yolu(), plan);
}

TEST(MaliyetDosyasi, AyarVeAyarla) {
    MaliyetDosyasi d;
    // Asking for an unknown item gives an empty setting and must not create an entry or mark the
    // document; otherwise merely looking at an item would ask the user to save.
    EXPECT_TRUE(d.ayar(u"x"_s).bos_mu());
    EXPECT_TRUE(d.kalemler.empty());
    EXPECT_FALSE(d.degisti);

    d.ayarla(u"x"_s, KalemAyari{{}, {}, u"EUR"_s, {}, u"e"_s});  // a currency alone is empty
    EXPECT_TRUE(d.kalemler.empty());
    EXPECT_TRUE(d.degisti);

    liste::Kalem parca;
    parca.tip = u"uretim"_s;
    parca.tanim = u"Parça"_s;
    // With the item passed in, the equivalence key is taken from the item and not from the
    // setting. A produced part gets none, so "eski|kg" disappears.
    d.ayarla(u"x"_s, KalemAyari{u"fason"_s, {}, {}, {}, u"eski|kg"_s}, &parca);
    EXPECT_EQ(d.ayar(u"x"_s).esdeger, QString());
    liste::Kalem hm = parca;
    hm.tip = u"hammadde"_s;
    hm.birim = u"KGM"_s;
    d.ayarla(u"y"_s, KalemAyari{{}, {}, {}, u"not"_s, {}}, &hm);
    // For raw material the key is the description in lower case, a bar and the unit's short name:
    // "Parça" with KGM gives "parça|kg".
    EXPECT_EQ(d.ayar(u"y"_s).esdeger, u"parça|kg"_s);
    // Replaces the setting of x, which was stored before y. Erasing and inserting again would move
    // it behind y.
    d.ayarla(u"x"_s, KalemAyari{u"diger"_s});
    EXPECT_EQ(d.kalemler.begin()->first, u"x"_s);  // an existing key keeps its place
}

TEST(MaliyetDosyasi, BaskasiDegistirinceKaydetmeSorar) {
    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"m.zembra.json"_s);
    MaliyetDosyasi d;
    d.kaydet(yol);
    // A copy of the mark the document keeps of the file it last wrote. It must be unchanged after
    // a refused save, or the next save would overwrite the other program's content without asking.
    const auto iz = d.iz;
    test::dosya_yaz(yol, "{\"baskasi\": 1}\n");
    d.degisti = true;
    // The same file under another spelling is still the same file.
    const QString dolambacli = tmp.path() + u"/./m.zembra.json"_s;
    // A refusal leaves the document as it was: still changed, the same mark, the same path and not
    // the roundabout spelling.
    EXPECT_THROW(d.kaydet(dolambacli), DegistiHatasi);
    EXPECT_TRUE(d.degisti);
    EXPECT_EQ(d.iz, iz);
    EXPECT_EQ(d.yol, yol);
    // The second argument says to overwrite anyway. Only this successful save clears degisti.
    EXPECT_EQ(d.kaydet(yol, true), yol);
    EXPECT_FALSE(d.degisti);

    test::dosya_yaz(yol, "{\"baskasi\": 2}\n");
    const QString diger = tmp.filePath(u"diger.zembra.json"_s);
    EXPECT_EQ(d.kaydet(diger), diger);  // another path: no question
}

TEST(MaliyetDosyasi, ListeAdiYalnizcaSonBilesen) {
    QTemporaryDir tmp;
    MaliyetDosyasi d;
    // The path is set without a file being written, because both functions under test work on
    // names and the existence of a file plays no part.
    d.yol = tmp.filePath(u"m.zembra.json"_s);
    const struct {
        // Names that could lead out of the cost file's folder give no result: a path with a
        // separator of either kind, or "..". An empty name and a value that is not text are
        // treated alike. The backslash case must be refused on systems where it is an ordinary
        // character too.
        Json dosya;
        std::optional<QString> ad;
    } durumlar[] = {
        {"liste.ezl.json", u"liste.ezl.json"_s},
        {"../../gizli.ezl.json", std::nullopt},
        {"alt/liste.ezl.json", std::nullopt},
        {"C:\\x\\liste.csv", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
        {5, std::nullopt},
    };
    for (const auto& c : durumlar) {
        SCOPED_TRACE(c.dosya.dump());
        d.kaynak = Json{{"dosya", c.dosya}};
        EXPECT_EQ(d.kaynak_adi(), c.ad);
        // The list is looked for right beside the cost file, and a refused name gives no path at
        // all instead of the bare folder.
        EXPECT_EQ(d.liste_yolu(), c.ad ? std::optional(tmp.filePath(*c.ad)) : std::nullopt);
    }
}
