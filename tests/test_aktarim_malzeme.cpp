/*
 * Tests the material part of the LUMIKAR transfer, where a kilo price is worked out for each raw
 * material in a parts list and compared with the material sheet of the price workbook. A test
 * fills liste, writes the workbook with kitap and then calls for a preview, which opens the file
 * at yol, so the workbook has to exist first. The preview sorts materials into unchanged, changed,
 * new and not transferred, and lumikar_uygula writes from it.
 */
#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "destek/katalog.h"
#include "destek/ortam.h"
#include "destek/zip_yazici.h"
#include "zm/liste/liste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
namespace a = zm::aktarim;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

Katalog katalog(std::vector<Kayit> kayitlar) { return zm::test::katalog_yap(std::move(kayitlar)); }

zm::liste::Kalem hammadde(const char* anahtar, const QString& malzeme, const QString& tanim, const char* kod,
                          const char* birim, const char* tip = "hammadde") {
    zm::liste::Kalem k;
    k.anahtar = QString::fromUtf8(anahtar);
    k.tip = QString::fromUtf8(tip);
    k.malzeme = malzeme;
    k.tanim = tanim;
    k.kod = QString::fromUtf8(kod);
    k.birim = QString::fromUtf8(birim);
    return k;
}

// A null fiyat leaves out the B cell altogether, giving a row with a name and no price. The name
// is escaped because it goes into XML text.
QByteArray ad_fiyat(int r, const QString& ad, const char* fiyat) {
    const QByteArray n = QByteArray::number(r);
    QByteArray s = "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + ad.toHtmlEscaped().toUtf8() +
                   "</t></is></c>";
    if (fiyat) s += "<c r=\"B" + n + "\"><v>" + fiyat + "</v></c>";
    return s + "</row>";
}

struct Malzeme : ::testing::Test {
    QTemporaryDir klasor;
    QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);
    zm::liste::ParcaListesi liste;
    // KGM counts as a kilogram unit just like kg, while P-MM is priced by the metre and so offers
    // no kilo price.
    Katalog kat = katalog({
        {.kod = u"S235-10"_s, .birim = u"kg"_s, .birim_fiyat = D("85.50")},
        {.kod = u"S235-20"_s, .birim = u"KGM"_s, .birim_fiyat = D("92")},
        {.kod = u"AL-1"_s, .birim = u"kg"_s, .birim_fiyat = D("4"), .para = u"EUR"_s},
        {.kod = u"P-M"_s, .birim = u"kg"_s, .birim_fiyat = D("40")},
        {.kod = u"P-MM"_s, .birim = u"m"_s, .birim_fiyat = D("10")},
        {.kod = u"YENI"_s, .birim = u"kg"_s, .birim_fiyat = D("5")},
        {.kod = u"ST37"_s, .birim = u"kg"_s, .birim_fiyat = D("30")},
        {.kod = u"INOX"_s, .birim = u"kg"_s, .birim_fiyat = D("200")},
    });

    // Row 1 is taken by a heading, so callers number their rows from 2. Another ilk_sayfa gives a
    // workbook with no sheet named Malzeme.
    void kitap(const QByteArray& malzeme_satirlari, const QString& ilk_sayfa = u"Malzeme"_s) {
        zm::test::XlsxKitap k;
        k.stiller = zm::test::EN_AZ_STILLER;
        k.sayfalar.push_back({ilk_sayfa, ad_fiyat(1, u"Malzeme"_s, "0") + malzeme_satirlari});
        k.sayfalar.push_back({u"İşçilik"_s, {}});
        k.sayfalar.push_back({u"Hazır ve Norm"_s, {}});
        zm::test::xlsx_yaz(yol, k);
    }
    // The material part alone, as the full preview adds it.
    a::Onizleme onizle() {
        a::Onizleme on;
        on.hedef = u"LUMIKAR"_s;
        a::ic::malzeme_onizle(on, zm::xlsx::Okuyucu(yol), kat, liste, {});
        return on;
    }
};

}  // namespace

TEST_F(Malzeme, KiloFiyatlariVeFarkliOlculer) {
    // k1, k2 and k8 form one group, since names match without regard to case, and the group takes
    // its highest price, 92. Boru is counted in metres, but its catalogue record is per kilogram,
    // so 40 applies: the record's unit decides, not the item's.
    liste.kalemler = {
        hammadde("k1", u"S235"_s, u"Sac 10"_s, "S235-10", "kg"),
        hammadde("k2", u"s235"_s, u"Sac 20"_s, "S235-20", "kg"),
        hammadde("k3", {}, {}, "", "kg"),
        hammadde("k4", u"AlMg3"_s, u"Levha"_s, "AL-1", "kg"),
        hammadde("k5", u"Boru"_s, u"Boru 20"_s, "P-M", "m"),
        hammadde("k6", u"Profil"_s, u"Profil 40"_s, "P-MM", "m"),
        hammadde("k7", u"Vida"_s, u"M8"_s, "S235-10", "kg", "norm"),
        hammadde("k8", u"S235"_s, u"Sac 10"_s, "S235-10", "kg"),
    };
    kitap(ad_fiyat(2, u"S235"_s, "85.5") + ad_fiyat(3, u"Boru"_s, "40.00") + ad_fiyat(4, u"S235"_s, "70") +
          ad_fiyat(5, u"Boş"_s, nullptr));
    const a::Onizleme on = onizle();

    std::vector<std::pair<QString, QString>> aktarilmayan;
    for (const auto& x : on.aktarilmayan) aktarilmayan.emplace_back(x.ad, x.neden);
    // k3 has neither material nor description, so it appears as a question mark with its key. k7
    // is absent because it is no raw material.
    EXPECT_EQ(aktarilmayan,
              (std::vector<std::pair<QString, QString>>{
                  {u"Malzeme: ? (k3)"_s, u"kalemde malzeme yok"_s},
                  {u"Malzeme: AlMg3 (Levha)"_s, u"EUR → TRY kuru yok (Maliyet sayfasında girin)"_s},
                  {u"Malzeme: Profil (Profil 40)"_s, u"kilo fiyatı yok (m birimli kalem, katalogda kilo kaydı yok)"_s},
              }));
    EXPECT_EQ(on.ayni, 1);  // Boru, 40.00 = 40
    ASSERT_EQ(on.degisecek.size(), 2u);
    EXPECT_EQ(on.degisecek[0].ad, u"Malzeme: S235"_s);
    EXPECT_EQ(on.degisecek[0].eski, D("85.5"));
    EXPECT_EQ(on.degisecek[0].yeni, D("92"));
    // S235 stands in rows 2 and 4 with old prices 85.5 and 70, and both rows are listed as
    // changed.
    EXPECT_EQ(on.degisecek[0].satir, 2);
    EXPECT_EQ(on.degisecek[1].satir, 4);
    EXPECT_TRUE(on.eklenecek.empty());
    ASSERT_EQ(on.malzeme_yazilacak.size(), 2u);
    EXPECT_EQ(on.malzeme_yazilacak[0].ad, u"S235"_s);
    EXPECT_TRUE(on.malzeme_yazilacak[0].farkli);
    EXPECT_EQ(on.malzeme_farkli, QSet<QString>{u"Malzeme: S235"_s});
    EXPECT_EQ(on.malzeme_aciklama.at(u"Malzeme: S235"_s),
              u"ölçüleri farklı fiyatlı, en yüksek yazılır: Sac 10 85,50; Sac 20 92,00"_s);
    // Counts rows, not materials: the set above holds one name, but two rows carry it.
    EXPECT_EQ(on.farkli_sayisi(), 2);
}

TEST_F(Malzeme, YeniSatirVeEsdeger) {
    liste.kalemler = {
        hammadde("k1", u"Yeni"_s, u"A"_s, "YENI", "kg"),
        hammadde("k2", u"S235JR"_s, u"B"_s, "ST37", "kg"),
        hammadde("k3", u"İNOX"_s, u"C"_s, "INOX", "kg"),
    };
    kitap(ad_fiyat(2, u"St37-2"_s, "25") + ad_fiyat(3, u"inox"_s, "200"));
    {
        // With this setting S235JR finds no link to St37-2 and becomes a new row. İNOX is new in
        // spite of the inox row, because its folded form keeps a combining dot after the i and the
        // two names differ.
        const zm::test::OrtamDegiskeni esdegersiz("VL_ZEMBRA_ESDEGER", QByteArray("yok"));
        const a::Onizleme on = onizle();
        // Groups by code point of the folded names: "i̇nox", "s235jr", "yeni".
        ASSERT_EQ(on.eklenecek.size(), 3u);
        EXPECT_EQ(on.eklenecek[0].ad, u"Malzeme: İNOX"_s);
        EXPECT_EQ(on.eklenecek[1].ad, u"Malzeme: S235JR"_s);
        EXPECT_EQ(on.eklenecek[2].ad, u"Malzeme: Yeni"_s);
        EXPECT_EQ(on.eklenecek[2].aciklama, u"yeni satır; yoğunluk LUMIKAR'ın malzeme kartından"_s);
        EXPECT_EQ(on.eklenecek[2].tur, u"malzeme"_s);
        EXPECT_EQ(on.malzeme_yazilacak.back().satir, std::nullopt);
    }
    // Outside the block the equivalents apply again: S235JR is matched to the St37-2 row, whose 25
    // gives way to 30.
    const a::Onizleme on = onizle();
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].ad, u"Malzeme: S235JR (tabloda St37-2)"_s);
    EXPECT_EQ(on.degisecek[0].satir, 2);
    // New materials without a row number share this list, so the entry is looked up by its row,
    // not its position. It keeps the sheet's spelling, St37-2, instead of the item's.
    const auto yeni = std::find_if(on.malzeme_yazilacak.begin(), on.malzeme_yazilacak.end(),
                                   [](const auto& m) { return m.satir == 2; });
    ASSERT_NE(yeni, on.malzeme_yazilacak.end());
    EXPECT_EQ(yeni->ad, u"St37-2"_s);
}

TEST_F(Malzeme, SayfaYoksaIlkSayfaOkunurVeUygulanir) {
    liste.kalemler = {hammadde("k1", u"S235"_s, u"Sac"_s, "S235-10", "kg"),
                      hammadde("k2", u"Yeni"_s, u"A"_s, "YENI", "kg")};
    // No sheet is called Malzeme here, so the preview falls back to the first one, and applying it
    // must write to that same sheet.
    kitap(ad_fiyat(2, u"S235"_s, "80"), u"Sayfa1"_s);
    const a::Onizleme on = a::lumikar_onizle(kat, yol, {}, &liste);
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].ad, u"Malzeme: S235"_s);
    a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    const auto s = zm::xlsx::Okuyucu(yol).satirlar(0);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(*a::eski_fiyat(s[1][1]), D("85.50"));
    EXPECT_EQ(s[2][0], zm::xlsx::Hucre(u"Yeni"_s));
    EXPECT_EQ(*a::eski_fiyat(s[2][1]), D("5"));
}

TEST_F(Malzeme, FarkliOlanlarDisaridaKalir) {
    liste.kalemler = {hammadde("k1", u"S235"_s, u"Sac 10"_s, "S235-10", "kg"),
                      hammadde("k2", u"S235"_s, u"Sac 20"_s, "S235-20", "kg")};
    kitap(ad_fiyat(2, u"S235"_s, "80"));
    a::Onizleme on = onizle();
    // S235 costs 85.50 in one size and 92 in the other, so this switch leaves the material out and
    // nothing remains to be written.
    on.farkli_disari = true;
    EXPECT_FALSE(on.yazilacak_var());
    const QByteArray once = zm::xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s);
    // Gives the apply step one row of another kind to write; with an empty run, unchanged bytes in
    // the material sheet would prove little.
    on.yazilacak.emplace_back(a::HazirSatiri{std::nullopt, u"K"_s, D("1"), {}});
    a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    EXPECT_EQ(zm::xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s), once);
}

TEST_F(Malzeme, SayfasizKitap) {
    liste.kalemler = {hammadde("k1", u"S235"_s, u"Sac"_s, "S235-10", "kg")};
    a::Onizleme on;
    zm::test::xlsx_yaz(yol, {.sayfalar = {}});
    // A workbook without any worksheet has no material sheet.
    const zm::xlsx::Okuyucu wb(yol);
    a::ic::malzeme_onizle(on, wb, kat, liste, {});
    // The missing sheet is reported once, in place of the individual materials, and nothing is
    // thrown.
    ASSERT_EQ(on.aktarilmayan.size(), 1u);
    EXPECT_EQ(on.aktarilmayan[0].ad, u"Malzeme sayfası"_s);
    EXPECT_EQ(on.aktarilmayan[0].neden, u"dosyada yok"_s);
}
