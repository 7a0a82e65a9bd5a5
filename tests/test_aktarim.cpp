/*
 * Checks how catalog prices are carried into an xlsx price workbook: a preview compares the two,
 * and an apply writes what the preview found. The first tests cover the shared rules on values
 * made in memory: which record is chosen, currency conversion, reading of cells and finding of
 * sheets. The fixture tests then write a small workbook into a temporary folder, take a preview
 * from it and, in the later ones, pass that preview to the apply and read the result back from
 * disk. A preview belongs to the workbook content it was taken from, so a test that changes the
 * workbook needs a new one before it can apply again. Disk failures are produced by putting other
 * file operations in place for the length of a scope.
 */
#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "destek/dosya.h"
#include "destek/katalog.h"
#include "destek/zip_yazici.h"
#include "zm/liste/liste.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::xlsx::Hucre;
namespace a = zm::aktarim;

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the global
// namespace where QString lives; inside the anonymous namespace below it would not be picked up,
// and failures would print strings element by element.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Prices are built from text so that a value such as 12.345 never passes through a double.
Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

Katalog katalog(std::vector<Kayit> kayitlar) { return zm::test::katalog_yap(std::move(kayitlar)); }

// The text is stored in the cell itself (inlineStr), so the sheet needs no shared string table.
// The content is escaped; `ref` goes in as it is and must match the row that holds the cell.
QByteArray metin_hucresi(const char* ref, const QString& m) {
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + m.toHtmlEscaped().toUtf8() + "</t></is></c>";
}
// Without a `t` attribute the cell is a number. `v` is written literally, which lets a test store
// forms such as 12345.0.
QByteArray sayi_hucresi(const char* ref, const char* v) {
    return "<c r=\"" + QByteArray(ref) + "\"><v>" + v + "</v></c>";
}
// The row number is not checked against the references inside `hucreler`; the caller keeps the two
// in step.
QByteArray satir(int r, const QByteArray& hucreler) {
    return "<row r=\"" + QByteArray::number(r) + "\">" + hucreler + "</row>";
}

// LUMIKAR's template with sample rows: Malzeme, İşçilik, Hazır ve Norm, Ayarlar.
zm::test::XlsxKitap lumikar_kitabi(const QByteArray& ayar_b1 = metin_hucresi("B1", u"TL"_s)) {
    zm::test::XlsxKitap k;
    k.stiller = zm::test::EN_AZ_STILLER;
    // The order of the sheets matters: tests reach them by index, 2 for the price sheet and 3 for
    // the settings, and the archive check in the apply test expects sheet3.xml to be the changed
    // part.
    k.sayfalar.push_back({u"Malzeme"_s, satir(1, metin_hucresi("A1", u"Malzeme"_s)) +
                                            satir(2, metin_hucresi("A2", u"S235"_s) + sayi_hucresi("B2", "85.5") +
                                                         sayi_hucresi("C2", "7.85"))});
    k.sayfalar.push_back({u"İşçilik"_s, satir(1, metin_hucresi("A1", u"Ad"_s))});
    // Each row stands for one case: a lower-case code, a code stored as a number, one code twice
    // in different case, a formula as price, a price typed as text with a decimal comma, and a row
    // without a code. That last row still occupies row 8, so new rows begin at 9.
    k.sayfalar.push_back(
        {u"Hazır ve Norm"_s,
         satir(1, metin_hucresi("A1", u"Kod"_s) + metin_hucresi("B1", u"Birim fiyat"_s) +
                      metin_hucresi("C1", u"Açıklama"_s)) +
             satir(2, metin_hucresi("A2", u"abc-1"_s) + sayi_hucresi("B2", "10") + metin_hucresi("C2", u"Vida"_s)) +
             satir(3, sayi_hucresi("A3", "12345.0") + sayi_hucresi("B3", "5")) +
             satir(4, metin_hucresi("A4", u"DUP"_s) + sayi_hucresi("B4", "7")) +
             satir(5, metin_hucresi("A5", u"dup"_s) + sayi_hucresi("B5", "8")) +
             satir(6, metin_hucresi("A6", u"F-1"_s) + "<c r=\"B6\"><f>B2*2</f><v>20</v></c>") +
             satir(7, metin_hucresi("A7", u"T-1"_s) + metin_hucresi("B7", u"12,50"_s)) +
             satir(8, metin_hucresi("B8", u"kodsuz"_s))});
    k.sayfalar.push_back({u"Ayarlar"_s, satir(1, metin_hucresi("A1", u"Para birimi"_s) + ayar_b1)});
    return k;
}

// The records the worked example transfers.
Katalog ornek_katalog() {
    // Expected outcomes depend on these details: the leading blank makes " ABC-1" another code
    // than "ABC-1", a price of 0 is still a price, Z-9 needs a EUR rate, P has no price at all,
    // and the last record has only a maker and an order number.
    return katalog({
        {.kod = u"ABC-1"_s, .tanim = u"Yeni vida"_s, .birim_fiyat = D("12")},
        {.kod = u"12345"_s, .birim_fiyat = D("5.00")},
        {.kod = u"DUP"_s, .birim_fiyat = D("7")},
        {.kod = u"F-1"_s, .tanim = u"Somun"_s, .birim_fiyat = D("3")},
        {.kod = u"T-1"_s, .birim_fiyat = D("12.5")},
        {.kod = u"=YENI()"_s, .tanim = u"=1+1"_s, .birim_fiyat = D("12.345")},
        {.kod = u" ABC-1"_s, .birim_fiyat = D("1")},
        {.kod = u"Z-9"_s, .birim_fiyat = D("100"), .para = u"EUR"_s},
        {.kod = u"Y-0"_s, .birim_fiyat = D("0")},
        {.kod = u"P"_s},
        {.kod = {}, .uretici = u"Maker"_s, .siparis_no = u"P-1"_s, .birim_fiyat = D("1")},
    });
}

struct Lumikar : ::testing::Test {
    QTemporaryDir klasor;
    // Initialised from `klasor`, so it must be declared after it. Only the path is set here; the
    // workbook does not exist until a test writes it.
    QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);

    // Returns the message so that one comparison covers both the throw and its text; if nothing is
    // thrown, "hata yok" makes the comparison fail. A DosyaHatasi is not what this is meant for:
    // the disk error test catches that type itself.
    QString hata(const std::function<void()>& is) {
        try {
            is();
            return u"hata yok"_s;
        } catch (const zm::AktarimHatasi& e) {
            return e.mesaj();
        }
    }
};

using Degisenler = std::vector<std::tuple<QString, std::optional<QString>, QString, QString, std::optional<int>>>;
// Flattens the changes to plain tuples so that a whole list is compared at once. Prices become
// text, which also checks their digits: 5 and 5.00 are equal as numbers but not here. An old price
// that could not be read stays absent.
Degisenler degisenler(const a::Onizleme& on) {
    Degisenler d;
    for (const auto& x : on.degisecek)
        d.emplace_back(x.ad, x.eski ? std::optional(QString::fromStdString(x.eski->duz_metin())) : std::nullopt,
                       QString::fromStdString(x.yeni.duz_metin()), x.para, x.satir);
    return d;
}

}  // namespace

// ---- shared rules -----------------------------------------------------------------------------

TEST(Aktarim, OnizlemeOzetiVeYazilacaklar) {
    a::Onizleme on;
    on.hedef = u"LUMIKAR"_s;
    EXPECT_EQ(on.ozet(), u"0 eklenecek, 0 değişecek, 0 aynı, 0 aktarılmayan"_s);
    EXPECT_FALSE(on.yazilacak_var());
    on.malzeme_yazilacak = {{2, u"S235"_s, D("92"), true}, {std::nullopt, u"Yeni"_s, D("5"), true}};
    EXPECT_TRUE(on.yazilacak_var());
    EXPECT_EQ(on.farkli_sayisi(), 2);
    // Leaving the differing materials out empties what would be written, but farkli_sayisi still
    // reports 2, so a caller can go on showing how many were held back.
    on.farkli_disari = true;
    EXPECT_FALSE(on.yazilacak_var());
    EXPECT_TRUE(on.malzeme_satirlari().empty());
    EXPECT_EQ(on.farkli_sayisi(), 2);
    on.ayni = 3;
    on.aktarilmayan.push_back({u"x"_s, u"y"_s});
    // The 3 comes from `ayni` and the 1 from the length of `aktarilmayan`; the two excluded
    // material rows appear in none of the four counts.
    EXPECT_EQ(on.ozet(), u"0 eklenecek, 0 değişecek, 3 aynı, 1 aktarılmayan"_s);
}

TEST(Aktarim, Secilenler) {
    EXPECT_TRUE(a::ic::secilenler(katalog({}), {}).empty());
    // The preferred record wins over a cheaper one: B at 9 is chosen although C costs 1. The two
    // records that have only a description fall into one group.
    const Katalog k = katalog({
        {.kod = u"K"_s, .birim_fiyat = D("5"), .tedarikci = u"A"_s},
        {.kod = u"K"_s, .birim_fiyat = D("9"), .tedarikci = u"B"_s, .tercih = true},
        {.kod = u"K"_s, .birim_fiyat = D("1"), .tedarikci = u"C"_s},
        {.tanim = u"kimliksiz 1"_s},
        {.tanim = u"kimliksiz 2"_s},
    });
    const auto s = a::ic::secilenler(k, {});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].first->tedarikci, u"B"_s);
    // The second member is the size of the group the record was chosen from, here the three
    // records with code K.
    EXPECT_EQ(s[0].second, 3);
    EXPECT_EQ(s[1].second, 2);
}

TEST(Aktarim, Cevir) {
    // Rates are TRY per unit of the foreign currency. The zero for JPY is there to show that such
    // a rate is not used.
    zm::katalog::Kurlar kurlar;
    kurlar.emplace(u"EUR"_s, D("35"));
    kurlar.emplace(u"USD"_s, D("32"));
    kurlar.emplace(u"JPY"_s, D("0"));
    struct T {
        const char* fiyat;
        QString para, hedef;
        std::optional<const char*> sonuc;
    };
    // Conversion goes through TRY and rounds to two decimals: 12.345 × 35 = 432.075 gives 432.08,
    // 100 / 35 gives 2.86, and 10 × 32 / 35 gives 9.14. With the same currency on both sides no
    // rate is needed and the price is not rounded, so 12.345 stays. A missing or zero rate on
    // either side gives no result.
    const T durumlar[] = {
        {"12.345", u"EUR"_s, u"TRY"_s, "432.08"},
        {"100", u"TRY"_s, u"EUR"_s, "2.86"},
        {"10", u"USD"_s, u"EUR"_s, "9.14"},
        {"12.345", u"GBP"_s, u"GBP"_s, "12.345"},
        {"5", u"GBP"_s, u"TRY"_s, {}},
        {"5", u"TRY"_s, u"JPY"_s, {}},
    };
    for (const T& d : durumlar) {
        SCOPED_TRACE(d.fiyat);
        const auto s = a::ic::cevir(D(d.fiyat), d.para, d.hedef, kurlar);
        ASSERT_EQ(s.has_value(), d.sonuc.has_value());
        if (s) {
            EXPECT_EQ(s->duz_metin(), *d.sonuc);
        }
    }
    // A TRY entry in the table is used rather than taken as 1: 10 × 2 / 4 = 5.00. Without a EUR
    // rate there is still no result.
    zm::katalog::Kurlar try_kuru;
    try_kuru.emplace(u"TRY"_s, D("2"));
    EXPECT_EQ(a::ic::cevir(D("10"), u"TRY"_s, u"EUR"_s, try_kuru), std::nullopt);
    try_kuru.emplace(u"EUR"_s, D("4"));
    EXPECT_EQ(a::ic::cevir(D("10"), u"TRY"_s, u"EUR"_s, try_kuru)->duz_metin(), "5.00");
}

TEST(Aktarim, HucreMetniVeEskiFiyat) {
    struct T {
        Hucre v;
        QString metin;
        std::optional<const char*> fiyat;
    };
    // The text of a cell and its price are separate answers. 1e20 is written out in full as text,
    // and blanks, including the non-breaking one, are trimmed. The text "12,50" is a price, but
    // the text "1.250" could mean 1250 or 1.25 and gives none; formulas, booleans and dates give
    // none either.
    const T durumlar[] = {
        {Hucre(), u""_s, {}},
        {Hucre(12.0), u"12"_s, "12"},
        {Hucre(12.5), u"12.5"_s, "12.5"},
        {Hucre(1e20), u"100000000000000000000"_s, "1E+20"},
        {Hucre(u"  a b \u00a0"_s), u"a b"_s, {}},
        {Hucre(u""_s), u""_s, {}},
        {Hucre(u"   "_s), u""_s, {}},
        {Hucre(u"12,50"_s), u"12,50"_s, "12.50"},
        {Hucre(u"1.250"_s), u"1.250"_s, {}},
        {Hucre(u"=B2*2"_s), u"=B2*2"_s, {}},
        {Hucre(7), u"7"_s, "7"},
        {Hucre(true), u"True"_s, {}},
        {Hucre(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))), u"2026-03-07 09:05:04"_s, {}},
    };
    for (const T& d : durumlar) {
        SCOPED_TRACE(d.metin.toStdString());
        EXPECT_EQ(a::hucre_metni(d.v), d.metin);
        const auto f = a::eski_fiyat(d.v);
        // Must be an ASSERT: if only one side had a value, the dereference below would read an
        // empty optional.
        ASSERT_EQ(f.has_value(), d.fiyat.has_value());
        if (f) {
            EXPECT_EQ(*f, D(*d.fiyat));
        }
    }
}

TEST(Aktarim, SayfaBulma) {
    const QStringList dort{u"Malzeme"_s, u"İşçilik"_s, u"HAZIR VE NORM"_s, u"Ayarlar"_s};
    EXPECT_EQ(a::ic::sayfa_bul(dort, a::LUMIKAR_HAZIR, 2), 2);  // by position: HAZIR folds to "hazir"
    EXPECT_EQ(a::ic::sayfa_bul(dort, a::LUMIKAR_AYAR, 3), 3);
    // SETTINGS stands at index 1 while the fallback position is 3, so this result can only come
    // from the title. The other sheet is at its fallback position anyway.
    const QStringList ingilizce{u"x"_s, u"SETTINGS"_s, u"Purchased and Standard"_s};
    EXPECT_EQ(a::ic::sayfa_bul(ingilizce, a::LUMIKAR_HAZIR, 2), 2);
    EXPECT_EQ(a::ic::sayfa_bul(ingilizce, a::LUMIKAR_AYAR, 3), 1);
    // The fallback position 2 does not exist in a book of two sheets, so nothing is found instead
    // of an index past the end.
    EXPECT_EQ(a::ic::sayfa_bul({u"a"_s, u"b"_s}, a::LUMIKAR_HAZIR, 2), std::nullopt);
    EXPECT_EQ(a::ic::sayfa_bul({u"a"_s, u"Hazır ve Norm"_s}, a::LUMIKAR_HAZIR, 2), 1);
}

// ---- LUMIKAR preview ----------------------------------------------------------------------------

TEST_F(Lumikar, OkunamayanDosyalar) {
    const Katalog k = katalog({});
    EXPECT_EQ(hata([&] { a::lumikar_onizle(k, yol, {}); }),
              u"Maliyet Fiyatları.xlsx yok. Önce LUMIKAR'da maliyet fiyatları şablonunu oluşturun; ZEMBRA LUMIKAR'ın "
              u"şablonunu kendisi yazmaz."_s);
    // A folder with the workbook's name counts as a missing file too, and must give the same
    // advice.
    QDir(klasor.path()).mkdir(u"Maliyet Fiyatları.xlsx"_s);
    EXPECT_TRUE(hata([&] { a::lumikar_onizle(k, yol, {}); })
                    .endsWith(u" yok. Önce LUMIKAR'da maliyet fiyatları şablonunu "
                              u"oluşturun; ZEMBRA LUMIKAR'ın şablonunu kendisi yazmaz."_s));
    const QString bozuk = klasor.filePath(u"bozuk.xlsx"_s);
    zm::test::dosya_yaz(bozuk, "zip değil");
    EXPECT_EQ(hata([&] { a::lumikar_onizle(k, bozuk, {}); }),
              u"bozuk.xlsx okunamadı: xlsx dosyası değil (zip arşivi değil)"_s);
    const QString iki = klasor.filePath(u"iki.xlsx"_s);
    // Neither title matches and there is no third sheet to fall back on, so the preview refuses
    // the book.
    zm::test::xlsx_yaz(iki, {.sayfalar = {{u"a"_s, {}}, {u"b"_s, {}}}});
    EXPECT_EQ(hata([&] { a::lumikar_onizle(k, iki, {}); }),
              u"Dosyada 'Hazır ve Norm' sayfası yok (LUMIKAR'ın maliyet fiyatları dosyası mı?)."_s);
    // Only bozuk.xlsx and iki.xlsx, both written by this test, are counted; the folder made above
    // is no file. A failed preview therefore creates nothing.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(Lumikar, KitabinParasi) {
    struct T {
        const char* ad;
        QByteArray ayarlar;
        QString para;
    };
    // The currency is the first text in column B of the first five rows: a number before it is
    // skipped, row 6 is too far down and column A is ignored. When nothing is found it is TRY. An
    // unknown three-letter text such as xyz is taken as a code in upper case.
    const T durumlar[] = {
        {"TL", satir(1, metin_hucresi("B1", u"TL"_s)), u"TRY"_s},
        {"euro isareti", satir(2, metin_hucresi("B2", u"€"_s)), u"EUR"_s},
        {"once sayi", satir(1, sayi_hucresi("B1", "1.5")) + satir(2, metin_hucresi("B2", u"USD"_s)), u"USD"_s},
        {"xyz", satir(1, metin_hucresi("B1", u"xyz"_s)), u"XYZ"_s},
        {"altinci satir", satir(6, metin_hucresi("B6", u"EUR"_s)), u"TRY"_s},
        {"B yok", satir(1, metin_hucresi("A1", u"EUR"_s)), u"TRY"_s},
    };
    for (const T& d : durumlar) {
        SCOPED_TRACE(d.ad);
        zm::test::XlsxKitap k = lumikar_kitabi();
        k.sayfalar[3].hucreler = d.ayarlar;
        zm::test::xlsx_yaz(yol, k);
        EXPECT_EQ(a::lumikar_onizle(katalog({}), yol, {}).para, d.para);
    }
    zm::test::XlsxKitap k = lumikar_kitabi();
    // Text that cannot be understood stops the preview. Falling back to TRY here could put prices
    // in the wrong currency into the book.
    k.sayfalar[3].hucreler = satir(1, metin_hucresi("B1", u"Lira"_s));
    zm::test::xlsx_yaz(yol, k);
    EXPECT_EQ(hata([&] { a::lumikar_onizle(katalog({}), yol, {}); }),
              u"LUMIKAR'ın Ayarlar sayfasındaki para birimi tanınmadı: Lira"_s);
    // Without a settings sheet by title or position: TRY.
    k.sayfalar.pop_back();
    zm::test::xlsx_yaz(yol, k);
    EXPECT_EQ(a::lumikar_onizle(katalog({}), yol, {}).para, u"TRY"_s);
}

TEST_F(Lumikar, OnizlemeOrnegi) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
    EXPECT_EQ(on.hedef, u"LUMIKAR"_s);
    EXPECT_EQ(on.para, u"TRY"_s);
    EXPECT_EQ(on.ayni, 3);  // 12345 (5 = 5.00), DUP row 4 (7), T-1 ("12,50" = 12.5)
    // One record may change several rows: DUP matches rows 4 and 5 regardless of case, and only
    // row 5 differs from 7. F-1 has no old price because its cell holds a formula, even though the
    // value 20 is stored with it.
    EXPECT_EQ(degisenler(on), (Degisenler{
                                  {u"ABC-1"_s, u"10"_s, u"12"_s, u"TRY"_s, 2},
                                  {u"DUP"_s, u"8"_s, u"7"_s, u"TRY"_s, 5},
                                  {u"F-1"_s, std::nullopt, u"3"_s, u"TRY"_s, 6},
                              }));
    ASSERT_EQ(on.eklenecek.size(), 3u);
    EXPECT_EQ(on.eklenecek[0].ad, u"=YENI()"_s);
    EXPECT_EQ(on.eklenecek[0].fiyat.duz_metin(), "12.345");
    EXPECT_EQ(on.eklenecek[0].aciklama, u"=1+1"_s);
    EXPECT_EQ(on.eklenecek[1].ad, u" ABC-1"_s);
    EXPECT_EQ(on.eklenecek[2].ad, u"Y-0"_s);
    std::vector<std::pair<QString, QString>> aktarilmayan;
    for (const auto& x : on.aktarilmayan) aktarilmayan.emplace_back(x.ad, x.neden);
    // A record without a code is listed by maker and order number, so that the user can still tell
    // which one it is.
    EXPECT_EQ(aktarilmayan, (std::vector<std::pair<QString, QString>>{
                                {u"Z-9"_s, u"EUR → TRY kuru yok (Maliyet sayfasında girin)"_s},
                                {u"P"_s, u"fiyat yok"_s},
                                {u"Maker P-1"_s, u"kodu yok (LUMIKAR kodla arar)"_s},
                            }));
    // Changed rows come first and new ones after them, 3 + 3. That is why index 2 below is F-1 and
    // index 3 is the first new row, which has no row number yet.
    ASSERT_EQ(on.yazilacak.size(), 6u);
    const auto& ilk = std::get<a::HazirSatiri>(on.yazilacak[0]);
    EXPECT_EQ(ilk.satir, 2);
    EXPECT_EQ(ilk.aciklama, QString());  // the row keeps its own description
    const auto& f1 = std::get<a::HazirSatiri>(on.yazilacak[2]);
    // Row 6 has no description of its own, so the one from the catalog is filled in.
    EXPECT_EQ(f1.aciklama, u"Somun"_s);
    EXPECT_EQ(std::get<a::HazirSatiri>(on.yazilacak[3]).satir, std::nullopt);
    EXPECT_EQ(on.ozet(), u"3 eklenecek, 3 değişecek, 3 aynı, 3 aktarılmayan"_s);
    EXPECT_TRUE(on.yazilacak_var());
}

TEST_F(Lumikar, KurIleCevrilir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi(metin_hucresi("B1", u"€"_s)));
    zm::katalog::Kurlar kurlar;
    kurlar.emplace(u"EUR"_s, D("35"));
    // The EUR record needs no conversion and keeps its three decimals. N names no currency and is
    // converted as TRY: 100 / 35 = 2.86.
    const a::Onizleme on = a::lumikar_onizle(katalog({{.kod = u"abc-1"_s, .birim_fiyat = D("12.345"), .para = u"EUR"_s},
                                                      {.kod = u"N"_s, .birim_fiyat = D("100")}}),
                                             yol, kurlar);
    EXPECT_EQ(on.para, u"EUR"_s);
    EXPECT_EQ(degisenler(on), (Degisenler{{u"abc-1"_s, u"10"_s, u"12.345"_s, u"EUR"_s, 2}}));
    ASSERT_EQ(on.eklenecek.size(), 1u);
    EXPECT_EQ(on.eklenecek[0].fiyat.duz_metin(), "2.86");
}

// A rate of zero or below is no rate, as in the cost calculation: the record it would price is not
// transferred, and it makes no foreign record look cheapest.
TEST_F(Lumikar, SifirVeEksiKurYokSayilir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    // K-2 has two suppliers. If the rate were applied, the EUR offer would come to 0 or -3500 and
    // beat the domestic 500.
    const Katalog k = katalog({
        {.kod = u"E-1"_s, .birim_fiyat = D("100"), .para = u"EUR"_s},
        {.kod = u"K-2"_s, .birim_fiyat = D("100"), .para = u"EUR"_s, .tedarikci = u"Avrupa"_s},
        {.kod = u"K-2"_s, .birim_fiyat = D("500"), .tedarikci = u"Yerli"_s},
    });
    for (const char* kur : {"0", "-35"}) {
        SCOPED_TRACE(kur);
        zm::katalog::Kurlar kurlar;
        kurlar.emplace(u"TRY"_s, D("1"));
        kurlar.emplace(u"EUR"_s, D(kur));
        const a::Onizleme on = a::lumikar_onizle(k, yol, kurlar);
        // Only E-1 is reported. The EUR offer for K-2 drops out silently, because another record
        // supplies that code.
        ASSERT_EQ(on.aktarilmayan.size(), 1u);
        EXPECT_EQ(on.aktarilmayan[0].ad, u"E-1"_s);
        EXPECT_EQ(on.aktarilmayan[0].neden, u"EUR → TRY kuru yok (Maliyet sayfasında girin)"_s);
        ASSERT_EQ(on.eklenecek.size(), 1u);
        EXPECT_EQ(on.eklenecek[0].ad, u"K-2"_s);
        EXPECT_EQ(on.eklenecek[0].fiyat, D("500"));
        EXPECT_EQ(a::ic::cevir(D("100"), u"EUR"_s, u"TRY"_s, kurlar), std::nullopt);
    }
}

// ---- LUMIKAR apply -------------------------------------------------------------------------------

TEST_F(Lumikar, UygulaYerindeDegistirir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    const QByteArray once = zm::test::dosya_oku(yol);
    const QDateTime eski_zaman = QFileInfo(yol).lastModified();
    const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
    zm::test::AcikTasimaYok tasima;
    // The optional allows the substitute operations to be taken out again before the checks.
    // `tasima` is declared first because it has to outlive the object that refers to it.
    std::optional<zm::sistem::IslemlerYerine> yerine(std::in_place, tasima);
    const QString yedek = a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    yerine.reset();
    EXPECT_EQ(tasima.tasinan, 2);

    EXPECT_EQ(yedek,
              QFileInfo(klasor.filePath(u"Maliyet Fiyatları (yedek 2026-03-07 090504).xlsx"_s)).absoluteFilePath());
    EXPECT_EQ(zm::test::dosya_oku(yedek), once);
    // The backup keeps the time of the workbook it was copied from, not that of the transfer.
    EXPECT_EQ(QFileInfo(yedek).lastModified(), eski_zaman);
    EXPECT_TRUE(zm::test::gecici_kitaplar(yol).isEmpty());

    // Every reader is closed before the next apply: Windows replaces no file that is open.
    const auto s = zm::xlsx::Okuyucu(yol).satirlar(2, zm::xlsx::Okuma::formuller);
    // Eight rows from the template and three new ones. Indexes start at 0, so s[8] is row 9, the
    // first new row.
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s[1][0], Hucre(u"abc-1"_s));  // A is not touched
    EXPECT_EQ(*a::eski_fiyat(s[1][1]), D("12"));
    EXPECT_EQ(s[1][2], Hucre(u"Vida"_s));
    EXPECT_EQ(*a::eski_fiyat(s[3][1]), D("7"));  // the same price is not written
    EXPECT_EQ(*a::eski_fiyat(s[4][1]), D("7"));
    EXPECT_EQ(*a::eski_fiyat(s[5][1]), D("3"));  // the formula gave way to the number
    EXPECT_EQ(s[5][2], Hucre(u"Somun"_s));
    EXPECT_EQ(s[8][0], Hucre(u"=YENI()"_s));  // text, never a formula
    EXPECT_EQ(s[8][2], Hucre(u"=1+1"_s));
    EXPECT_EQ(a::eski_fiyat(s[8][1])->duz_metin(), "12.345");
    EXPECT_EQ(s[9][0], Hucre(u" ABC-1"_s));
    EXPECT_EQ(s[10][0], Hucre(u"Y-0"_s));
    EXPECT_EQ(s[10][2], Hucre());  // no description: no column C

    {
        // Only the changed sheet, the workbook's recalculation flag and the styles were rewritten.
        const zm::xlsx::Arsiv eski_arsiv(yedek), yeni_arsiv(yol);
        EXPECT_EQ(yeni_arsiv.uyeler(), eski_arsiv.uyeler());
        for (const QString& uye : eski_arsiv.uyeler()) {
            const bool degisir =
                uye == u"xl/worksheets/sheet3.xml"_s || uye == u"xl/workbook.xml"_s || uye == u"xl/styles.xml"_s;
            EXPECT_EQ(eski_arsiv.oku(uye) != yeni_arsiv.oku(uye), degisir) << uye.toStdString();
        }
        // The range has to grow with the sheet: it covers rows 1 to 11, new ones included, and
        // keeps Excel from flagging codes that look like numbers but are stored as text.
        EXPECT_TRUE(yeni_arsiv.oku(u"xl/worksheets/sheet3.xml"_s)
                        .contains(R"(<ignoredError sqref="A1:A11" numberStoredAsText="1"/>)"));
        // Results stored with other formulas may depend on the prices just written, so Excel is
        // told to recalculate when it opens the book.
        EXPECT_TRUE(yeni_arsiv.oku(u"xl/workbook.xml"_s).contains(R"(fullCalcOnLoad="1")"));
    }

    // A second apply within the same second replaces that backup.
    const a::Onizleme ikinci = a::lumikar_onizle(ornek_katalog(), yol, {});
    // The preview had to be taken again because the first apply changed the workbook. The same
    // time gives the same backup name, and that file now holds the state after the first apply, so
    // it no longer equals `once`.
    EXPECT_EQ(a::lumikar_uygula(ikinci, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))), yedek);
    EXPECT_NE(zm::test::dosya_oku(yedek), once);
}

// LUMIKAR never reads or writes row 1: on sheets without any cell, new rows start at row 2, and
// the next preview finds them there.
TEST_F(Lumikar, BosSayfalardaYeniSatirlarBasligaYazilmaz) {
    zm::test::XlsxKitap k;
    k.stiller = zm::test::EN_AZ_STILLER;
    k.sayfalar = {{u"Malzeme"_s, {}}, {u"İşçilik"_s, {}}, {u"Hazır ve Norm"_s, {}}};
    zm::test::xlsx_yaz(yol, k);
    const Katalog kat = katalog({{.kod = u"S235-10"_s, .birim = u"kg"_s, .birim_fiyat = D("85.5")}});
    zm::liste::ParcaListesi liste;
    // A raw material in the list brings in a second target: the price goes to the price sheet
    // under the code S235-10 and to the Malzeme sheet under the material S235, hence the two
    // entries below.
    liste.kalemler.push_back(
        {.anahtar = u"h"_s, .tip = u"hammadde"_s, .birim = u"kg"_s, .kod = u"S235-10"_s, .malzeme = u"S235"_s});
    const a::Onizleme on = a::lumikar_onizle(kat, yol, {}, &liste);
    ASSERT_EQ(on.eklenecek.size(), 2u);
    a::lumikar_uygula(on, yol);

    const zm::xlsx::Okuyucu wb(yol);
    for (const auto& [sayfa, ad] : {std::pair{2, u"S235-10"_s}, {0, u"S235"_s}}) {
        SCOPED_TRACE(sayfa);
        const auto satirlar = wb.satirlar(sayfa);
        ASSERT_EQ(satirlar.size(), 2);
        EXPECT_TRUE(satirlar[0].hepsi([](const Hucre& x) { return x.bos_mu(); }));
        EXPECT_EQ(satirlar[1][0], Hucre(ad));
        EXPECT_EQ(*a::eski_fiyat(satirlar[1][1]), D("85.5"));
    }
    // The rows must be found where they were written. If they were missed, each further transfer
    // would add them once more.
    const a::Onizleme ikinci = a::lumikar_onizle(kat, yol, {}, &liste);
    EXPECT_TRUE(ikinci.eklenecek.empty());
    EXPECT_FALSE(ikinci.yazilacak_var());
}

TEST_F(Lumikar, OnizlemedenSonraDegisenKitapReddedilir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
    zm::test::XlsxKitap baska = lumikar_kitabi();
    // The added row concerns no catalog record; that the content differs from what was previewed
    // is enough for a refusal.
    baska.sayfalar[2].hucreler += satir(9, metin_hucresi("A9", u"Başkası"_s));
    zm::test::xlsx_yaz(yol, baska);
    const QByteArray simdiki = zm::test::dosya_oku(yol);
    EXPECT_EQ(hata([&] { a::lumikar_uygula(on, yol); }),
              u"Maliyet Fiyatları.xlsx önizlemeden sonra değişmiş; hiçbir şey yazılmadı. Aktarımı yeniden başlatın."_s);
    EXPECT_EQ(zm::test::dosya_oku(yol), simdiki);
    // No backup either: the comparison comes before anything is created.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files), QStringList{u"Maliyet Fiyatları.xlsx"_s});
}

namespace {
// Refuses to replace the workbook, as Windows does while Excel holds it open.
struct ExceldeAcik : zm::sistem::Islemler {
    QString hedef;
    void uzerine_tasi(const QString& kaynak, const QString& h) override {
        // Only a move onto the workbook is refused, so the backup can still be made. The kind
        // izin_reddi matters: it leads to the message about Excel, whereas the errors of BozukDisk
        // below, which carry no kind, come through as DosyaHatasi.
        if (h == hedef) throw zm::DosyaHatasi(h, u"erişim izni yok"_s, zm::DosyaHatasi::Tur::izin_reddi);
        Islemler::uzerine_tasi(kaynak, h);
    }
};
}  // namespace

TEST_F(Lumikar, ExceldeAcikKitapYazilamaz) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    const QByteArray once = zm::test::dosya_oku(yol);
    const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
    ExceldeAcik acik;
    acik.hedef = yol;
    const zm::sistem::IslemlerYerine yerine(acik);
    EXPECT_EQ(hata([&] { a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))); }),
              u"Maliyet Fiyatları.xlsx yazılamadı: dosya Excel'de açık olabilir, kapatıp yeniden deneyin."_s);
    EXPECT_EQ(zm::test::dosya_oku(yol), once);
    // After this refusal one temporary workbook stays next to the original, unlike after the disk
    // errors below, where none may remain.
    EXPECT_EQ(zm::test::gecici_kitaplar(yol).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(klasor.filePath(u"Maliyet Fiyatları (yedek 2026-03-07 090504).xlsx"_s)));
}

// A workbook the user marked read-only is refused as Windows refuses it, before anything is written.
TEST_F(Lumikar, SaltOkunurKitapReddedilir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    const QByteArray once = zm::test::dosya_oku(yol);
    const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
    // On Unix a rename depends on the rights of the folder, not of the file, so it would replace a
    // read-only workbook without complaint. The apply has to look at the mark itself.
    ASSERT_TRUE(QFile::setPermissions(yol, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(hata([&] { a::lumikar_uygula(on, yol); }),
              u"Maliyet Fiyatları.xlsx yazılamadı: dosya Excel'de açık olabilir, kapatıp yeniden deneyin."_s);
    EXPECT_EQ(zm::test::dosya_oku(yol), once);
    // Hidden files are listed too, so that a temporary file with a leading dot would not go
    // unnoticed. There is no backup, in contrast to the case of the open workbook.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Maliyet Fiyatları.xlsx"_s});
    EXPECT_FALSE(QFileInfo(yol).permission(QFile::WriteOwner));  // the mark stays
}

namespace {
// A disk that fails one step of the apply, on the file whose name ends so, other than by refusal.
struct BozukDisk : zm::sistem::Islemler {
    QString son;
    QString neden;
    std::optional<int> yeni(const QString& y) override {
        // The error names the file being created, which is not the workbook; the test below
        // expects the apply to put the workbook's path in its place.
        if (y.endsWith(son)) throw zm::DosyaHatasi(y, neden);
        return Islemler::yeni(y);
    }
    void uzerine_tasi(const QString& kaynak, const QString& h) override {
        // Matched on the source, since the temporary name is what marks the step; the target of
        // the final move is the workbook itself.
        if (kaynak.endsWith(son)) throw zm::DosyaHatasi(h, neden);
        Islemler::uzerine_tasi(kaynak, h);
    }
};
}  // namespace

// Whichever file a step failed on, the error names the user's workbook and says what became of the
// backup; the workbook is unchanged and no temporary file stays.
TEST_F(Lumikar, DiskHatasiKitabinAdiylaVeYedegiSoyler) {
    const QString yedek = u"Maliyet Fiyatları (yedek 2026-03-07 090504).xlsx"_s;
    // `ek` is what the apply adds to the reason given by the disk, and `kalan` lists the files
    // left afterwards in name order. The backup sorts first because a blank comes before a dot.
    const struct Durum {
        const char* ad;
        QString son;
        QString neden;
        QString ek;
        QStringList kalan;
    } durumlar[] = {
        {"yedek salt okunur klasöre",
         u"090504).xlsx"_s,
         u"salt okunur dosya sistemi"_s,
         u"; yedek kopyası alınamadı, dosya değişmedi"_s,
         {u"Maliyet Fiyatları.xlsx"_s}},
        {"geçici dosya dolu diske",
         u".yaziliyor.tmp"_s,
         u"aygıtta yer kalmadı"_s,
         u"; dosya değişmedi, yedek kopyası duruyor: "_s + yedek,
         {yedek, u"Maliyet Fiyatları.xlsx"_s}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Both cases share one folder, so files of an earlier case would otherwise show up in the
        // listing at the end.
        for (const QString& ad : QDir(klasor.path()).entryList(QDir::Files)) QFile::remove(klasor.filePath(ad));
        zm::test::xlsx_yaz(yol, lumikar_kitabi());
        const QByteArray once = zm::test::dosya_oku(yol);
        const a::Onizleme on = a::lumikar_onizle(ornek_katalog(), yol, {});
        BozukDisk disk;
        disk.son = d.son;
        disk.neden = d.neden;
        // Ends with each pass of the loop, so the next workbook is written with the ordinary
        // operations again.
        const zm::sistem::IslemlerYerine yerine(disk);
        try {
            a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
            // Without this the case would pass even if the apply threw nothing, since the checks
            // on the error stand in the catch block.
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::DosyaHatasi& h) {
            EXPECT_EQ(h.yol(), yol);
            EXPECT_EQ(h.neden(), d.neden + d.ek);
        }
        EXPECT_EQ(zm::test::dosya_oku(yol), once);
        EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), d.kalan);
    }
}

// A killed transfer's temporary files go at the next transfer once they are an hour old.
TEST_F(Lumikar, TerkEdilmisGecicilerSilinir) {
    zm::test::xlsx_yaz(yol, lumikar_kitabi());
    // Both forms of temporary name are covered, the plain one and the one with a random ending.
    for (const QString& ad : {u"Maliyet Fiyatları.xlsx.yaziliyor"_s, u"Maliyet Fiyatları.xlsx.yaziliyor.tmp.aB3dE9"_s}) {
        zm::test::dosya_yaz(klasor.filePath(ad), "yarım");
        // 3700 seconds is just over the limit of one hour. A younger file might belong to a
        // transfer that is still running.
        zm::test::zaman_ayarla(klasor.filePath(ad), QDateTime::currentDateTime().addSecs(-3700));
    }
    // No time is given, so the backup's name depends on the clock and has to be taken from the
    // return value.
    const QString yedek = a::lumikar_uygula(a::lumikar_onizle(ornek_katalog(), yol, {}), yol);
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QFileInfo(yedek).fileName(), u"Maliyet Fiyatları.xlsx"_s}));
}

TEST(Aktarim, YedekAdi) {
    const QDateTime an(QDate(2026, 3, 7), QTime(9, 5, 4));
    // The time is written without colons, which Windows does not allow in file names. The addition
    // goes before the extension, so the backup opens with the same program.
    EXPECT_EQ(a::yedek_yolu(u"/p/Maliyet Fiyatları.xlsx"_s, an),
              u"/p/Maliyet Fiyatları (yedek 2026-03-07 090504).xlsx"_s);
    EXPECT_EQ(a::yedek_yolu(u"/p/fiyat"_s, an), u"/p/fiyat (yedek 2026-03-07 090504)"_s);
    // Neither the dot in the folder name nor the leading dot of the file starts an extension, so
    // the addition goes to the very end.
    EXPECT_EQ(a::yedek_yolu(u"/p.d/.gizli"_s, an), u"/p.d/.gizli (yedek 2026-03-07 090504)"_s);
    // Only the part after the last dot is the extension; a.b stays together.
    EXPECT_EQ(a::yedek_yolu(u"/p/a.b.xlsm"_s, an), u"/p/a.b (yedek 2026-03-07 090504).xlsm"_s);
}
