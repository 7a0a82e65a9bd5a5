/*
 * Checks how cutting lists in CSV become a parts list. Header recognition, the split of a profile
 * text and the rounding of thicknesses are tested directly. The other tests go through the Kesim
 * fixture, which opens CSV text with ac or collects a refusal with reddi, and compare items, their
 * errors and the list's warnings. Rows of the same material and size gather in one item, profiles
 * measured in metres and sheets in kilograms. Problems in a row are reported with its line number
 * in the file, and the remaining rows still load.
 */
#include "zm/liste/liste_kesim.h"

#include "destek/liste.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::liste::Kalem;
using zm::liste::ParcaListesi;
using zm::liste::UstPay;

namespace {

// Comparing text instead of value pins trailing zeros: 3,300 in the file has to come out as 3.300.
QString metin(const Ondalik& d) { return QString::fromStdString(d.duz_metin()); }

// The name shows up in expected results, as the prefix of refusals and as the document title when
// the file gives none.
struct Kesim : zm::test::CsvListesi {
    Kesim() { dosya_adi = u"kesim.csv"_s; }
};

const QByteArray PROFIL_BASLIGI = "No;Profil;Norm;Malzeme;Kesim boyu (mm);Adet;Birim kütle (kg/m)\n";
// The thickness column is what makes sheets possible: a row with a thickness is a sheet, one
// without is a profile. The mass column holds the mass of the whole row, not of one piece.
const QByteArray LEVHA_BASLIGI = "Profil;Malzeme;Kesim boyu (mm);Kalınlık (mm);Adet;Kütle (kg)\n";

}  // namespace

// The row index counts from 0, so a header in the third row gives 2, and the search ends after
// five rows. The cutting length column is required. Case, blanks and the dotted İ make no
// difference to a column name.
TEST(KesimBasligi, Tanima) {
    using zm::liste::kesim_basligi;
    const QStringList baslik{u"No"_s, u"Profil"_s, u"Kesim boyu (mm)"_s, u"Adet"_s};
    struct Durum {
        const char* ad;
        QList<QStringList> satirlar;
        std::optional<int> satir;
    };
    const Durum durumlar[] = {
        {"ucuncu satir", {{u"Başlık"_s}, {u"Tarih"_s}, baslik}, 2},
        {"altinci satir aranmaz", {{}, {}, {}, {}, {}, baslik}, std::nullopt},
        {"kesim boyu sart", {{u"No"_s, u"Profil"_s, u"Norm"_s, u"Malzeme"_s, u"Kalınlık (mm)"_s, u"Adet"_s}}, std::nullopt},
        {"buyuk harf, bosluksuz, İ", {{u"PROFİL"_s, u"KESİMBOYU(MM)"_s}}, 0},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(kesim_basligi(d.satirlar).satir, d.satir);
    }
    // An unknown column such as "Renk" is passed over but still counts in the index. Of two
    // columns with the same meaning the first wins, 1 and not 3.
    const auto iki_profil = kesim_basligi({{u"Renk"_s, u"Profil"_s, u"Kesim boyu (mm)"_s, u"PROFIL"_s}});
    EXPECT_EQ(iki_profil.sutun.at(u"profil"_s), 1);
    EXPECT_EQ(iki_profil.sutun.at(u"boy"_s), 2);
    EXPECT_FALSE(iki_profil.sutun.contains(u"adet"_s));
}

// In these cases the name ends where the first number begins, and the rest is the size. The size
// loses its blanks and has × turned into x, while * and the decimal comma stay. This is what lets
// differently spaced texts share one key. Either half may be empty.
TEST(ProfilBol, AdVeOlcu) {
    const std::tuple<QString, QString, QString> durumlar[] = {
        {u"Kutu profil 40 × 40 × 3"_s, u"Kutu profil"_s, u"40x40x3"_s},
        {u"IPE 100"_s, u"IPE"_s, u"100"_s},
        {u"Boru 48,3 × 3,2"_s, u"Boru"_s, u"48,3x3,2"_s},
        {u"  Lama \t 40 ×  5 "_s, u"Lama"_s, u"40x5"_s},
        {u"L 50*50*5 X"_s, u"L"_s, u"50*50*5X"_s},
        {u"Boru"_s, u"Boru"_s, u""_s},
        {u"100x5"_s, u""_s, u"100x5"_s},
        {u""_s, u""_s, u""_s},
    };
    for (const auto& [profil, ad, olcu] : durumlar)
        EXPECT_EQ(zm::liste::profil_bol(profil), std::pair(ad, olcu)) << profil.toStdString();
}

TEST(MmLumikar, IkiBasamakCifteYuvarlanirSifirlarAtilir) {
    const std::pair<const char*, QString> durumlar[] = {
        {"1.50", u"1.5"_s},  {"5.00", u"5"_s},     {"5", u"5"_s},        {"10", u"10"_s},
        {"0", u"0"_s},       {"0.125", u"0.12"_s}, {"0.135", u"0.14"_s}, {"2.345", u"2.34"_s},
        {"2.25", u"2.25"_s}, {"-2", u"-2"_s},      {"1.255", u"1.26"_s},
    };
    for (const auto& [d, beklenen] : durumlar) EXPECT_EQ(zm::liste::mm_lumikar(Ondalik(d)), beklenen) << d;
}

// The "Toplam" row adds neither an item nor a warning. The list's own mass agrees with the result:
// 2.08 m × 3.3 kg/m = 6.864 kg.
TEST_F(Kesim, ProfilOrnegi) {
    const auto l =
        ac("No;Profil;Norm;Malzeme;Kesim boyu (mm);Açı 1 (°);Açı 2 (°);Adet;Birim kütle (kg/m);Kütle (kg)\n"
           "1;Kutu profil 40 × 40 × 3;EN 10219-2;S235JR;1040,0;45,0;45,0;2;3,300;6,864\n"
           ";Toplam;;;;;;2;;6,864\n");
    ASSERT_EQ(l.kalemler.size(), 1);
    const Kalem& k = l.kalemler[0];
    // The key is the maker, a bar and the order text. The order text puts size before material,
    // while tanim below puts material before size.
    EXPECT_EQ(k.anahtar, u"MARKASIZ|Kutu profil 40x40x3 S235JR"_s);
    EXPECT_EQ(k.tip, u"hammadde"_s);
    EXPECT_EQ(k.tanim, u"Kutu profil S235JR 40x40x3"_s);
    EXPECT_EQ(k.siparis_no, u"Kutu profil 40x40x3 S235JR"_s);
    EXPECT_EQ(k.birim, u"MTR"_s);
    EXPECT_EQ(k.uretici, u"MARKASIZ"_s);
    EXPECT_EQ(k.malzeme, u"S235JR"_s);
    // 1040 mm is 1.04 m, and two pieces make 2.08 m.
    EXPECT_EQ(k.miktar, Ondalik("2.08"));
    // Has to hold before the optional is dereferenced on the next line.
    ASSERT_TRUE(k.kg_m);
    EXPECT_EQ(metin(*k.kg_m), u"3.300"_s);
    EXPECT_EQ(k.bilgi, u"EN 10219-2"_s);
    // For a cut, the share holds the length of one piece in metres and the number of pieces,
    // labelled with the row's "No" cell.
    EXPECT_EQ(k.ustler, (QList<UstPay>{{u"kesim:1"_s, Ondalik("1.04"), Ondalik(2)}}));
    EXPECT_TRUE(k.yaprak);
    EXPECT_TRUE(k.hata.isEmpty());
    EXPECT_TRUE(l.uyarilar.isEmpty());
    EXPECT_EQ(l.bicim, u"csv"_s);
    QStringList ust;
    for (const auto& [a, d] : l.ust) ust.append(a + u'=' + d.toString());
    EXPECT_EQ(ust, (QStringList{u"belge=kesim.csv"_s, u"tur=kesim listesi"_s}));
    EXPECT_TRUE(l.taninmayan.isEmpty());
    EXPECT_TRUE(l.kokler.isEmpty());
}

// 5 and 5,0 are the same thickness, so the first two rows form one item of 3.14 + 1.2 = 4.34 kg;
// the piece counts do not multiply the mass. Zero thickness still creates an item, so the error
// has a place to show, but its 0.5 kg is not added.
TEST_F(Kesim, LevhaOrnegi) {
    const auto l = ac(LEVHA_BASLIGI +
                      "Uç kapağı;S235JR;;5;4;3,14\n"
                      "Köşe takviyesi;S235JR;;5,0;8;1,2\n"
                      "Uç kapağı;;;3;2;0,8\n"
                      "Köşe takviyesi;S235JR;;0;2;0,5\n");
    struct Beklenen {
        QString anahtar, tanim, bilgi, miktar, hata;
    };
    // The same text is expected twice, as the item's error and as a warning of the list.
    const QString satir5 = u"5. satır: kalınlık sıfır: \"0\""_s;
    const Beklenen beklenen[] = {
        {u"MARKASIZ|S235JR 5 mm"_s, u"S235JR 5 mm"_s, u"levha: Uç kapağı × 4, Köşe takviyesi × 8"_s, u"4.34"_s, {}},
        {u"MARKASIZ|3 mm"_s, u"3 mm"_s, u"levha: Uç kapağı × 2; malzeme yok"_s, u"0.8"_s, {}},
        {u"MARKASIZ|S235JR 0 mm"_s, u"S235JR 0 mm"_s, u"levha: Köşe takviyesi × 2"_s, u"0"_s, satir5},
    };
    ASSERT_EQ(l.kalemler.size(), std::size(beklenen));
    for (qsizetype i = 0; i < l.kalemler.size(); ++i) {
        const Kalem& k = l.kalemler[i];
        const Beklenen& b = beklenen[i];
        SCOPED_TRACE(b.anahtar.toStdString());
        EXPECT_EQ(k.anahtar, b.anahtar);
        EXPECT_EQ(k.tanim, b.tanim);
        EXPECT_EQ(k.siparis_no, b.tanim);
        EXPECT_EQ(k.bilgi, b.bilgi);
        EXPECT_EQ(k.miktar, Ondalik(b.miktar.toStdString()));
        EXPECT_EQ(k.hata, b.hata);
        EXPECT_EQ(k.birim, u"KGM"_s);
        EXPECT_EQ(k.tip, u"hammadde"_s);
        EXPECT_EQ(k.uretici, u"MARKASIZ"_s);
        EXPECT_FALSE(k.kg_m);
        EXPECT_TRUE(k.ustler.isEmpty());
    }
    // Row errors come first, then the summary of items without a material.
    EXPECT_EQ(l.uyarilar, (QStringList{satir5, u"Malzemesi yazılmamış 1 levha (malzeme uydurulmaz): Uç kapağı"_s}));
}

// Thickness is rounded for the name only. 0,005 becomes "0 mm" yet is accepted with its 2 kg,
// because the value itself is above zero. A thickness that cannot be read, such as the ambiguous
// 1.500, puts its raw text into the name.
TEST_F(Kesim, LevhaSatirlari) {
    struct Durum {
        const char* ad;
        // A row with an error still adds its part to the note, but no mass: B × 3 is listed while
        // the total stays at the 2 kg of A. A part without a count is listed by name alone.
        QByteArray satirlar;
        QStringList anahtarlar;
        QString ilk_bilgi;
        QString ilk_miktar;
        QString ilk_hata;
    };
    // A new part goes in before the first "; " of the note, which keeps "malzeme yok" at the end.
    // With the name "A; B" the note starts as "levha: A; B; malzeme yok"; C makes it "levha: A, C;
    // B; malzeme yok", and "D; E" then lands after C. In the case of the profile, "A 5" of
    // material "mm" and material "A" at 5 mm give the same key, so the second row joins the first
    // item.
    const Durum durumlar[] = {
        {"5, 5,0 ve 5,00 bir kalem",
         "A;S235JR;;5;1;1\nB;S235JR;;5,0;1;1\nC;S235JR;;5,00;;1\n",
         {u"MARKASIZ|S235JR 5 mm"_s},
         u"levha: A × 1, B × 1, C"_s,
         u"3"_s,
         {}},
        {"1,50 ve 1,255",
         "A;S235JR;;1,50;1;1\nB;S235JR;;1,255;1;1\n",
         {u"MARKASIZ|S235JR 1.5 mm"_s, u"MARKASIZ|S235JR 1.26 mm"_s},
         u"levha: A × 1"_s,
         u"1"_s,
         {}},
        {"cok ince sifir adli", "A;S235JR;;0,005;1;2\n", {u"MARKASIZ|S235JR 0 mm"_s}, u"levha: A × 1"_s, u"2"_s, {}},
        {"binlik kalinlik ham metinle",
         "A;S235JR;;1.500;1;2\n",
         {u"MARKASIZ|S235JR 1.500 mm"_s},
         u"levha: A × 1"_s,
         u"0"_s,
         u"2. satır: belirsiz sayı \"1.500\": binlik mi ondalık mı belli değil (1500 ya da 1,500); virgüllü yazın"_s},
        {"sifir kutle",
         "A;S235JR;;5;1;2\nB;S235JR;;5;3;0\n",
         {u"MARKASIZ|S235JR 5 mm"_s},
         u"levha: A × 1, B × 3"_s,
         u"2"_s,
         u"3. satır: levha kütlesi boş ya da sıfır: \"0\""_s},
        {"bos kutle",
         "A;S235JR;;5;1;\n",
         {u"MARKASIZ|S235JR 5 mm"_s},
         u"levha: A × 1"_s,
         u"0"_s,
         u"2. satır: levha kütlesi boş ya da sıfır: \"\""_s},
        {"eksi kalinlik adini tutar",
         "A;S235JR;;-2;1;1\n",
         {u"MARKASIZ|S235JR -2 mm"_s},
         u"levha: A × 1"_s,
         u"0"_s,
         u"2. satır: kalınlık sıfır: \"-2\""_s},
        {"okunamayan kalinlik",
         "A;;;ince;1;1\n",
         {u"MARKASIZ|ince mm"_s},
         u"levha: A × 1; malzeme yok"_s,
         u"0"_s,
         u"2. satır: sayı okunamadı: \"ince\""_s},
        {"malzemesiz birikir, not sonda kalir",
         "A;;;3;1;1\nB;;;3;2;1\n",
         {u"MARKASIZ|3 mm"_s},
         u"levha: A × 1, B × 2; malzeme yok"_s,
         u"2"_s,
         {}},
        {"adinda \"; \" olan parcalar ilk \"; \" yerine eklenir",
         "\"A; B\";;;3;;1\nC;;;3;;1\n\"D; E\";;;3;;1\n",
         {u"MARKASIZ|3 mm"_s},
         u"levha: A, C, D; E; B; malzeme yok"_s,
         u"3"_s,
         {}},
        {"profil kalemine denk gelen levha", "A 5;mm;1000;;1;\nP;A;;5;2;3\n", {u"MARKASIZ|A 5 mm"_s}, u", P × 2"_s, u"4"_s, {}},
        {"kesim boyu dolu olsa da levha", "A;S235JR;1000;5;1;1\n", {u"MARKASIZ|S235JR 5 mm"_s}, u"levha: A × 1"_s, u"1"_s, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto l = ac(LEVHA_BASLIGI + d.satirlar);
        QStringList anahtarlar;
        for (const auto& k : l.kalemler) anahtarlar.append(k.anahtar);
        EXPECT_EQ(anahtarlar, d.anahtarlar);
        EXPECT_EQ(l.kalemler[0].bilgi, d.ilk_bilgi);
        EXPECT_EQ(l.kalemler[0].miktar, Ondalik(d.ilk_miktar.toStdString()));
        EXPECT_EQ(l.kalemler[0].hata, d.ilk_hata);
        // Only checked when an error is expected: first() needs a list that is not empty, and
        // cases without an error may still carry the warning about a missing material.
        if (!d.ilk_hata.isEmpty()) {
            EXPECT_EQ(l.uyarilar.first(), d.ilk_hata);
        }
    }
}

// Rows of one sheet item cost what as many items cost: its note and its errors grow in place.
TEST_F(Kesim, TekLevhayaToplananSatirlarDogrusalOkunur) {
    // The text in ayrim goes into the material cell and so changes the key, which decides whether
    // rows share an item. The mass of 0 makes each row add an error as well as a part to the note,
    // so both texts grow.
    EXPECT_LE(acilis_orani(LEVHA_BASLIGI, [](const QByteArray& ayrim) { return "A;S" + ayrim + ";;5;1;0\n"; }), 5.0);
}

// Lengths of one profile add up whatever the spacing of its size: 0.82 + 0.62 = 1.44 m. Another
// material makes another item.
TEST_F(Kesim, ProfilSatirlari) {
    struct Durum {
        const char* ad;
        QByteArray satirlar;
        QStringList anahtarlar;
        QString ilk_miktar;
        QString ilk_hata;
        QStringList uyarilar;
    };
    // A count has to be a whole number above zero; 2,0 passes, so the last row of that case gives
    // 0.5 m × 2 = 1. Errors of one item are joined with "; " in hata but stay separate warnings. A
    // total row is recognised in the first or second column, regardless of case and inner blanks.
    // A row with a number but no profile is skipped with a warning, an empty one silently.
    const Durum durumlar[] = {
        {"iki boy bir kalem, bosluksuz × ayni, baska malzeme ayri",
         "1;Kutu profil 40 × 40 × 3;;S235JR;820,0;1\n2;Kutu profil 40×40×3;;S235JR;620,0;1\n"
         "3;Kutu profil 40 × 40 × 3;;S355;100;1\n",
         {u"MARKASIZ|Kutu profil 40x40x3 S235JR"_s, u"MARKASIZ|Kutu profil 40x40x3 S355"_s},
         u"1.44"_s,
         {},
         {}},
        {"binlik boy belirsiz",
         "1;IPE 100;;S235JR;1.040;1\n",
         {u"MARKASIZ|IPE 100 S235JR"_s},
         u"0"_s,
         u"2. satır: belirsiz sayı \"1.040\": binlik mi ondalık mı belli değil (1040 ya da 1,040); virgüllü yazın"_s,
         {u"2. satır: belirsiz sayı \"1.040\": binlik mi ondalık mı belli değil (1040 ya da 1,040); virgüllü yazın"_s}},
        {"bos boy",
         "1;IPE 100;;S235JR;;1\n",
         {u"MARKASIZ|IPE 100 S235JR"_s},
         u"0"_s,
         u"2. satır: kesim boyu boş ya da sıfır: \"\""_s,
         {u"2. satır: kesim boyu boş ya da sıfır: \"\""_s}},
        {"adetler",
         "1;IPE 100;;S235JR;1000;0\n2;IPE 100;;S235JR;1000;\n3;IPE 100;;S235JR;1000;1,5\n4;IPE 100;;S235JR;500;2,0\n",
         {u"MARKASIZ|IPE 100 S235JR"_s},
         u"1"_s,
         u"2. satır: adet tam sayı değil: \"0\"; 3. satır: adet tam sayı değil: \"\"; 4. satır: adet tam sayı değil: \"1,5\""_s,
         {u"2. satır: adet tam sayı değil: \"0\""_s, u"3. satır: adet tam sayı değil: \"\""_s,
          u"4. satır: adet tam sayı değil: \"1,5\""_s}},
        {"toplam satirlari ve profilsiz satir",
         "1;IPE 100;;S235JR;1000;1\n; Top Lam ;;;;\n;TOPLAM;;;;\ntoplam;;;;;\n7;;;;;\n",
         {u"MARKASIZ|IPE 100 S235JR"_s},
         u"1"_s,
         {},
         {u"6. satır: profil yok; atlandı."_s}},
        {"bos satir uyarisiz",
         "1;IPE 100;;S235JR;1000;1\n;;;;;\n \n2;IPE 100;;S235JR;1000;1\n",
         {u"MARKASIZ|IPE 100 S235JR"_s},
         u"2"_s,
         {},
         {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto l = ac(PROFIL_BASLIGI + d.satirlar);
        QStringList anahtarlar;
        for (const auto& k : l.kalemler) anahtarlar.append(k.anahtar);
        EXPECT_EQ(anahtarlar, d.anahtarlar);
        EXPECT_EQ(l.kalemler[0].miktar, Ondalik(d.ilk_miktar.toStdString()));
        EXPECT_EQ(l.kalemler[0].hata, d.ilk_hata);
        // Compared in full, which works because every profile here has a material and no summary
        // is added.
        EXPECT_EQ(l.uyarilar, d.uyarilar);
    }
}

TEST_F(Kesim, ParcaEtiketleri) {
    const auto l = ac(PROFIL_BASLIGI + "7;IPE 100;;S235JR;1000;2\n;IPE 100;;S235JR;250;4\n");
    EXPECT_EQ(l.kalemler[0].ustler,
              (QList<UstPay>{{u"kesim:7"_s, Ondalik(1), Ondalik(2)}, {u"kesim:3"_s, Ondalik("0.25"), Ondalik(4)}}));
    EXPECT_EQ(l.kalemler[0].miktar, Ondalik(3));
}

// The first row settles an item's mass per metre: a later value neither fills a blank nor replaces
// what is there. A differing value is warned about, the later one named first, and 3,3 and 3,30
// count as equal. Zero and negative values are ignored without a word.
TEST_F(Kesim, BirimKutle) {
    struct Durum {
        const char* ad;
        QByteArray satirlar;
        std::optional<QString> kg_m;
        QStringList uyarilar;
    };
    const Durum durumlar[] = {
        {"ilki bos sonraki dolu", "1;IPE 100;;S;1000;1;\n2;IPE 100;;S;1000;1;3,300\n", std::nullopt, {}},
        {"farkli deger uyarir ilki kalir",
         "1;IPE 100;;S;1000;1;3,300\n2;IPE 100;;S;1000;1;3,400\n",
         u"3.300"_s,
         {u"3. satır: IPE 100 birim kütlesi önceki satırdan farklı (3,4 / 3,3 kg/m); ilki kullanıldı."_s}},
        {"ayni deger sessiz", "1;IPE 100;;S;1000;1;3,3\n2;IPE 100;;S;1000;1;3,30\n", u"3.3"_s, {}},
        {"sifir yok sayilir", "1;IPE 100;;S;1000;1;0\n", std::nullopt, {}},
        {"eksi yok sayilir", "1;IPE 100;;S;1000;1;-3\n", std::nullopt, {}},
        {"okunamayan uyarir satir okunur",
         "1;IPE 100;;S;1000;1;ağır\n",
         std::nullopt,
         {u"2. satır: birim kütle okunamadı (sayı okunamadı: \"ağır\"); kilo fiyatı çevrilmez."_s}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto l = ac(PROFIL_BASLIGI + d.satirlar);
        const Kalem& k = l.kalemler[0];
        EXPECT_EQ(k.kg_m ? std::optional(metin(*k.kg_m)) : std::nullopt, d.kg_m);
        EXPECT_EQ(l.uyarilar, d.uyarilar);
        // Each row is one piece of 1000 mm, so the total equals the number of shares. This shows
        // that a bad mass per metre does not cost the row its length.
        EXPECT_EQ(k.miktar, Ondalik(static_cast<long long>(k.ustler.size())));
    }
}

// The eighth row repeats the first profile and joins its item, so the warning counts 7 items and
// not 8 rows. It names only the first five. The item keeps the standard from its first row, though
// the eighth has none.
TEST_F(Kesim, MalzemesizProfiller) {
    QByteArray satirlar;
    for (int i = 1; i <= 7; ++i)
        satirlar += QByteArray::number(i) + ";Kutu profil " + QByteArray::number(i * 10) + ";EN 10219;;1000;1\n";
    satirlar += "8;Kutu profil 10;;;500;1\n";
    const auto l = ac(PROFIL_BASLIGI + satirlar);
    ASSERT_EQ(l.kalemler.size(), 7);
    EXPECT_EQ(l.kalemler[0].anahtar, u"MARKASIZ|Kutu profil 10"_s);
    EXPECT_EQ(l.kalemler[0].bilgi, u"EN 10219; malzeme yok"_s);
    EXPECT_EQ(
        l.uyarilar,
        QStringList{u"Malzemesi yazılmamış 7 profil (malzeme uydurulmaz; fiyat malzemesiz katalog kaydından ya da "
                    u"projeye özel): Kutu profil 10, Kutu profil 20, Kutu profil 30, Kutu profil 40, Kutu profil 50"_s});
}

// The sheet stands first in the file, yet the profile warning leads: the summaries are ordered by
// kind, not by row.
TEST_F(Kesim, ProfilUyarisiLevhadanOnce) {
    const auto l =
        ac("Profil;Malzeme;Kesim boyu (mm);Kalınlık (mm);Adet;Kütle (kg)\n"
           "Uç kapağı;;;3;1;1\nIPE 100;;1000;;1;\n");
    EXPECT_EQ(l.uyarilar.size(), 2);
    EXPECT_TRUE(l.uyarilar[0].contains(u" profil (malzeme uydurulmaz; "_s));
    EXPECT_EQ(l.uyarilar[1], u"Malzemesi yazılmamış 1 levha (malzeme uydurulmaz): Uç kapağı"_s);
}

// The title is the first cell of a line above the header, trimmed and without a closing "kesim
// listesi" and its dash. The ending is also removed as "Kesim Listesi", but stays when written
// "KESİM LİSTESİ". A blank first cell falls back to the file name, even with text in the next
// cell.
TEST_F(Kesim, Belge) {
    const QByteArray govde = PROFIL_BASLIGI + "1;IPE 100;;S;1000;1\n";
    struct Durum {
        QByteArray ilk_satir;
        QString belge;
    };
    const Durum durumlar[] = {
        {"", u"kesim.csv"_s},
        {"KÖŞE İşığı — kesim listesi\n", u"KÖŞE İşığı"_s},
        {"Çerçeve - KESİM LİSTESİ\n", u"Çerçeve - KESİM LİSTESİ"_s},
        {"Çerçeve - Kesim Listesi\n", u"Çerçeve"_s},
        {"  Şasi   \n", u"Şasi"_s},
        {"   ;x\n", u"kesim.csv"_s},
        {"\n", u"kesim.csv"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ilk_satir.toStdString());
        const auto l = ac(d.ilk_satir + govde);
        EXPECT_EQ(l.ust.at(u"belge"_s).toString(), d.belge);
    }
}

// A missing count column refuses the whole file, even if it holds only sheets, whose mass does not
// depend on a count. So does a file in which no row yields an item: rows without a profile,
// skipped elsewhere with a warning, are not enough.
TEST_F(Kesim, Reddetmeler) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QString mesaj;
    };
    const Durum durumlar[] = {
        {"adet yok, levha satirlari olsa da", "Profil;Malzeme;Kesim boyu (mm);Kalınlık (mm);Kütle (kg)\nA;S;;5;1\n",
         u"kesim.csv: kesim listesinde \"Adet\" sütunu yok."_s},
        {"yalniz bos ve toplam satirlari", PROFIL_BASLIGI + ";;;;;\n;Toplam;;;;3\n",
         u"kesim.csv: kesim listesinde profil ya da levha satırı yok."_s},
        {"yalniz profilsiz satirlar", PROFIL_BASLIGI + "1;;;S;1000;1\n",
         u"kesim.csv: kesim listesinde profil ya da levha satırı yok."_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(reddi(d.icerik), QStringList{d.mesaj});
    }
}

// Unlike a zero thickness, which leaves an item with an error, 1E+40 drops the row altogether and
// leaves only a warning. The sheet on the next line still loads.
TEST_F(Kesim, HesaplanamayacakKadarBuyukDegerYalnizcaSatiriniAtlar) {
    const auto l = ac(LEVHA_BASLIGI + "A;S235JR;;1E+40;1;1\nB;S235JR;;5;1;2\n");
    ASSERT_EQ(l.kalemler.size(), 1);
    EXPECT_EQ(l.kalemler[0].anahtar, u"MARKASIZ|S235JR 5 mm"_s);
    ASSERT_EQ(l.uyarilar.size(), 1);
    // Only the two ends of the message are fixed; the reason between them may change without
    // breaking the test.
    EXPECT_TRUE(l.uyarilar[0].startsWith(u"2. satır: "_s)) << l.uyarilar[0].toStdString();
    EXPECT_TRUE(l.uyarilar[0].endsWith(u"; atlandı."_s)) << l.uyarilar[0].toStdString();
}
