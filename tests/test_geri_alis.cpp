/*
 * Exercises the way back from an edited price workbook into a project. A Proje is costed, Sayfa
 * lays the result out as the program's own sheet, a test edits some cells, and yaz saves the
 * workbook. onizle reads it and compares it with the costing and the cost file, sorting rows into
 * changed, unchanged, faulty and not found, without applying anything. uygula then takes such a
 * preview and writes settings and catalogue prices. Other tests build raw sheet XML or archives to
 * check the reader oku alone, including oversized and deeply nested input.
 */
#include "zm/fark/geri_alis.h"
#include "zm/fark/geri_alis_ic.h"

#include "destek/yigin.h"
#include "destek/zip_yazici.h"
#include "zm/xlsx/excel.h"
#include "zm/kitaplar/excel_liste.h"
#include "zm/katalog/katalog.h"
#include "zm/maliyet/maliyet.h"
#include "zm/temel/metin.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::geri_alis;
using fark::AlanFarki;
using liste::Kalem;
using xlsx::Hucre;

namespace {

// The key is the code with a prefix, so a match by key and a match by code can be told apart. The
// bought part passes an empty code and replaces the key afterwards.
Kalem kalem(const QString& kod, const char* miktar, const QString& tanim) {
    Kalem k;
    k.anahtar = u"k:"_s + kod;
    k.kod = kod;
    k.tanim = tanim;
    k.birim = u"adet"_s;
    k.miktar = Ondalik(miktar);
    return k;
}

katalog::KayitP kayit(const QString& kod, const char* fiyat, const QString& birim = u"adet"_s,
                      const QString& tedarikci = {}) {
    auto r = std::make_shared<katalog::Kayit>();
    r->kod = kod;
    r->birim_fiyat = Ondalik(fiyat);
    r->birim = birim;
    r->tedarikci = tedarikci;
    return r;
}

// A priced parts list: P-1 from the catalogue at 12.50, P-2 with a project price of 7 EUR and a
// note, the assembly M-0 priced through its parts, and a bought part without a code.
struct Proje {
    std::shared_ptr<liste::ParcaListesi> liste = std::make_shared<liste::ParcaListesi>();
    katalog::Katalog katalog;
    maliyet::MaliyetDosyasi dosya;
    maliyet::Sonuc sonuc;

    Proje() {
        Kalem montaj = kalem(u"M-0"_s, "1", u"Gövde"_s);
        // Not being a leaf is what makes M-0 an assembly for the preview: prices and kinds typed
        // on its row are not taken.
        montaj.yaprak = false;
        montaj.tip = u"montaj"_s;
        Kalem alinan = kalem({}, "4", u"Silindir"_s);
        alinan.anahtar = u"e:festo|dsn-20"_s;
        alinan.uretici = u"Festo"_s;
        alinan.siparis_no = u"DSN-20"_s;
        liste->kalemler = {montaj, kalem(u"P-1"_s, "10", u"Mil"_s), kalem(u"P-2"_s, "2", u"Burç"_s), alinan};
        liste->sha = u"sha"_s;
        katalog = katalog::Katalog({kayit(u"P-1"_s, "12.5", u"adet"_s, u"Tedarikçi A"_s)});
        // P-2 is priced in EUR, so the file needs a rate to cost it in TRY. The date belongs to
        // the rate and appears in its label on the cost sheet.
        dosya.kurlar[u"EUR"_s] = {Ondalik("35.10"), u"2026-01-02"_s};
        maliyet::KalemAyari ayar;
        ayar.birim_fiyat = Ondalik(7);
        ayar.para = u"EUR"_s;
        ayar.not_ = u"eski not"_s;
        dosya.ayarla(u"k:P-2"_s, ayar);
        // Cleared so that a flag found set later can only come from the call being tested.
        dosya.degisti = false;
        hesapla();
    }
    // Must be called again after a change to the list, the catalogue or the cost file; until then
    // the result still describes the earlier state, and so does a sheet built from it.
    void hesapla() { sonuc = maliyet::hesapla(liste, &katalog, dosya); }
};

// The sheet as the program writes it, cells addressed by header for the edits of a test.
struct Sayfa {
    QStringList basliklar;
    std::vector<std::vector<Hucre>> satirlar;

    // Through the sheet's own column table, as the program writes it.
    explicit Sayfa(const maliyet::Sonuc& sonuc) {
        for (const excel::ListeSutunu& s : excel::LISTE_SUTUNLARI) basliklar << s.baslik;
        for (const maliyet::Satir& s : sonuc.satirlar) {
            // Cells are pushed in the order of the same column table as the headings, which keeps
            // both aligned. A column without a value function still gets an empty cell, or the
            // rest of the row would shift left.
            std::vector<Hucre> r;
            for (const excel::ListeSutunu& ls : excel::LISTE_SUTUNLARI)
                r.push_back(excel::hucre_degeri(ls.deger ? ls.deger(s) : Hucre()));
            satirlar.push_back(std::move(r));
        }
    }
    // Gives -1 for an unknown heading. The cell operator turns that into a huge index, so at()
    // throws and a mistyped heading cannot silently edit another cell.
    int sutun(const QString& b) const { return static_cast<int>(basliklar.indexOf(b)); }
    // Row i counts from 0 for the first data row (sheet row i + 2).
    Hucre& operator()(size_t i, const QString& b) { return satirlar.at(i).at(static_cast<size_t>(sutun(b))); }
    // The heading and the cell in each row go together. The position is looked up first, since it
    // cannot be found once the heading is gone.
    void sutun_sil(const QString& b) {
        const int j = sutun(b);
        basliklar.removeAt(j);
        for (auto& r : satirlar) r.erase(r.begin() + j);
    }
};

struct Kur {
    QString etiket;
    Hucre deger;
};

// Overwrites the file at the path and returns the path, so the call can be nested in onizle. The
// cost sheet is added only when rates are given; most tests therefore read a workbook without one.
QString yaz(const QString& yol, const Sayfa& s, const std::vector<Kur>& kurlar = {}) {
    excel::Kitap wb;
    excel::Sayfa& ws = wb.sayfa_ekle(SAYFA);
    std::vector<Hucre> baslik(s.basliklar.cbegin(), s.basliklar.cend());
    ws.satir_ekle(baslik);
    for (const auto& r : s.satirlar) ws.satir_ekle(r);
    if (!kurlar.empty()) {
        excel::Sayfa& m = wb.sayfa_ekle(u"Maliyet"_s);
        m.satir_ekle(std::vector<Hucre>{u"Kurlar (elle girildi)"_s});
        for (const Kur& k : kurlar) m.satir_ekle(std::vector<Hucre>{k.etiket, k.deger});
    }
    excel::kaydet(wb, yol);
    return yol;
}

// Each test gets its own directory and its own costed project. onizle_ compares with the project
// as it is at the call, so changes to the settings need hesapla before the sheet is built.
struct GeriAlis : ::testing::Test {
    QTemporaryDir klasor;
    Proje p;
    QString yol() const { return klasor.filePath(u"liste.xlsx"_s); }
    GeriOnizleme onizle_(const Sayfa& s, const std::vector<Kur>& kurlar = {}) {
        return onizle(yaz(yol(), s, kurlar), p.sonuc, p.dosya);
    }
};

// Puts the sheet row in front of each message, so one comparison checks the place and the text.
QStringList hatalar(const GeriOnizleme& on) {
    QStringList h;
    for (const auto& [no, m] : on.hatali) h << QString::number(no) + u": "_s + m;
    return h;
}

}  // namespace

TEST(GeriOnizleme, Ozet) {
    GeriOnizleme on;
    // Counts are printed without a thousands separator: 1250 stays "1250".
    EXPECT_EQ(on.ozet(), u"0 kalem değişecek, 0 aynı, 0 hatalı, 0 bulunamayan, 0 salt okunur değişiklik (alınmaz)"_s);
    on.degisecek.resize(3);
    on.ayni = 1250;
    on.hatali.emplace_back(4, u"x"_s);
    on.salt.resize(2);
    EXPECT_EQ(on.ozet(), u"3 kalem değişecek, 1250 aynı, 1 hatalı, 0 bulunamayan, 2 salt okunur değişiklik (alınmaz)"_s);
    EXPECT_TRUE(GeriOnizleme{}.degisecek.empty());
    const Degisiklik d{2, u"k"_s, {}, {}, {}};
    EXPECT_EQ(d.fiyat, std::nullopt);
    EXPECT_EQ(d.para, QString());
}

// The table is keyed by folded text and holds both the shown names and the stored codes, so a cell
// may contain either. Text must be folded before the lookup, as the loop below does.
TEST(GeriOnizleme, TurTablosu) {
    QStringList anahtarlar;
    for (const auto& [k, kod] : tur_tablosu()) anahtarlar << k + u'=' + kod;
    EXPECT_EQ(anahtarlar, (QStringList{u"malzeme=malzeme"_s, u"satinalinan=satin_alinan"_s, u"fason=fason"_s,
                                       u"diğer=diger"_s, u"satin_alinan=satin_alinan"_s, u"diger=diger"_s}));
    for (const QString& t : {u"Satın alınan"_s, u"SATIN ALINAN"_s, u"satın alınan"_s, u"satin_alinan"_s})
        EXPECT_EQ(tur_tablosu().at(metin::katla(t)), maliyet::SATIN_ALINAN) << t.toStdString();
    // Labour is not a kind that a row can be given, so neither spelling may be found; the preview
    // turns such a cell into an error.
    for (const QString& t : {u"İşçilik"_s, u"iscilik"_s})
        EXPECT_EQ(tur_tablosu().count(metin::katla(t)), 0u) << t.toStdString();
}

TEST(HucreCeviri, MetinVeSayi) {
    // One cell read in two ways: as text for keys and notes, and as a number for prices and
    // quantities. The two may disagree, so each case states both.
    struct Durum {
        const char* ad;
        Hucre v;
        QString metin;
        std::optional<const char*> sayi;  // none: no number; "!" + message: SayiHatasi
    };
    // A whole double loses its ".0" as text, and 0.1 must become exactly 0.1. Text may use a
    // decimal comma, with "1.250,00" read as 1250.00, but "12.500" could be either 12500 or 12,5
    // and is refused. Blank text is no number rather than an error, while a true/false value or a
    // date is an error.
    const std::vector<Durum> durumlar = {
        {"boş", Hucre(), QString(), std::nullopt},
        {"boş metin", Hucre(QString()), QString(), std::nullopt},
        {"tam kesirli", Hucre(12.0), u"12"_s, "12.0"},
        {"eksi tam kesirli", Hucre(-3.0), u"-3"_s, "-3.0"},
        {"kesirli", Hucre(12.5), u"12.5"_s, "12.5"},
        {"kısa gösterim", Hucre(902.85), u"902.85"_s, "902.85"},
        {"0.1", Hucre(0.1), u"0.1"_s, "0.1"},
        {"küçük", Hucre(0.00001), u"1e-05"_s, "0.00001"},
        {"tamsayı", Hucre(7), u"7"_s, "7"},
        // Beyond what a number may be, still the number's digits as text.
        {"10^101 tam kesirli", Hucre(1e101), u"1"_s + QString(101, u'0'), "!sayı okunamadı: \"1e+101\""},
        {"en büyük kesirli", Hucre(-1.7976931348623157e308), u"-17976931348623157"_s + QString(292, u'0'),
         "!sayı okunamadı: \"-1.7976931348623157e+308\""},
        {"doğru", Hucre(true), u"True"_s, "!sayı değil"},
        {"tarih", Hucre(QDate(2024, 1, 5)), u"05.01.2024"_s, "!sayı okunamadı: \"2024-01-05\""},
        {"tarih-saat", Hucre(QDateTime(QDate(2024, 1, 5), QTime(13, 4))), u"05.01.2024"_s,
         "!sayı okunamadı: \"2024-01-05 13:04:00\""},
        {"kırpılan metin", Hucre(u"  Mil \t"_s), u"Mil"_s, "!sayı okunamadı: \"  Mil \t\""},
        {"virgüllü", Hucre(u"12,50"_s), u"12,50"_s, "12.50"},
        {"binlikli", Hucre(u"1.250,00"_s), u"1.250,00"_s, "1250.00"},
        {"belirsiz", Hucre(u"12.500"_s), u"12.500"_s,
         "!belirsiz sayı \"12.500\": binlik mi ondalık mı belli değil (12500 ya da 12,500); virgüllü yazın"},
        {"boşluklar", Hucre(u"   "_s), QString(), std::nullopt},
        {"abc", Hucre(u"abc"_s), u"abc"_s, "!sayı okunamadı: \"abc\""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(ic::hucre_metni(d.v), d.metin);
        // The exclamation mark only separates expected messages from expected numbers, and is
        // skipped before the comparison.
        if (d.sayi && (*d.sayi)[0] == '!') {
            try {
                ic::hucre_sayisi(d.v);
                ADD_FAILURE() << "hata beklendi";
            } catch (const SayiHatasi& h) {
                EXPECT_EQ(h.mesaj(), QString::fromUtf8(*d.sayi + 1));
            }
        } else {
            const auto s = ic::hucre_sayisi(d.v);
            EXPECT_EQ(s, d.sayi ? std::optional<Ondalik>(Ondalik(*d.sayi)) : std::nullopt);
            if (s && d.v.kesirli()) {  // the shortest text, never the double's full expansion
                // Equality of numbers ignores trailing zeros, so the text is compared as well.
                EXPECT_EQ(s->duz_metin(), Ondalik(*d.sayi).duz_metin());
            }
        }
    }
    // This form keeps the ".0" and the exponent that the text for keys drops or writes out, and
    // gives a date with its time.
    EXPECT_EQ(ic::duz_metin(Hucre(12.0)), u"12.0"_s);
    EXPECT_EQ(ic::duz_metin(Hucre(1e16)), u"1e+16"_s);
    EXPECT_EQ(ic::duz_metin(Hucre(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))), u"2024-01-05 00:00:00"_s);
}

// ---- reading the workbook ----

namespace {

// An empty entry leaves its column out but still uses up the position. The other entries carry on
// from inside the opening tag: "><v>1</v>" as the second entry of row 2 gives <c
// r="B2"><v>1</v></c>.
QByteArray satir_xml(int no, const std::vector<QByteArray>& hucreler) {
    QByteArray x = "<row r=\"" + QByteArray::number(no) + "\">";
    for (size_t j = 0; j < hucreler.size(); ++j)
        if (!hucreler[j].isEmpty())
            x += "<c r=\"" + xlsx::hucre_adi(no, static_cast<int>(j) + 1).toUtf8() + "\"" + hucreler[j] + "</c>";
    return x + "</row>";
}

// Stores the text in the cell itself, so no shared string table is needed. The space attribute
// keeps padding, which some cases depend on. The text is not escaped and must contain no markup
// characters.
QByteArray metin_xml(const char* t) {
    return QByteArray(" t=\"inlineStr\"><is><t xml:space=\"preserve\">") + t + "</t></is>";
}

}  // namespace

TEST(Oku, SayfaVeBaslikSatiri) {
    QTemporaryDir k;
    // Padding and capitals are there to show that headings are recognised in spite of both. What
    // is returned is trimmed but keeps its case.
    const QByteArray baslik_kod = metin_xml(" kod "), baslik_fiyat = metin_xml("BİRİM FİYAT");
    struct Durum {
        const char* ad;
        std::vector<test::XlsxSayfa> sayfalar;
        std::optional<QStringList> basliklar;  // none: the header error
        std::vector<int> satir_nolari;
    };
    // Puts the headings in the given row, below a title row unless that is row 1, then one row for
    // each extra entry with a single cell in column A. The third heading is the number 0, which
    // comes back as an empty heading.
    const auto sayfa = [&](const char* ad, int baslik_no, std::vector<QByteArray> ekler = {}) {
        QByteArray x;
        if (baslik_no > 1) x += satir_xml(1, {metin_xml("Başlık değil")});
        x += satir_xml(baslik_no, {baslik_kod, baslik_fiyat, "><v>0</v>"});
        int no = baslik_no;
        for (const QByteArray& e : ekler) x += satir_xml(++no, {e});
        return test::XlsxSayfa{QString::fromUtf8(ad), x};
    };
    // The sheet is chosen by name, or the first one is taken. Headings are looked for in the first
    // ten rows, so row 10 works and row 11 gives the error. Rows keep their sheet numbers: of rows
    // 2 to 6, row 3 with empty text and row 5 without a cell are dropped, and row 4 with blanks
    // stays.
    const std::vector<Durum> durumlar = {
        {"adıyla, ikinci sayfa",
         {sayfa("Özet", 1), sayfa("Parça Listesi", 2, {"><v>5</v>"})},
         QStringList{u"kod"_s, u"BİRİM FİYAT"_s, QString()},
         {3}},
        {"ilk sayfa", {sayfa("Liste", 1, {"><v>5</v>"})}, QStringList{u"kod"_s, u"BİRİM FİYAT"_s, QString()}, {2}},
        {"onuncu satır",
         {sayfa("Parça Listesi", 10, {metin_xml("x")})},
         QStringList{u"kod"_s, u"BİRİM FİYAT"_s, QString()},
         {11}},
        {"on birinci satır", {sayfa("Parça Listesi", 11)}, std::nullopt, {}},
        {"boş satır atlanır, boşluklu satır kalır",
         {sayfa("Parça Listesi", 1, {"><v>1</v>", metin_xml(""), metin_xml("   "), {}, "><v>2</v>"})},
         QStringList{u"kod"_s, u"BİRİM FİYAT"_s, QString()},
         {2, 4, 6}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = k.filePath(QString::fromUtf8(d.ad) + u".xlsx"_s);
        test::xlsx_yaz(yol, {d.sayfalar});
        if (!d.basliklar) {
            try {
                oku(yol);
                ADD_FAILURE() << "hata beklendi";
            } catch (const DegerHatasi& h) {
                EXPECT_EQ(
                    h.mesaj(),
                    u"Başlık satırı bulunamadı (Kod ve Birim fiyat sütunları gerekli). ZEMBRA'in çıkardığı Parça Listesi dosyası mı?"_s);
            }
            continue;
        }
        const Okunan o = oku(yol);
        EXPECT_EQ(o.basliklar, *d.basliklar);
        std::vector<int> nolar;
        for (const auto& [no, r] : o.satirlar) nolar.push_back(no);
        EXPECT_EQ(nolar, d.satir_nolari);
        EXPECT_TRUE(o.formuller.isEmpty());
        EXPECT_TRUE(o.maliyet.empty());
    }
}

TEST(Oku, IkiBaslikSatirindaIlkiKazanir) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"iki.xlsx"_s);
    QByteArray x;
    // Both rows would do as headings. The search stops at row 2, and row 4 is then read as
    // ordinary data.
    for (int no : {2, 4}) x += satir_xml(no, {metin_xml("Kod"), metin_xml("Birim fiyat")});
    test::xlsx_yaz(yol, {{{u"Parça Listesi"_s, x}}});
    const Okunan o = oku(yol);
    ASSERT_EQ(o.satirlar.size(), 1u);
    EXPECT_EQ(o.satirlar[0].first, 4);
}

TEST(Oku, FormulHucreleri) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"formul.xlsx"_s);
    // The heading row also holds a formula without a value. It is not in the expected list, which
    // covers data rows only.
    QByteArray x = satir_xml(1, {metin_xml("Kod"), metin_xml("Birim fiyat"), "><f>1+1</f>"});
    x += satir_xml(2, {metin_xml("A"), "><f>2*3</f><v>6</v>"});
    x += satir_xml(3, {metin_xml("B"), "><f>2*4</f>"});
    const QByteArray maliyet = satir_xml(1, {metin_xml("Toplam"), "><f>SUM(A1)</f>"}) + satir_xml(3, {metin_xml("son")});
    test::xlsx_yaz(yol, {{{u"Parça Listesi"_s, x}, {u"Maliyet"_s, maliyet}}});
    EXPECT_TRUE(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet1.xml"_s));
    EXPECT_TRUE(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet2.xml"_s));
    const Okunan o = oku(yol);
    ASSERT_EQ(o.satirlar.size(), 2u);
    EXPECT_EQ(o.satirlar[0].second.at(1), Hucre(6));
    EXPECT_TRUE(o.satirlar[1].second.size() < 2 || o.satirlar[1].second[1].bos_mu());
    // Only the formula without a stored value is listed, as sheet row 3 and column 1 counted from
    // 0. The one in row 2 has the stored value 6 and reads as that number.
    EXPECT_EQ(o.formuller, (FormulHucreleri{{3, 1}}));
    // The cost sheet has no row 2 in its XML. A blank row is put in its place, so positions in the
    // result still follow the sheet.
    ASSERT_EQ(o.maliyet.size(), 3u);
    EXPECT_TRUE(o.maliyet[1].hepsi([](const Hucre& h) { return h.bos_mu(); }));
}

TEST(Oku, FormulAramasiParcaSinirinda) {
    QTemporaryDir k;
    // Pad the member so that "<f>" straddles the pieces the member is inflated and scanned in.
    for (int parca : {1 << 16, 1 << 18})
        for (int kayma : {0, 1, 2, 3}) {
            // The element starts at this offset. With a shift of 1 the "<" is the last byte of a
            // piece and "f>" opens the next; with 0 and 3 the element lies wholly on one side.
            SCOPED_TRACE(parca - kayma);
            const QString yol = k.filePath(u"sinir%1-%2.xlsx"_s.arg(parca).arg(kayma));
            const QByteArray dolgu(parca - kayma, ' ');
            test::zip_yaz(yol, {{u"xl/worksheets/sheet1.xml"_s, dolgu + "<f>1</f>"}});
            EXPECT_TRUE(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet1.xml"_s));
        }
    const QString yol = k.filePath(u"yok.xlsx"_s);
    test::zip_yaz(yol, {{u"xl/worksheets/sheet1.xml"_s, "<c><v>1</v></c>"}, {u"xl/worksheets/sheet2.xml"_s, "<f>"}});
    // The second sheet does contain the element, so this also shows that only the named member is
    // searched.
    EXPECT_FALSE(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet1.xml"_s));
}

// A formula element is found by its name, whatever white space follows it and whatever its
// prefix; a name that only begins with f, or "<f>" in a comment or a text, is none.
TEST(Oku, FormulOgesiAdiylaAranir) {
    QTemporaryDir k;
    // The prefixed case binds x to an arbitrary namespace and still counts, so the search goes by
    // the local name alone.
    const struct {
        const char* uye;
        bool formul;
    } durumlar[] = {
        {"<w><c><f>1</f></c></w>", true},
        {"<w><c><f\n>1</f></c></w>", true},
        {"<w><c><f\r\n\tt=\"normal\">1</f\t></c></w>", true},
        {"<w xmlns:x=\"u\"><c><x:f\tt=\"shared\" si=\"0\"/></c></w>", true},
        {"<w><c><f/></c></w>", true},
        {"<w><c><fx>1</fx><ref>f</ref></c></w>", false},
        {"<w><!-- <f>1</f> --><c><v>1</v></c></w>", false},
        {"<w><c><is><t><![CDATA[<f>1</f>]]></t></is></c></w>", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.uye);
        const QString yol = k.filePath(u"formul.xlsx"_s);
        QFile::remove(yol);
        test::zip_yaz(yol, {{u"xl/worksheets/sheet1.xml"_s, d.uye}});
        EXPECT_EQ(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet1.xml"_s), d.formul);
    }
}

// Only the sheet read back is searched: a formula in the cost summary opens no second reading.
TEST(Oku, FormulYalnizOkunanSayfadaAranir) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"maliyet.xlsx"_s);
    const QByteArray liste =
        satir_xml(1, {metin_xml("Kod"), metin_xml("Birim fiyat")}) + satir_xml(2, {metin_xml("A"), "><v>1</v>"});
    test::xlsx_yaz(yol, {{{u"Parça Listesi"_s, liste}, {u"Maliyet"_s, satir_xml(1, {"><f>SUM(A1)</f>"})}}});
    // This is the same search that returns true for a sheet with a formula, so the workbook's only
    // formula lies outside the sheet that is read back.
    EXPECT_FALSE(ic::formul_var_mi(xlsx::Arsiv(yol), u"xl/worksheets/sheet1.xml"_s));
    EXPECT_TRUE(oku(yol).formuller.empty());
}

TEST(Oku, AcilamayanDosya) {
    QTemporaryDir k;
    const QString yol = k.filePath(u"metin.xlsx"_s);
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bu bir tablo değil\n");
    f.close();
    // A file that is no archive and one that does not exist give the same kind of error, starting
    // with the bare file name and not the full path.
    for (const QString& y : {yol, k.filePath(u"yok.xlsx"_s)}) {
        try {
            oku(y);
            ADD_FAILURE() << "hata beklendi";
        } catch (const DegerHatasi& h) {
            EXPECT_TRUE(h.mesaj().startsWith(QFileInfo(y).fileName() + u" açılamadı: "_s)) << h.mesaj().toStdString();
        }
    }
}

// ---- the preview ----

TEST_F(GeriAlis, DegismemisKitapHepAyni) {
    // The basis of the tests below: a sheet saved and read back without an edit must show no
    // difference in any of the four rows, including the one priced in EUR and the one priced
    // through its parts.
    const GeriOnizleme on = onizle_(Sayfa(p.sonuc));
    EXPECT_EQ(on.ozet(), u"0 kalem değişecek, 4 aynı, 0 hatalı, 0 bulunamayan, 0 salt okunur değişiklik (alınmaz)"_s);
    EXPECT_TRUE(on.notlar.isEmpty());
}

TEST_F(GeriAlis, HucreDuzenlemeleri) {
    // Rows: 0 M-0 (assembly), 1 P-1 (catalogue 12.50 TRY), 2 P-2 (project 7 EUR, note), 3 Festo part.
    struct Durum {
        // The row counts from 0 within the data. A case with an error expects no change, and one
        // with neither an error nor differences expects the row to count as unchanged.
        const char* ad;
        size_t satir;
        QString baslik;
        Hucre deger;
        std::vector<AlanFarki> farklar;  // empty: no change
        std::optional<const char*> fiyat{};
        QString para{};
        QString hata{};  // the row's error
    };
    // A new currency alone keeps the number and converts nothing: 12,50 TRY becomes 12,50 EUR.
    // Emptying a price removes a project price, so P-2 falls back to the catalogue, but does
    // nothing for P-1, which has none. Zero is a valid price and a negative one is not. The upper
    // limit lies between 999999999999999.9, which is taken, and 1e15, which is refused. An emptied
    // kind is left as it was, while an emptied note is deleted.
    const std::vector<Durum> durumlar = {
        {"aynı fiyat elle", 1, u"Birim fiyat"_s, Hucre(u"12,50"_s), {}},
        {"fiyat", 1, u"Birim fiyat"_s, Hucre(13.75), {{u"Birim fiyat"_s, u"12,50 TRY"_s, u"13,75 TRY"_s}}, "13.75", u"TRY"_s},
        {"yalnız para", 1, u"Para"_s, Hucre(u"€"_s), {{u"Birim fiyat"_s, u"12,50 TRY"_s, u"12,50 EUR"_s}}, "12.5", u"EUR"_s},
        {"sıfır fiyat", 1, u"Birim fiyat"_s, Hucre(0), {{u"Birim fiyat"_s, u"12,50 TRY"_s, u"0,00 TRY"_s}}, "0", u"TRY"_s},
        {"eksi fiyat", 1, u"Birim fiyat"_s, Hucre(-1), {}, {}, {}, u"P-1: birim fiyat eksi olamaz"_s},
        {"en büyük fiyat",
         1,
         u"Birim fiyat"_s,
         Hucre(999999999999999.9),
         {{u"Birim fiyat"_s, u"12,50 TRY"_s, u"999.999.999.999.999,90 TRY"_s}},
         "999999999999999.9",
         u"TRY"_s},
        // The cost file would not open again with it; a larger one cannot even be shown.
        {"maliyet dosyasının tutamayacağı fiyat", 1, u"Birim fiyat"_s, Hucre(1e15), {}, {}, {}, u"P-1: birim fiyat çok büyük"_s},
        {"gösterilemeyecek fiyat", 1, u"Birim fiyat"_s, Hucre(1e30), {}, {}, {}, u"P-1: birim fiyat çok büyük"_s},
        {"belirsiz fiyat",
         1,
         u"Birim fiyat"_s,
         Hucre(u"12.500"_s),
         {},
         {},
         {},
         u"P-1: belirsiz sayı \"12.500\": binlik mi ondalık mı belli değil (12500 ya da 12,500); virgüllü yazın"_s},
        {"tanınmayan para", 1, u"Para"_s, Hucre(u"Lira"_s), {}, {}, {}, u"P-1: para birimi tanınmadı: \"Lira\""_s},
        {"proje fiyatı silinir", 2, u"Birim fiyat"_s, Hucre(), {{u"Birim fiyat"_s, u"7,00"_s, u"— (katalogdan)"_s}}},
        {"katalog fiyatı boşaltılır", 1, u"Birim fiyat"_s, Hucre(), {}},
        {"alt kalemli kaleme fiyat",
         0,
         u"Birim fiyat"_s,
         Hucre(5),
         {},
         {},
         {},
         u"M-0: alt kalemleri olan kalemde fiyat girilmez (fiyat alt kalemlerden)"_s},
        {"alt kalemlide tür alınmaz", 0, u"Tür"_s, Hucre(u"Fason"_s), {}},
        {"tür", 1, u"Tür"_s, Hucre(u"SATIN ALINAN"_s), {{u"Tür"_s, u"Malzeme"_s, u"Satın alınan"_s}}},
        {"tür işçilik",
         1,
         u"Tür"_s,
         Hucre(u"İşçilik"_s),
         {},
         {},
         {},
         u"P-1: tür \"İşçilik\" tanınmadı (Malzeme, Satın alınan, Fason, Diğer)"_s},
        {"boşaltılan tür", 1, u"Tür"_s, Hucre(), {}},
        {"not", 1, u"Not"_s, Hucre(u"acil"_s), {{u"Not"_s, u"—"_s, u"acil"_s}}},
        {"silinen not", 2, u"Not"_s, Hucre(), {{u"Not"_s, u"eski not"_s, u"—"_s}}},
        {"alt kalemlide not", 0, u"Not"_s, Hucre(u"bak"_s), {{u"Not"_s, u"—"_s, u"bak"_s}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Sayfa s(p.sonuc);
        s(d.satir, d.baslik) = d.deger;
        const GeriOnizleme on = onizle_(s);
        // The heading takes the first sheet row and sheet rows count from 1, so data row 0 is
        // sheet row 2.
        const int no = static_cast<int>(d.satir) + 2;
        if (!d.hata.isEmpty()) {
            EXPECT_EQ(hatalar(on), QStringList{QString::number(no) + u": "_s + d.hata});
            // A faulty row is counted only as faulty, which leaves three of the four as unchanged.
            EXPECT_EQ(on.ayni, 3);
            continue;
        }
        EXPECT_TRUE(on.hatali.empty()) << hatalar(on).join(u'\n').toStdString();
        if (d.farklar.empty()) {
            EXPECT_TRUE(on.degisecek.empty());
            EXPECT_EQ(on.ayni, 4);
            continue;
        }
        ASSERT_EQ(on.degisecek.size(), 1u);
        const Degisiklik& g = on.degisecek[0];
        EXPECT_EQ(g.satir, no);
        EXPECT_EQ(g.farklar, d.farklar);
        // The price is set only when a new one was typed. A price that was emptied shows up in the
        // differences but gives no number that could go on to the catalogue.
        EXPECT_EQ(g.fiyat, d.fiyat ? std::optional<Ondalik>(Ondalik(*d.fiyat)) : std::nullopt);
        if (d.fiyat) {
            EXPECT_EQ(g.para, d.para);
        }
        // The change carries the setting as it stood in the cost file.
        EXPECT_EQ(g.eski, p.dosya.ayar(g.anahtar));
    }
}

TEST_F(GeriAlis, VarsayilanTureDonus) {
    maliyet::KalemAyari a;
    a.tur = maliyet::FASON;
    p.dosya.ayarla(u"k:P-1"_s, a);
    // The costing must see the new kind first, or the sheet would still show the default and the
    // edit below would change nothing.
    p.hesapla();
    Sayfa s(p.sonuc);
    EXPECT_EQ(s(1, u"Tür"_s), Hucre(u"Fason"_s));
    s(1, u"Tür"_s) = Hucre(u"malzeme"_s);
    const GeriOnizleme on = onizle_(s);
    ASSERT_EQ(on.degisecek.size(), 1u);
    // Going back to the default kind stores an empty kind instead of "malzeme", so the setting
    // holds no kind of its own any more.
    EXPECT_EQ(on.degisecek[0].yeni.tur, QString());
    EXPECT_EQ(on.degisecek[0].farklar, (std::vector<AlanFarki>{{u"Tür"_s, u"Fason"_s, u"Malzeme"_s}}));
}

TEST_F(GeriAlis, FiyatsizSatiraFiyatTRYOlur) {
    // Without the catalogue P-1 has no price, and so its currency cell is empty as well. A price
    // typed there has no currency to go with and is taken as TRY.
    p.katalog = katalog::Katalog();
    p.hesapla();
    Sayfa s(p.sonuc);
    EXPECT_TRUE(s(1, u"Para"_s).bos_mu());
    s(1, u"Birim fiyat"_s) = Hucre(u"9,5"_s);
    const GeriOnizleme on = onizle_(s);
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].farklar, (std::vector<AlanFarki>{{u"Birim fiyat"_s, u"—"_s, u"9,50 TRY"_s}}));
    EXPECT_EQ(on.degisecek[0].yeni.para, u"TRY"_s);
}

TEST_F(GeriAlis, SaltOkunurSutunlar) {
    Sayfa s(p.sonuc);
    s(1, u"Tanım"_s) = Hucre(u"Mil uzun"_s);
    s(1, u"Kod"_s) = Hucre(u"P-1b"_s);              // still matched by its row id
    s(1, u"Toplam miktar"_s) = Hucre(u"10.000"_s);  // ambiguous: no entry of any kind
    s(2, u"Toplam miktar"_s) = Hucre(2.5);
    // The same quantity as a double: 4.0 equals the stored 4, so it gives no entry.
    s(3, u"Toplam miktar"_s) = Hucre(4.0);
    const GeriOnizleme on = onizle_(s);
    // Entries follow the sheet, row by row and then column by column, not the order of the edits
    // above.
    EXPECT_EQ(on.salt, (std::vector<SaltDegisiklik>{{3, u"k:P-1"_s, u"Kod"_s, u"P-1"_s, u"P-1b"_s},
                                                    {3, u"k:P-1"_s, u"Tanım"_s, u"Mil"_s, u"Mil uzun"_s},
                                                    {4, u"k:P-2"_s, u"Toplam miktar"_s, u"2"_s, u"2,5"_s}}));
    // Edits in read-only columns are reported but not taken, so these rows still count as
    // unchanged.
    EXPECT_EQ(on.ayni, 4);
    EXPECT_TRUE(on.hatali.empty());
}

TEST_F(GeriAlis, EslestirmeSirasi) {
    Sayfa s(p.sonuc);
    // Without the row id each row has to be found by other cells. The edits below take away the
    // key as well, so that one row is left with maker and order number and another with its code.
    s.sutun_sil(u"Satır kimliği"_s);
    s.sutun_sil(u"Not"_s);
    std::reverse(s.satirlar.begin(), s.satirlar.end());  // sorted by the user
    s(0, u"Anahtar"_s) = Hucre();                        // Festo part: by maker + order number
    s(1, u"Anahtar"_s) = Hucre(u"bilinmez"_s);           // P-2: by code
    s(1, u"Birim fiyat"_s) = Hucre(8);
    std::vector<Hucre> kopya = s.satirlar[1];  // a second row for P-2
    s.satirlar.push_back(kopya);
    std::vector<Hucre> yeni(s.basliklar.size());  // a row typed by the user
    yeni[static_cast<size_t>(s.sutun(u"Kod"_s))] = u"X-9"_s;
    yeni[static_cast<size_t>(s.sutun(u"Sipariş no"_s))] = u"S-1"_s;
    yeni[static_cast<size_t>(s.sutun(u"Tanım"_s))] = u"Yeni parça"_s;
    s.satirlar.push_back(yeni);

    const GeriOnizleme on = onizle_(s);
    // The missing id column gets a note of its own. The missing note column means unchanged, so
    // P-2 keeps its note and does not have it deleted.
    EXPECT_EQ(on.notlar,
              (QStringList{u"Satır kimliği sütunu yok: satırlar kod / üretici + sipariş no / anahtarla eşleştirildi."_s,
                           u"Dosyada olmayan sütunlar (değişmemiş sayıldı): Not"_s}));
    // After the reversal P-2 stands in sheet row 3 and its copy in row 6. The first row is used
    // and the second is refused, so one item cannot receive two prices.
    EXPECT_EQ(hatalar(on), QStringList{u"6: aynı kalem (P-2) 3. satırda da var"_s});
    ASSERT_EQ(on.bulunamayan.size(), 1u);
    // A row that matches nothing is described by its code, order number and description, so that
    // the user can recognise it.
    EXPECT_EQ(on.bulunamayan[0], (SatirMesaji{7, u"X-9 S-1 Yeni parça"_s}));
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].anahtar, u"k:P-2"_s);
    EXPECT_EQ(on.degisecek[0].fiyat, Ondalik(8));
    EXPECT_EQ(on.degisecek[0].para, u"EUR"_s);
    EXPECT_EQ(on.ayni, 3);
}

TEST_F(GeriAlis, SolSutunOkunur) {
    Sayfa s(p.sonuc);
    s.basliklar.append(u"BİRİM FİYAT"_s);
    const Hucre sag(99);
    // If the added column on the right were read, each row would show a price of 99 and none would
    // count as unchanged.
    for (auto& r : s.satirlar) r.push_back(sag);
    EXPECT_EQ(onizle_(s).ayni, 4);
}

// A formula element however a program writes it: white space after its name, attributes, a prefix.
TEST_F(GeriAlis, KaydedilmemisFormul) {
    const char* const ogeler[] = {
        "<f>1+1</f>",          "<f\n>1+1</f>",   "<f\t>1+1</f\t>",   "<f\r\n t=\"normal\">1+1</f>",
        "<f ca=\"1\">1+1</f>", "<x:f>1+1</x:f>", "<x:f\n>1+1</x:f>",
    };
    for (const char* oge : ogeler) {
        SCOPED_TRACE(oge);
        Sayfa s(p.sonuc);
        const QString yol = yaz(klasor.filePath(u"formulsuz.xlsx"_s), s);
        // Put a formula without a value into P-1's price cell (M3) in place.
        // Each file is closed before it is replaced, as Windows requires.
        {
            xlsx::Yama y(yol);
            // Puts some text into the cell first, so that its element is certain to be in the XML
            // for the replacement below. Row and column count from 1, the sheet from 0.
            y.yaz(0, 3, s.sutun(u"Birim fiyat"_s) + 1, Hucre(u"x"_s));
            y.kaydet(yol + u".yama"_s);
        }
        {
            const xlsx::Arsiv a(yol + u".yama"_s);
            QByteArray sayfa = a.oku(u"xl/worksheets/sheet1.xml"_s);
            const qsizetype bas = sayfa.indexOf("<c r=\"M3\"");
            // The 4 is the length of "</c>", so the whole cell element is replaced, including its
            // type attribute.
            const qsizetype son = sayfa.indexOf("</c>", bas) + 4;
            ASSERT_GT(bas, 0);
            sayfa.replace(bas, son - bas, "<c r=\"M3\">" + QByteArray(oge) + "</c>");
            ASSERT_TRUE(sayfa.contains("<worksheet "));
            // Declares the prefix x that some of the cases use; without it their XML would not be
            // well formed.
            sayfa.replace("<worksheet ",
                          "<worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
            a.yeniden_yaz(yol + u".yeni"_s, {{u"xl/worksheets/sheet1.xml"_s, sayfa}});
        }
        QFile::remove(yol + u".yama"_s);
        QFile::remove(yol);
        // Renaming does not replace an existing file, so the old workbook has to be removed first.
        QFile::rename(yol + u".yeni"_s, yol);

        const GeriOnizleme on = onizle(yol, p.sonuc, p.dosya);
        // A formula that was never calculated must not pass for an emptied price, which could
        // delete a project price. The row becomes an error instead.
        EXPECT_EQ(hatalar(on),
                  QStringList{u"3: P-1: Birim fiyat: formülün kaydedilmiş değeri yok (Excel'de açıp kaydedin)"_s});
    }
}

// A key cell holding a number beyond what a number may be does not stop the preview: the row is
// matched by the number's digits, here to no item.
TEST_F(GeriAlis, AsiriBuyukSayiliAnahtarHucresi) {
    Sayfa s(p.sonuc);
    std::vector<Hucre> r(static_cast<size_t>(s.basliklar.size()));
    // As a number this value is refused, but a code is read as text, so it becomes a 1 followed by
    // 101 zeros.
    r.at(static_cast<size_t>(s.sutun(u"Kod"_s))) = Hucre(1e101);
    s.satirlar.push_back(std::move(r));
    const GeriOnizleme on = onizle_(s);
    EXPECT_EQ(on.ayni, 4);
    ASSERT_EQ(on.bulunamayan.size(), 1u);
    EXPECT_EQ(on.bulunamayan[0], (SatirMesaji{6, u"1"_s + QString(101, u'0')}));
}

TEST_F(GeriAlis, MaliyetSayfasiKurlari) {
    // This rate has no date, so its label is the bare code, while the one for EUR ends in its
    // date. Both forms must be recognised.
    p.dosya.kurlar[u"USD"_s] = {Ondalik("34.50"), {}};
    struct Durum {
        const char* ad;
        std::vector<Kur> kurlar;
        QStringList notlar;
    };
    const QString not_ =
        u"Maliyet sayfasında kur değiştirilmiş (USD): Maliyet sayfası geri alınmaz; kurları, oranları ve işçiliği ZEMBRA'in Maliyet sekmesinde düzeltin."_s;
    // 35.1 equals the stored 35.10, so only USD is named. A value that cannot be read counts as
    // changed. A label without the indent, one in lower case, a currency without a stored rate and
    // an empty value are passed over.
    const std::vector<Durum> durumlar = {
        {"değişmiş", {{u"  EUR (2026-01-02)"_s, Hucre(35.1)}, {u"  USD"_s, Hucre(35)}}, {not_}},
        {"aynı", {{u"  USD"_s, Hucre(34.5)}}, {}},
        {"okunamayan", {{u"  USD"_s, Hucre(u"çok"_s)}}, {not_}},
        {"kur satırı değil",
         {{u"USD"_s, Hucre(1)}, {u"  usd"_s, Hucre(1)}, {u"  GBP"_s, Hucre(1)}, {u"  USD"_s, Hucre()}},
         {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(onizle_(Sayfa(p.sonuc), d.kurlar).notlar, d.notlar);
    }
}

TEST_F(GeriAlis, BosGovde) {
    Sayfa s(p.sonuc);
    s.satirlar.clear();
    s.sutun_sil(u"Para"_s);
    const GeriOnizleme on = onizle_(s);
    // The columns are checked from the headings, so a missing one is noted even when there is no
    // row to compare.
    EXPECT_EQ(on.notlar, QStringList{u"Dosyada olmayan sütunlar (değişmemiş sayıldı): Para"_s});
    EXPECT_EQ(on.ozet(), u"0 kalem değişecek, 0 aynı, 0 hatalı, 0 bulunamayan, 0 salt okunur değişiklik (alınmaz)"_s);
}

// ---- applying ----

namespace {

// Builds what the preview would deliver. Without a price the new setting is empty, which uygula
// treats as a deletion unless the test fills in something else. With one, the price is set twice:
// in the setting and beside it.
Degisiklik degisiklik(const QString& anahtar, std::optional<const char*> fiyat, const QString& para = u"TRY"_s) {
    Degisiklik d{0, anahtar, {}, {}, {}};
    if (fiyat) {
        d.fiyat = Ondalik(*fiyat);
        d.yeni.birim_fiyat = d.fiyat;
        d.yeni.para = para;
        d.para = para;
    }
    return d;
}

}  // namespace

TEST_F(GeriAlis, UygulaAyarlarVeKatalog) {
    GeriOnizleme on;
    on.degisecek.push_back(degisiklik(u"k:P-1"_s, "13.75"));
    on.degisecek.push_back(degisiklik(u"e:festo|dsn-20"_s, "40", u"EUR"_s));
    Degisiklik not_ = degisiklik(u"k:P-2"_s, std::nullopt);
    not_.yeni.not_ = u"yalnız not"_s;
    on.degisecek.push_back(not_);
    on.degisecek.push_back(degisiklik(u"listede yok"_s, "1"));

    const katalog::KayitP eski = p.katalog.kayitlar()[0];
    // The pair counts settings and catalogue records. All four changes reach the settings. Only
    // two reach the catalogue: P-2 brings no price, and the last key has no item in the list from
    // which a record could be made.
    EXPECT_EQ(uygula(on, p.dosya, p.liste.get(), &p.katalog, u"2026-01-15"_s), (std::pair{4, 2}));
    EXPECT_TRUE(p.dosya.degisti);
    EXPECT_EQ(p.dosya.ayar(u"k:P-1"_s).birim_fiyat, Ondalik("13.75"));
    EXPECT_EQ(p.dosya.ayar(u"k:P-2"_s).not_, u"yalnız not"_s);
    EXPECT_EQ(p.dosya.ayar(u"listede yok"_s).birim_fiyat, Ondalik(1));
    ASSERT_EQ(p.katalog.kayitlar().size(), 2u);
    EXPECT_EQ(eski->birim_fiyat, Ondalik("12.5"));  // the found record object stays as it was
    EXPECT_EQ(p.katalog.kayitlar()[0]->birim_fiyat, Ondalik("13.75"));
    // An existing record keeps its other fields; price and date are replaced.
    EXPECT_EQ(p.katalog.kayitlar()[0]->tedarikci, u"Tedarikçi A"_s);
    EXPECT_EQ(p.katalog.kayitlar()[0]->tarih, u"2026-01-15"_s);
    const katalog::Kayit& yeni = *p.katalog.kayitlar()[1];
    // The item has no code, so the new record is identified by maker and order number taken from
    // the list.
    EXPECT_EQ(yeni.kod, QString());
    EXPECT_EQ(yeni.uretici, u"Festo"_s);
    EXPECT_EQ(yeni.siparis_no, u"DSN-20"_s);
    EXPECT_EQ(yeni.para, u"EUR"_s);
    EXPECT_EQ(yeni.tanim, u"Silindir"_s);
}

TEST_F(GeriAlis, UygulaKisaYollar) {
    // Replaces the record by an edited copy, since records are shared and others may still hold
    // the old one.
    const auto birim_ver = [this](const QString& birim) {
        auto kopya = std::make_shared<katalog::Kayit>(*p.katalog.kayitlar()[0]);
        kopya->birim = birim;
        p.katalog.guncelle(0, std::move(kopya));
    };
    {
        SCOPED_TRACE("boş önizleme");
        EXPECT_EQ(uygula(GeriOnizleme{}, p.dosya, p.liste.get(), &p.katalog), (std::pair{0, 0}));
        EXPECT_FALSE(p.dosya.degisti);
        EXPECT_FALSE(p.katalog.degisti);
    }
    GeriOnizleme on;
    on.degisecek.push_back(degisiklik(u"k:P-1"_s, "13.75"));
    {
        SCOPED_TRACE("katalogsuz ve listesiz");
        maliyet::MaliyetDosyasi d;
        // Without the list the items behind the keys are unknown, so the settings are written and
        // the catalogue is left alone even though it was passed.
        EXPECT_EQ(uygula(on, d, nullptr, &p.katalog), (std::pair{1, 0}));
        EXPECT_EQ(d.ayar(u"k:P-1"_s).esdeger, QString());
        EXPECT_FALSE(p.katalog.degisti);
        EXPECT_EQ(uygula(on, d, p.liste.get()), (std::pair{1, 0}));
    }
    {
        SCOPED_TRACE("birim uyuşmuyor");
        // The record now prices by weight while the item is counted in pieces. The new price would
        // be wrong for the record, so it goes into the setting only, and no second record is
        // added.
        birim_ver(u"kg"_s);
        EXPECT_EQ(uygula(on, p.dosya, p.liste.get(), &p.katalog), (std::pair{1, 0}));
        EXPECT_EQ(p.katalog.kayitlar().size(), 1u);
    }
    {
        SCOPED_TRACE("boş ayar siler");
        GeriOnizleme sil;
        // An empty setting is removed from the file and not stored as an empty entry. It still
        // counts as one setting changed.
        sil.degisecek.push_back(degisiklik(u"k:P-2"_s, std::nullopt));
        EXPECT_EQ(uygula(sil, p.dosya, p.liste.get(), &p.katalog), (std::pair{1, 0}));
        EXPECT_EQ(p.dosya.kalemler.count(u"k:P-2"_s), 0u);
    }
    {
        SCOPED_TRACE("bugünün tarihi");
        // Restores the unit so that the price is accepted again. No date is passed this time, so
        // the record gets today's.
        birim_ver(u"adet"_s);
        EXPECT_EQ(uygula(on, p.dosya, p.liste.get(), &p.katalog), (std::pair{1, 1}));
        EXPECT_EQ(p.katalog.kayitlar()[0]->tarih, QDate::currentDate().toString(Qt::ISODate));
    }
}

TEST_F(GeriAlis, UygulaYaHepYaHicBirsey) {
    // The second change would add a record without code or order number: refused by the
    // catalogue. Nothing of the first change may stay.
    Kalem kimliksiz = kalem({}, "1", u"Kimliksiz"_s);
    kimliksiz.anahtar = u"t:kimliksiz"_s;
    p.liste->kalemler.append(kimliksiz);
    GeriOnizleme on;
    on.degisecek.push_back(degisiklik(u"k:P-1"_s, "13.75"));
    on.degisecek.push_back(degisiklik(u"t:kimliksiz"_s, "5"));
    // A row number that only this change has, so the message proves that the refusal names the
    // change that caused it.
    on.degisecek.back().satir = 7;
    // Copies taken before the call: afterwards the settings must be equal to them, not merely free
    // of the new price.
    const auto ayarlar = p.dosya.kalemler;
    const auto kayit_sayisi = p.katalog.kayitlar().size();
    try {
        uygula(on, p.dosya, p.liste.get(), &p.katalog);
        ADD_FAILURE() << "hata beklendi";
    } catch (const DegerHatasi& h) {
        // The refusal names the sheet row and the item it came from.
        EXPECT_EQ(h.mesaj(), u"Satır 7 (t:kimliksiz): Kayıtta kod ya da sipariş no olmalı."_s);
    }
    EXPECT_FALSE(p.dosya.degisti);
    EXPECT_TRUE(p.dosya.kalemler == ayarlar);
    EXPECT_EQ(p.katalog.kayitlar().size(), kayit_sayisi);
    EXPECT_EQ(p.katalog.kayitlar()[0]->birim_fiyat, Ondalik("12.5"));
    EXPECT_FALSE(p.katalog.degisti);
}

TEST_F(GeriAlis, AyniKodluIkiKalemTekKayit) {
    Kalem ikiz = kalem(u"P-1"_s, "1", u"Mil"_s);
    ikiz.anahtar = u"k:P-1#2"_s;
    p.liste->kalemler.append(ikiz);
    GeriOnizleme on;
    on.degisecek.push_back(degisiklik(u"k:P-1"_s, "13"));
    on.degisecek.push_back(degisiklik(u"k:P-1#2"_s, "14"));
    // Both changes are counted although they end in one record. They are applied in order, so the
    // price of the second, 14, remains.
    EXPECT_EQ(uygula(on, p.dosya, p.liste.get(), &p.katalog), (std::pair{2, 2}));
    ASSERT_EQ(p.katalog.kayitlar().size(), 1u);
    EXPECT_EQ(p.katalog.kayitlar()[0]->birim_fiyat, Ondalik(14));
}

// Two items share a code: a row found by its code belongs to the first of them.
TEST_F(GeriAlis, KodlaBulunanSatirIlkKalemin) {
    Kalem ikiz = kalem(u"P-1"_s, "1", u"Mil"_s);
    ikiz.anahtar = u"k:P-1#2"_s;
    p.liste->kalemler.append(ikiz);
    p.hesapla();
    Sayfa s(p.sonuc);
    s.sutun_sil(u"Satır kimliği"_s);
    // Looked up after the id column was removed, because the columns to its right have moved by
    // then.
    const auto anahtar = static_cast<size_t>(s.sutun(u"Anahtar"_s)),
               fiyat = static_cast<size_t>(s.sutun(u"Birim fiyat"_s));
    // Drops the twin's own row. The remaining P-1 row loses its key below, so only the code is
    // left, and both items carry it.
    std::erase_if(s.satirlar, [&](const std::vector<Hucre>& r) { return r[anahtar] == Hucre(u"k:P-1#2"_s); });
    for (auto& r : s.satirlar) {
        if (r[anahtar] != Hucre(u"k:P-1"_s)) continue;
        r[anahtar] = Hucre(u"bilinmez"_s);
        r[fiyat] = Hucre(13);
    }
    const GeriOnizleme on = onizle_(s);
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].anahtar, u"k:P-1"_s);
    EXPECT_EQ(on.degisecek[0].fiyat, Ondalik(13));
}

TEST(OkuDusmanca, KucukYigindaDerinXml) {
    // A sheet nested as deep as the file chooses must not exhaust a 1 MiB stack.
    QTemporaryDir k;
    const QString yol = k.filePath(u"derin.xlsx"_s);
    QByteArray derin;
    // The tags are never closed, so reading may end in an error as well as in a result. Either is
    // accepted; what the test demands is that the stack holds.
    for (int i = 0; i < 200000; ++i) derin += "<x>";
    test::xlsx_yaz(yol, {{{u"Parça Listesi"_s, satir_xml(1, {metin_xml("Kod"), metin_xml("Birim fiyat")}) + derin}}});
    test::kucuk_yiginda([&] {
        try {
            oku(yol);
        } catch (const DegerHatasi&) {
        }
    });
}

namespace {

// The archive with the inflated size its headers state for member `ad` set to `boy`.
QByteArray bildirilen_boy(QByteArray zip, const QByteArray& ad, quint32 boy) {
    // Writes the number with its lowest byte first, as the ZIP format stores it: 0x80000000
    // becomes 00 00 00 80.
    const auto yaz32 = [&](qsizetype yer, quint32 v) {
        for (int i = 0; i < 4; ++i) zip[yer + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The name stands in the local header and again in the central directory, and both sizes must
    // be changed to agree. A local header has 30 fixed bytes before the name with the size at
    // offset 22; a directory entry has 46 with the size at offset 24. The signature check skips
    // places where the name occurs by chance.
    for (qsizetype i = 0; (i = zip.indexOf(ad, i)) >= 0; i += ad.size()) {
        if (i >= 30 && zip.mid(i - 30, 4) == QByteArray("PK\x03\x04", 4))
            yaz32(i - 30 + 22, boy);
        else if (i >= 46 && zip.mid(i - 46, 4) == QByteArray("PK\x01\x02", 4))
            yaz32(i - 46 + 24, boy);
    }
    return zip;
}

}  // namespace

// A small file whose sheet inflates (or claims to) far beyond the reader's limits is refused
// before anything is inflated; a huge member that no sheet refers to is never looked at.
TEST(OkuDusmanca, BuyukSayfaUyesiHemenReddedilir) {
    QTemporaryDir k;
    const QByteArray baslik =
        satir_xml(1, {metin_xml("Kod"), metin_xml("Birim fiyat")}) + satir_xml(2, {metin_xml("A"), "><v>1</v>"});
    const QString bildirilen = k.filePath(u"bildirilen.xlsx"_s), bomba = k.filePath(u"bomba.xlsx"_s),
                  kullanilmayan = k.filePath(u"kullanilmayan.xlsx"_s);
    test::xlsx_yaz(bildirilen, {{{u"Parça Listesi"_s, baslik}}});
    QFile f(bildirilen);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // States 2 GiB for a sheet of a few hundred bytes. The data itself stays as it was, so only a
    // check of the stated size can refuse it.
    const QByteArray zip = bildirilen_boy(f.readAll(), "xl/worksheets/sheet1.xml", 0x80000000u);
    // The altered archive has the same length, so writing from the start replaces the content
    // completely.
    f.seek(0);
    f.write(zip);
    f.close();
    // This one really holds 40 MiB of blanks, which compress to far less than a two-hundredth of
    // their size.
    test::xlsx_yaz(bomba, {{{u"Parça Listesi"_s, baslik + QByteArray(40 << 20, ' ') + "<f>"}}});
    auto uyeler = test::xlsx_uyeleri({{{u"Parça Listesi"_s, baslik}}});
    // The workbook's list of sheets does not name this member, so it must not count against the
    // limits, and its formula must not be found.
    uyeler.emplace_back(u"xl/worksheets/sheet9.xml"_s, QByteArray(40 << 20, ' ') + "<f>");
    test::zip_yaz(kullanilmayan, uyeler);

    // Runs on the small stack as well, so neither the refusals nor the normal reading may depend
    // on a large one.
    test::kucuk_yiginda([&] {
        const struct Durum {
            QString yol;
            QString hata;
        } durumlar[] = {
            {bildirilen,
             u"bildirilen.xlsx açılamadı: xl/worksheets/sheet1.xml bölümü sıkıştırılmış boyutunun 200 katından büyük; gerçek bir çalışma kitabı değil"_s},
            {bomba,
             u"bomba.xlsx açılamadı: xl/worksheets/sheet1.xml bölümü sıkıştırılmış boyutunun 200 katından büyük; gerçek bir çalışma kitabı değil"_s},
        };
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(d.yol.toStdString());
            try {
                oku(d.yol);
                ADD_FAILURE() << "hata beklendi";
            } catch (const DegerHatasi& h) {
                EXPECT_EQ(h.mesaj(), d.hata);
            }
        }
        const Okunan o = oku(kullanilmayan);
        EXPECT_EQ(o.satirlar.size(), 1u);
        EXPECT_TRUE(o.formuller.empty());
    });
}
