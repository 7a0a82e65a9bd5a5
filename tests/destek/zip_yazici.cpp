/*
 * Builds small archives for tests in two steps that can be used apart: a workbook description is
 * turned into a list of named XML members in memory, then such a list is written to disk as a zip.
 * A test can take the list, change or drop a member, and write it itself. Each sheet is held
 * together by one running number that appears in its part name, content type, sheet entry and
 * relationship.
 */
#include "destek/zip_yazici.h"
#include "zm/dosya/sistem_kutuphane.h"

#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace zm::test {

// The assertions return from this function and not from its caller, so a caller that must stop has
// to check for a fatal failure itself.
void zip_yaz(const QString& yol, const std::vector<std::pair<QString, QByteArray>>& uyeler) {
    int hata = 0;
    zip_t* za = zip_open(zm::sistem::kutuphane_yolu(yol).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hata);
    ASSERT_NE(za, nullptr) << "zip açılamadı: " << hata;
    for (const auto& [ad, icerik] : uyeler) {
        // The trailing 0 leaves the bytes with the caller: libzip reads them during zip_close, so
        // uyeler must stay alive and unchanged until then.
        zip_source_t* kaynak = zip_source_buffer(za, icerik.constData(), static_cast<zip_uint64_t>(icerik.size()), 0);
        const zip_int64_t i = zip_file_add(za, ad.toUtf8().constData(), kaynak, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << zip_strerror(za);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
    }
    // Compression and writing happen here, so an error such as a full disk shows up at this call.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

std::vector<std::pair<QString, QByteArray>> xlsx_uyeleri(const XlsxKitap& kitap) {
    const QByteArray bas = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                           "\n";
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray rns = R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    const QByteArray tur = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

    QByteArray turler =
        bas +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    QByteArray sayfalar,
        iliskiler = bas + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::vector<std::pair<QString, QByteArray>> uyeler;
    std::vector<std::pair<QString, QByteArray>> sayfa_uyeleri;
    int n = 0;
    for (const auto& s : kitap.sayfalar) {
        // Counted from 1: the second sheet gets sheetId 2, rId2 and sheet2.xml.
        ++n;
        const QByteArray no = QByteArray::number(n);
        turler += R"(<Override PartName="/xl/worksheets/sheet)" + no +
                  R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
        // Escaping covers double quotes too, so a quote in the sheet name cannot end the attribute
        // early.
        sayfalar += R"(<sheet name=")" + s.ad.toHtmlEscaped().toUtf8() + R"(" sheetId=")" + no + R"(" r:id="rId)" + no +
                    R"("/>)";
        iliskiler += R"(<Relationship Id="rId)" + no + R"(" Type=")" + tur + R"(worksheet" Target="worksheets/sheet)" +
                     no + R"(.xml"/>)";
        // hucreler and ek go in as they are; text inside them must already be escaped.
        sayfa_uyeleri.emplace_back(u"xl/worksheets/sheet%1.xml"_s.arg(n), bas + "<worksheet " + ns + " " + rns +
                                                                              "><sheetData>" + s.hucreler +
                                                                              "</sheetData>" + s.ek + "</worksheet>");
    }
    // The letter keeps this id apart from the sheets' rId1, rId2 and so on.
    if (!kitap.stiller.isEmpty())
        iliskiler += R"(<Relationship Id="rIdS" Type=")" + tur + R"(styles" Target="styles.xml"/>)";
    if (!kitap.paylasilan.isEmpty())
        iliskiler += R"(<Relationship Id="rIdP" Type=")" + tur + R"(sharedStrings" Target="sharedStrings.xml"/>)";
    iliskiler += "</Relationships>";
    turler += "</Types>";

    uyeler.emplace_back(u"[Content_Types].xml"_s, turler);
    uyeler.emplace_back(u"_rels/.rels"_s,
                        bas +
                            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                            R"(<Relationship Id="rId1" Type=")" +
                            tur + R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    uyeler.emplace_back(u"xl/workbook.xml"_s,
                        bas + "<workbook " + ns + " " + rns + ">" +
                            (kitap.tarih_1904 ? QByteArray(R"(<workbookPr date1904="1"/>)") : QByteArray()) +
                            "<sheets>" + sayfalar + "</sheets></workbook>");
    uyeler.emplace_back(u"xl/_rels/workbook.xml.rels"_s, iliskiler);
    for (auto& u : sayfa_uyeleri) uyeler.push_back(std::move(u));
    if (!kitap.stiller.isEmpty())
        uyeler.emplace_back(u"xl/styles.xml"_s, bas + "<styleSheet " + ns + ">" + kitap.stiller + "</styleSheet>");
    if (!kitap.paylasilan.isEmpty()) {
        QByteArray dz = bas + "<sst " + ns + ">";
        // A cell refers to a shared string by its position from 0, so list order and duplicates
        // are kept. The space attribute keeps leading and trailing blanks.
        for (const QString& m : kitap.paylasilan)
            dz += R"(<si><t xml:space="preserve">)" + m.toHtmlEscaped().toUtf8() + "</t></si>";
        uyeler.emplace_back(u"xl/sharedStrings.xml"_s, dz + "</sst>");
    }
    return uyeler;
}

void xlsx_yaz(const QString& yol, const XlsxKitap& kitap) { zip_yaz(yol, xlsx_uyeleri(kitap)); }

}  // namespace zm::test
