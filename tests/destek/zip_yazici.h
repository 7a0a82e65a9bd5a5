#pragma once
// Small zip and xlsx fixtures written by the tests themselves.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zm::test {

// A zip archive holding these members in this order, deflated; fails the test on error.
void zip_yaz(const QString& yol, const std::vector<std::pair<QString, QByteArray>>& uyeler);

// A workbook made of the least parts a reader needs.
struct XlsxSayfa {
    QString ad;
    QByteArray hucreler;  // inner XML of <sheetData>
    QByteArray ek = {};   // worksheet children after <sheetData>
};
struct XlsxKitap {
    std::vector<XlsxSayfa> sayfalar;
    QByteArray stiller = {};      // inner XML of <styleSheet>; no styles member when empty
    QStringList paylasilan = {};  // shared strings; no member when empty
    bool tarih_1904 = false;
};
// The least styles member that lets cells take number formats.
inline const QByteArray EN_AZ_STILLER =
    R"(<fonts count="1"><font/></fonts><fills count="1"><fill/></fills><borders count="1"><border/></borders>)"
    R"(<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)";

// The members of such a workbook, in the order a writer stores them.
std::vector<std::pair<QString, QByteArray>> xlsx_uyeleri(const XlsxKitap& kitap);
void xlsx_yaz(const QString& yol, const XlsxKitap& kitap);

}  // namespace zm::test
