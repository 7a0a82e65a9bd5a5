// LUMIKAR's workbook as another program wrote it: changed in place, every other member kept byte
// for byte, and opened again by LibreOffice.

#include "zm/aktarim/aktarim.h"

#include "destek/dosya.h"
#include "destek/katalog.h"
#include "destek/soffice.h"
#include "destek/zip_yazici.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Qt::StringLiterals;
using zm::Ondalik;
using zm::katalog::Katalog;
using zm::katalog::Kayit;
using zm::xlsx::Hucre;
namespace a = zm::aktarim;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Ondalik D(const char* m) { return Ondalik(std::string_view(m)); }

Katalog katalog(std::vector<Kayit> kayitlar) { return zm::test::katalog_yap(std::move(kayitlar)); }

// The text goes in unescaped, so callers must pass strings without XML special characters.
QByteArray m(const char* ref, const char* metin) {
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + metin + "</t></is></c>";
}
QByteArray n(const char* ref, const char* v) { return "<c r=\"" + QByteArray(ref) + "\"><v>" + v + "</v></c>"; }
// v is the stored result, which a reader can show without calculating. ek lands inside the f tag,
// so it must begin with a space, as the shared-formula attributes below do.
QByteArray f(const char* ref, const char* formul, const char* v, const QByteArray& ek = {}) {
    return "<c r=\"" + QByteArray(ref) + "\"><f" + ek + ">" + formul + "</f><v>" + v + "</v></c>";
}
QByteArray row(int r, const QByteArray& h) { return "<row r=\"" + QByteArray::number(r) + "\">" + h + "</row>"; }

// The value LibreOffice computed and stored, after it opened and saved the workbook again.
std::vector<zm::xlsx::Satir> libreoffice_degerleri(const QString& yol, qsizetype sayfa, const QString& klasor) {
    QString hata;
    const auto cikti = zm::test::soffice_donustur(yol, klasor, u"xlsx"_s, &hata);
    // An ASSERT would not compile here, as it needs a function returning void. On failure the
    // empty list makes the caller's row count check stop the test.
    EXPECT_TRUE(cikti.has_value()) << hata.toStdString();
    if (!cikti) return {};
    return zm::xlsx::Okuyucu(*cikti).satirlar(sayfa).yogun();
}

// -999 stands for a cell that holds no price, so a lost value fails the comparison instead of
// reading an empty optional.
Ondalik sayi(const Hucre& h) { return a::eski_fiyat(h).value_or(Ondalik(-999)); }

// LUMIKAR's workbook with empty material and labour sheets and these rows of codes and prices.
zm::test::XlsxKitap hazir_ve_norm(const QByteArray& satirlar) {
    return {.sayfalar = {{u"Malzeme"_s, {}}, {u"İşçilik"_s, {}}, {u"Hazır ve Norm"_s, satirlar}},
            .stiller = zm::test::EN_AZ_STILLER};
}

}  // namespace

TEST(Yerinde, LibreOfficeYazdigiKitap) {
    ZM_SOFFICE_GEREKIR();
    QTemporaryDir klasor;
    // The draft has its own folder because the converted file keeps its name and goes into the
    // folder above, where the two would collide.
    const QString taslak = klasor.filePath(u"taslak/Maliyet Fiyatları.xlsx"_s);
    QDir().mkpath(klasor.filePath(u"taslak"_s));
    zm::test::XlsxKitap k;
    k.stiller = zm::test::EN_AZ_STILLER;
    // The formulas in İşçilik and column D read prices from the sheet being changed and must
    // survive. K-1 goes from 10 to 50, K-2 stays at 5 and K-3 is added as row 4.
    k.sayfalar = {
        {u"Malzeme"_s,
         row(1, m("A1", "Malzeme") + m("B1", "Fiyat")) + row(2, m("A2", "S235") + n("B2", "80") + n("C2", "7.85"))},
        {u"İşçilik"_s, row(1, f("A1", "'Hazır ve Norm'!B2+1", "11"))},
        {u"Hazır ve Norm"_s, row(1, m("A1", "Kod") + m("B1", "Birim fiyat") + m("C1", "Açıklama")) +
                                 row(2, m("A2", "K-1") + n("B2", "10") + m("C2", "Vida") + f("D2", "B2*2", "20")) +
                                 row(3, m("A3", "K-2") + n("B3", "5") + f("D3", "B3*2", "10"))},
        {u"Ayarlar"_s, row(1, m("A1", "Para birimi") + m("B1", "TL"))},
    };
    zm::test::xlsx_yaz(taslak, k);
    QString hata;
    const auto yazilan = zm::test::soffice_donustur(taslak, klasor.path(), u"xlsx"_s, &hata);
    ASSERT_TRUE(yazilan) << hata.toStdString();
    const QString yol = *yazilan;
    const QByteArray libreoffice = zm::test::dosya_oku(yol);

    const Katalog kat = katalog({{.kod = u"K-1"_s, .birim_fiyat = D("50")},
                                 {.kod = u"K-2"_s, .birim_fiyat = D("5")},
                                 {.kod = u"K-3"_s, .tanim = u"=Yeni"_s, .birim_fiyat = D("7.25")}});
    const a::Onizleme on = a::lumikar_onizle(kat, yol, {});
    EXPECT_EQ(on.ozet(), u"1 eklenecek, 1 değişecek, 1 aynı, 0 aktarılmayan"_s);
    const QString yedek = a::lumikar_uygula(on, yol, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    EXPECT_EQ(zm::test::dosya_oku(yedek), libreoffice);

    // Only the changed sheet, the recalculation flag and the styles differ.
    const zm::xlsx::Okuyucu wb(yol);
    // Looked up through the workbook, since a sheet's position does not fix the name of its
    // member.
    const QString sayfa_uyesi = wb.sayfa_uyesi(2);
    // The backup has just been shown to equal the original bytes, so it serves as the state before
    // the change.
    const zm::xlsx::Arsiv eski(yedek);
    EXPECT_EQ(wb.arsiv().uyeler(), eski.uyeler());
    for (const QString& uye : eski.uyeler()) {
        if (uye == sayfa_uyesi || uye == u"xl/workbook.xml"_s || uye == u"xl/styles.xml"_s) continue;
        EXPECT_EQ(wb.arsiv().oku(uye), eski.oku(uye)) << uye.toStdString();
    }

    const auto hazir = libreoffice_degerleri(yol, 2, klasor.filePath(u"geri"_s));
    ASSERT_EQ(hazir.size(), 4u);
    EXPECT_EQ(sayi(hazir[1][1]), D("50"));
    // K-1 has no description in our catalogue, and the one already in the sheet is kept.
    EXPECT_EQ(hazir[1][2], Hucre(u"Vida"_s));
    EXPECT_EQ(hazir[3][0], Hucre(u"K-3"_s));
    EXPECT_EQ(sayi(hazir[3][1]), D("7.25"));
    // Text that begins with an equals sign must come back as text, not as a formula.
    EXPECT_EQ(hazir[3][2], Hucre(u"=Yeni"_s));
    // Formulas that read a new price are computed again where the reader honours the workbook's
    // full-recalculation flag (Excel does; LibreOffice keeps the stored results by default).
    EXPECT_TRUE(wb.arsiv().oku(u"xl/workbook.xml"_s).contains(R"(fullCalcOnLoad="1")"));
    EXPECT_EQ(wb.satirlar(1, zm::xlsx::Okuma::formuller).at(0).at(0), Hucre(u"='Hazır ve Norm'!B2+1"_s));
}

// B2 holds the text of a formula shared by B2:B4, and B3 and B4 only point to it through si 0.
// Writing the price 9 over B2 would leave them without a formula, so each must end up with its
// own, shifted to its row: C3*2 and C4*2.
TEST(Yerinde, OrtakFormulAnasiCalisirKalir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);
    auto uyeler = zm::test::xlsx_uyeleri(
        hazir_ve_norm(row(1, m("A1", "Kod")) +
                      row(2, m("A2", "K-1") + f("B2", "C2*2", "2", R"( t="shared" ref="B2:B4" si="0")") + n("C2", "1")) +
                      row(3, m("A3", "K-2") + f("B3", "", "4", R"( t="shared" si="0")") + n("C3", "2")) +
                      row(4, m("A4", "K-3") + f("B4", "", "6", R"( t="shared" si="0")") + n("C4", "3"))));
    // A calculation chain needs its member, a content type and a relationship from the workbook.
    // All three are added by hand so that the checks below can tell whether the transfer removes
    // each of them.
    for (auto& [ad, icerik] : uyeler) {
        if (ad == u"[Content_Types].xml"_s)
            icerik.replace(
                "</Types>",
                R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)");
        if (ad == u"xl/_rels/workbook.xml.rels"_s)
            icerik.replace(
                "</Relationships>",
                R"(<Relationship Id="rIdC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>)");
    }
    uyeler.emplace_back(
        u"xl/calcChain.xml"_s,
        R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B2" i="3"/><c r="B3"/><c r="B4"/></calcChain>)");
    zm::test::zip_yaz(yol, uyeler);

    const a::Onizleme on = a::lumikar_onizle(katalog({{.kod = u"K-1"_s, .birim_fiyat = D("9")}}), yol, {});
    ASSERT_EQ(on.degisecek.size(), 1u);
    EXPECT_EQ(on.degisecek[0].eski, std::nullopt);  // a formula is no price
    a::lumikar_uygula(on, yol);

    const zm::xlsx::Okuyucu wb(yol);
    const auto s = wb.satirlar(2, zm::xlsx::Okuma::formuller);
    EXPECT_EQ(sayi(s[1][1]), D("9"));
    EXPECT_EQ(s[2][1], Hucre(u"=C3*2"_s));
    EXPECT_EQ(s[3][1], Hucre(u"=C4*2"_s));
    // The chain lists B2, which no longer holds a formula. Excel treats such an entry as damage
    // but can rebuild a chain that is absent, so it must go together with both references to it.
    EXPECT_FALSE(wb.arsiv().var_mi(u"xl/calcChain.xml"_s));
    EXPECT_FALSE(wb.arsiv().oku(u"[Content_Types].xml"_s).contains("calcChain"));
    EXPECT_FALSE(wb.arsiv().oku(u"xl/_rels/workbook.xml.rels"_s).contains("calcChain"));
    EXPECT_TRUE(wb.arsiv().oku(u"xl/workbook.xml"_s).contains(R"(fullCalcOnLoad="1")"));

    // The checks above need no LibreOffice and have run by now; only the reopening is skipped.
    if (!zm::test::soffice_yolu()) GTEST_SKIP() << "LibreOffice (soffice) bu makinede yok; açılış sınaması atlandı";
    const auto lo = libreoffice_degerleri(yol, 2, klasor.filePath(u"geri"_s));
    ASSERT_EQ(lo.size(), 4u);
    // C3 is 2 and C4 is 3, so the separated formulas give 4 and 6.
    EXPECT_EQ(sayi(lo[2][1]), D("4"));
    EXPECT_EQ(sayi(lo[3][1]), D("6"));
}

// A sheet whose rows the patcher and the reader would see apart is not written: the transfer fails
// naming it, instead of reporting prices that no reader of the workbook would see.
TEST(Yerinde, OkuyucudanAyriGorulenSayfayaAktarilmaz) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(u"Maliyet Fiyatları.xlsx"_s);
    // Row 2 occurs twice, with prices 5 and 6, so a new price written to one of them might not be
    // the one that is read.
    zm::test::xlsx_yaz(yol, hazir_ve_norm(row(1, m("A1", "Kod")) + row(2, m("A2", "K-1") + n("B2", "5")) +
                                          row(2, m("A2", "K-1") + n("B2", "6"))));
    const QByteArray once = zm::test::dosya_oku(yol);
    const a::Onizleme on = a::lumikar_onizle(katalog({{.kod = u"K-1"_s, .birim_fiyat = D("9")}}), yol, {});
    // The preview still succeeds and reports a change; the refusal comes only when it is applied.
    ASSERT_EQ(on.degisecek.size(), 1u);
    // Keeps this word if nothing is thrown, so a transfer that goes through fails the comparison
    // below.
    QString ileti = u"aktarıldı"_s;
    try {
        a::lumikar_uygula(on, yol);
    } catch (const zm::Hata& h) {
        ileti = h.mesaj();
    }
    EXPECT_EQ(
        ileti,
        u"Hazır ve Norm sayfasında 2. satır iki kez var; yazılan değer okunan değer olmayabilir, sayfaya yazılmaz"_s);
    EXPECT_EQ(zm::test::dosya_oku(yol), once);
    // A refusal leaves no trace: the workbook's bytes are the same, and neither a backup nor a
    // temporary file stays in the folder.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files), QStringList{u"Maliyet Fiyatları.xlsx"_s});
}
