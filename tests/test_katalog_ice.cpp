// Price-table import: headers, cells, rows, the preview and applying it.

#include "zm/temel/hata.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/katalog/katalog_ic.h"

#include <gtest/gtest.h>

// Records are written with designated initializers naming only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::katalog;

namespace {

using Sutunlar = std::vector<std::pair<QString, qsizetype>>;

// Copies the mapping into a vector in its own iteration order, so a comparison checks the order of
// the fields as well as their columns.
Sutunlar sutunlar(const Eslesme& e) { return Sutunlar(e.begin(), e.end()); }

// Goes through text so that the decimal has exactly the digits written: D("12.50") keeps its final
// zero, which the cell text test relies on.
Ondalik D(const char* s) { return Ondalik(std::string_view(s)); }
// Taking a Kayit by value lets callers pass a braced list of named fields, which std::make_shared
// cannot accept directly.
KayitP yeni(Kayit k) { return std::make_shared<Kayit>(std::move(k)); }

// Every cell becomes text, even an empty string; an untouched cell has to be written as Hucre() or
// {} instead.
Satir metinler(std::initializer_list<const char16_t*> hucreler) {
    Satir s;
    for (const char16_t* h : hucreler) s.emplace_back(QString::fromUtf16(h));
    return s;
}

// Returns the refusal's message, or a marker text when nothing is thrown, so a missing refusal
// shows up as a readable mismatch. Exceptions other than DegerHatasi pass through.
template <typename F>
QString hata(F&& f) {
    try {
        f();
    } catch (const DegerHatasi& e) {
        return e.mesaj();
    }
    return u"(hata yok)"_s;
}

}  // namespace

TEST(Baslik, SatirVeSutunlar) {
    // A title and an empty row come before the headings, so the zero-based answer is 2.
    const std::vector<Satir> tablo = {
        metinler({u"Fiyat listesi 2025"}), {}, metinler({u"Kod", u"Tanım", u"Fiyat", u"Para"})};
    EXPECT_EQ(baslik_satiri_bul(tablo), 2);
    const Eslesme e = baslik_eslesmesi(tablo[2]);
    EXPECT_EQ(sutunlar(e), (Sutunlar{{u"kod"_s, 0}, {u"tanim"_s, 1}, {u"birim_fiyat"_s, 2}, {u"para"_s, 3}}));

    Satir gorunen;
    // QString::toUpper ignores the locale and turns i into I, not İ, so the match has to see past
    // Turkish casing to recognise these labels.
    for (const Alan& a : GORUNEN) gorunen.emplace_back(a.etiket.toUpper());
    EXPECT_EQ(baslik_eslesmesi(gorunen).size(), 14);

    // Columns 2, 3 and 5 all name the purchase price; the leftmost one is taken, and the unknown
    // headings x and y are left out.
    const Eslesme iki =
        baslik_eslesmesi(metinler({u"x", u"Kod / sipariş kodu", u"Fiyat", u"Birim fiyat (TL)", u"y", u"ALIŞ FİYATI"}));
    EXPECT_EQ(sutunlar(iki), (Sutunlar{{u"kod"_s, 1}, {u"birim_fiyat"_s, 2}}));

    // The headings at index 10 lie beyond the default search, which then falls back to 0; a limit
    // of 11 covers indexes 0 to 10 and finds them. Later rows 3 and 5 match three headings each,
    // and the earlier one wins the tie.
    std::vector<Satir> uzun(12, metinler({u"başlık yok"}));
    uzun[10] = metinler({u"Kod", u"Fiyat"});
    EXPECT_EQ(baslik_satiri_bul(uzun), 0);
    EXPECT_EQ(baslik_satiri_bul(uzun, 11), 10);
    uzun[3] = metinler({u"kod", u"fiyat", u"para"});
    uzun[5] = metinler({u"kod", u"tanım", u"para"});
    EXPECT_EQ(baslik_satiri_bul(uzun), 3);
    EXPECT_EQ(baslik_satiri_bul({}), 0);
}

TEST(Hucre, Metni) {
    // A double without a fraction gives 12, not 12.0, while a decimal keeps the zeros it was
    // written with. A date with a time loses the time, so 23:59 does not show.
    struct Durum {
        Hucre h;
        QString metin;
    } durumlar[] = {
        {Hucre(), QString()},
        {Hucre(true), u"1"_s},
        {Hucre(false), u"0"_s},
        {Hucre(12.0), u"12"_s},
        {Hucre(1e101), u"1"_s + QString(101, u'0')},  // a code, however large: no number rule applies
        {Hucre(12.5), u"12.5"_s},
        {Hucre(12500LL), u"12500"_s},
        {Hucre(D("12.50")), u"12.50"_s},
        {Hucre(QDateTime(QDate(2025, 1, 5), QTime(23, 59))), u"2025-01-05"_s},
        {Hucre(QDate(2025, 1, 5)), u"2025-01-05"_s},
        {Hucre(u"  abc "_s), u"abc"_s},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(hucre_metni(d.h), d.metin) << d.metin.toStdString();
}

TEST(Hucre, Tarih) {
    // Dates are day first unless the year leads with dashes. Two-digit years are split between
    // centuries: 25 and 68 become 2025 and 2068, 70 becomes 1970. Blank cells give an empty date,
    // not an error.
    struct Durum {
        Hucre h;
        QString beklenen;
    } durumlar[] = {
        {Hucre(u"05.01.2025"_s), u"2025-01-05"_s},
        {Hucre(u"5.1.2025"_s), u"2025-01-05"_s},
        {Hucre(u"05/01/2025"_s), u"2025-01-05"_s},
        {Hucre(u"2025-01-05"_s), u"2025-01-05"_s},
        {Hucre(u"2025-1-5"_s), u"2025-01-05"_s},
        {Hucre(u"05.01.25"_s), u"2025-01-05"_s},
        {Hucre(u"05.01.68"_s), u"2068-01-05"_s},
        {Hucre(u"05.01.70"_s), u"1970-01-05"_s},
        {Hucre(QDateTime(QDate(2025, 1, 5), QTime(8, 0))), u"2025-01-05"_s},
        {Hucre(), QString()},
        {Hucre(u"  "_s), QString()},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(ic::tarih(d.h), d.beklenen) << hucre_metni(d.h).toStdString();
    // Refused are a day the month lacks, a leading year with slashes, a three-digit year and a
    // plain word. The message quotes the cell as given.
    for (const QString& kotu : {u"31.02.2025"_s, u"2025/01/05"_s, u"5.1.025"_s, u"yarın"_s})
        EXPECT_EQ(hata([&] { ic::tarih(Hucre(kotu)); }), u"tarih okunamadı: \""_s + kotu + u"\" (GG.AA.YYYY)"_s);
}

TEST(Hucre, EvetMi) {
    for (const Hucre& h :
         {Hucre(u"Evet"_s), Hucre(u"EVET"_s), Hucre(u"X"_s), Hucre(u"✓"_s), Hucre(1LL), Hucre(1.0), Hucre(true)})
        EXPECT_TRUE(evet_mi(h)) << hucre_metni(h).toStdString();
    // An empty cell or a dash counts as no, so a row without a mark is not an error.
    for (const Hucre& h : {Hucre(), Hucre(u"-"_s), Hucre(u"HAYIR"_s), Hucre(u"Yanlış"_s), Hucre(0LL), Hucre(false)})
        EXPECT_FALSE(evet_mi(h)) << hucre_metni(h).toStdString();
    // The message quotes the trimmed text. Unclear words and numbers other than 0 and 1, such as
    // 2, are refused instead of being taken as yes.
    EXPECT_EQ(hata([] { evet_mi(Hucre(u" belki "_s)); }), u"tercih \"belki\" anlaşılmadı (evet / hayır)"_s);
    EXPECT_THROW(evet_mi(Hucre(2LL)), DegerHatasi);
}

TEST(Satir, ListeFiyatiVeIskonto) {
    // The two mappings separate a discount column that is absent from one whose cell is empty;
    // both leave the list price undiscounted.
    const Eslesme tam{{u"kod"_s, 0}, {u"liste_fiyati"_s, 1}, {u"iskonto_yuzde"_s, 2}};
    const Eslesme iskontosuz{{u"kod"_s, 0}, {u"liste_fiyati"_s, 1}};
    // With a discount the price is rounded to two decimals: 99.99 less 33% is 66.9933, giving
    // 66.99. A discount of 0 still rounds, half up, so 12.345 becomes 12.35, but without a
    // discount the list price is taken over as 12.345. At 120% the result is -20, refused as a
    // negative purchase price.
    struct Durum {
        Satir satir;
        const Eslesme* eslesme;
        QString fiyat;  // the text form, or the refusal
    } durumlar[] = {
        {{u"K"_s, 100LL, 15LL}, &tam, u"85.00"_s},
        {{u"K"_s, u"99,99"_s, 33LL}, &tam, u"66.99"_s},
        {{u"K"_s, u"12,345"_s}, &iskontosuz, u"12.345"_s},
        {{u"K"_s, u"12,345"_s, 0LL}, &tam, u"12.35"_s},
        {{u"K"_s, u"12,345"_s}, &tam, u"12.345"_s},
        {{u"K"_s, 100LL, 100LL}, &tam, u"0.00"_s},
        {{u"K"_s, 100LL, 120LL}, &tam, u"Alış fiyatı eksi olamaz"_s},
        {{u"K"_s, u"12.500"_s}, &tam, u"(belirsiz)"_s},
        {{u"K"_s}, &tam, u"alış fiyatı yok"_s},
        {{u"K"_s, -1LL}, &tam, u"Liste fiyatı eksi olamaz"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.fiyat.toStdString());
        try {
            const Kayit k = satir_kaydi(d.satir, *d.eslesme);
            EXPECT_EQ(sayi::metin(*k.birim_fiyat), d.fiyat);
        } catch (const DegerHatasi& e) {
            // For the ambiguous number just the start of the message is compared here; the full
            // wording is checked in the next test.
            if (d.fiyat == u"(belirsiz)"_s)
                EXPECT_TRUE(e.mesaj().startsWith(u"Liste fiyatı: belirsiz sayı \"12.500\""_s)) << e.mesaj().toStdString();
            else
                EXPECT_EQ(e.mesaj(), d.fiyat);
        }
    }
}

TEST(Satir, KayitVeRetler) {
    const Eslesme e{{u"kod"_s, 0},   {u"siparis_no"_s, 1}, {u"birim_fiyat"_s, 2}, {u"para"_s, 3},
                    {u"tarih"_s, 4}, {u"tercih"_s, 5},     {u"paket"_s, 6},       {u"tedarikci"_s, 7}};
    // The row ends before most mapped columns, and the cells it lacks read as empty. The code is
    // trimmed, and the currency comes from the argument because the row gives none.
    const Kayit sade = satir_kaydi(Satir{u" K1 "_s, {}, 12500LL}, e, u"EUR"_s);
    EXPECT_EQ(sade, (Kayit{.kod = u"K1"_s, .birim_fiyat = D("12500"), .para = u"EUR"_s}));

    // An order number alone is enough to identify an item, so the empty code is accepted. The $
    // sign is stored as USD and the date in ISO form.
    const Kayit dolu = satir_kaydi(Satir{{}, u"SN 1"_s, 0.5, u"$"_s, u"5.1.2025"_s, u"x"_s, 6LL, u"Ted"_s}, e);
    EXPECT_EQ(dolu, (Kayit{.siparis_no = u"SN 1"_s,
                           .paket = D("6"),
                           .birim_fiyat = D("0.5"),
                           .para = u"USD"_s,
                           .tedarikci = u"Ted"_s,
                           .tarih = u"2025-01-05"_s,
                           .tercih = true}));

    // The last two rows both lack a code and an order number, yet the one with a bad currency
    // reports the currency: cells are read before the item's identity is checked.
    struct Red {
        Satir satir;
        QString mesaj;
    } retler[] = {
        {{u"K"_s, {}, u"12.500"_s},
         u"Alış fiyatı: belirsiz sayı \"12.500\": binlik mi ondalık mı belli değil (12500 ya da 12,500); virgüllü yazın"_s},
        {{u"K"_s, {}, true}, u"Alış fiyatı: sayı değil: True"_s},
        {{u"K"_s, {}, 1LL, {}, {}, {}, 0LL}, u"Boy / paket sıfır olamaz (boş bırakın)"_s},
        {{u"K"_s, {}, 1e30}, u"Alış fiyatı çok büyük"_s},  // no screen could show it
        {{u"K"_s, {}, u"1E+15"_s}, u"Alış fiyatı çok büyük"_s},
        {{u"K"_s, {}, 1LL, u"lira"_s}, u"para birimi tanınmadı: \"lira\""_s},
        {{u"K"_s, {}, 1LL, {}, u"32.01.2025"_s}, u"tarih okunamadı: \"32.01.2025\" (GG.AA.YYYY)"_s},
        {{u"K"_s, {}, 1LL, {}, {}, u"belki"_s}, u"tercih \"belki\" anlaşılmadı (evet / hayır)"_s},
        {{{}, {}, 1LL}, u"kod ya da sipariş no yok"_s},
        {{{}, {}, 1LL, u"lira"_s}, u"para birimi tanınmadı: \"lira\""_s},
    };
    for (const Red& r : retler) EXPECT_EQ(hata([&] { satir_kaydi(r.satir, e); }), r.mesaj);
}

namespace {

// Matches the default headings of tablo(). It has no currency or date column, so tests using it
// get both from the arguments of onizle or from the existing record.
const Eslesme TEMEL{{u"kod"_s, 0}, {u"birim_fiyat"_s, 1}, {u"tedarikci"_s, 2}};

// Puts the headings at index 0. Preview rows are numbered from 1 with the headings included, so
// the first data row is reported as row 2.
std::vector<Satir> tablo(std::vector<Satir> veri, Satir baslik = metinler({u"Kod", u"Fiyat", u"Tedarikçi"})) {
    veri.insert(veri.begin(), std::move(baslik));
    return veri;
}

}  // namespace

TEST(Onizle, KorumalarVeOzet) {
    Katalog k;
    // The table is empty here, so these refusals come from the mapping alone. A mapping needs a
    // price column, purchase or list, and an identifying one, code or order number.
    EXPECT_EQ(hata([&] {
                  onizle(k, {}, 0, Eslesme{{u"kod"_s, 0}});
              }),
              u"Fiyat sütunu seçilmedi (alış fiyatı ya da liste fiyatı)."_s);
    EXPECT_EQ(hata([&] {
                  onizle(k, {}, 0, Eslesme{{u"liste_fiyati"_s, 0}, {u"tanim"_s, 1}});
              }),
              u"Kalemi tanıtan sütun seçilmedi (kod ya da sipariş no)."_s);
    // Column 9 lies outside the table, which is not an error: such cells simply have no value.
    EXPECT_NO_THROW(onizle(k, {}, 0, Eslesme{{u"liste_fiyati"_s, 9}, {u"siparis_no"_s, 9}}));

    // A row counts as blank with no cells, with just blank text or with one empty cell, and the
    // skipped count appears in the summary only when it is not zero. The last preview is filled in
    // by hand to check how each count is placed.
    struct Durum {
        Onizleme on;
        QString ozet;
    } durumlar[] = {
        {onizle(k, tablo({}), 0, TEMEL), u"0 eklenecek, 0 güncellenecek, 0 aynı, 0 hatalı"_s},
        {onizle(k, tablo({{}, metinler({u"", u" "}), Satir{Hucre()}}), 0, TEMEL),
         u"0 eklenecek, 0 güncellenecek, 0 aynı, 0 hatalı, 3 boş satır atlandı"_s},
        {Onizleme{{{2, {}}, {3, {}}, {4, {}}}, {{5, 0, {}, {}}}, 12, {{6, u"a"_s}, {7, u"b"_s}}, 4},
         u"3 eklenecek, 1 güncellenecek, 12 aynı, 2 hatalı, 4 boş satır atlandı"_s},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(d.on.ozet(), d.ozet);
}

TEST(Onizle, SatirSahiplenmesi) {
    // Positions in this list matter: the updates below refer to TEK at index 2 and SADE at index
    // 3.
    Katalog k({
        yeni({.kod = u"IKI"_s, .birim_fiyat = D("1"), .tedarikci = u"A"_s}),
        yeni({.kod = u"IKI"_s, .birim_fiyat = D("1"), .tedarikci = u"B"_s}),
        yeni({.kod = u"TEK"_s, .birim_fiyat = D("1"), .tedarikci = u"A"_s, .tarih = u"2024-01-01"_s}),
        yeni({.kod = u"SADE"_s, .birim_fiyat = D("1"), .tarih = u"2024-01-01"_s}),
        yeni({.kod = u"AYNI"_s, .birim_fiyat = D("12.5"), .tedarikci = u"Işık Ltd"_s}),
    });
    // Each catalogue record can be claimed by one row, and a later row for it is refused with the
    // number of the first. Supplier names match without regard to case or repeated spaces, and a
    // record with no supplier matches whichever supplier comes first. Row 11 names a supplier IKI
    // does not have yet, so it is an addition.
    const auto on = onizle(k,
                           tablo({
                               {u"IKI"_s, 2LL},                          // 2: no supplier, two in catalogue
                               {u"TEK"_s, 2LL},                          // 3: the only supplier
                               {u"TEK"_s, 3LL, u"a"_s},                  // 4: claimed by row 3
                               {u"SADE"_s, 1LL, u"B"_s},                 // 5: takes supplier B
                               {u"SADE"_s, 1LL, u"C"_s},                 // 6: claimed by row 5
                               {u"AYNI"_s, u"12,50"_s, u"ışık  LTD"_s},  // 7: unchanged
                               {u"YENI"_s, 5LL, u"X"_s},                 // 8: addition
                               {u"YENI"_s, 6LL, u"x"_s},                 // 9: claimed by row 8
                               {u"TEK"_s, u"abc"_s, u"Z"_s},             // 10: unreadable
                               {u"IKI"_s, 1LL, u"C"_s},                  // 11: a third supplier
                           }),
                           0, TEMEL, u"TRY"_s, u"2025-11-19"_s);
    // Refusals are kept in row order, and none of them stops the rows that follow.
    EXPECT_EQ(on.hatali,
              (std::vector<std::pair<int, QString>>{
                  {2, u"bu kalemin katalogda 2 tedarikçisi var; hangisi olduğu için Tedarikçi sütunu gerekli"_s},
                  {4, u"aynı kalem ve tedarikçi 3. satırda da var"_s},
                  {6, u"aynı kalem ve tedarikçi 5. satırda da var"_s},
                  {9, u"aynı kalem ve tedarikçi 8. satırda da var"_s},
                  {10, u"Alış fiyatı: sayı okunamadı: \"abc\""_s},
              }));
    // 12,50 equals the stored 12.5 in value and the supplier differs only in case and spacing, so
    // the row counts as unchanged and not even the date moves.
    EXPECT_EQ(on.ayni, 1);
    ASSERT_EQ(on.eklenecek.size(), 2u);
    EXPECT_EQ(on.eklenecek[0].first, 8);
    EXPECT_EQ(on.eklenecek[0].second.tarih, u"2025-11-19"_s);
    EXPECT_EQ(on.eklenecek[1].first, 11);
    ASSERT_EQ(on.guncellenecek.size(), 2u);
    // The update carries the index of the record and its old value, which lets uygula notice a
    // catalogue that has moved on. The row named no supplier, so A is kept; the price went from 1
    // to 2, so the date is renewed.
    const Guncelleme& tek = on.guncellenecek[0];
    EXPECT_EQ(tek.satir, 3);
    EXPECT_EQ(tek.konum, 2);
    EXPECT_EQ(tek.eski, *k.kayitlar()[2]);
    EXPECT_EQ(tek.yeni.tedarikci, u"A"_s);
    EXPECT_EQ(tek.yeni.tarih, u"2025-11-19"_s);
    const Guncelleme& sade = on.guncellenecek[1];
    EXPECT_EQ(sade.konum, 3);
    EXPECT_EQ(sade.yeni.tedarikci, u"B"_s);
    EXPECT_EQ(sade.yeni.tarih, u"2024-01-01"_s);  // same price: the date stays
    // The preview works on copies: the catalogue still has no supplier on SADE and no unsaved
    // mark.
    EXPECT_EQ(k.kayitlar()[3]->tedarikci, QString());
    EXPECT_FALSE(k.degisti);
}

TEST(Onizle, TasinanAlanlarVeTarih) {
    Katalog k({yeni({.kod = u"K"_s,
                     .tanim = u"eski"_s,
                     .birim_fiyat = D("3"),
                     .para = u"EUR"_s,
                     .tedarikci = u"A"_s,
                     .tarih = u"2024-01-01"_s,
                     .not_ = u"not"_s})});
    const Eslesme e{{u"kod"_s, 0}, {u"birim_fiyat"_s, 1}, {u"tanim"_s, 2}, {u"tarih"_s, 3}};
    // Fields without a column, such as the note and the supplier, come from the old record, and so
    // does a description whose cell is empty. Currency is the exception: without a column the
    // default TRY replaces EUR, and that counts as a price change even though 3 stays 3, so the
    // date is renewed. A date given in the row takes precedence over today's.
    struct Durum {
        const char* ad;
        Satir satir;
        Kayit beklenen;
    } durumlar[] = {
        {"para sütunu yok: varsayılan para, bugünün tarihi",
         {u"K"_s, 3LL},
         {.kod = u"K"_s,
          .tanim = u"eski"_s,
          .birim_fiyat = D("3"),
          .para = u"TRY"_s,
          .tedarikci = u"A"_s,
          .tarih = u"2025-11-19"_s,
          .not_ = u"not"_s}},
        {"tarih sütunu dolu, fiyat aynı",
         {u"K"_s, 3LL, u"yeni"_s, u"1.2.2025"_s},
         {.kod = u"K"_s,
          .tanim = u"yeni"_s,
          .birim_fiyat = D("3"),
          .para = u"TRY"_s,
          .tedarikci = u"A"_s,
          .tarih = u"2025-02-01"_s,
          .not_ = u"not"_s}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto on = onizle(k, tablo({d.satir}), 0, e, u"TRY"_s, u"2025-11-19"_s);
        ASSERT_EQ(on.guncellenecek.size(), 1u);
        EXPECT_EQ(on.guncellenecek[0].yeni, d.beklenen);
    }
    // The same price in EUR with the currency given: nothing changes.
    const Eslesme parali{{u"kod"_s, 0}, {u"birim_fiyat"_s, 1}, {u"para"_s, 2}};
    // 3.00 equals 3 in value and € reads as EUR, so the record is neither updated nor given a new
    // date.
    EXPECT_EQ(onizle(k, tablo({{u"K"_s, u"3.00"_s, u"€"_s}}), 0, parali).ayni, 1);
}

TEST(Uygula, TercihVeSayilar) {
    // The catalogue prefers A for K, while two new suppliers in the table both ask for the
    // preference.
    Katalog k({yeni({.kod = u"K"_s, .birim_fiyat = D("1"), .tedarikci = u"A"_s, .tercih = true}),
               yeni({.kod = u"L"_s, .birim_fiyat = D("1"), .tedarikci = u"A"_s})});
    const Eslesme e{{u"kod"_s, 0}, {u"birim_fiyat"_s, 1}, {u"tedarikci"_s, 2}, {u"tercih"_s, 3}};
    const auto on = onizle(
        k, tablo({{u"K"_s, 2LL, u"B"_s, u"evet"_s}, {u"K"_s, 3LL, u"C"_s, u"evet"_s}, {u"L"_s, 2LL, u"A"_s}}), 0, e);
    ASSERT_EQ(on.eklenecek.size(), 2u);
    ASSERT_EQ(on.guncellenecek.size(), 1u);
    // Returns the number added, then the number updated. Updates stay at their index and additions
    // go to the end in row order, so B lands at index 2 and C at index 3.
    EXPECT_EQ(uygula(k, on), (std::pair<qsizetype, qsizetype>{2, 1}));
    ASSERT_EQ(k.kayitlar().size(), 4u);
    // A preference from the import beats the one already in the catalogue, but among imported rows
    // the first keeps it, so an item never ends with two.
    EXPECT_FALSE(k.kayitlar()[0]->tercih);
    EXPECT_EQ(k.kayitlar()[1]->birim_fiyat, D("2"));
    EXPECT_TRUE(k.kayitlar()[2]->tercih);   // B, first in application order
    EXPECT_FALSE(k.kayitlar()[3]->tercih);  // C
    EXPECT_TRUE(k.degisti);
}

// A firm moves items A, B and C to a new supplier: every item ends with the new record preferred,
// whether the import adds it or updates the one the catalogue held without the flag.
TEST(Uygula, HerKalemYeniTercihiniKorur) {
    const Eslesme e{{u"kod"_s, 0}, {u"birim_fiyat"_s, 1}, {u"tedarikci"_s, 2}, {u"tercih"_s, 3}};
    const struct {
        const char* ad;
        bool yeni_katalogda;  // the new supplier's record is there already, not preferred
        qsizetype eklenen, guncellenen;
    } durumlar[] = {{"eklenen kayıtlar", false, 3, 0}, {"güncellenen kayıtlar", true, 0, 3}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kayitlar kayitlar;
        for (const QString& kod : {u"A"_s, u"B"_s, u"C"_s}) {
            kayitlar.push_back(yeni({.kod = kod, .birim_fiyat = D("1"), .tedarikci = u"Eski"_s, .tercih = true}));
            // Here old and new records alternate, while additions would land after the old ones.
            // Reading the preferred records in catalogue order gives A, B, C either way, so one
            // expected list serves both cases.
            if (d.yeni_katalogda) kayitlar.push_back(yeni({.kod = kod, .birim_fiyat = D("1"), .tedarikci = u"Yeni"_s}));
        }
        Katalog k(kayitlar);
        const auto on = onizle(k,
                               tablo({{u"A"_s, 2LL, u"Yeni"_s, u"evet"_s},
                                      {u"B"_s, 2LL, u"Yeni"_s, u"evet"_s},
                                      {u"C"_s, 2LL, u"Yeni"_s, u"evet"_s}}),
                               0, e);
        EXPECT_EQ(uygula(k, on), (std::pair<qsizetype, qsizetype>{d.eklenen, d.guncellenen}));
        QStringList tercihli;
        for (const KayitP& r : k.kayitlar())
            if (r->tercih) tercihli << r->kod + u'/' + r->tedarikci;
        // Checks both directions at once: each new record holds the flag and no old one still
        // does. Giving it to A must not use it up for B and C.
        EXPECT_EQ(tercihli, (QStringList{u"A/Yeni"_s, u"B/Yeni"_s, u"C/Yeni"_s}));
    }
}

TEST(Uygula, DegisenKatalogaUygulanmaz) {
    Katalog k({yeni({.kod = u"A"_s, .birim_fiyat = D("1")}), yeni({.kod = u"B"_s, .birim_fiyat = D("1")})});
    const auto on = onizle(k, tablo({{u"B"_s, 2LL}}), 0, TEMEL);
    ASSERT_EQ(on.guncellenecek.size(), 1u);
    // Deleting A moves B from index 1 to 0, so the position stored in the preview now points past
    // the end.
    k.sil({0});
    const QString beklenen = u"Katalog önizlemeden sonra değişti; önizlemeyi yeniden yapın."_s;
    EXPECT_EQ(hata([&] { uygula(k, on); }), beklenen);
    // The refusal comes before any change, so B keeps its price of 1.
    ASSERT_EQ(k.kayitlar().size(), 1u);
    EXPECT_EQ(k.kayitlar()[0]->birim_fiyat, D("1"));

    // A second catalogue with equal records at the same positions is refused too: a preview
    // belongs to the catalogue it was made from, not to matching contents.
    Katalog baska({yeni({.kod = u"A"_s, .birim_fiyat = D("1")}), yeni({.kod = u"B"_s, .birim_fiyat = D("1")})});
    EXPECT_EQ(hata([&] { uygula(baska, on); }), beklenen);
}

TEST(Onizle, HesaplanamayanFiyatYalnizcaSatirininHatasi) {
    // A list price of 1e30 cannot be rounded to kuruş: that row is refused, the others go on.
    Katalog k;
    const Eslesme eslesme{{u"kod"_s, 0}, {u"liste_fiyati"_s, 1}, {u"iskonto_yuzde"_s, 2}};
    // The discount forces the calculation, and with it the rounding, for both rows. B comes to
    // 90.00 and is still offered as an addition.
    const auto on = onizle(
        k, tablo({{u"A"_s, u"1e30"_s, 10LL}, {u"B"_s, u"100"_s, 10LL}}, metinler({u"Kod", u"Liste fiyatı", u"İskonto"})),
        0, eslesme);
    ASSERT_EQ(on.hatali.size(), 1u);
    EXPECT_EQ(on.hatali[0].first, 2);
    ASSERT_EQ(on.eklenecek.size(), 1u);
    EXPECT_EQ(on.eklenecek[0].first, 3);
}
