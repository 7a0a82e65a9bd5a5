/*
 * Checks the CSV path from raw bytes to parts list. csv_oku decodes the bytes, picks a separator
 * and splits rows into cells; baslik_bul finds the header row and maps fields to columns; the
 * opened list then turns rows into items, adding up rows of equal key and multiplying quantities
 * along nested numbers. Most tests are tables of small inputs, written through the fixture to a
 * file whose name, liste.csv, appears in the expected messages. The later tests use large or odd
 * input to hold limits, time and memory in bounds.
 */
#include "zm/liste/liste_csv.h"
#include "zm/liste/liste_csv_ic.h"

#include "destek/liste.h"
#include "fuzz/destek.h"

#include <QCryptographicHash>
#include <functional>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::liste::csv_oku;
using CsvDosyasi = zm::test::CsvListesi;
using CsvListe = zm::test::CsvListesi;

// Each separator is judged by its highest count in a single line among the first six. A tie goes
// to the semicolon, then the comma, then the tab, and the semicolon also stands when nothing is
// found.
TEST_F(CsvDosyasi, AyracEnIyiTekSatiraGoreSecilir) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QChar ayrac;
    };
    // Quotes are ignored while counting: "a,b,c";d has two commas against one semicolon, so the
    // comma wins. Blank lines use up places among the six, yet the line holding just a tab does
    // not vote for the tab. A vertical tab ends a line here, which puts g,h on line seven, out of
    // reach.
    const Durum durumlar[] = {
        {"bos dosya", "", u';'},
        {"hicbiri yok", "a\nb\n", u';'},
        {"noktali virgul ve virgul esit", "a;b;c;d\na,b,c,d\n", u';'},
        {"virgul ve sekme esit", "a,b\tc,d\te\n", u','},
        {"tek satirda iki sekme", "a\tb\tc\n", u'\t'},
        {"en iyi satir toplam degil", "a;b;c\nx,y,z,w\n", u','},
        {"tirnak icindekiler de sayilir", "\"a,b,c\";d\n", u','},
        {"yedinci satir sayilmaz", "a;b\n1;2\n3;4\n5;6\n7;8\n9;0\nx,y,z,w,v\n", u';'},
        {"bos satirlar altiya sayilir", "\n\n \n\n\t\n\na,b,c\n", u';'},
        {"CR LF tek satir sonu", "a\r\nb\r\nc\r\nd\r\ne\r\nf,g\r\n", u','},
        {"dikey sekme satir boler", "a\vb\vc\vd\ve\vf\vg,h\n", u';'},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(csv_oku(yaz(d.icerik)).ayrac, d.ayrac);
    }
}

// An empty line is kept as a row without cells, so list positions still match row numbers; a lone
// separator makes two empty cells. Nothing is trimmed or padded at this stage.
TEST_F(CsvDosyasi, SatirlarVeHucreler) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QList<QStringList> satirlar;
    };
    // A quote opens a quoted cell only as its first character. After a blank it is plain text, so
    // the separator inside still splits the cell. In the last case a vertical tab is ordinary
    // text, unlike in the separator count; its literal is split because \x0b followed by b would
    // be read as one longer hex escape.
    const Durum durumlar[] = {
        {"bos dosya", "", {}},
        {"bos satir hucresiz, tek ayrac iki bos hucre", "a;b\n\n;\n", {{u"a"_s, u"b"_s}, {}, {u""_s, u""_s}}},
        {"son satir sonsuz", "a;b\r\nc", {{u"a"_s, u"b"_s}, {u"c"_s}}},
        {"yalniz CR", "a\rb\r", {{u"a"_s}, {u"b"_s}}},
        {"tirnakli ayrac ve satir sonu", "\"x;y\";\"1\r\n2\";z\n", {{u"x;y"_s, u"1\r\n2"_s, u"z"_s}}},
        {"cift tirnak", "\"a\"\"b\";c\n", {{u"a\"b"_s, u"c"_s}}},
        {"kapanistan sonrasi eklenir", "\"a\"b;c\n", {{u"ab"_s, u"c"_s}}},
        {"tirnaksiz hucrede tirnak siradan", "a\"b\";c\n", {{u"a\"b\""_s, u"c"_s}}},
        {"bosluktan sonra tirnak siradan", " \"a;b\"\n", {{u" \"a"_s, u"b\""_s}}},
        {"kapanmayan tirnak dosya sonunda biter", "\"a;b\nc", {{u"a;b\nc"_s}}},
        {"kirpilmaz, sifirlar kalir", " 0012345 ; x \n", {{u" 0012345 "_s, u" x "_s}}},
        {"satirlar farkli uzunlukta", "a;b;c\nd\n", {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s}}},
        {"diger satir sonlari siradan",
         "a\x0b"
         "b;c\n",
         {{u"a\vb"_s, u"c"_s}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(csv_oku(yaz(d.icerik)).satirlar, d.satirlar);
    }
}

// The whole file is either UTF-8 or code page 1254, never a mix. One leading byte-order mark is
// dropped when the file is valid UTF-8. If a later byte is invalid, the mark's three bytes are
// decoded as 1254 too and stay in the first cell as ï»¿.
TEST_F(CsvDosyasi, KodlamaUtf8YadaCp1254) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QString ilk_hucre;
    };
    const Durum durumlar[] = {
        {"UTF-8", "ğüşıöçİ;x", u"ğüşıöçİ"_s},
        {"UTF-8 imli", "\xEF\xBB\xBFKod;x", u"Kod"_s},
        {"yalniz bir im duser", "\xEF\xBB\xBF\xEF\xBB\xBFKod;x", u"\uFEFFKod"_s},
        {"1254 Turkce harfler", "\xF0\xFE\xFD\xD0\xDE\xDD\xFC\xE7;x", u"ğşıĞŞİüç"_s},
        {"1254 tanimli ust baytlar", "\x80\x8A\x9F;x", u"€ŠŸ"_s},
        {"imli ama sonra bozuk: hepsi 1254", "\xEF\xBB\xBFKod;\xFD", u"ï»¿Kod"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto sonuc = csv_oku(yaz(d.icerik));
        // An empty result would make the index below it invalid, so this has to stop the test.
        ASSERT_FALSE(sonuc.satirlar.isEmpty());
        EXPECT_EQ(sonuc.satirlar[0][0], d.ilk_hucre);
    }
}

TEST_F(CsvDosyasi, SondaYarimKalanUtf8DiziDosyayi1254Yapar) {
    // A lone lead byte at the very end is no UTF-8: the whole file is code page 1254, nothing lost.
    const auto sonuc = csv_oku(yaz("K2;Pul \xC7"));
    ASSERT_EQ(sonuc.satirlar.size(), 1);
    EXPECT_EQ(sonuc.satirlar[0], (QStringList{u"K2"_s, u"Pul Ç"_s}));
}

TEST_F(CsvDosyasi, UzunSatirlarAyracOrneginde) {
    // The sample is decoded in a piece that grows; a character cut at its end is left for the next.
    const QByteArray uzun = "x" + QByteArray("\xC4\x9F").repeated(40000);
    const QString uzun_metin = QString::fromUtf8(uzun);
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QChar ayrac;
        qsizetype satir;
        QString ilk_hucre;
    };
    // The first case has one semicolon at the end of a long line against two commas on the next,
    // so the sample must reach past the first line. In the second, the only tab is on line six. In
    // the third, the three commas are on line seven and must not outvote the single semicolons
    // before them.
    const Durum durumlar[] = {
        {"uzun ilk satir, virgul ikincide", uzun + ";\na,b,c\n", u',', 2, uzun_metin + u';'},
        {"uzun satirlar, sekme altincida", (uzun + "\n").repeated(5) + "a\tb\n", u'\t', 6, uzun_metin},
        {"uzun yedinci satir sayilmaz", QByteArray("a;b\n").repeated(6) + uzun + ",,,\n", u';', 7, u"a"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto sonuc = csv_oku(yaz(d.icerik));
        EXPECT_EQ(sonuc.ayrac, d.ayrac);
        ASSERT_EQ(sonuc.satirlar.size(), d.satir);
        EXPECT_EQ(sonuc.satirlar[0][0], d.ilk_hucre);
    }
}

TEST_F(CsvDosyasi, Cp1254TanimsizBaytCozumlemeHatasidir) {
    // These bytes have no character in code page 1254. Standing alone they are not valid UTF-8
    // either, so neither decoding can take the file.
    for (const char bayt : {'\x81', '\x8D', '\x8E', '\x8F', '\x90', '\x9D', '\x9E'}) {
        const QString yol = yaz(QByteArray("ab;") + bayt);
        try {
            csv_oku(yol);
            ADD_FAILURE() << "hata bekleniyordu: " << int(static_cast<unsigned char>(bayt));
        } catch (const zm::CozumlemeHatasi& h) {
            EXPECT_TRUE(h.mesaj().startsWith(u"liste.csv: metin çözülemedi"_s)) << h.what();
            // The position is counted from one: the byte follows the three bytes of "ab;".
            EXPECT_TRUE(h.mesaj().contains(u"4. bayt: 0x"_s)) << h.what();
        }
    }
}

TEST_F(CsvDosyasi, OkunamayanDosyaDosyaHatasidir) {
    EXPECT_THROW(csv_oku(klasor.filePath(u"yok.csv"_s)), zm::DosyaYokHatasi);
    // A folder exists but cannot be read as a file, so the wider error type is expected here, not
    // the one for a missing file.
    EXPECT_THROW(csv_oku(klasor.path()), zm::DosyaHatasi);
}

// A sheet's rows and columns open; one row or one cell more, or more cells than can be held as
// texts, is refused with the file named by its name.
TEST_F(CsvDosyasi, SayfaninSinirlariAcilirOtesiAdiylaReddedilir) {
    using zm::liste::CSV_SATIR_SINIRI;
    using zm::liste::CSV_SUTUN_SINIRI;
    // Two entry points are needed: csv_ac goes on to build the items, while csv_oku hands back
    // every cell as text, which is where the limit on the number of cells applies.
    const auto ac = [](const QString& y) { zm::liste::csv_ac(y); };
    const auto oku = [](const QString& y) { csv_oku(y); };
    // The header, CSV_SATIR_SINIRI - 2 empty rows and the item row make exactly the limit, so one
    // more line break is one row too many.
    const QByteArray satir_dolusu = "Kod;Adet\n" + QByteArray(CSV_SATIR_SINIRI - 2, '\n') + "K;1\n";
    // Two named cells and CSV_SUTUN_SINIRI - 2 further separators give exactly the limit of 16384.
    // The refused case adds CSV_SUTUN_SINIRI - 1 separators to K;1, which makes 16385 cells. The
    // last case keeps each row at the limit but has 4097 of them: 16384 x 4096 is the 67108864
    // allowed, so the last row goes over.
    const QByteArray en_genis = "Kod;Adet" + QByteArray(CSV_SUTUN_SINIRI - 2, ';') + "\nK;1\n";
    struct Durum {
        const char* ad;
        std::function<void(const QString&)> oku;
        QByteArray icerik;
        QString ileti;  // empty: it opens
    } durumlar[] = {
        {"sayfa boyu satır", ac, satir_dolusu, {}},
        {"bir satır fazla", ac, satir_dolusu + "\n",
         u"liste.csv: 1048576 satırdan uzun; bir çalışma sayfası da en çok bu kadar satır alır"_s},
        {"sayfa eni hücre", ac, en_genis, {}},
        {"bir hücre fazla", ac, "Kod;Adet\nK;1" + QByteArray(CSV_SUTUN_SINIRI - 1, ';') + "\n",
         u"liste.csv: 2. satırda 16384 sütundan çok hücre var; bir çalışma sayfası da en çok bu kadar sütun alır"_s},
        {"metin olarak tutulamayacak kadar hücre", oku, (QByteArray(CSV_SUTUN_SINIRI - 1, ';') + '\n').repeated(4097),
         u"liste.csv: 67108864 hücreden çok; bu kadarı bellekte tutulamaz"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = yaz(d.icerik);
        QString ileti;
        // The error is caught inside the callable and just its text is carried out. When the file
        // opens, ileti stays empty, which is what the table expects for the accepted cases.
        zm::fuzz::kucuk_yiginda([&] {
            try {
                d.oku(yol);
            } catch (const zm::DosyaHatasi& h) {
                ileti = h.mesaj();
            }
        });
        EXPECT_EQ(ileti, d.ileti);
    }
    const QString buyuk = klasor.filePath(u"fiyat.csv"_s);
    QFile f(buyuk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte beyond the limit already has to be refused, and the message shows that size rounded
    // up to 513 MB, so it never reads as equal to the limit.
    ASSERT_TRUE(f.resize(zm::liste::CSV_SINIRI + 1));  // sparse: costs no disk
    f.close();
    try {
        csv_oku(buyuk);
        ADD_FAILURE() << "okundu";
    } catch (const zm::DosyaHatasi& h) {
        EXPECT_EQ(h.mesaj(), u"fiyat.csv: dosya çok büyük: 513 MB (en çok 512 MB)"_s);
    }
}

namespace {

// Names the type, so that nested braces in the table below are read as rows of cells.
QList<QStringList> satirlar(std::initializer_list<QStringList> s) { return QList<QStringList>(s); }

}  // namespace

// The first five rows are candidates, and the one with the most recognised fields becomes the
// header. On a tie the earlier row stays, and a single recognised field is not enough.
TEST(BaslikBul, BaslikSatiriVeSutunlar) {
    using zm::liste::baslik_bul;
    struct Durum {
        const char* ad;
        QList<QStringList> satirlar;
        std::optional<int> satir;
        QList<std::pair<QString, int>> sutun;
        QStringList taninmayan;
    };
    const QStringList baslik{u"No"_s, u"Kod"_s, u"Tanım"_s, u"Adet"_s, u"Birim"_s};
    const QList<std::pair<QString, int>> baslik_sutunu{
        {u"no"_s, 0}, {u"kod"_s, 1}, {u"tanim"_s, 2}, {u"miktar"_s, 3}, {u"birim"_s, 4}};
    // A field belongs to the first column that names it. In Miktar, Adet, Kod the quantity stays
    // at column 0 and Adet is reported as unrecognised. The same happens to "Kod / sipariş kodu"
    // in the folding case, where kod is already taken; in the case after it that heading comes
    // first for kod and is accepted. Letter case and runs of blanks do not matter.
    const Durum durumlar[] = {
        {"baslik ikinci satirda", satirlar({{u"Proje X"_s}, baslik, {u"1"_s}}), 1, baslik_sutunu, {}},
        {"altinci satir aranmaz", satirlar({{}, {}, {}, {}, {}, baslik}), std::nullopt, {}, {}},
        {"esitlikte once gelen",
         satirlar({{u"Kod"_s, u"Ad"_s, u"Adet"_s}, {u"Poz"_s, u"Marka"_s, u"Miktar"_s}}),
         0,
         {{u"kod"_s, 0}, {u"tanim"_s, 1}, {u"miktar"_s, 2}},
         {}},
        {"cok alanli sonraki kazanir",
         satirlar({{u"Kod"_s, u"Ad"_s}, {u"Kod"_s, u"Ad"_s, u"Adet"_s}}),
         1,
         {{u"kod"_s, 0}, {u"tanim"_s, 1}, {u"miktar"_s, 2}},
         {}},
        {"tek alan baslik degil", satirlar({{u"Malzeme"_s, u"Renk"_s}}), std::nullopt, {}, {}},
        {"ilk sutun kazanir",
         satirlar({{u"Miktar"_s, u"Adet"_s, u"Kod"_s}}),
         0,
         {{u"miktar"_s, 0}, {u"kod"_s, 2}},
         {u"Adet"_s}},
        {"taninmayan kirpilir bos atlanir",
         satirlar({{u"  Renk "_s, u" "_s, u"Açıklama"_s, u"Adet"_s}}),
         0,
         {{u"tanim"_s, 2}, {u"miktar"_s, 3}},
         {u"Renk"_s}},
        {"katlama",
         satirlar({{u"PARÇA   KODU"_s, u"Sipariş Numarası"_s, u"SIRA"_s, u"Kod / sipariş kodu"_s}}),
         0,
         {{u"kod"_s, 0}, {u"siparis_no"_s, 1}, {u"no"_s, 2}},
         {u"Kod / sipariş kodu"_s}},
        {"siparis kodu siparis no",
         satirlar({{u"Sipariş kodu"_s, u"Kod/sipariş kodu"_s}}),
         0,
         {{u"siparis_no"_s, 0}, {u"kod"_s, 1}},
         {}},
        {"bos dosya", {}, std::nullopt, {}, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto sonuc = baslik_bul(d.satirlar);
        EXPECT_EQ(sonuc.satir, d.satir);
        // Copying the pairs into a list makes their order part of the check: fields come in column
        // order.
        QList<std::pair<QString, int>> sutun;
        for (const auto& s : sonuc.sutun) sutun.append(s);
        EXPECT_EQ(sutun, d.sutun);
        EXPECT_EQ(sonuc.taninmayan, d.taninmayan);
    }
}

// The given table replaces the built-in headings instead of adding to them. With the built-in
// ones, Ad and Adet would make row 0 at least a tie and it would win; here just Kod and FİYAT are
// known, so row 1 is chosen.
TEST(BaslikBul, VerilenTabloKullanilir) {
    const QHash<QString, QString> tablo{{u"fiyat"_s, u"fiyat"_s}, {u"kod"_s, u"kod"_s}};
    const auto sonuc = zm::liste::baslik_bul(satirlar({{u"Ad"_s, u"Adet"_s}, {u"Kod"_s, u"FİYAT"_s}}), tablo);
    EXPECT_EQ(sonuc.satir, 1);
    EXPECT_EQ(sonuc.sutun.at(u"fiyat"_s), 1);
}

// A valid number is one or more groups of digits joined by single dots. Leading zeros are
// accepted, but blanks are not trimmed here.
TEST(NoGecerli, NumaraDeseni) {
    const std::pair<QString, bool> durumlar[] = {
        {u"2.1.3"_s, true}, {u"12"_s, true},    {u"007"_s, true},   {u""_s, false},
        {u"2."_s, false},   {u".1"_s, false},   {u"2..1"_s, false}, {u"2.a"_s, false},
        {u"2,1"_s, false},  {u" 2.1"_s, false}, {u"2.1."_s, false}, {u"A.1"_s, false},
    };
    for (const auto& [no, beklenen] : durumlar) EXPECT_EQ(zm::liste::ic::no_gecerli(no), beklenen) << no.toStdString();
}

TEST_F(CsvListe, Reddetmeler) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QString mesaj;
    };
    // Five line breaks put a good header on row six, which gives the same refusal as having none.
    // No and Adet are enough to be a header, but neither identifies an item, so that file is
    // refused for another reason. A row with a quantity and no identity does not count as an item
    // row.
    const Durum durumlar[] = {
        {"baslik yok", "a;b\n1;2\n",
         u"liste.csv: başlık satırı bulunamadı. Tanınan başlıklar: Kod / sipariş kodu, Kod, Sipariş no, Üretici, Ad, "
         u"Tanım, Malzeme, Adet, Miktar, Birim."_s},
        {"baslik altinci satirda", "\n\n\n\n\nKod;Adet\nK;1\n",
         u"liste.csv: başlık satırı bulunamadı. Tanınan başlıklar: Kod / sipariş kodu, Kod, Sipariş no, Üretici, Ad, "
         u"Tanım, Malzeme, Adet, Miktar, Birim."_s},
        {"miktar yok", "Kod;Ad\nK;x\n", u"liste.csv: miktar sütunu yok (\"Adet\" ya da \"Miktar\")."_s},
        {"tanitan yok", "No;Adet\n1;2\n", u"liste.csv: kalemi tanıtan sütun yok (kod, sipariş no ya da ad)."_s},
        {"tanitan yok: uretici ve birim", "Marka;Adet;Birim\nX;2;m\n",
         u"liste.csv: kalemi tanıtan sütun yok (kod, sipariş no ya da ad)."_s},
        {"kalem yok: bos satirlar", "Kod;Adet\n;\n \n", u"liste.csv: başlıktan sonra kalem satırı yok."_s},
        {"kalem yok: kimliksiz", "Kod;Ad;Adet\n;;3\n", u"liste.csv: başlıktan sonra kalem satırı yok."_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(reddi(d.icerik), QStringList{d.mesaj});
    }
}

// The key is the code if there is one, otherwise maker and order number joined by a bar, the order
// number alone, or the description after "tanım:". The maker alone does not identify a row:
// Mandren has one but is keyed by its description, without the tree mark drawn before it.
TEST_F(CsvListe, KimlikAnahtarlariVeToplama) {
    const auto l =
        ac("Başlık satırı\n"
           "Kod;Üretici;Sipariş no;Ad;Adet;Birim;Renk\n"
           "0012345;;;Civata;2;;kırmızı\n"
           ";Bosch;X-1;Matkap;1;ad\n"
           ";;X-2;Uç;3;\n"
           ";Bosch;;  └ Mandren;4;\n"
           ";;;;5;\n"
           "0012345;;;Başka ad;3;kg\n"
           "abc;;;;1;\n"
           "ABC;;;;1;\n");
    QStringList anahtarlar;
    for (const auto& k : l.kalemler) anahtarlar.append(k.anahtar);
    // Items stand in order of first appearance, and keys differ by letter case, so abc and ABC
    // stay apart.
    EXPECT_EQ(anahtarlar, (QStringList{u"0012345"_s, u"Bosch|X-1"_s, u"X-2"_s, u"tanım:Mandren"_s, u"abc"_s, u"ABC"_s}));
    // The two rows of this key add up to 2 + 3 = 5. The first row settles the rest: its name
    // remains, and its blank unit becomes "adet", which the later "kg" does not change.
    const auto* civata = l.kalem(u"0012345"_s);
    EXPECT_EQ(civata->miktar, zm::Ondalik(5));
    EXPECT_EQ(civata->tanim, u"Civata"_s);
    EXPECT_EQ(civata->birim, u"adet"_s);
    EXPECT_EQ(civata->kod, u"0012345"_s);
    EXPECT_EQ(l.kalem(u"Bosch|X-1"_s)->birim, u"ad"_s);
    EXPECT_EQ(l.kalem(u"tanım:Mandren"_s)->uretici, u"Bosch"_s);
    // Row numbers are those of the file, with the title as row 1 and the header as row 2.
    EXPECT_EQ(l.uyarilar, QStringList{u"7. satır: kalemi tanıtan değer yok (kod, sipariş no, ad); atlandı."_s});
    EXPECT_EQ(l.taninmayan, QStringList{u"Renk"_s});
    EXPECT_EQ(l.bicim, u"csv"_s);
    EXPECT_EQ(l.ust.size(), 1u);
    EXPECT_EQ(l.ust.at(u"belge"_s).toString(), u"liste.csv"_s);
    EXPECT_TRUE(l.kokler.isEmpty());
    for (const auto& k : l.kalemler) {
        EXPECT_TRUE(k.tip.isEmpty());
        EXPECT_TRUE(k.ustler.isEmpty());
        EXPECT_TRUE(k.yaprak);
    }
}

TEST_F(CsvListe, MiktarHucreleri) {
    struct Durum {
        QByteArray hucre;
        QString miktar;
        QString hata;
    };
    // Zero is a valid quantity, unlike an empty or negative one. A point followed by three digits
    // is refused as ambiguous rather than guessed. A bad quantity counts as 0 and the row stays in
    // the list, with the same text put on the item and among the warnings.
    const Durum durumlar[] = {
        {"12,5", u"12.5"_s, {}},
        {"0", u"0"_s, {}},
        {"", u"0"_s, u"2. satır: miktar boş ya da eksi: \"\""_s},
        {"-1", u"0"_s, u"2. satır: miktar boş ya da eksi: \"-1\""_s},
        {"1.250", u"0"_s,
         u"2. satır: belirsiz sayı \"1.250\": binlik mi ondalık mı belli değil (1250 ya da 1,250); virgüllü yazın"_s},
        {"abc", u"0"_s, u"2. satır: sayı okunamadı: \"abc\""_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.hucre.toStdString());
        const auto l = ac("Kod;Adet\nK;" + d.hucre + "\n");
        EXPECT_EQ(QString::fromStdString(l.kalemler[0].miktar.duz_metin()), d.miktar);
        EXPECT_EQ(l.kalemler[0].hata, d.hata);
        EXPECT_EQ(l.uyarilar, d.hata.isEmpty() ? QStringList{} : QStringList{d.hata});
    }
}

TEST_F(CsvListe, BinlerceAnahtarIlkKalemindeToplanir) {
    constexpr int ANAHTAR = 3000;
    QByteArray icerik = "Kod;Adet\n";
    // Each key comes back once per round with the quantities 1, 2 and 3, so every item must end at
    // 6.
    for (int tur = 1; tur <= 3; ++tur)
        for (int i = 0; i < ANAHTAR; ++i) icerik += 'K' + QByteArray::number(i) + ';' + QByteArray::number(tur) + '\n';
    const auto l = ac(icerik);
    ASSERT_EQ(l.kalemler.size(), ANAHTAR);
    for (int i = 0; i < ANAHTAR; i += 7) {
        SCOPED_TRACE(i);
        const auto* k = l.kalem(u"K"_s + QString::number(i));
        // Keys first appear in the order 0, 1, 2 and so on, so item i must be the very element at
        // index i, also after the list has grown.
        ASSERT_EQ(k, &l.kalemler[i]);
        EXPECT_EQ(k->miktar, zm::Ondalik(6));
    }
}

TEST_F(CsvListe, AyniAnahtarinHatalariBirlesir) {
    // Unreadable rows add nothing, yet do not spoil the good row between them: 0 + 2 + 0 = 2.
    // Their messages are joined on the item but stay separate in uyarilar.
    const auto l = ac("Kod;Adet\nK;x\nK;2\nK;-3\n");
    EXPECT_EQ(l.kalemler[0].hata, u"2. satır: sayı okunamadı: \"x\"; 4. satır: miktar boş ya da eksi: \"-3\""_s);
    EXPECT_EQ(l.kalemler[0].miktar, zm::Ondalik(2));
    EXPECT_EQ(l.uyarilar.size(), 2);
}

// Rows of one item cost what as many items cost: the item's errors grow in place, not copied whole
// for each row. Copied, they take about ten times as long at this size, in an optimised build too.
TEST_F(CsvListe, TekKalemeToplananSatirlarDogrusalOkunur) {
    // The quantity x cannot be read, so each row adds an error text, and the key decides which
    // item collects it.
    EXPECT_LE(acilis_orani("Kod;Adet\n", [](const QByteArray& ayrim) { return "K" + ayrim + ";x\n"; }), 3.0);
}

TEST_F(CsvListe, MalzemeSutunuTanimOlur) {
    // Without a name column, Malzeme serves as the description and the item's malzeme is left
    // empty.
    const auto yalniz = ac("Malzeme;Adet\nSac DKP 2mm;3\n");
    EXPECT_EQ(yalniz.kalemler[0].anahtar, u"tanım:Sac DKP 2mm"_s);
    EXPECT_EQ(yalniz.kalemler[0].tanim, u"Sac DKP 2mm"_s);
    EXPECT_EQ(yalniz.kalemler[0].malzeme, u""_s);

    // With both columns present, the material fills in for a blank name and is also kept as
    // malzeme.
    const auto ikisi = ac("Ad;Malzeme;Adet\n;S235;1\nMil;C45;2\n");
    EXPECT_EQ(ikisi.kalemler[0].anahtar, u"tanım:S235"_s);
    EXPECT_EQ(ikisi.kalemler[0].tanim, u"S235"_s);
    EXPECT_EQ(ikisi.kalemler[0].malzeme, u"S235"_s);
    EXPECT_EQ(ikisi.kalemler[1].malzeme, u"C45"_s);
}

// The parent of a number is the number without its last group. A row's quantity is multiplied by
// the quantities of the rows above it in that chain, and an item with numbered rows under it is no
// leaf. One number outside the pattern turns nesting off for the whole file.
TEST_F(CsvListe, IcIceNumaralama) {
    struct Durum {
        const char* ad;
        QByteArray satirlar;
        QList<std::tuple<QString, QString, bool>> kalemler;  // key, quantity, leaf
    };
    // In the chain, 1.1 gives 2 x 3 = 6 and 1.1.1 gives 6 x 4 = 24. P occurs in two assemblies, 2
    // x 3 + 1 x 5 = 11, but R below 2.3 is multiplied by that row's 5, not by P's total. A parent
    // that comes later does not multiply, though it still loses its leaf mark. Numbers are matched
    // as text, so the parent sought for 01.2 is 01, not 1.
    const Durum durumlar[] = {
        {"zincir carpilir",
         "1;A;2\n1.1;B;3\n1.1.1;C;4\n",
         {{u"A"_s, u"2"_s, false}, {u"B"_s, u"6"_s, false}, {u"C"_s, u"24"_s, true}}},
        {"noktasiz numaralar duz", "1;A;2\n2;B;3\n", {{u"A"_s, u"2"_s, true}, {u"B"_s, u"3"_s, true}}},
        {"biri desen disi: duz",
         "1;A;2\n1.1;B;3\n1a;C;4\n",
         {{u"A"_s, u"2"_s, true}, {u"B"_s, u"3"_s, true}, {u"C"_s, u"4"_s, true}}},
        {"bos grup: duz", "2;A;2\n2..1;B;3\n", {{u"A"_s, u"2"_s, true}, {u"B"_s, u"3"_s, true}}},
        {"numarasiz satir testte yok",
         "1;A;2\n;X;5\n1.1;B;3\n",
         {{u"A"_s, u"2"_s, false}, {u"X"_s, u"5"_s, true}, {u"B"_s, u"6"_s, true}}},
        {"cocuk ebeveynden once: carpan 1", "1.1;B;3\n1;A;2\n", {{u"B"_s, u"3"_s, true}, {u"A"_s, u"2"_s, false}}},
        {"okunamayan ebeveyn: cocuklar sifir", "1;A;x\n1.1;B;3\n", {{u"A"_s, u"0"_s, false}, {u"B"_s, u"0"_s, true}}},
        {"iki montajda ayni parca",
         "1;A;2\n1.1;P;3\n1.2;L;1\n1.2.1;Q;1\n2;B;1\n2.3;P;5\n2.3.1;R;1\n",
         {{u"A"_s, u"2"_s, false},
          {u"P"_s, u"11"_s, false},
          {u"L"_s, u"2"_s, false},
          {u"Q"_s, u"2"_s, true},
          {u"B"_s, u"1"_s, false},
          {u"R"_s, u"5"_s, true}}},
        {"kimliksiz numarali satir yine carpar", "1;;2\n1.1;B;3\n", {{u"B"_s, u"6"_s, true}}},
        {"01.2 1'in cocugu degil", "1;A;2\n01.2;B;3\n", {{u"A"_s, u"2"_s, true}, {u"B"_s, u"3"_s, true}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto l = ac("No;Kod;Adet\n" + d.satirlar);
        QList<std::tuple<QString, QString, bool>> kalemler;
        for (const auto& k : l.kalemler)
            kalemler.append({k.anahtar, QString::fromStdString(k.miktar.duz_metin()), k.yaprak});
        EXPECT_EQ(kalemler, d.kalemler);
    }
}

// Poz2 is not a known heading for numbers, so 1.1 is not taken as a child of 1: B stays at 3
// instead of 6 and A remains a leaf.
TEST_F(CsvListe, NumaraSutunuYoksaDuz) {
    const auto l = ac("Kod;Adet;Poz2\nA;2;1\nB;3;1.1\n");
    EXPECT_EQ(l.kalem(u"B"_s)->miktar, zm::Ondalik(3));
    EXPECT_TRUE(l.kalem(u"A"_s)->yaprak);
}

TEST_F(CsvListe, BaslikUstundeBaslikSatiriSatirNumarasinaSayilir) {
    const auto l = ac("Makine X parça listesi\nKod;Adet\nK;-1\n");
    EXPECT_EQ(l.uyarilar, QStringList{u"3. satır: miktar boş ya da eksi: \"-1\""_s});
}

// This header has Kod and Adet as well and would also pass as an ordinary list. The cutting list
// has to be recognised first, which shows in the key made from the profile instead of K.
TEST_F(CsvListe, KesimBasligiOnceGelir) {
    const auto l = ac("No;Kod;Profil;Kesim boyu (mm);Adet\n1;K;IPE 100;1000;2\n");
    EXPECT_EQ(l.ust.at(u"tur"_s).toString(), u"kesim listesi"_s);
    EXPECT_EQ(l.kalemler[0].anahtar, u"MARKASIZ|IPE 100"_s);
}

// The digest is of the bytes parsed (a byte-order mark included), not of the file read again later.
TEST_F(CsvListe, OzetOkunanBaytlarinOzetidir) {
    // The two contents are an ordinary list and a cutting list, so the digest is checked for both
    // kinds of file.
    for (const QByteArray& icerik : {QByteArray("\xEF\xBB\xBFKod;Adet\nK;2\n"),
                                     QByteArray("No;Kod;Profil;Kesim boyu (mm);Adet\n1;K;IPE 100;1000;2\n")}) {
        SCOPED_TRACE(icerik.toStdString());
        const auto l = ac(icerik);
        EXPECT_EQ(l.sha, QString::fromLatin1(QCryptographicHash::hash(icerik, QCryptographicHash::Sha256).toHex()));
    }
}

TEST_F(CsvListe, HucrelerHerBosluktanKirpilir) {
    // Blanks beyond ASCII (no-break space) and quoted cells are trimmed as any other cell; a row of
    // such blanks is an empty row.
    struct Durum {
        const char* ad;
        QByteArray icerik;
    };
    // The blanks include the no-break space, its narrow form and the ideographic space. Trimming
    // comes after the quotes are resolved, and the tree mark before Vida goes too. The second row
    // of each file is all blanks and must be passed over without the warning that a row with a
    // quantity but no identity gets.
    const Durum durumlar[] = {
        {"UTF-8 bolunmez bosluk", "Kod;Ad;Adet\n\xC2\xA0K1\xE2\x80\xAF;\xC2\xA0 Vida;2\xC2\xA0\n\xC2\xA0;\xE3\x80\x80;\n"},
        {"1254 bolunmez bosluk", "Kod;Ad;Adet\n\xA0K1\xA0;\xA0 Vida;2 \xA0\n\xA0; ;\xA0\n"},
        {"tirnakli", "Kod;Ad;Adet\n\" K1\";\"  \xE2\x94\x94 Vida \";\" 2 \"\n\"\";\" \";\n"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto l = ac(d.icerik);
        ASSERT_EQ(l.kalemler.size(), 1);
        EXPECT_EQ(l.kalemler[0].anahtar, u"K1"_s);
        EXPECT_EQ(l.kalemler[0].kod, u"K1"_s);
        EXPECT_EQ(l.kalemler[0].tanim, u"Vida"_s);
        EXPECT_EQ(l.kalemler[0].miktar, zm::Ondalik(2));
        EXPECT_EQ(l.uyarilar, QStringList{});
    }
}

// The results do not matter here: each input must end in a list or in one of the two known error
// types, and anything else thrown fails the test.
TEST_F(CsvListe, DusmancaGirdiCokmez) {
    struct Durum {
        const char* ad;
        QByteArray icerik;
    };
    // The million cells in one row go beyond the 16384 columns allowed, so that file is refused.
    // The million empty lines make 1,000,002 rows, still below the limit of 1,048,576, so the
    // reader has to go through them all.
    const Durum durumlar[] = {
        {"dosya sonuna dek acik tirnak", "Kod;Adet\n\"" + QByteArray(2'000'000, 'a')},
        {"bir satirda bir milyon hucre", "Kod;Adet\nK;1" + QByteArray(1'000'000, ';')},
        {"bir milyon bos satir", "Kod;Adet\n" + QByteArray(1'000'000, '\n') + "K;1\n"},
        {"tirnaklar ve CR dolu satirlar", QByteArray("\"\"\r\";\"\"\"\r\n").repeated(100'000)},
        {"yuz bin kez ayni anahtar", "Kod;Adet\n" + QByteArray("K;1\n").repeated(100'000)},
        {"yuz bin ayri anahtar",
         [] {
             QByteArray icerik = "Kod;Adet\n";
             for (int i = 0; i < 100'000; ++i) icerik += 'K' + QByteArray::number(i) + ";1\n";
             return icerik;
         }()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = yaz(d.icerik);
        zm::fuzz::kucuk_yiginda([&] {
            try {
                zm::liste::csv_ac(yol);
            } catch (const zm::AcmaHatasi&) {
            } catch (const zm::DosyaHatasi&) {  // beyond a sheet's columns
            }
        });
    }
}

// A sheet's CSV export from LibreOffice, 170,000 rows of 141 bytes (24 MB), opens whole.
TEST_F(CsvListe, SayfaDisaAktarimiAcilir) {
    constexpr int SATIR = 170'000;
    QByteArray icerik = "Sıra;Kod;Tanım;Adet;Birim;Üretici;Sipariş no;Malzeme;Revizyon\n";
    // Each arg call fills the lowest marker left, so the calls must follow the marker numbers; the
    // row index fills both places of %2 in one call. Codes are unique through that index, so no
    // rows merge.
    for (int i = 0; i < SATIR; ++i)
        icerik += QStringLiteral(
                      "%1;ZM-%2-%3;Altıgen başlı cıvata M%4 x %5 DIN 933 galvaniz;%6;adet;ÜRETİCİ "
                      "%7;SN-%2-AB-%8;8.8 çelik, çinko kaplı;C\n")
                      .arg(i + 1)
                      .arg(i, 7, 10, QChar(u'0'))
                      .arg(i % 97, 3, 10, QChar(u'0'))
                      .arg(i % 24 + 3)
                      .arg(i % 90 + 10)
                      .arg(i % 9 + 1)
                      .arg(i % 37)
                      .arg(i % 1000, 4, 10, QChar(u'0'))
                      .toUtf8();
    // Keeps the test meaningful if the row text is ever shortened: below this size it would no
    // longer stand for a large export.
    ASSERT_GT(icerik.size(), 23'000'000);
    const auto l = ac(icerik);
    ASSERT_EQ(l.kalemler.size(), SATIR);
    EXPECT_EQ(l.kalemler.back().kod, u"ZM-0169999-055"_s);
    // The last index is 169,999: 169,999 % 9 is 7, so the quantity is 8; 169,999 % 97 is 55, which
    // gives the 055 ending the code above.
    EXPECT_EQ(l.kalemler.back().miktar, zm::Ondalik(169'999 % 9 + 1));
    EXPECT_TRUE(l.uyarilar.isEmpty());
}

// A million rows of one key are one item: the room made before reading is not the rows'.
TEST_F(CsvListe, TekrarlananSatirlarYerSecmez) {
    const QString yol = yaz("Kod;Adet\n" + QByteArray("K;1\n").repeated(1'000'000));
    zm::fuzz::kucuk_yiginda([&] {
        const auto l = zm::liste::csv_ac(yol);
        ASSERT_EQ(l.kalemler.size(), 1);
        EXPECT_EQ(l.kalemler[0].miktar, zm::Ondalik(1'000'000));
        // The list may reserve more than its single item needs, but less than half of what one
        // place per row would take.
        EXPECT_LT(l.kalemler.capacity(), 500'000);
    });
}

TEST_F(CsvListe, Cp1254Liste) {
    // Both the header and the cells need decoding as 1254: A\xE7\xFDklama must become Açıklama to
    // be recognised as the description. The literal is split after \xFE because the e that follows
    // would be read as another hex digit.
    const auto l =
        ac("Kod;A\xE7\xFDklama;Adet\nK1;D\xFC\xFE"
           "ey ba\xF0lant\xFD;2\n");
    EXPECT_EQ(l.kalemler[0].tanim, u"Düşey bağlantı"_s);
}
