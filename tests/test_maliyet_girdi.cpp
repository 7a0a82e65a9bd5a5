// The cost page's typed inputs: what is read, which messages refuse what, in which order; applying
// them to a cost file that must still calculate and reopen.
#include "zm/maliyet/maliyet_girdi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;

namespace {

// A fixed day for rates typed without a date. Taking the real date would make the expected values
// change from day to day.
const QDate BUGUN(2026, 3, 9);
// The tail of the message that refuses a line type. It lists the five accepted names in display
// order.
const QString TURLER_ = u"(Malzeme, İşçilik, Satın alınan, Fason, Diğer)"_s;

// The page as it looks before anything is typed, with its one TRY row. Rates added by a test
// therefore start at row 2, which is the number in "Kur 2".
GirdiMetinleri bos() { return GirdiMetinleri{{}, {}, {}, {}, {{u"TRY"_s, u"1"_s, {}}}, {}, {}}; }

// Lists the codes in the order of the table, so a test can check that order as well as the
// content.
QStringList kodlar(const KurTablosu& k) {
    QStringList s;
    for (const auto& [kod, kur] : k) s << kod;
    return s;
}

// A list of one item K-1, priced only by the project setting the tests give it.
std::shared_ptr<const liste::ParcaListesi> tek_kalem() {
    auto l = std::make_shared<liste::ParcaListesi>();
    liste::Kalem k;
    // The key differs from the code on purpose: settings are found under "k1", while messages name
    // the item as "K-1".
    k.anahtar = u"k1"_s;
    k.kod = u"K-1"_s;
    k.birim = u"adet"_s;
    k.miktar = Ondalik(1);
    l->kalemler.append(k);
    return l;
}

}  // namespace

TEST(GirdileriOku, RetlerVeIletileri) {
    struct Durum {
        const char* ad;
        GirdiMetinleri m;
        QStringList iletiler;
    };
    // Builds a case from the untouched page and changes only what the case is about, so no message
    // can come from another field.
    const auto ile = [](auto degistir) {
        GirdiMetinleri m = bos();
        degistir(m);
        return m;
    };
    // The messages are compared as a whole list, so an extra one or a different order fails too.
    // In typed numbers a dot groups thousands and a comma starts the decimals. The limit is 1E15
    // and is itself refused: 1.000.000.000.000.000 is too large, while 999.999.999.999.999,99
    // passes in a later test.
    const Durum durumlar[] = {
        {"boş sayfa", bos(), {}},
        {"oranlar",
         ile([](GirdiMetinleri& m) {
             m.fire = u"abc"_s;
             m.genel = u"-5"_s;
             m.kar = u"1.000.000.000.000.000"_s;
         }),
         {u"Fire: sayı okunamadı: \"abc\""_s, u"Genel gider: eksi olamaz"_s, u"Kâr payı: çok büyük"_s}},
        {"işçilikte iki ileti",
         ile([](GirdiMetinleri& m) {
             // Both cells of a row are checked, so one bad row can give two messages and the user
             // can correct them together.
             m.iscilik = {{u"Kaynak"_s, u"on"_s, u"-250"_s}};
         }),
         {u"İşçilik 1 saat: sayı okunamadı: \"on\""_s, u"İşçilik 1 ücret: eksi olamaz"_s}},
        {"işçilik sınırda",
         ile([](GirdiMetinleri& m) {
             // The third row has no rate and only its hours are reported: an empty cell alone is
             // not an error.
             m.iscilik = {{u"A"_s, u"1E+15"_s, u"1"_s}, {u"B"_s, u"1"_s, u"-0,5"_s}, {u"C"_s, u"-1"_s, u""_s}};
         }),
         {u"İşçilik 1 saat: çok büyük"_s, u"İşçilik 2 ücret: eksi olamaz"_s, u"İşçilik 3 saat: eksi olamaz"_s}},
        {"yeni satırlar sessiz",
         ile([](GirdiMetinleri& m) {
             // Rows just added and not filled in yet. With empty amounts they give no message, or
             // the page would complain as soon as the user adds a row.
             m.kurlar << QStringList{u"EUR"_s, {}, {}};
             m.iscilik = {{u"İmalat"_s, {}, {}}};
             m.ek = {{{}, u"Diğer"_s, {}, u"TRY"_s}};
         }),
         {}},
        {"ek satırda tutar önce, tür sonra",
         ile([](GirdiMetinleri& m) {
             // In the first row both the amount and the type are wrong, and the amount is reported
             // first. The third row has a good amount and type, so only its currency remains to be
             // refused.
             m.ek = {{u"Yol"_s, u"Nakliye"_s, u"abc"_s, u"TRY"_s},
                     {u"Boya"_s, u"Diğer"_s, u"-5"_s, u"TRY"_s},
                     {u"Kutu"_s, u"Diğer"_s, u"5"_s, u"dolar1"_s},
                     {u"Fazla"_s, u"Diğer"_s, u"1E15"_s, u"TRY"_s}};
         }),
         {u"Ek satır 1 tutar: sayı okunamadı: \"abc\""_s, u"Ek satır 1: tür \"Nakliye\" "_s + TURLER_,
          u"Ek satır 2 tutar: eksi olamaz"_s, u"Ek satır 3: para birimi tanınmadı: \"dolar1\""_s,
          u"Ek satır 4 tutar: çok büyük"_s}},
        {"kur: eksi, sıfır, sonra kabul",
         ile([](GirdiMetinleri& m) {
             // A refused row does not claim its currency: after -35 and 0 the third EUR row is
             // accepted with 36, and only the fourth is a duplicate.
             m.kurlar << QStringList{u"EUR"_s, u"-35"_s, {}} << QStringList{u"EUR"_s, u"0"_s, {}}
                      << QStringList{u"EUR"_s, u"36"_s, {}} << QStringList{u"EUR"_s, u"37"_s, {}};
         }),
         {u"EUR kuru: eksi olamaz"_s, u"EUR kuru sıfır olamaz"_s, u"EUR kuru iki kez yazılmış"_s}},
        {"kur okunur, sonra ikilik sınanır",
         ile([](GirdiMetinleri& m) {
             // The last USD row gives two messages, because its rate is read before the code is
             // looked up among the accepted ones. TL means TRY, so it collides with the row that
             // bos() supplies.
             m.kurlar << QStringList{u"USD"_s, u"40"_s, {}} << QStringList{u"USD"_s, u"kırk"_s, {}}
                      << QStringList{u"TL"_s, u"2"_s, {}};
         }),
         {u"USD kuru: sayı okunamadı: \"kırk\""_s, u"USD kuru iki kez yazılmış"_s, u"TRY kuru iki kez yazılmış"_s}},
        {"kurun para ve tarihi",
         ile([](GirdiMetinleri& m) {
             // A row whose currency cannot be read is named by its number, the others by their
             // code.
             m.kurlar << QStringList{u"dolar1"_s, u"1"_s, {}} << QStringList{u"GBP"_s, u"50"_s, u"32.13.2026"_s}
                      << QStringList{u"CHF"_s, u"1.000.000.000.000.000"_s, {}};
         }),
         {u"Kur 2: para birimi tanınmadı: \"dolar1\""_s, u"GBP kuru: tarih okunamadı: \"32.13.2026\" (GG.AA.YYYY)"_s,
          u"CHF kuru: çok büyük"_s}},
        {"sıra: oranlar, kurlar, işçilik, ek",
         ile([](GirdiMetinleri& m) {
             // The fields are set in the reverse of the expected order, so the messages must
             // follow the page and not the order of filling. The extra line has no amount, yet its
             // unknown type is still reported.
             m.ek = {{{}, u"x"_s, {}, {}}};
             m.iscilik = {{{}, u"x"_s, u"1"_s}};
             m.kurlar << QStringList{u"EUR"_s, u"0"_s, {}};
             m.kar = u"-1"_s;
         }),
         {u"Kâr payı: eksi olamaz"_s, u"EUR kuru sıfır olamaz"_s, u"İşçilik 1 saat: sayı okunamadı: \"x\""_s,
          u"Ek satır 1: tür \"x\" "_s + TURLER_}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(girdileri_oku(d.m, BUGUN).sorunlar, d.iletiler);
    }
}

TEST(GirdileriOku, KabulEdilenDegerler) {
    GirdiMetinleri m = bos();
    m.proje = u"  P-7 "_s;
    // Surrounding blanks and the percent sign are dropped before the number is read.
    m.genel = u" 12,5 % "_s;
    m.kar = u"1.000.000.000.000.000"_s;
    // Row by row: a currency sign with a two-digit year, an unfamiliar three-letter code, a repeat
    // of the first row's currency without a rate, and a TRY row whose rate and date are both wrong
    // and both ignored.
    m.kurlar = {
        {u" € "_s, u"36,5"_s, u"1.11.26"_s}, {u"abc"_s, u"2"_s, {}}, {u"EUR"_s, {}, {}}, {u"TRY"_s, u"9"_s, u"bozuk"_s}};
    // The first row has no name and gets one from its number, "İş 1". The second has hours but no
    // rate, so it is left out without a message.
    m.iscilik = {{{}, u"10"_s, u"250"_s}, {u"Kaynak"_s, u"7,5"_s, {}}};
    // The type is recognised in lower case, and an empty currency means TRY.
    m.ek = {{u"Fason iş"_s, u"fason"_s, u"24.000"_s, {}}, {{}, u"Diğer"_s, u"3"_s, u"€"_s}};
    const Girdiler g = girdileri_oku(m, BUGUN);
    // The "€" row was accepted as EUR: the row typed "EUR" is its duplicate, even without a rate.
    EXPECT_EQ(g.sorunlar, (QStringList{u"Kâr payı: çok büyük"_s, u"EUR kuru iki kez yazılmış"_s}));
    EXPECT_EQ(g.proje_kodu, u"P-7"_s);
    // An empty percentage is an accepted zero. A refused one, like the profit below, stays unset,
    // so applying can tell "set it to 0" from "leave it alone".
    EXPECT_EQ(g.fire, Ondalik(0));
    EXPECT_EQ(g.genel_gider, Ondalik("12.5"));
    EXPECT_FALSE(g.kar);

    // A TRY row is always 1 without a date, wherever it stands; a typed code is upper-cased.
    EXPECT_EQ(kodlar(g.kurlar), (QStringList{u"EUR"_s, u"ABC"_s, u"TRY"_s}));
    EXPECT_EQ(g.kurlar.at(u"EUR"_s), (Kur{Ondalik("36.5"), u"2026-11-01"_s}));
    EXPECT_EQ(g.kurlar.at(u"ABC"_s), (Kur{Ondalik(2), u"2026-03-09"_s}));
    EXPECT_EQ(g.kurlar.at(u"TRY"_s), (Kur{Ondalik(1), {}}));
    // One entry for each typed row, not for each accepted rate, so the page can put the dates back
    // beside their rows. The duplicate EUR row and the TRY row have none.
    EXPECT_EQ(g.kur_tarihleri, (QStringList{u"2026-11-01"_s, u"2026-03-09"_s, {}, {}}));

    ASSERT_EQ(g.iscilik.size(), 1u);
    // Accepted lines carry their row number, counted from 1. Rows can be dropped in between, so
    // the position in this list would not do for a later message.
    EXPECT_EQ(g.iscilik[0].first, 1);
    EXPECT_EQ(g.iscilik[0].second, (Iscilik{u"İş 1"_s, Ondalik(10), Ondalik(250)}));
    ASSERT_EQ(g.ek_satirlar.size(), 2u);
    EXPECT_EQ(g.ek_satirlar[0].second, (EkSatir{u"Fason iş"_s, FASON, Ondalik(24000), u"TRY"_s}));
    EXPECT_EQ(g.ek_satirlar[1].first, 2);
    EXPECT_EQ(g.ek_satirlar[1].second, (EkSatir{{}, DIGER, Ondalik(3), u"EUR"_s}));
}

TEST(GirdileriOku, TRYSatiriYoksaSonaEklenir) {
    GirdiMetinleri m = bos();
    m.kurlar = {{u"USD"_s, u"41"_s, u"2026-01-02"_s}};
    // The TRY row was deleted from the page. The table must still contain TRY, and a rate added
    // this way goes behind the typed ones.
    EXPECT_EQ(kodlar(girdileri_oku(m, BUGUN).kurlar), (QStringList{u"USD"_s, u"TRY"_s}));
}

TEST(GirdileriUygula, DegisenIcerikIsaretlenir) {
    MaliyetDosyasi d;
    // The untouched page describes just what a new document holds, so applying it changes nothing
    // and must not mark the document. A result is given even without a list or a catalogue.
    const auto u = girdileri_uygula(d, girdileri_oku(bos(), BUGUN), nullptr, nullptr);
    EXPECT_TRUE(u.sorunlar.isEmpty());
    ASSERT_TRUE(u.sonuc);
    EXPECT_FALSE(d.degisti);

    GirdiMetinleri m = bos();
    m.fire = u"3,0"_s;
    girdileri_uygula(d, girdileri_oku(m, BUGUN), nullptr, nullptr);
    EXPECT_TRUE(d.degisti);
    // The zero after the comma is kept, so the page can show the number the way it was typed.
    EXPECT_EQ(sayi::metin(d.fire), u"3.0"_s);

    // A refused percentage keeps the value in force.
    m.fire = u"-1"_s;
    girdileri_uygula(d, girdileri_oku(m, BUGUN), nullptr, nullptr);
    EXPECT_EQ(sayi::metin(d.fire), u"3.0"_s);
}

TEST(GirdileriUygula, SinirdakiDegerlerKaydedilipYenidenAcilir) {
    // The largest values the page accepts, where they multiply nothing large: the cost still
    // calculates, and the file reopens with them.
    GirdiMetinleri m = bos();
    // The largest number with two decimals below the limit.
    const QString EN_BUYUK = u"999.999.999.999.999,99"_s;
    m.fire = m.genel = m.kar = EN_BUYUK;
    m.kurlar << QStringList{u"EUR"_s, EN_BUYUK, {}};
    // The hours are multiplied by a rate of 0. In the same way no line uses the EUR rate, the
    // extra line is in USD, which has no rate, and the percentages apply to sums of zero. No
    // product can overflow.
    m.iscilik = {{u"İmalat"_s, EN_BUYUK, u"0"_s}};
    m.ek = {{u"Nakliye"_s, u"Diğer"_s, EN_BUYUK, u"USD"_s}};
    const Girdiler g = girdileri_oku(m, BUGUN);
    ASSERT_EQ(g.sorunlar, QStringList());
    MaliyetDosyasi d;
    const auto u = girdileri_uygula(d, g, nullptr, nullptr);
    EXPECT_EQ(u.sorunlar, QStringList());

    QTemporaryDir tmp;
    const QString yol = tmp.filePath(u"sinir.zembra.json"_s);
    d.kaydet(yol);
    const MaliyetDosyasi acilan = MaliyetDosyasi::ac(yol);
    // Compared as an exact decimal. These 17 digits show that neither saving nor opening goes
    // through a binary number.
    const Ondalik en_buyuk("999999999999999.99");
    EXPECT_EQ(acilan.fire, en_buyuk);
    EXPECT_EQ(acilan.genel_gider, en_buyuk);
    EXPECT_EQ(acilan.kar, en_buyuk);
    EXPECT_EQ(acilan.kurlar.at(u"EUR"_s).kur, en_buyuk);
    EXPECT_EQ(acilan.iscilik.at(0).saat, en_buyuk);
    EXPECT_EQ(acilan.ek_satirlar.at(0).tutar, en_buyuk);
}

TEST(GirdileriUygula, HesabiTasiranDegerUygulanmaz) {
    const auto liste = tek_kalem();
    MaliyetDosyasi d;
    d.kalemler.emplace(u"k1"_s, KalemAyari{{}, Ondalik("999999999999999"), u"EUR"_s, {}, {}});
    d.kurlar.emplace(u"EUR"_s, Kur{Ondalik(35), u"2026-01-02"_s});
    // The starting point calculates: 999999999999999 at 35 is about 3.5E16. The failures below
    // therefore come from the new input and not from the file.
    ASSERT_NO_THROW(hesapla(liste, nullptr, d));

    // With the rate that overflows the item's amount, the new scrap and labour still apply; the
    // rate keeps its value, the labour line that overflows is left out.
    GirdiMetinleri m = bos();
    m.fire = u"5"_s;
    // The same price at this rate would be about 1E30, which is beyond the calculation limit
    // although each factor is acceptable alone.
    m.kurlar << QStringList{u"EUR"_s, u"999.999.999.999.999"_s, u"2026-01-03"_s};
    m.iscilik = {{u"Kaynak"_s, u"2"_s, u"100"_s}, {u"Dev"_s, u"999.999.999.999.999"_s, u"999.999.999.999.999"_s}};
    const auto u = girdileri_uygula(d, girdileri_oku(m, BUGUN), liste, nullptr);
    // The text in brackets is the message of the failed calculation. In front of it stands the
    // field or row on the page that caused it, so row 2 is named even though the calculation knows
    // the line as "Dev".
    EXPECT_EQ(u.sorunlar, (QStringList{u"EUR kuru: hesaplanamıyor (Kalem K-1: tutar hesap sınırını aşıyor)"_s,
                                       u"İşçilik 2: hesaplanamıyor (İşçilik Dev: tutar hesap sınırını aşıyor)"_s}));
    ASSERT_TRUE(u.sonuc);
    EXPECT_EQ(d.fire, Ondalik(5));
    // Rate and date are kept together. Taking over only the new date would give the old rate a day
    // it does not belong to.
    EXPECT_EQ(d.kurlar.at(u"EUR"_s), (Kur{Ondalik(35), u"2026-01-02"_s}));
    ASSERT_EQ(d.iscilik.size(), 1u);
    EXPECT_EQ(d.iscilik[0].ad, u"Kaynak"_s);
    // The result belongs to what was applied: 2 hours at 100, without the refused line.
    EXPECT_EQ(u.sonuc->turler.at(ISCILIK), Ondalik("200.00"));
    EXPECT_TRUE(d.degisti);

    // Corrected, the rate applies.
    m.kurlar.back()[1] = u"36"_s;
    m.iscilik.pop_back();
    const auto v = girdileri_uygula(d, girdileri_oku(m, BUGUN), liste, nullptr);
    EXPECT_TRUE(v.sorunlar.isEmpty());
    EXPECT_EQ(d.kurlar.at(u"EUR"_s).kur, Ondalik(36));
}

TEST(GirdileriUygula, HicbirDegerleHesaplanamayanDosyayaHepsiYazilir) {
    // A cost file that does not calculate as it is (its rate came with the file): the values are
    // applied, no calculation is given, and the caller reports why.
    const auto liste = tek_kalem();
    MaliyetDosyasi d;
    d.kalemler.emplace(u"k1"_s, KalemAyari{{}, Ondalik("999999999999999"), u"EUR"_s, {}, {}});
    // The rate in the file already overflows with this price, so no choice among the typed values
    // can be blamed for the failure.
    d.kurlar.emplace(u"EUR"_s, Kur{Ondalik("999999999999999"), {}});
    GirdiMetinleri m = bos();
    m.kar = u"20"_s;
    m.kurlar << QStringList{u"EUR"_s, u"999.999.999.999.999"_s, {}};
    const auto u = girdileri_uygula(d, girdileri_oku(m, BUGUN), liste, nullptr);
    EXPECT_TRUE(u.sorunlar.isEmpty());
    // An empty result together with an empty list of problems is the sign that the document itself
    // does not calculate. Calling hesapla then gives the reason, as the line after next shows.
    EXPECT_FALSE(u.sonuc);
    EXPECT_EQ(d.kar, Ondalik(20));
    EXPECT_THROW(hesapla(liste, nullptr, d), AritmetikHatasi);

    // Corrected there, it calculates again.
    m.kurlar.back()[1] = u"35"_s;
    const auto v = girdileri_uygula(d, girdileri_oku(m, BUGUN), liste, nullptr);
    ASSERT_TRUE(v.sonuc);
    // 999999999999999 times 35, exact to the last digit.
    EXPECT_EQ(v.sonuc->satirlar.at(0).tutar_tl, Ondalik("34999999999999965.00"));
}

// An overflow must say which amount it was, or the user could not find the value to correct. The
// cases follow the calculation from a single item through a line, a total and a surcharge to the
// converted price.
TEST(Hesapla, TasanTutarNeOlduguylaAdlanir) {
    const auto liste = tek_kalem();
    struct Durum {
        const char* ad;
        // Puts into a fresh document only what makes this one case overflow. The list's item has
        // no price in the other cases and adds nothing.
        std::function<void(MaliyetDosyasi&)> kur;
        QString ileti;
    };
    const Ondalik BUYUK("999999999999999");
    const Durum durumlar[] = {
        {"kalem",
         [&](MaliyetDosyasi& d) {
             d.kalemler.emplace(u"k1"_s, KalemAyari{{}, BUYUK, u"EUR"_s, {}, {}});
             d.kurlar.emplace(u"EUR"_s, Kur{BUYUK, {}});
         },
         u"Kalem K-1: tutar hesap sınırını aşıyor"_s},
        {"ek satır",
         [&](MaliyetDosyasi& d) {
             d.kurlar.emplace(u"EUR"_s, Kur{BUYUK, {}});
             // The line has no description, so the message falls back on its number.
             d.ek_satirlar.push_back({{}, DIGER, BUYUK, u"EUR"_s});
         },
         u"Ek satır 1: tutar hesap sınırını aşıyor"_s},
        {"toplam",
         [&](MaliyetDosyasi& d) {
             // One line is about 1E26 and still fits; twenty of them come to about 2E27 and do
             // not. The message therefore names labour as a whole and no single line.
             for (int i = 0; i < 20; ++i) d.iscilik.push_back({u"İş"_s, BUYUK, Ondalik("99999999999")});
         },
         u"İşçilik: tutar hesap sınırını aşıyor"_s},
        {"genel gider",
         [&](MaliyetDosyasi& d) {
             d.iscilik.push_back({u"İş"_s, BUYUK, Ondalik(1)});
             // Labour of about 1E15 fits, but a percentage of the same size multiplies it by about
             // 1E13.
             d.genel_gider = BUYUK;
         },
         u"Genel gider: tutar hesap sınırını aşıyor"_s},
        {"döviz karşılığı",
         [&](MaliyetDosyasi& d) {
             d.iscilik.push_back({u"İş"_s, BUYUK, Ondalik(1)});
             // Converting divides by the rate, so here a tiny rate is what makes the amount too
             // large: about 1E15 by 1E-20 is 1E35.
             d.kurlar.emplace(u"USD"_s, Kur{Ondalik("1E-20"), {}});
         },
         u"Önerilen fiyat — USD karşılığı: tutar hesap sınırını aşıyor"_s},
    };
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        MaliyetDosyasi d;
        durum.kur(d);
        try {
            hesapla(liste, nullptr, d);
            // Reached only if nothing was thrown. Without it a case that calculates would pass
            // unnoticed.
            ADD_FAILURE() << "hesaplandı";
        } catch (const AritmetikHatasi& h) {
            EXPECT_EQ(h.mesaj(), durum.ileti);
        }
    }
}
