// Catalogue records, supplier choice, editing rules and matching.

#include "zm/kardes/ezl_bag.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/katalog/katalog_paylas.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/liste/liste.h"

#include <gtest/gtest.h>
#include <functional>

// Records are written with designated initializers naming only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::katalog;
using json = nlohmann::ordered_json;

namespace {

// Builds decimals from text, so that scale and exponent, as in 12.50 or 1E+3, reach the type as
// written.
Ondalik D(const char* s) { return Ondalik(std::string_view(s)); }

// The catalogue holds its records by shared pointer, so a test can keep the pointer and see later
// changes to the record.
KayitP yeni(Kayit k) { return std::make_shared<Kayit>(std::move(k)); }

// Asks the validator plug-in for the matching key of maker and order number, so expected
// identities follow its rule and are not written out here.
QString anahtar(const QString& uretici, const QString& siparis_no) {
    return ezl_bag::modul().eslesme_anahtari(uretici, siparis_no);
}

// Member names in stored order; the ordered JSON type keeps insertion order, which makes the
// file's field order testable.
std::vector<std::string> anahtarlar(const json& j) {
    std::vector<std::string> a;
    for (auto it = j.begin(); it != j.end(); ++it) a.push_back(it.key());
    return a;
}

}  // namespace

TEST(Kayit, DosyaNesnesiAlanSirasiVeBosAlanlar) {
    Kayit k;
    k.siparis_no = u"S-1"_s;
    // Empty fields are left out. The currency appears because a new record starts with TRY.
    EXPECT_EQ(anahtarlar(k.sozluk()), (std::vector<std::string>{"siparis_no", "para"}));

    k.para.clear();
    EXPECT_FALSE(k.sozluk().contains("para"));
    // An empty currency is not written either, and reading fills in TRY, so the empty value does
    // not survive a round trip.
    EXPECT_EQ(Kayit::sozlukten(k.sozluk()).para, u"TRY"_s);

    // Positional, so the values follow the declaration order of the fields, and every field is
    // filled.
    Kayit tam{u"K"_s,   u"U"_s,    u"S"_s, u"T"_s,   u"adet"_s,       D("6"), D("12.50"),
              u"EUR"_s, D("1E+3"), D("0"), u"Ted"_s, u"2025-01-05"_s, u"n"_s, true};
    const json d = tam.sozluk();
    EXPECT_EQ(anahtarlar(d),
              (std::vector<std::string>{"kod", "uretici", "siparis_no", "tanim", "birim", "paket", "birim_fiyat", "para",
                                        "liste_fiyati", "iskonto_yuzde", "tedarikci", "tarih", "not", "tercih"}));
    EXPECT_EQ(d["birim_fiyat"], "12.50");
    // Numbers are written as plain text: 1E+3 becomes 1000 and 12.50 keeps its last zero. A zero
    // discount is a value and is written, unlike an absent one.
    EXPECT_EQ(d["liste_fiyati"], "1000");
    EXPECT_EQ(d["iskonto_yuzde"], "0");
    EXPECT_EQ(d["tercih"], true);
    const Kayit geri = Kayit::sozlukten(d);
    EXPECT_EQ(geri, tam);
    // Checked apart from the comparison above, since 12.5 and 12.50 are equal in value and just
    // the scale tells them apart.
    EXPECT_EQ(geri.birim_fiyat->ondalik_basamak(), 2);
}

TEST(Kayit, MetinlerKirpilarakOkunur) {
    Kayit k;
    k.not_ = u"   "_s;
    // Writing keeps the blanks; trimming happens on reading, so a note of blanks comes back empty.
    EXPECT_EQ(k.sozluk()["not"], "   ");
    EXPECT_EQ(Kayit::sozlukten(k.sozluk()).not_, QString());
    EXPECT_EQ(Kayit::sozlukten(json{{"kod", "  K 1  "}}).kod, u"K 1"_s);
    // A member with an unknown name is ignored.
    EXPECT_EQ(Kayit::sozlukten(json{{"kod", "K"}, {"baska", 1}}), (Kayit{.kod = u"K"_s}));
}

TEST(Kayit, SayiVeTercihUyeleri) {
    // Texts and JSON numbers are both accepted, with blanks around a text allowed. Null means no
    // price, the same as a missing member, but an empty text is an error.
    struct Durum {
        const char* ad;
        json uye;
        std::optional<Ondalik> beklenen;
        bool hata;
    } durumlar[] = {
        {"metin", " 12.50 ", D("12.50"), false}, {"üslü", "1E+3", D("1000"), false},
        {"eksi", "-3", D("-3"), false},          {"JSON tamsayı", 7, D("7"), false},
        {"JSON kesir", 12.5, D("12.5"), false},  {"boş metin", "", std::nullopt, true},
        {"sözcük", "abc", std::nullopt, true},   {"doğruluk", true, std::nullopt, true},
        {"null", nullptr, std::nullopt, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const json j{{"kod", "K"}, {"birim_fiyat", d.uye}};
        if (d.hata) {
            EXPECT_THROW(Kayit::sozlukten(j), DegerHatasi);
            continue;
        }
        EXPECT_EQ(Kayit::sozlukten(j).birim_fiyat, d.beklenen);
    }
    EXPECT_EQ(Kayit::sozlukten(json{{"kod", "K"}}).birim_fiyat, std::nullopt);

    // The preference is set by the JSON value true alone: the number 1 and the text "true" do not
    // count and raise no error.
    for (const json& t : {json(1), json("true"), json(false)})
        EXPECT_FALSE(Kayit::sozlukten(json{{"tercih", t}}).tercih) << t.dump();
    EXPECT_TRUE(Kayit::sozlukten(json{{"tercih", true}}).tercih);
    // A record must be a JSON object.
    EXPECT_THROW(Kayit::sozlukten(json(3)), DegerHatasi);
}

TEST(Kayit, Kimlikler) {
    const QString ea = anahtar(u"Festo"_s, u"DSNU 20"_s);
    // Guards for the table: this pair must have a key, and an order number without a maker must
    // have none, otherwise the cases would not reach the branches they are meant for.
    ASSERT_FALSE(ea.isEmpty());
    ASSERT_TRUE(anahtar(QString(), u"Ab 12"_s).isEmpty());
    // The code decides the identity, then the key of maker and order number, then the folded order
    // number: "Ab 12" gives s:ab12. The full identity adds a bar and the folded supplier, "ABC
    // Ltd" becoming abcltd, and the bar stays when there is no supplier. A maker alone gives no
    // identity at all.
    struct Durum {
        Kayit kayit;
        QString kimlik;
        QString tam;
    } durumlar[] = {
        {{.kod = u"K 1"_s, .uretici = u"Festo"_s, .siparis_no = u"DSNU 20"_s}, u"k:K 1"_s, u"k:K 1|"_s},
        {{.uretici = u"Festo"_s, .siparis_no = u"DSNU 20"_s, .tedarikci = u"ABC Ltd"_s},
         u"e:"_s + ea,
         u"e:"_s + ea + u"|abcltd"_s},
        {{.siparis_no = u"Ab 12"_s, .tedarikci = u"abc ltd"_s}, u"s:ab12"_s, u"s:ab12|abcltd"_s},
        {{.uretici = u"Festo"_s}, QString(), QString()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kimlik.toStdString());
        EXPECT_EQ(d.kayit.kimlik(), d.kimlik);
        EXPECT_EQ(d.kayit.tam_kimlik(), d.tam);
    }
}

TEST(Kayit, AlanMetni) {
    const Kayit k{.kod = u"K"_s, .tercih = true};
    // The result is a variant: text fields, the currency and the preference come as QString,
    // number fields as an optional decimal.
    EXPECT_EQ(std::get<QString>(alan_metni(k, u"tercih"_s)), u"evet"_s);
    EXPECT_EQ(std::get<QString>(alan_metni(Kayit{}, u"tercih"_s)), QString());
    EXPECT_EQ(std::get<std::optional<Ondalik>>(alan_metni(k, u"birim_fiyat"_s)), std::nullopt);
    EXPECT_EQ(std::get<QString>(alan_metni(k, u"para"_s)), u"TRY"_s);
    // An unknown field name is refused rather than answered with an empty text.
    EXPECT_THROW(alan_metni(k, u"yok"_s), DegerHatasi);
    // As many as the members the fully filled record writes above.
    EXPECT_EQ(GORUNEN.size(), 14u);
    EXPECT_EQ(SAYI_ALANLARI, (std::vector<QString>{u"paket"_s, u"birim_fiyat"_s, u"liste_fiyati"_s, u"iskonto_yuzde"_s}));
}

TEST(Sec, TedarikciSecimi) {
    // A record with code K; leaving out the price makes one that cannot be compared.
    const auto K = [](std::optional<const char*> fiyat, const char* para = "TRY", bool tercih = false) {
        Kayit k{.kod = u"K"_s, .para = QString::fromUtf8(para), .tercih = tercih};
        if (fiyat) k.birim_fiyat = D(*fiyat);
        return yeni(k);
    };
    const Kurlar eur35{{u"EUR"_s, D("35")}};
    const Kurlar eur30{{u"EUR"_s, D("30")}};
    // A preferred record wins even without a price, and the first of two preferred ones is taken.
    // Otherwise prices are compared in lira: 3 EUR is 105 at a rate of 35 and loses to 100, but 90
    // at a rate of 30 and wins. Records that share one currency need no rate. A record without a
    // needed rate drops out, which the reason text mentions, and if nothing can be compared the
    // first priced record is taken. Equal prices go to the earlier record, and lower-case "try" is
    // a currency without a rate.
    struct Durum {
        const char* ad;
        Kayitlar liste;
        Kurlar kurlar;
        std::size_t secilen;
        QString neden;
    } durumlar[] = {
        {"tercihli fiyatsız", {K("5"), K(std::nullopt, "TRY", true)}, {}, 1, u"tercih"_s},
        {"iki tercih", {K("5"), K("9", "TRY", true), K("1", "TRY", true)}, {}, 1, u"tercih"_s},
        {"hiç fiyat yok", {K(std::nullopt), K(std::nullopt)}, {}, 0, u"fiyatsız"_s},
        {"tek fiyatlı", {K(std::nullopt), K("7"), K(std::nullopt)}, {}, 1, u"en ucuz"_s},
        {"TRY 100 / 3 EUR @35", {K("100"), K("3", "EUR")}, eur35, 0, u"en ucuz"_s},
        {"TRY 100 / 3 EUR @30", {K("100"), K("3", "EUR")}, eur30, 1, u"en ucuz"_s},
        {"eşit fiyat", {K("100"), K("100.00")}, {}, 0, u"en ucuz"_s},
        {"tek para kursuz", {K("3", "EUR"), K("2", "EUR")}, {}, 1, u"en ucuz"_s},
        {"kur yok", {K("2", "EUR"), K("100")}, {}, 1, u"en ucuz, kur yok"_s},
        {"karşılaştırılamadı", {K(std::nullopt), K("2", "EUR"), K("1", "USD")}, {}, 1, u"karşılaştırılamadı"_s},
        {"sıfır fiyat", {K("1"), K("0", "EUR")}, eur30, 1, u"en ucuz"_s},
        {"TRY kuru yok sayılır", {K("100"), K("3", "EUR")}, {{u"TRY"_s, D("0.01")}, {u"EUR"_s, D("35")}}, 0, u"en ucuz"_s},
        {"küçük harf try", {K("1", "try"), K("5")}, {}, 1, u"en ucuz, kur yok"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto [kayit, neden] = sec(d.liste, d.kurlar);
        // Compares pointers, so the very record from the list must come back, not an equal copy.
        EXPECT_EQ(kayit, d.liste[d.secilen]);
        EXPECT_EQ(neden, d.neden);
    }
    // No lira value without a price, nor without a rate for a foreign currency: 3 EUR gives 105 at
    // 35 and nothing when the rate is absent.
    EXPECT_EQ(tl_karsiligi(*K(std::nullopt)), std::nullopt);
    EXPECT_EQ(tl_karsiligi(*K("3", "EUR"), eur35), D("105"));
    EXPECT_EQ(tl_karsiligi(*K("3", "EUR")), std::nullopt);
}

TEST(Duzen, SayiDenetle) {
    // A negative value is refused for these fields, zero for the package size alone. Minus zero
    // passes as zero, and a discount has no upper limit here.
    struct Durum {
        const char* alan;
        const char* deger;
        QString hata;
    } durumlar[] = {
        {"paket", "0.00", u"Boy / paket sıfır olamaz (boş bırakın)"_s},
        {"paket", "-1", u"Boy / paket eksi olamaz"_s},
        {"birim_fiyat", "0", QString()},
        {"birim_fiyat", "-0", QString()},
        {"liste_fiyati", "-0.01", u"Liste fiyatı eksi olamaz"_s},
        {"iskonto_yuzde", "-5", u"İskonto % eksi olamaz"_s},
        {"iskonto_yuzde", "150", QString()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.alan) + " " + d.deger);
        const QString alan_adi = QString::fromUtf8(d.alan);
        if (d.hata.isEmpty()) {
            EXPECT_EQ(sayi_denetle(alan_adi, D(d.deger)), D(d.deger));
            continue;
        }
        try {
            sayi_denetle(alan_adi, D(d.deger));
            ADD_FAILURE();
        } catch (const DegerHatasi& e) {
            EXPECT_EQ(e.mesaj(), d.hata);
        }
    }
    // An absent number passes unchecked, which is how a field is left blank.
    EXPECT_EQ(sayi_denetle(u"paket"_s, std::nullopt), std::nullopt);
}

TEST(Duzen, ParaCoz) {
    // Blank text gives the default. Symbols and currency names are recognised in any case, Turkish
    // dotted capitals included, and an unknown word of three letters is accepted as a code in
    // capitals: xyz becomes XYZ.
    struct Durum {
        QString metin;
        QString varsayilan;
        QString beklenen;
    } durumlar[] = {
        {QString(), u"TRY"_s, u"TRY"_s},        {u"  "_s, u"EUR"_s, u"EUR"_s},
        {u" € "_s, u"TRY"_s, u"EUR"_s},         {u"ABD DOLARI"_s, u"TRY"_s, u"USD"_s},
        {u"türk lirası"_s, u"TRY"_s, u"TRY"_s}, {u"TÜRK LİRASI"_s, u"TRY"_s, u"TRY"_s},
        {u"jpy"_s, u"TRY"_s, u"JPY"_s},         {u"isviçre frangı"_s, u"TRY"_s, u"CHF"_s},
        {u"₺"_s, u"EUR"_s, u"TRY"_s},           {u"xyz"_s, u"TRY"_s, u"XYZ"_s},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(para_coz(d.metin, d.varsayilan), d.beklenen) << d.metin.toStdString();
    // Refused texts: a code with a sign, a word that is neither a name nor three letters long, and
    // digits. The message quotes the text without its leading blank.
    for (const QString& kotu : {u"US$"_s, u"dolarlar"_s, u"12"_s}) {
        try {
            para_coz(u" "_s + kotu);
            ADD_FAILURE() << kotu.toStdString();
        } catch (const DegerHatasi& e) {
            EXPECT_EQ(e.mesaj(), u"para birimi tanınmadı: \""_s + kotu + u'"');
        }
    }
}

namespace {

// Five records with different codes, so none clashes with another. Just A, at position 0, is
// preferred; A, C and E have suppliers, which the duplicate tests below rely on.
Katalog ornek_katalog() {
    return Katalog({
        yeni({.kod = u"A"_s, .tedarikci = u"ABC Ltd"_s, .tercih = true}),
        yeni({.kod = u"B"_s}),
        yeni({.kod = u"C"_s, .tedarikci = u"X"_s}),
        yeni({.kod = u"D"_s}),
        yeni({.kod = u"E"_s, .tedarikci = u"Y"_s}),
    });
}

// Returns the refusal's text, or an empty string when nothing was thrown, so an expected message
// also proves that the call was refused. Other exception types pass through.
QString mesaj(const std::function<void()>& f) {
    try {
        f();
    } catch (const DegerHatasi& e) {
        return e.mesaj();
    }
    return {};
}

}  // namespace

TEST(Duzen, EkleReddeder) {
    Katalog k = ornek_katalog();
    EXPECT_EQ(mesaj([&] { k.ekle(yeni({.uretici = u"Festo"_s})); }), u"Kayıtta kod ya da sipariş no olmalı."_s);
    // Suppliers are compared in folded form: "abc  ltd" is the same supplier as "ABC Ltd".
    EXPECT_EQ(mesaj([&] { k.ekle(yeni({.kod = u"A"_s, .tedarikci = u"abc  ltd"_s})); }),
              u"Bu kalem bu tedarikçiyle katalogda zaten var."_s);
    // Two records without a supplier count as having the same one.
    EXPECT_EQ(mesaj([&] { k.ekle(yeni({.kod = u"B"_s})); }), u"Bu kalem bu tedarikçiyle katalogda zaten var."_s);
    EXPECT_EQ(k.kayitlar().size(), 5u);
    // A refused record must not mark the catalogue as changed.
    EXPECT_FALSE(k.degisti);

    k.ekle(yeni({.kod = u"A"_s, .tedarikci = u"Başka"_s}));
    EXPECT_EQ(k.kayitlar().size(), 6u);
    EXPECT_TRUE(k.degisti);
    // The same code from another supplier is a new record, and as it is not preferred it leaves
    // A's preference alone.
    EXPECT_TRUE(k.kayitlar()[0]->tercih);
}

TEST(Duzen, TercihliEklemeOncekiTercihiKaldirir) {
    Katalog k = ornek_katalog();
    auto r = yeni({.kod = u"A"_s, .tedarikci = u"Z"_s, .tercih = true});
    k.ekle(r);
    EXPECT_TRUE(r->tercih);
    // The newcomer takes the preference over from the earlier record of the same item. This is an
    // ordinary edit, so no warning is recorded.
    EXPECT_FALSE(k.kayitlar()[0]->tercih);
    EXPECT_TRUE(k.uyarilar.isEmpty());
}

TEST(Duzen, Guncelle) {
    Katalog k = ornek_katalog();
    // Edits a copy and swaps it in, as the catalogue's records are shared.
    Kayit degisik = *k.kayitlar()[4];
    degisik.tanim = u"yeni tanım"_s;
    // The new record has the same identity and supplier as the one it replaces; that must not
    // count as a duplicate.
    k.guncelle(4, yeni(degisik));
    EXPECT_EQ(k.kayitlar()[4]->tanim, u"yeni tanım"_s);

    const KayitP onceki = k.kayitlar()[4];
    k.degisti = false;
    // C from supplier X already stands at position 2, so position 4 cannot become it; the old
    // record stays in place by pointer.
    EXPECT_EQ(mesaj([&] { k.guncelle(4, yeni({.kod = u"C"_s, .tedarikci = u"x"_s})); }),
              u"Bu kalem bu tedarikçiyle katalogda başka bir kayıtta var."_s);
    EXPECT_EQ(k.kayitlar()[4], onceki);
    EXPECT_FALSE(k.degisti);

    // Out of range: refused before anything changes.
    for (qsizetype i : {qsizetype(-1), qsizetype(5)}) {
        // Messages count from one: position -1 is reported as 0 and position 5 as 6.
        EXPECT_EQ(mesaj([&] { k.guncelle(i, yeni({.kod = u"Q"_s})); }),
                  u"Katalogda "_s + QString::number(i + 1) + u". kayıt yok."_s);
        // Position 0 is valid, but the bad one beside it must stop the whole deletion, which the
        // size check after the loop confirms.
        EXPECT_EQ(mesaj([&] { k.sil({0, i}); }), u"Katalogda "_s + QString::number(i + 1) + u". kayıt yok."_s);
    }
    EXPECT_EQ(k.kayitlar().size(), 5u);
    EXPECT_FALSE(k.degisti);
}

TEST(Duzen, SilTekrarlananKonumlar) {
    Katalog k = ornek_katalog();
    // Positions refer to the list before the deletion, in any order, and a repeated one counts
    // once: B and D go, and E does not slip into the place of a removed record.
    k.sil({3, 1, 3});
    ASSERT_EQ(k.kayitlar().size(), 3u);
    EXPECT_EQ(k.kayitlar()[0]->kod, u"A"_s);
    EXPECT_EQ(k.kayitlar()[1]->kod, u"C"_s);
    EXPECT_EQ(k.kayitlar()[2]->kod, u"E"_s);
    EXPECT_TRUE(k.degisti);
}

TEST(Katalog, TercihKuraliKurulusta) {
    // One item from three suppliers, with the first and third marked as preferred. The first keeps
    // the mark, and the warning shows a dash for its missing supplier.
    Katalog k({yeni({.kod = u"K"_s, .tercih = true}), yeni({.kod = u"K"_s, .tedarikci = u"B"_s}),
               yeni({.kod = u"K"_s, .tedarikci = u"C"_s, .tercih = true})});
    EXPECT_TRUE(k.kayitlar()[0]->tercih);
    EXPECT_FALSE(k.kayitlar()[2]->tercih);
    EXPECT_EQ(k.uyarilar, QStringList{u"K: birden çok tercih edilen tedarikçi vardı; ilki (—) kaldı."_s});
    // Clearing the surplus mark while building does not count as a change by the user.
    EXPECT_FALSE(k.degisti);
    EXPECT_EQ(k.ad(), u"Yeni katalog"_s);

    // A preferred record put in later takes the preference from the first.
    auto r = yeni({.kod = u"K"_s, .tedarikci = u"B"_s, .tercih = true});
    k.guncelle(1, r);
    EXPECT_FALSE(k.kayitlar()[0]->tercih);
    EXPECT_TRUE(r->tercih);
}

TEST(Bul, EslesmeTurleri) {
    const QString festo = anahtar(u"Festo"_s, u"DSNU 20"_s);
    // Positions 0 and 1 share a code. Positions 3 and 4 share an order number but not an identity,
    // since 4 has a code. Positions 5 and 6 are one item once case and blanks are folded, and 7
    // has no identity.
    Katalog k({
        yeni({.kod = u"KOD-1"_s, .siparis_no = u"SN-9"_s, .birim_fiyat = D("5"), .tedarikci = u"A"_s}),
        yeni({.kod = u"KOD-1"_s, .birim_fiyat = D("4"), .tedarikci = u"B"_s}),
        yeni({.kod = u"KOD-2"_s, .uretici = u"Festo"_s, .siparis_no = u"DSNU 20"_s}),
        yeni({.siparis_no = u"ortak"_s, .tedarikci = u"A"_s}),
        yeni({.kod = u"KOD-3"_s, .siparis_no = u"ORTAK"_s}),
        yeni({.siparis_no = u"tek 1"_s, .birim_fiyat = D("3"), .tedarikci = u"A"_s}),
        yeni({.siparis_no = u"TEK1"_s, .birim_fiyat = D("2"), .tedarikci = u"B"_s}),
        yeni({.uretici = u"Festo"_s}),
    });
    const auto& r = k.kayitlar();
    // A text given as a code can also be found as an order number. An order number that leads to
    // two identities is ambiguous and gives no candidates: "Ortak" matches positions 3 and 4. In
    // the case after it, the code "tek1" still decides.
    struct Durum {
        const char* ad;
        QString kod, uretici, siparis_no;
        Kayitlar beklenen;
        QString tur;
    } durumlar[] = {
        {"kod", u"KOD-1"_s, {}, {}, {r[0], r[1]}, u"kod"_s},
        {"kod harf farkı, sipariş no olarak", u"sn-9"_s, {}, {}, {r[0]}, u"sipariş no"_s},
        {"anahtar kodlu kaydı da bulur", {}, u"Festo"_s, u"DSNU20"_s, {r[2]}, u"üretici + sipariş no"_s},
        {"iki kimlikte sipariş no", {}, {}, u"Ortak"_s, {}, QString()},
        {"sipariş no belirsiz, kod tek", u"tek1"_s, {}, u"ortak"_s, {r[5], r[6]}, u"sipariş no"_s},
        {"hepsi boş", {}, {}, {}, {}, QString()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto [liste, tur] = k.adaylar(d.kod, d.uretici, d.siparis_no);
        EXPECT_EQ(liste, d.beklenen);
        EXPECT_EQ(tur, d.tur);
    }
    EXPECT_FALSE(festo.isEmpty());

    // Price 4 beats 5. The reason and the number of suppliers are added where there was a choice
    // to make; a single candidate gives just the kind of match.
    EXPECT_EQ(k.bul(u"KOD-1"_s), (std::pair<KayitP, QString>{r[1], u"kod · en ucuz, 2 tedarikçi"_s}));
    EXPECT_EQ(k.bul(u"KOD-2"_s), (std::pair<KayitP, QString>{r[2], u"kod"_s}));
    EXPECT_EQ(k.bul(QString(), QString(), u"tek1"_s),
              (std::pair<KayitP, QString>{r[6], u"sipariş no · en ucuz, 2 tedarikçi"_s}));
    EXPECT_EQ(k.bul(u"YOK"_s), (std::pair<KayitP, QString>{nullptr, QString()}));

    // The candidates come back as a copy: clearing it must not empty the catalogue's own index.
    auto [kopya, tur] = k.adaylar(u"KOD-1"_s);
    kopya.clear();
    EXPECT_EQ(k.adaylar(u"KOD-1"_s).first.size(), 2u);

    const Gruplar g = k.gruplar();
    // Two groups of two records and four of one, counting the group with the empty identity.
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g.at(u"k:KOD-1"_s), (std::vector<qsizetype>{0, 1}));
    EXPECT_EQ(g.at(u"s:tek1"_s), (std::vector<qsizetype>{5, 6}));
    EXPECT_EQ(g.at(QString()), (std::vector<qsizetype>{7}));
    // Groups are not sorted by identity, or the empty one would come first; the group of the first
    // record leads.
    EXPECT_EQ(g.begin()->first, u"k:KOD-1"_s);
}

TEST(Bul, DizinDegisiklikleIzlenir) {
    Katalog k;
    // Lookups on an empty catalogue give empty results, not errors.
    EXPECT_EQ(k.adaylar(u"A"_s), (std::pair<Kayitlar, QString>{}));
    EXPECT_EQ(k.bul(u"A"_s).first, nullptr);
    EXPECT_TRUE(k.gruplar().empty());

    // Each change is seen by the next lookup although both indexes were built before it, and
    // gives the catalogue a new stamp.
    const auto kodlar = [&k] {
        QStringList s;
        for (const QString& kod : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            if (k.adaylar(kod).second == u"kod"_s) s << kod;
        return s;
    };
    // Lists the identities found through the description index; "Vida" also finds "vida".
    const auto vidalar = [&k] {
        QStringList s;
        for (const auto& [kimlik, kayitlar] : k.esdeger_adaylari(u"Vida"_s)) s << kimlik;
        return s;
    };
    // The steps build on each other in one catalogue: A is added, B replaces it, then C replaces B
    // while D is appended, and finally D at position 1 is deleted. C has no description, so the
    // last step leaves nothing for the description lookup.
    struct Adim {
        const char* ad;
        std::function<void()> degistir;
        QStringList kodlu, vidali;
    } adimlar[] = {
        {"ekle", [&] { k.ekle(yeni({.kod = u"A"_s, .tanim = u"vida"_s})); }, {u"A"_s}, {u"k:A"_s}},
        {"guncelle", [&] { k.guncelle(0, yeni({.kod = u"B"_s, .tanim = u"vida"_s})); }, {u"B"_s}, {u"k:B"_s}},
        {"toplu_yaz",
         [&] {
             k.toplu_yaz({{0, yeni({.kod = u"C"_s})}}, {yeni({.kod = u"D"_s, .tanim = u"vida"_s})});
         },
         {u"C"_s, u"D"_s},
         {u"k:D"_s}},
        {"sil", [&] { k.sil({1}); }, {u"C"_s}, {}},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.ad);
        // Builds the indexes before the change; without this the step would not show that an index
        // already in use is renewed.
        hazirla(k);
        const std::uint64_t once = k.degisim();
        // Cleared each round, so the check at the end speaks for this step alone.
        k.degisti = false;
        a.degistir();
        EXPECT_EQ(kodlar(), a.kodlu);
        EXPECT_EQ(vidalar(), a.vidali);
        EXPECT_NE(k.degisim(), once);
        EXPECT_TRUE(k.degisti);
    }
}

TEST(Duzen, FiyatsizlarBilinmeyenKimliklerleEklenir) {
    Katalog k({yeni({.kod = u"A"_s, .birim_fiyat = D("5"), .tedarikci = u"T"_s})});
    const auto kalem = [](QString kod, QString uretici, QString siparis_no) {
        liste::Kalem m;
        m.kod = std::move(kod);
        m.uretici = std::move(uretici);
        m.siparis_no = std::move(siparis_no);
        m.tanim = u"Silindir"_s;
        m.birim = u"adet"_s;
        return m;
    };
    // One item already in the catalogue by code, one with a code as well as maker and order
    // number, one known by maker and order number, and one with a maker alone, which has no
    // identity.
    const liste::Kalem bilinen = kalem(u"A"_s, {}, {}), kodlu = kalem(u"B"_s, u"SMC"_s, u"V1"_s),
                       markali = kalem({}, u"Festo"_s, u"DSNU 20"_s), kimliksiz = kalem({}, u"Festo"_s, {});

    const std::uint64_t once = k.degisim();
    // With nothing to add, neither the stamp nor the changed flag may move.
    EXPECT_EQ(fiyatsizlari_ekle(k, {&bilinen, &kimliksiz}), 0);
    EXPECT_EQ(k.degisim(), once);
    EXPECT_FALSE(k.degisti);

    // Five items, two additions: the known and the unidentifiable item are passed over, and the
    // one listed twice is added once.
    EXPECT_EQ(fiyatsizlari_ekle(k, {&bilinen, &kodlu, &markali, &kodlu, &kimliksiz}), 2);
    EXPECT_TRUE(k.degisti);
    ASSERT_EQ(k.kayitlar().size(), 3u);
    // A code is the whole identity: the maker and order number of a coded item stay out.
    EXPECT_EQ(*k.kayitlar()[1], (Kayit{.kod = u"B"_s, .tanim = u"Silindir"_s, .birim = u"adet"_s}));
    EXPECT_EQ(*k.kayitlar()[2],
              (Kayit{.uretici = u"Festo"_s, .siparis_no = u"DSNU 20"_s, .tanim = u"Silindir"_s, .birim = u"adet"_s}));
    // The added record can be found at once, and "DSNU20" matches the stored "DSNU 20".
    EXPECT_EQ(k.adaylar({}, u"Festo"_s, u"DSNU20"_s).first, (Kayitlar{k.kayitlar()[2]}));
    // A second run finds both identities in the catalogue and adds nothing.
    EXPECT_EQ(fiyatsizlari_ekle(k, {&kodlu, &markali}), 0);
}

TEST(Esdeger, TanimVeMarkasizKayitlar) {
    // Descriptions are compared without regard to case. Unbranded records are compared by order
    // number instead, where blanks do not matter but a hyphen does, so position 3 stays out.
    // Position 4 has a maker and position 7 a description of blanks, so neither may match.
    Katalog k({
        yeni({.kod = u"P1"_s, .tanim = u"kutu profil s235 40X40X3"_s, .tedarikci = u"A"_s}),
        yeni({.uretici = u"markasız"_s, .siparis_no = u"S235 40x40x3"_s}),
        yeni({.uretici = liste::MARKASIZ, .siparis_no = u"S23540x40x3"_s, .tedarikci = u"B"_s}),
        yeni({.uretici = liste::MARKASIZ, .siparis_no = u"S235-40x40x3"_s}),
        yeni({.uretici = u"Festo"_s, .siparis_no = u"S235 40x40x3"_s}),
        yeni({.kod = u"P1"_s, .tanim = u"Kutu Profil S235 40x40x3"_s, .tedarikci = u"C"_s}),
        yeni({.kod = u"P2"_s,
              .uretici = liste::MARKASIZ,
              .siparis_no = u"S235 40x40x3"_s,
              .tanim = u"Kutu profil S235 40x40x3"_s}),
        yeni({.kod = u"P3"_s, .tanim = u"   "_s}),
    });
    const auto& r = k.kayitlar();
    // Two ways lead to a match: the whole description, and for unbranded records the part of it
    // from the material on, here "S235 40x40x3".
    const Esdegerler e = k.esdeger_adaylari(u"Kutu profil S235 40x40x3"_s, u"S235"_s);
    ASSERT_EQ(e.size(), 3u);
    auto it = e.begin();
    EXPECT_EQ(it->first, u"k:P1"_s);
    EXPECT_EQ(it->second, (Kayitlar{r[0], r[5]}));
    ++it;
    EXPECT_EQ(it->first, u"k:P2"_s);
    EXPECT_EQ(it->second, (Kayitlar{r[6]}));  // found twice, listed once
    ++it;
    EXPECT_EQ(it->first, r[1]->kimlik());
    // The order numbers differ just by a blank, so both records share one identity and stand in
    // one group.
    EXPECT_EQ(it->second, (Kayitlar{r[1], r[2]}));

    // Without a material there is no tail to compare, so P1 and P2 remain, found by description. A
    // material that does not occur in the description has the same effect.
    EXPECT_EQ(k.esdeger_adaylari(u"Kutu profil S235 40x40x3"_s).size(), 2u);
    EXPECT_EQ(k.esdeger_adaylari(u"Kutu profil S235 40x40x3"_s, u"S355"_s).size(), 2u);
    EXPECT_TRUE(k.esdeger_adaylari().empty());
    // The tail starts at the first occurrence of the material, even inside a word.
    EXPECT_TRUE(k.esdeger_adaylari(u"S235 kutu S235 40x40x3"_s, u"S235"_s).empty());

    // Removes the sole record of P2 after lookups have been made; P1 and the unbranded pair must
    // remain.
    k.sil({6});
    EXPECT_EQ(k.esdeger_adaylari(u"Kutu profil S235 40x40x3"_s, u"S235"_s).size(), 2u);
}
