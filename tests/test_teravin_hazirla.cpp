/*
 * Checks how a costing, its parts list and its calculated result become the rows, totals, source
 * record and warnings of a quotation preview. One fixture fills the three inputs by hand, and a
 * test changes what it needs before it calls t::hazirla. Rows are compared as plain texts, and the
 * two full row tests also pass the preview to t::yaz in a temporary folder. Refusals are compared
 * by their message, so rewording a message changes these tests too.
 */
#include "zm/aktarim/teravin.h"
#include "zm/aktarim/teravin_ic.h"

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using zm::Ondalik;
namespace t = zm::teravin;
namespace m = zm::maliyet;

// GoogleTest finds this printer by argument-dependent lookup. QString is in the global namespace,
// so the printer has to stand there too; in the unnamed namespace below it would not be found.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Takes the amount as text, so 333.33 does not pass through a double, which cannot hold it
// exactly.
Ondalik D(const char* s) { return Ondalik(std::string_view(s)); }

const QDateTime AN(QDate(2026, 11, 19), QTime(10, 5, 4), Qt::UTC);

struct Maliyet : ::testing::Test {
    zm::liste::ParcaListesi liste;
    m::Sonuc sonuc;
    m::MaliyetDosyasi dosya;

    Maliyet() {
        liste.yol = u"/proje/9999-0001.ezl.json"_s;
        liste.bicim = u"ezl-1"_s;
        liste.sha = u"ab12"_s;
        liste.ust.insert({u"belge_kimligi"_s, u"B-1"_s});
        liste.ust.insert({u"proje_kodu"_s, u"LISTE-7"_s});
        for (int i = 0; i < 4; ++i) {
            zm::liste::Kalem k;
            k.anahtar = u"k%1"_s.arg(i);
            liste.kalemler.push_back(k);
        }
        // Two priced materials add up to 150.00 and count as 2 kalem. The purchased parts, one
        // without an amount and one at zero, give no row.
        const std::pair<const char*, std::optional<Ondalik>> satirlar[] = {{"malzeme", D("100.00")},
                                                                           {"malzeme", D("50.00")},
                                                                           {"satin_alinan", std::nullopt},
                                                                           {"satin_alinan", D("0.00")}};
        for (qsizetype i = 0; i < 4; ++i) {
            m::Satir s(liste.kalemler[i], QString::fromLatin1(satirlar[i].first));
            s.tutar_tl = satirlar[i].second;
            sonuc.satirlar.push_back(s);
        }
        // Set by hand, and not the sum of the rows: the TL rows below come to 4616.45. A test that
        // sees 2000.00 therefore knows it was taken from the result.
        sonuc.fire = D("7.50");
        sonuc.genel_gider = D("15.75");
        sonuc.maliyet = D("2000.00");
        sonuc.onerilen = D("2300.00");
        dosya.fire = D("5");
        dosya.genel_gider = D("10.0");
        dosya.kar = D("15");
        // One line for each way labour can come out: hours kept as quantity, a blank name replaced
        // by İşçilik, a product that needs rounding, and zero hours, which give no row.
        dosya.iscilik = {{u"Montaj"_s, D("2.5"), D("400")},
                         {u"  "_s, D("1.333"), D("400")},
                         {u"Boya"_s, D("0.75"), D("333.33")},
                         {u"Sıfır"_s, D("0"), D("400")}};
        // Nakliye in EUR, the quotation currency of one case and without a rate in the other; Gümrük
        // in USD, a third currency either way, taken through its own rate.
        dosya.ek_satirlar = {{u"Nakliye"_s, u"fason"_s, D("1250"), u"EUR"_s},
                             {u" "_s, u"bilinmez"_s, D("100"), u"TRY"_s},
                             {u"Boş"_s, u"diger"_s, D("0"), u"TRY"_s},
                             {u"Gümrük"_s, u"satin_alinan"_s, D("80"), u"USD"_s}};
        dosya.kurlar.insert({u"USD"_s, m::Kur{D("32"), u"2026-11-19"_s}});
        dosya.yol = u"/proje/P.zembra.json"_s;
    }

    t::EztOnizleme hazirla(const QString& para = u"TRY"_s) { return t::hazirla(&liste, &sonuc, dosya, para); }

    // Returns the refusal's message, or reddedilmedi when the preparation goes through. An
    // exception of another type is not caught here and fails the test itself.
    QString reddi(const QString& para) {
        try {
            hazirla(para);
            return u"reddedilmedi"_s;
        } catch (const zm::TeravinHatasi& e) {
            return e.mesaj();
        }
    }
};

using Satirlar = std::vector<std::tuple<QString, QString, QString, QString, QString, QString>>;

Satirlar satirlari(const t::EztOnizleme& on) {
    Satirlar s;
    for (const t::EztSatiri& r : on.satirlar)
        s.emplace_back(r.tur, r.rol, r.tanim, t::ic::sayi_metni(r.miktar), r.birim, t::ic::para_metni(r.birim_maliyet));
    return s;
}

}  // namespace

// Montaj keeps its hours as quantity, 2.5 × 400.00. The other labour is written as one set with
// hours and rate in the name: 1.333 × 400 = 533.20, and 0.75 × 333.33 = 249.9975, rounded to
// 250.00. Nakliye has no row because EUR has no rate here, Gümrük is 80 × 32 = 2560.00, and the
// unknown kind bilinmez becomes diger.
TEST_F(Maliyet, TurkLirasiSatirlari) {
    const t::EztOnizleme on = hazirla();
    EXPECT_EQ(satirlari(on),
              (Satirlar{
                  {u"malzeme"_s, u"kalemler"_s, u"Malzeme — parça listesi (2 kalem)"_s, u"1"_s, u"takım"_s, u"150.00"_s},
                  {u"malzeme"_s, u"fire"_s, u"Fire (%5)"_s, u"1"_s, u"takım"_s, u"7.50"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"Montaj"_s, u"2.5"_s, u"saat"_s, u"400.00"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"İşçilik (1,333 saat × 400,00 TL)"_s, u"1"_s, u"takım"_s, u"533.20"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"Boya (0,75 saat × 333,33 TL)"_s, u"1"_s, u"takım"_s, u"250.00"_s},
                  {u"diger"_s, u"ek"_s, u"Ek satır"_s, u"1"_s, u"takım"_s, u"100.00"_s},
                  {u"satin_alinan"_s, u"ek"_s, u"Gümrük (80,00 USD)"_s, u"1"_s, u"takım"_s, u"2560.00"_s},
                  {u"diger"_s, u"genel_gider"_s, u"Genel gider payı (%10)"_s, u"1"_s, u"takım"_s, u"15.75"_s},
              }));
    EXPECT_EQ(on.kur, t::BIR);
    EXPECT_EQ(on.kur_tarihi, QString());
    EXPECT_EQ(on.toplam_try, D("2000.00"));
    EXPECT_EQ(on.onerilen.duz_metin(), "2300.00");
    EXPECT_EQ(on.kar, D("15"));
    // Comparing the dumped text makes the key order count as well as the values. Paths are cut to
    // the file name.
    EXPECT_EQ(on.kaynak.dump(),
              ordered_json(
                  {{"kimlik", dosya.kimlik.toStdString()},
                   {"maliyet_dosyasi", "P.zembra.json"},
                   {"parca_listesi",
                    {{"dosya", "9999-0001.ezl.json"}, {"sha256", "ab12"}, {"bicim", "ezl-1"}, {"belge_kimligi", "B-1"}}},
                   {"proje_kodu", "LISTE-7"}})
                  .dump());
    // The gaps are taken from sonuc, whose counts the fixture leaves alone, so the part without a
    // price does not show up here.
    EXPECT_EQ(on.eksikler.dump(), R"({"fiyatsiz":0,"kursuz":[],"miktari_okunamayan":0})");
    EXPECT_EQ(on.uyarilar, QStringList());
    // What the preparation makes, the rules accept.
    QTemporaryDir klasor;
    EXPECT_NO_THROW(t::yaz(on, klasor.filePath(u"P.ezt.json"_s), AN));
}

// Amounts in TL are divided by 37.50 and rounded row by row: 150.00 gives 4.00, and Montaj's 1000
// gives 26.67, now as one set. Nakliye is already in EUR and stays as it is. Gümrük goes through
// TL: 80 × 32 / 37.50 = 68.27.
TEST_F(Maliyet, AvroSatirlari) {
    dosya.kurlar.insert({u"EUR"_s, m::Kur{D("37.50"), u"2026-11-19"_s}});
    const t::EztOnizleme on = hazirla(u"EUR"_s);
    EXPECT_EQ(satirlari(on),
              (Satirlar{
                  {u"malzeme"_s, u"kalemler"_s, u"Malzeme — parça listesi (2 kalem)"_s, u"1"_s, u"takım"_s, u"4.00"_s},
                  {u"malzeme"_s, u"fire"_s, u"Fire (%5)"_s, u"1"_s, u"takım"_s, u"0.20"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"Montaj (2,5 saat × 400,00 TL)"_s, u"1"_s, u"takım"_s, u"26.67"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"İşçilik (1,333 saat × 400,00 TL)"_s, u"1"_s, u"takım"_s, u"14.22"_s},
                  {u"iscilik"_s, u"iscilik"_s, u"Boya (0,75 saat × 333,33 TL)"_s, u"1"_s, u"takım"_s, u"6.67"_s},
                  {u"fason"_s, u"ek"_s, u"Nakliye"_s, u"1"_s, u"takım"_s, u"1250.00"_s},
                  {u"diger"_s, u"ek"_s, u"Ek satır (100,00 TRY)"_s, u"1"_s, u"takım"_s, u"2.67"_s},
                  {u"satin_alinan"_s, u"ek"_s, u"Gümrük (80,00 USD)"_s, u"1"_s, u"takım"_s, u"68.27"_s},
                  {u"diger"_s, u"genel_gider"_s, u"Genel gider payı (%10)"_s, u"1"_s, u"takım"_s, u"0.42"_s},
              }));
    EXPECT_EQ(on.kur, D("37.50"));
    EXPECT_EQ(on.kur_tarihi, u"2026-11-19"_s);
    EXPECT_EQ(on.onerilen.duz_metin(), "61.33");
    // Only the quotation currency's rate is written.
    EXPECT_EQ(on.sozluk(AN)["kurlar"].dump(), R"({"EUR":{"kur":"37.50","tarih":"2026-11-19"}})");
    // 53.33 is the cost of 2000.00 TL at 37.50. The rows are rounded one by one, so their total
    // need not match it; the difference is reported, not spread over the rows.
    EXPECT_EQ(on.ceviri_farki().duz_metin(), (on.toplam() - D("53.33")).duz_metin());
    QTemporaryDir klasor;
    EXPECT_NO_THROW(t::yaz(on, klasor.filePath(u"P.ezt.json"_s), AN));
}

// 0.01 TL / 37.50 is about 0.0003 EUR and rounds to 0.00, yet the row must stay. The kalem count
// follows the result rows, not the parts list, which still holds four. The rate date without
// dashes is accepted.
TEST_F(Maliyet, KucukToplamSifirKurusluSatir) {
    dosya.kurlar.insert({u"EUR"_s, m::Kur{D("37.50"), u"20261119"_s}});
    sonuc.satirlar.erase(sonuc.satirlar.begin() + 1, sonuc.satirlar.end());
    sonuc.satirlar[0].tutar_tl = D("0.01");
    sonuc.fire = sonuc.genel_gider = Ondalik();
    dosya.iscilik.clear();
    dosya.ek_satirlar.clear();
    const t::EztOnizleme on = hazirla(u"EUR"_s);
    ASSERT_EQ(on.satirlar.size(), 1u);
    EXPECT_EQ(t::ic::para_metni(on.satirlar[0].birim_maliyet), u"0.00"_s);
    EXPECT_EQ(on.satirlar[0].tanim, u"Malzeme — parça listesi (1 kalem)"_s);
}

// GBP has a rate and is still refused, because the currency itself is not taken. For EUR, no rate
// and a zero rate share one message, while an empty date and an unreadable one have their own.
TEST_F(Maliyet, Reddedilenler) {
    dosya.kurlar.insert({u"GBP"_s, m::Kur{D("40"), u"2026-11-19"_s}});
    EXPECT_EQ(reddi(u"GBP"_s), u"TERAVIN bu para birimini tanımıyor: GBP (TRY, EUR, USD)."_s);
    const QString kursuz =
        u"EUR kuru yok. Maliyet sekmesinde EUR kurunu (1 EUR = ? TL) girin; tutarlar teklifin para "
        u"birimine bu kurla çevrilir."_s;
    EXPECT_EQ(reddi(u"EUR"_s), kursuz);
    dosya.kurlar.insert({u"EUR"_s, m::Kur{D("0"), u"2026-11-19"_s}});
    EXPECT_EQ(reddi(u"EUR"_s), kursuz);
    dosya.kurlar[u"EUR"_s] = m::Kur{D("37.5"), {}};
    EXPECT_EQ(reddi(u"EUR"_s),
              u"EUR kurunun tarihi yok. Maliyet sekmesinde kur tarihini yazın (GG.AA.YYYY): TERAVIN kurun "
              u"hangi güne ait olduğunu ister."_s);
    dosya.kurlar[u"EUR"_s] = m::Kur{D("37.5"), u"19/11/2026"_s};
    EXPECT_TRUE(reddi(u"EUR"_s).startsWith(u"EUR kurunun tarihi okunamadı. "_s));
    // The ISO week form names the same Thursday, 19 November 2026. It is accepted and passed on as
    // written.
    dosya.kurlar[u"EUR"_s] = m::Kur{D("37.5"), u"2026-W47-4"_s};
    EXPECT_EQ(reddi(u"EUR"_s), u"reddedilmedi"_s);
    EXPECT_EQ(hazirla(u"EUR"_s).kur_tarihi, u"2026-W47-4"_s);

    try {
        t::hazirla(nullptr, &sonuc, dosya);
        FAIL();
    } catch (const zm::TeravinHatasi& e) {
        EXPECT_EQ(e.mesaj(), u"Önce bir parça listesi açın."_s);
    }
    EXPECT_THROW(t::hazirla(&liste, nullptr, dosya), zm::TeravinHatasi);
}

// Without a path the costing's name is null, while a missing belge_kimligi is left out altogether.
// The gaps set in sonuc appear twice, as data in eksikler and as sentences in uyarilar, with the
// unsaved costing last.
TEST_F(Maliyet, KaydedilmemisVeEksikler) {
    dosya.yol.reset();
    dosya.proje_kodu = u"P-17"_s;
    sonuc.fiyatsiz = 3;
    sonuc.kursuz = {u"CHF"_s, u"GBP"_s};
    sonuc.hatali = 1;
    liste.ust.clear();
    liste.bicim = u"csv"_s;
    liste.yol = u"liste.csv"_s;
    const t::EztOnizleme on = hazirla();
    EXPECT_EQ(on.kaynak["maliyet_dosyasi"], nullptr);
    EXPECT_EQ(on.kaynak["parca_listesi"].dump(), R"({"dosya":"liste.csv","sha256":"ab12","bicim":"csv"})");
    EXPECT_EQ(on.kaynak["proje_kodu"], "P-17");
    EXPECT_EQ(on.eksikler.dump(), R"({"fiyatsiz":3,"kursuz":["CHF","GBP"],"miktari_okunamayan":1})");
    EXPECT_TRUE(on.eksik_var());
    EXPECT_EQ(on.uyarilar, (QStringList{u"3 kalemin fiyatı yok: maliyet eksik."_s,
                                        u"Kuru girilmemiş para: CHF, GBP; o paradaki kalemler hesaba girmedi."_s,
                                        u"1 kalemin miktarı okunamadı: hesaba girmedi."_s,
                                        u"Maliyet kaydedilmemiş: TERAVIN aynı maliyetten gelen satırları ancak maliyet "
                                        u"kaydedilmişse tanır (kimlik dosyada)."_s}));

    // A path with backslashes is cut to its file name too. degisti alone brings the unsaved
    // warning, although the costing now has a path.
    dosya.yol = u"C:\\işler\\P.zembra.json"_s;
    dosya.degisti = true;
    dosya.proje_kodu.clear();
    const t::EztOnizleme degisik = hazirla();
    EXPECT_EQ(degisik.kaynak["maliyet_dosyasi"], "P.zembra.json");
    EXPECT_EQ(degisik.kaynak["proje_kodu"], nullptr);
    EXPECT_TRUE(degisik.uyarilar.last().startsWith(u"Maliyet kaydedilmemiş"_s));
}

// A zero cost is not refused: the preview comes back without rows and with a single warning.
TEST_F(Maliyet, BosMaliyet) {
    sonuc = m::Sonuc();
    dosya.iscilik.clear();
    dosya.ek_satirlar.clear();
    const t::EztOnizleme on = hazirla();
    EXPECT_TRUE(on.satirlar.empty());
    EXPECT_EQ(on.uyarilar, QStringList{u"Gidecek satır yok (maliyet sıfır)."_s});
}
