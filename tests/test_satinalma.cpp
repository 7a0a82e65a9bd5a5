// The purchase-list document, its file and the loading of one project.

#include "destek/dosya.h"
#include "destek/liste.h"
#include "destek/yigin.h"
#include "zm/liste/liste.h"
#include "zm/satinalma/satinalma.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::satinalma;

namespace {

// Turns a refusal into text that can be compared. An exception outside the Hata family passes
// through and fails the test, so "hata yok" means that f really returned normally.
QString mesaj(const std::function<void()>& f) {
    try {
        f();
    } catch (const Hata& h) {
        return h.mesaj();
    }
    return u"hata yok"_s;
}

// Keeps the order of the list, so one comparison checks which projects are left and how they are
// arranged.
std::vector<QString> yollar(const SatinAlmaDosyasi& d) {
    std::vector<QString> y;
    for (const Proje& p : d.projeler) y.push_back(p.yol);
    return y;
}

// The entries carry the default count of one, and building the list this way does not mark it
// changed, which the tests of refused edits rely on.
SatinAlmaDosyasi dortlu() { return SatinAlmaDosyasi({{u"A"_s}, {u"B"_s}, {u"C"_s}, {u"D"_s}}); }

// Gives each test its own empty folder. Paths are built with the platform's separators because the
// document stores them that way, so they can be compared as plain strings.
struct Klasor : ::testing::Test {
    QTemporaryDir tmp;
    QString yol(const QString& ad) const { return QDir::toNativeSeparators(tmp.filePath(ad)); }
    // Returns the path it wrote to, so that a file can be created right inside a table of cases.
    QString yaz(const QString& ad, const QByteArray& icerik) const {
        test::dosya_yaz(yol(ad), icerik);
        return yol(ad);
    }
};

}  // namespace

TEST(SatinAlmaKayitlari, Sabitler) {
    EXPECT_EQ(KALEM_TURLERI, (std::vector<QString>{u"malzeme"_s, u"satin_alinan"_s, u"fason"_s, u"diger"_s}));
    // The empty type counts as purchased too, beside three named ones.
    EXPECT_TRUE(ALINAN_TIPLER.contains(QString()));
    EXPECT_EQ(ALINAN_TIPLER.size(), 4);
    EXPECT_EQ(Proje{u"x"_s}.adet, Ondalik(1));
    EXPECT_TRUE(Proje{u"x"_s}.sha.isEmpty());
}

TEST(SatinAlmaKayitlari, ProjeVeDurumMetni) {
    AlimSatiri a;
    EXPECT_EQ(a.proje_metni(), QString());
    EXPECT_EQ(a.durum_metni(), QString());
    // Amounts are written the Turkish way, with a decimal comma and a dot between thousands: 2.5
    // becomes 2,5 and 6000 becomes 6.000.
    a.projeler = {{u"A"_s, Ondalik(4)}, {u"B"_s, Ondalik("2.5")}};
    EXPECT_EQ(a.proje_metni(), u"A (4), B (2,5)"_s);
    // A project that occurs twice is not summed: A stays in two places with 16 and 6.000, in the
    // order of the entries.
    a.projeler = {{u"A"_s, Ondalik(16)}, {u"B"_s, Ondalik("7.3")}, {u"A"_s, Ondalik(6000)}};
    EXPECT_EQ(a.proje_metni(), u"A (16), B (7,3), A (6.000)"_s);
    a.durum = u"fiyat yok"_s;
    a.kestirim = true;
    EXPECT_EQ(a.durum_metni(), u"fiyat yok · kestirim"_s);
    a.bilgi = u"not"_s;
    // The parts come in a fixed order, status, then note, then the estimate mark, and an empty
    // part leaves no separator behind.
    EXPECT_EQ(a.durum_metni(), u"fiyat yok · not · kestirim"_s);
}

TEST(SatinAlmaKayitlari, SonucDegerleri) {
    AlimSonucu bos;
    EXPECT_EQ(bos.toplam_tl(), Ondalik());
    EXPECT_EQ(bos.fiyatsiz(), 0);
    EXPECT_TRUE(bos.kursuz().isEmpty());
    EXPECT_TRUE(bos.gruplar().empty());

    // Builds a line from just the four values the totals look at. An empty optional means unknown,
    // which is different from zero.
    const auto satir = [](QString para, std::optional<Ondalik> fiyat, std::optional<Ondalik> kur,
                          std::optional<Ondalik> tutar) {
        AlimSatiri a;
        a.para = std::move(para);
        a.birim_fiyat = fiyat;
        a.kur = kur;
        a.tutar_tl = tutar;
        return a;
    };
    AlimSonucu s;
    s.satirlar = {satir(u"USD"_s, Ondalik(1), {}, {}),
                  satir(u"EUR"_s, Ondalik(2), {}, {}),
                  satir(u"EUR"_s, Ondalik(3), {}, {}),
                  satir(u"CHF"_s, Ondalik(1), Ondalik(40), Ondalik("40.00")),
                  satir(u"TRY"_s, Ondalik(0), Ondalik(1), Ondalik("0.00")),
                  satir({}, {}, {}, {}),
                  satir(u"TRY"_s, Ondalik("12.5"), Ondalik(1), Ondalik("12.50"))};
    // A currency is listed when a line has a price in it but no rate. EUR occurs twice and is
    // named once, and the result is sorted, since USD comes first among the lines.
    EXPECT_EQ(s.kursuz(), (QStringList{u"EUR"_s, u"USD"_s}));
    EXPECT_EQ(s.fiyatsiz(), 1);  // a price of zero is a price
    // 40.00 + 0.00 + 12.50 = 52.50; the lines without an amount in lira add nothing.
    EXPECT_EQ(s.toplam_tl(), Ondalik("52.50"));
    // Lines kept in this separate list stay out of the total, so the 100 here must not show.
    s.hammaddesiz = {satir({}, {}, {}, Ondalik(100))};
    EXPECT_EQ(s.toplam_tl(), Ondalik("52.50"));
}

TEST(SatinAlmaKayitlari, GruplarMetniOlduguGibiAlir) {
    AlimSonucu s;
    // Supplier names are compared letter for letter, so the two spellings of Ada stay apart. A
    // line without a supplier and one whose supplier is literally the placeholder text end up in
    // the same group.
    for (const QString& t : {u"Ada Ltd"_s, u"ADA LTD"_s, QString(), u"Ada Ltd"_s, u"Tedarikçisi yok"_s}) {
        AlimSatiri a;
        a.tedarikci = t;
        s.satirlar.push_back(a);
    }
    const Gruplar g = s.gruplar();
    ASSERT_EQ(g.size(), 3u);
    // The groups hold pointers into s.satirlar rather than copies. Adding lines to that vector
    // afterwards can move its elements and leave the pointers dangling.
    EXPECT_EQ(g.at(u"Ada Ltd"_s), (std::vector<const AlimSatiri*>{&s.satirlar[0], &s.satirlar[3]}));
    EXPECT_EQ(g.at(u"ADA LTD"_s).size(), 1u);
    EXPECT_EQ(g.at(TEDARIKCISIZ), (std::vector<const AlimSatiri*>{&s.satirlar[2], &s.satirlar[4]}));
    // Groups stand in the order in which their first line appears, not alphabetically, although
    // "ADA LTD" would sort before "Ada Ltd".
    EXPECT_EQ(g.begin()->first, u"Ada Ltd"_s);
    EXPECT_EQ((g.begin() + 2)->first, TEDARIKCISIZ);  // where its first line stands
}

TEST(SatinAlmaBelgesi, Kurulus) {
    const SatinAlmaDosyasi d;
    EXPECT_TRUE(d.projeler.empty());
    EXPECT_EQ(d.turler, (QSet<QString>{u"malzeme"_s, u"satin_alinan"_s, u"fason"_s, u"diger"_s}));
    EXPECT_FALSE(d.yol);
    EXPECT_FALSE(d.iz);
    EXPECT_FALSE(d.degisti);
    EXPECT_EQ(d.ad(), u"Yeni satın alma listesi"_s);
    // An explicitly empty set means that no kind is chosen and must not be replaced by the
    // default, which is all four.
    EXPECT_TRUE(SatinAlmaDosyasi({}, QSet<QString>{}).turler.isEmpty());

    // The name is cut after the last separator of either kind, or after the colon of a
    // drive-relative path, whatever platform the test runs on. The last case has a path that is
    // present but empty, and it is named like a list that was not saved yet.
    const struct {
        std::optional<QString> yol;
        QString ad;
    } adlar[] = {
        {u"C:\\İşler\\Ocak.satinalma.json"_s, u"Ocak.satinalma.json"_s},
        {u"D:/listeler/Ocak.satinalma.json"_s, u"Ocak.satinalma.json"_s},
        {u"C:Ocak.satinalma.json"_s, u"Ocak.satinalma.json"_s},
        {QString(), u"Yeni satın alma listesi"_s},
    };
    for (const auto& d_ : adlar) {
        SCOPED_TRACE(d_.yol.value_or(u"-"_s).toStdString());
        EXPECT_EQ(SatinAlmaDosyasi({}, {}, d_.yol).ad(), d_.ad);
    }
}

TEST(SatinAlmaBelgesi, AdetYaz) {
    for (const char* adet : {"0", "-1", "0.00"}) {
        SCOPED_TRACE(adet);
        SatinAlmaDosyasi d = dortlu();
        // The value is checked before anything is written, so a refusal leaves both the count and
        // the changed mark as they were.
        EXPECT_EQ(mesaj([&] { d.adet_yaz(1, Ondalik(adet)); }), u"Adet sıfırdan büyük olmalı."_s);
        EXPECT_EQ(d.projeler[1].adet, Ondalik(1));
        EXPECT_FALSE(d.degisti);
    }
    SatinAlmaDosyasi d = dortlu();
    d.adet_yaz(2, Ondalik(1));
    EXPECT_TRUE(d.degisti);  // the same value still counts as a change
    d.adet_yaz(2, Ondalik("2.5"));
    EXPECT_EQ(d.projeler[2].adet, Ondalik("2.5"));
    SatinAlmaDosyasi e = dortlu();
    // Valid indexes are 0 to 3, so 4 is the first one past the end. It must raise an error instead
    // of writing outside the vector.
    EXPECT_NE(mesaj([&] { e.adet_yaz(4, Ondalik(2)); }), u"hata yok"_s);
    EXPECT_FALSE(e.degisti);
}

TEST(SatinAlmaBelgesi, Sil) {
    SatinAlmaDosyasi d = dortlu();
    // The indexes refer to the list as it was before the call, and a repeated one counts once.
    // Removing 0 and then 2 one after the other would take D instead of C, because the rest moves
    // up after the first removal.
    d.sil({2, 0, 2});
    EXPECT_EQ(yollar(d), (std::vector<QString>{u"B"_s, u"D"_s}));
    EXPECT_TRUE(d.degisti);

    SatinAlmaDosyasi bos = dortlu();
    // Removing nothing still marks the document changed, in the same way as writing an equal count
    // does.
    bos.sil({});
    EXPECT_EQ(bos.projeler.size(), 4u);
    EXPECT_TRUE(bos.degisti);

    SatinAlmaDosyasi uc({{u"A"_s}, {u"B"_s}, {u"C"_s}});
    // Index 1 is valid and 7 is not. Nothing may be removed before all of them are checked,
    // otherwise the list would be left half edited.
    EXPECT_NE(mesaj([&] { uc.sil({1, 7}); }), u"hata yok"_s);
    EXPECT_EQ(uc.projeler.size(), 3u);
    EXPECT_FALSE(uc.degisti);
}

// Two paths name one project by the platform's rule: on Windows letter case (invariant, not
// Turkish) and the slash kinds are folded, elsewhere they are two files; "." and ".." never count.
TEST_F(Klasor, EkleYollariPlatformunKuraliylaKarsilastirir) {
    const struct {
        QString a, b;
        bool windowsta_ayni, baska_yerde_ayni;
    } durumlar[] = {
        {u"Proje/A.csv"_s, u"proje/a.CSV"_s, true, false},
        {u"Proje/./A.csv"_s, u"Proje/A.csv"_s, true, true},
        {u"PROJE/I.csv"_s, u"proje/i.csv"_s, true, false},
        {u"Proje/A.csv"_s, u"Proje/B.csv"_s, false, false},
        {u"Proje\\A.csv"_s, u"Proje/A.csv"_s, true, false},
        {u"\\\\sunucu\\pay\\A.csv"_s, u"//SUNUCU/pay/a.csv"_s, true, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((d.a + u" | "_s + d.b).toStdString());
#ifdef Q_OS_WIN
        const bool ayni = d.windowsta_ayni;
#else
        const bool ayni = d.baska_yerde_ayni;
#endif
        // A path that begins with its separator stays as it is; the others lie in the test folder.
        const auto tam = [&](const QString& y) {
            return y.startsWith(u'/') || y.startsWith(u'\\') ? y : tmp.filePath(y);
        };
        // None of these files is created, so the comparison has to work on the text of the paths
        // and cannot ask the file system.
        SatinAlmaDosyasi l;
        l.ekle(tam(d.a));
        // The refusal names the file as the second path spells it, not as the list holds it.
        EXPECT_EQ(mesaj([&] { l.ekle(tam(d.b)); }).toStdString(),
                  (ayni ? dosya::dosya_adi(tam(d.b)) + u" listede zaten var."_s : u"hata yok"_s).toStdString());
        EXPECT_EQ(l.projeler.size(), ayni ? 1u : 2u);
    }
}

TEST_F(Klasor, EkleAyniDosyayiVeSifirAdediReddeder) {
    SatinAlmaDosyasi d;
    d.ekle(tmp.filePath(u"A.csv"_s));
    EXPECT_EQ(d.projeler[0].yol, QDir::toNativeSeparators(tmp.filePath(u"A.csv"_s)));
    EXPECT_TRUE(d.degisti);
    // The folder B does not exist; the step into it and back out is removed from the text of the
    // path before comparing.
    EXPECT_EQ(mesaj([&] { d.ekle(tmp.filePath(u"B/../A.csv"_s)); }), u"A.csv listede zaten var."_s);
    // The duplicate test comes before the count test.
    EXPECT_EQ(mesaj([&] { d.ekle(tmp.filePath(u"./A.csv"_s), Ondalik(0)); }), u"A.csv listede zaten var."_s);
    EXPECT_EQ(mesaj([&] { d.ekle(tmp.filePath(u"B.csv"_s), Ondalik(-2)); }), u"Adet sıfırdan büyük olmalı."_s);
    // The three refusals added nothing.
    EXPECT_EQ(d.projeler.size(), 1u);
    d.ekle(tmp.filePath(u"B.csv"_s), Ondalik("2.5"));
    EXPECT_EQ(d.projeler[1].adet, Ondalik("2.5"));
}

TEST_F(Klasor, KayitBaytlariVeGeriOkuma) {
    yaz(u"p/A.csv"_s, "Kod;Adet\nK1;2\n");
    SatinAlmaDosyasi d;
    // The trailing zero matters: the count is saved as "2.50" and must come back with two
    // decimals, not as 2.5.
    d.ekle(yol(u"p/A.csv"_s), Ondalik("2.50"));
    d.ekle(yol(u"p/Yok.csv"_s));
    // "iscilik" is not a known kind. It is dropped on saving, and the others are written in the
    // fixed order of the kinds, since a set has no order of its own.
    d.turler = {u"fason"_s, u"malzeme"_s, u"iscilik"_s};
    const QString hedef = yol(u"liste/Ocak.satinalma.json"_s);
    QDir().mkpath(tmp.filePath(u"liste"_s));
    EXPECT_EQ(d.kaydet(hedef), hedef);
    EXPECT_FALSE(d.degisti);
    EXPECT_EQ(d.yol, hedef);

    const QByteArray bayt = test::dosya_oku(hedef);
    const QString sha = dosya::sha256(yol(u"p/A.csv"_s));
    // The search text is 16 characters long, so t is where the time itself begins. The time cannot
    // be known beforehand, so it is taken from the file, checked for its form and then put into
    // the expected bytes.
    const int t = bayt.indexOf("\"guncellendi\": \"") + 16;
    const QByteArray zaman = bayt.mid(t, bayt.indexOf('"', t) - t);
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"_s)
                    .match(QString::fromLatin1(zaman))
                    .hasMatch())
        << zaman.toStdString();
    // Paths as JSON strings: the platform's separators (a backslash escaped on Windows).
    const auto j = [](const QString& m) { return QByteArray::fromStdString(nlohmann::json(m.toStdString()).dump()); };
    // Fixes the whole file byte for byte: key order, one space of indentation per level and the
    // final newline. "goreli" is counted from the folder of the list, hence the step up out of
    // "liste". The project whose file does not exist is saved with an empty hash instead of
    // stopping the save.
    const QByteArray beklenen =
        "{\n \"bicim\": \"zembra-satinalma-1\",\n \"guncellendi\": \"" + zaman +
        "\",\n \"projeler\": [\n  {\n   \"dosya\": " + j(yol(u"p/A.csv"_s)) +
        ",\n   \"adet\": \"2.50\",\n   \"sha256\": \"" + sha.toUtf8() +
        "\",\n   \"goreli\": " + j(QDir::toNativeSeparators(u"../p/A.csv"_s)) +
        "\n  },\n  {\n   \"dosya\": " + j(yol(u"p/Yok.csv"_s)) +
        ",\n   \"adet\": \"1\",\n   \"sha256\": \"\",\n   \"goreli\": " + j(QDir::toNativeSeparators(u"../p/Yok.csv"_s)) +
        "\n  }\n ],\n \"suzgec\": {\n  \"turler\": [\n   \"malzeme\",\n   \"fason\"\n  ]\n }\n}\n";
    EXPECT_EQ(bayt.toStdString(), beklenen.toStdString());

    const SatinAlmaDosyasi a = SatinAlmaDosyasi::ac(hedef);
    EXPECT_EQ(yollar(a), yollar(d));
    // Equal decimals may differ in their number of places, so the places are checked by
    // themselves.
    EXPECT_EQ(a.projeler[0].adet.ondalik_basamak(), 2);
    EXPECT_EQ(a.projeler[0].sha, sha);
    EXPECT_EQ(a.projeler[1].sha, QString());
    EXPECT_EQ(a.turler, (QSet<QString>{u"malzeme"_s, u"fason"_s}));
    EXPECT_EQ(a.yol, hedef);
    EXPECT_TRUE(a.iz);
    EXPECT_FALSE(a.degisti);
}

TEST_F(Klasor, TasinanListeGoreliYoluBulur) {
    yaz(u"eski/p/A.csv"_s, "Kod;Adet\nK1;2\n");
    SatinAlmaDosyasi d;
    d.ekle(yol(u"eski/p/A.csv"_s));
    d.ekle(yol(u"eski/p/Yok.csv"_s));
    d.kaydet(yol(u"eski/l.satinalma.json"_s));
    // From here on the absolute paths in the saved list lead nowhere, while the one relative to
    // the list still finds A.csv.
    ASSERT_TRUE(QDir(tmp.path()).rename(u"eski"_s, u"yeni"_s));

    const SatinAlmaDosyasi a = SatinAlmaDosyasi::ac(yol(u"yeni/l.satinalma.json"_s));
    EXPECT_EQ(a.projeler[0].yol, yol(u"yeni/p/A.csv"_s));
    // Leads nowhere: "dosya" stays the path.
    EXPECT_EQ(a.projeler[1].yol, yol(u"eski/p/Yok.csv"_s));

    // Saved on the other kind of system: either separator leads to the project.
    for (const char* goreli : {R"(p\\A.csv)", "p/A.csv"}) {
        SCOPED_TRACE(goreli);
        // The raw string holds two backslashes, which JSON reads as one. The path in "dosya" does
        // not exist, so the project can be found through "goreli" alone.
        const QString liste =
            yaz(u"yeni/baska.satinalma.json"_s,
                QByteArray(R"({"bicim": "zembra-satinalma-1", "projeler": [{"dosya": "X:/yok/A.csv", "goreli": ")") +
                    goreli + "\"}]}");
        EXPECT_EQ(SatinAlmaDosyasi::ac(liste).projeler[0].yol, yol(u"yeni/p/A.csv"_s));
    }
}

TEST_F(Klasor, OkumaKurallari) {
    // A missing filter means all kinds, but an empty one means none. A null project list counts as
    // empty and a leading byte order mark is skipped. The JSON number 0.1 must become exactly the
    // decimal 0.1, without binary remainder. Reading accepts -2, which editing refuses, and an
    // empty project object gets an empty path and the count 1.
    const struct {
        const char* ad;
        QByteArray icerik;
        std::vector<QString> yollar;
        std::vector<Ondalik> adetler;
        QSet<QString> turler;
    } durumlar[] = {
        {"suzgec yok: tum turler",
         "\xEF\xBB\xBF{\"bicim\": \"zembra-satinalma-1\", \"projeler\": null}",
         {},
         {},
         {u"malzeme"_s, u"satin_alinan"_s, u"fason"_s, u"diger"_s}},
        {"bos turler", "{\"bicim\": \"zembra-satinalma-1\", \"suzgec\": {\"turler\": []}}", {}, {}, {}},
        {"bilinmeyen turler atilir",
         "{\"bicim\": \"zembra-satinalma-1\", \"suzgec\": {\"turler\": [\"iscilik\", \"diger\", 3]}}",
         {},
         {},
         {u"diger"_s}},
        {"adet sayi ya da metin, isaret serbest",
         "{\"bicim\": \"zembra-satinalma-1\", \"x\": 1, \"projeler\": [{\"dosya\": \"a/./b/../A.csv\", \"adet\": 0.1},"
         " {\"dosya\": \"B.csv\", \"adet\": \"-2\"}, {}]}",
         {u"a/A.csv"_s, u"B.csv"_s, QString()},
         {Ondalik("0.1"), Ondalik(-2), Ondalik(1)},
         {u"malzeme"_s, u"satin_alinan"_s, u"fason"_s, u"diger"_s}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const SatinAlmaDosyasi a = SatinAlmaDosyasi::ac(yaz(u"x.satinalma.json"_s, d.icerik));
        std::vector<Ondalik> adetler;
        for (const Proje& p : a.projeler) adetler.push_back(p.adet);
        std::vector<QString> beklenen;
        // Paths are stored tidied and with the platform's separators: "a/./b/../A.csv" is read as
        // a/A.csv.
        for (const QString& y : d.yollar) beklenen.push_back(QDir::toNativeSeparators(y));
        EXPECT_EQ(yollar(a), beklenen);
        EXPECT_EQ(adetler, d.adetler);
        EXPECT_EQ(a.turler, d.turler);
    }
}

TEST_F(Klasor, Reddetmeler) {
    // Projects are numbered from 1 in the messages. The limits on the count hold for its exponent
    // as well as its length, and for JSON numbers as well as text.
    const struct {
        const char* ad;
        QByteArray icerik;
        QString mesaj;
    } durumlar[] = {
        {"baska bicim", "{\"bicim\": \"zembra-maliyet-1\"}",
         u"x.satinalma.json: ZEMBRA satın alma listesi değil (biçim zembra-satinalma-1 bekleniyor)."_s},
        {"nesne degil", "[1]",
         u"x.satinalma.json: ZEMBRA satın alma listesi değil (biçim zembra-satinalma-1 bekleniyor)."_s},
        {"json degil", "{", u"Dosya okunamadı (x.satinalma.json): "_s},
        {"projeler liste degil", "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": {}}",
         u"x.satinalma.json: \"projeler\" bir liste değil"_s},
        {"proje nesne degil", "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [1]}",
         u"x.satinalma.json: proje 1 bir nesne değil"_s},
        {"adet okunamaz", "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [{\"dosya\": \"a\", \"adet\": \"iki\"}]}",
         u"x.satinalma.json: proje 1: adet okunamadı"_s},
        // Counts beyond the range every outside number keeps to: no million-digit quantity.
        {"adet ussu cok buyuk",
         "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [{\"dosya\": \"a\", \"adet\": \"1E+999999\"}]}",
         u"x.satinalma.json: proje 1: adet okunamadı"_s},
        {"adet JSON sayisi cok buyuk",
         "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [{\"dosya\": \"a\", \"adet\": 1e308}]}",
         u"x.satinalma.json: proje 1: adet okunamadı"_s},
        {"adet cok uzun",
         "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [{\"dosya\": \"a\", \"adet\": \"" +
             QByteArray(200000, '7') + "\"}]}",
         u"x.satinalma.json: proje 1: adet okunamadı"_s},
        {"dosya metin degil", "{\"bicim\": \"zembra-satinalma-1\", \"projeler\": [{\"dosya\": 5}]}",
         u"x.satinalma.json: proje 1: \"dosya\" metin değil"_s},
        {"suzgec nesne degil", "{\"bicim\": \"zembra-satinalma-1\", \"suzgec\": []}",
         u"x.satinalma.json: \"suzgec\" bir nesne değil"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString y = yaz(u"x.satinalma.json"_s, d.icerik);
        // Just the beginning is compared, because for broken JSON the message goes on with the
        // parser's own details.
        EXPECT_TRUE(mesaj([&] { SatinAlmaDosyasi::ac(y); }).startsWith(d.mesaj))
            << mesaj([&] { SatinAlmaDosyasi::ac(y); }).toStdString();
    }
}

TEST_F(Klasor, KaydetDegisikligiVeYeriKorur) {
    SatinAlmaDosyasi d;
    d.ekle(yol(u"A.csv"_s));
    const QString ilk = yol(u"l.satinalma.json"_s);
    d.kaydet(ilk);
    // This copy keeps the fingerprint of the first save. Once the file is overwritten below, the
    // fingerprint is out of date, which the later saves under other names need.
    const SatinAlmaDosyasi kopya = SatinAlmaDosyasi::ac(ilk);

    // Someone else saves over it: our save is refused, and nothing changes.
    yaz(u"l.satinalma.json"_s, "{\"bicim\": \"zembra-satinalma-1\"}\n");
    // The save above cleared the mark; it is set by hand to show that a refused save does not
    // clear it.
    d.degisti = true;
    const std::optional<dosya::Iz> eski_iz = d.iz;
    EXPECT_THROW(d.kaydet(), DegistiHatasi);
    EXPECT_TRUE(d.degisti);
    EXPECT_EQ(d.iz, eski_iz);
    // No path means the document's own one, and true skips the comparison with the fingerprint and
    // overwrites.
    d.kaydet(std::nullopt, true);
    // The other user's version had no projects, so finding one shows that ours replaced it.
    EXPECT_EQ(SatinAlmaDosyasi::ac(ilk).projeler.size(), 1u);

    // Under another name, or another spelling of the own name, the check applies only to the own file.
    SatinAlmaDosyasi b = kopya;
    yaz(u"l.satinalma.json"_s, "{\"bicim\": \"zembra-satinalma-1\"}\n");
    // The target is not the file the copy was opened from, so its outdated fingerprint does not
    // matter here.
    EXPECT_NO_THROW(b.kaydet(yol(u"baska.satinalma.json"_s)));
    SatinAlmaDosyasi c = kopya;
    // The extra "./" must not hide that this is the document's own file; otherwise the other
    // user's version would be overwritten without a question.
    EXPECT_THROW(c.kaydet(tmp.filePath(u"./l.satinalma.json"_s)), DegistiHatasi);

    // A list that was never saved has no path of its own to fall back on.
    EXPECT_NE(mesaj([] { SatinAlmaDosyasi().kaydet(); }), u"hata yok"_s);
}

namespace {
// Every rename fails, as on a full or refused share.
struct TasimaReddi : sistem::Islemler {
    void uzerine_tasi(const QString& kaynak, const QString&) override {
        throw DosyaHatasi(kaynak, u"erişim reddedildi"_s);
    }
};
}  // namespace

TEST_F(Klasor, BasarisizKayitEskiYoluTutar) {
    SatinAlmaDosyasi d;
    d.ekle(yol(u"A.csv"_s));
    const QString ilk = yol(u"l.satinalma.json"_s);
    d.kaydet(ilk);
    d.degisti = true;
    const std::optional<dosya::Iz> eski_iz = d.iz;
    TasimaReddi red;
    // Put in place after the first save, which needs a working rename. It is declared after red
    // and so is destroyed before it.
    sistem::IslemlerYerine yerine(red);
    // The new path and fingerprint may be taken over only after the rename has succeeded. Taken
    // earlier, the document would point to a file that was never written, and the next save would
    // compare against the wrong one.
    EXPECT_THROW(d.kaydet(yol(u"yeni.satinalma.json"_s)), DosyaHatasi);
    EXPECT_EQ(d.yol, ilk);
    EXPECT_EQ(d.iz, eski_iz);
    EXPECT_TRUE(d.degisti);
}

TEST_F(Klasor, ProjeYukle) {
    yaz(u"A.csv"_s, "Kod;Adet\nK1;2\nK2;3\n");
    // A cost file bound to the list beside it.
    maliyet::MaliyetDosyasi md;
    // Binding records which list the costs belong to, and loading later compares the list on disk
    // with that record.
    md.kaynaga_bagla(liste::ac(yol(u"A.csv"_s)));
    md.kaydet(yol(u"A.zembra.json"_s));
    // The same content under an upper-case ending: the kind of file is told from its name without
    // regard to case, and the list is still found beside it.
    test::dosya_yaz(yol(u"B.ZEMBRA.JSON"_s), test::dosya_oku(yol(u"A.zembra.json"_s)));

    const ProjeYuklemesi csv = proje_yukle(yol(u"A.csv"_s));
    EXPECT_EQ(csv.liste->kalemler.size(), 2);
    // A list opened directly comes with a cost document already bound to it, which records the
    // bare file name without a folder.
    EXPECT_EQ(csv.dosya.kaynak.at("dosya"), "A.csv");
    EXPECT_TRUE(csv.notlar.isEmpty());

    const ProjeYuklemesi bykharf = proje_yukle(yol(u"B.ZEMBRA.JSON"_s));
    EXPECT_EQ(bykharf.liste->kalemler.size(), 2);
    EXPECT_TRUE(bykharf.notlar.isEmpty());

    // A new revision of the list since the cost file was saved.
    yaz(u"A.csv"_s, "Kod;Adet\nK1;2\nK2;4\n");
    const ProjeYuklemesi degisen = proje_yukle(yol(u"A.zembra.json"_s));
    // Stops here if there is no note, since first() on an empty list is not allowed.
    ASSERT_FALSE(degisen.notlar.isEmpty());
    EXPECT_EQ(degisen.notlar.first(), u"parça listesi maliyet kaydedildikten sonra değişmiş (yeni revizyon olabilir)"_s);
}

TEST_F(Klasor, ProjeYuklemeHatalari) {
    // The list exists, but just in a subfolder, so a loader that looks beyond the folder of the
    // cost file would find it and fail the first two cases.
    yaz(u"baska/A.csv"_s, "Kod;Adet\nK1;2\n");
    const auto maliyet_ = [&](const QString& ad, const QByteArray& kaynak) {
        return yaz(ad, "{\"bicim\": \"zembra-maliyet-1\", \"kaynak\": " + kaynak + "}\n");
    };
    // The list is looked for by its bare name beside the cost file. A stored "baska/A.csv" is
    // therefore reported as A.csv and not found, although that path exists. ".." names a folder
    // and not a list, and a missing name is shown as a question mark. An unreadable list gives the
    // same message whether it is opened directly or through a cost file.
    const struct {
        const char* ad;
        QString yol;
        QString mesaj;
    } durumlar[] = {
        {"liste baska klasorde", maliyet_(u"m1.zembra.json"_s, "{\"dosya\": \"A.csv\"}"),
         u"parça listesi (A.csv) maliyet dosyasıyla aynı klasörde yok"_s},
        {"kayitli yol klasor disini gosterir", maliyet_(u"m2.zembra.json"_s, "{\"dosya\": \"baska/A.csv\"}"),
         u"parça listesi (A.csv) maliyet dosyasıyla aynı klasörde yok"_s},
        {"ad yok", maliyet_(u"m3.zembra.json"_s, "{}"), u"parça listesi (?) maliyet dosyasıyla aynı klasörde yok"_s},
        {"yukari adim", maliyet_(u"m4.zembra.json"_s, "{\"dosya\": \"..\"}"),
         u"parça listesi (..) maliyet dosyasıyla aynı klasörde yok"_s},
        {"acilmayan ad", yaz(u"A.xlsx"_s, "x"), u"Bu dosya türü açılmıyor: A.xlsx (ezl-1 .ezl.json ya da .csv)"_s},
        {"baska bicim", yaz(u"k.zembra.json"_s, "{\"bicim\": \"zembra-katalog-1\"}"),
         u"k.zembra.json: ZEMBRA maliyet dosyası değil (biçim zembra-maliyet-1 bekleniyor)."_s},
        {"dosya yok", yol(u"Yok.csv"_s), u""_s},
        {"cozulemeyen liste", yaz(u"D.csv"_s, test::cp857_listesi()), test::cp857_reddi(u"D.csv"_s)},
        {"maliyetin listesi cozulemez", maliyet_(u"m5.zembra.json"_s, "{\"dosya\": \"D.csv\"}"),
         test::cp857_reddi(u"D.csv"_s)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Whatever goes wrong underneath must arrive as a ProjeHatasi; an exception of another
        // type is not caught here and fails the test.
        try {
            proje_yukle(d.yol);
            ADD_FAILURE() << "reddedilmedi";
        } catch (const ProjeHatasi& h) {
            // The message has to fit on one line, also when it was passed on from a lower layer.
            EXPECT_FALSE(h.mesaj().contains(u'\n'));
            // An empty expectation leaves the wording open and asks just for some text, as for the
            // file that does not exist.
            if (!d.mesaj.isEmpty())
                EXPECT_EQ(h.mesaj(), d.mesaj);
            else
                EXPECT_FALSE(h.mesaj().isEmpty());
        }
    }
}

TEST_F(Klasor, DerinIcIceDosyaKucukYigindaOkunur) {
    // 200000 nested arrays, placed once under a key the document does not use and once among the
    // projects. A reader or a destructor that calls itself for each level would run out of stack.
    const QByteArray derin = QByteArray(200000, '[') + "1.5" + QByteArray(200000, ']');
    const QString y = yaz(u"d.satinalma.json"_s,
                          "{\"bicim\": \"zembra-satinalma-1\", \"x\": " + derin + ", \"projeler\": [" + derin + "]}");
    // 98 arrays inside the outer object make 99 containers around the number, which is still
    // accepted. The unknown key is passed over and the filter behind it is read.
    const QByteArray sinirda = QByteArray(98, '[') + "1.5" + QByteArray(98, ']');
    const QString s = yaz(u"s.satinalma.json"_s, "{\"bicim\": \"zembra-satinalma-1\", \"x\": " + sinirda +
                                                     ", \"suzgec\": {\"turler\": [\"fason\"]}}");
    QString sonuc;
    QSet<QString> turler;
    // The results leave through captured variables and are compared after the call has returned.
    zm::test::kucuk_yiginda([&] {
        sonuc = mesaj([&] { SatinAlmaDosyasi::ac(y); });
        turler = SatinAlmaDosyasi::ac(s).turler;
    });
    EXPECT_TRUE(sonuc.startsWith(u"Dosya okunamadı (d.satinalma.json): değerler 100 düzeyden derin iç içe"_s))
        << sonuc.toStdString();
    EXPECT_EQ(turler, QSet<QString>{u"fason"_s});
}
