#pragma once
// Shared by the xlsx reader and patcher only.

#include "zm/xlsx.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace zm::xlsx::ic {

// Parses an archive member; raises XlsxHatasi for broken XML and for any DOCTYPE (no entity of an
// outside file is ever expanded). The document points into `xml`, which must outlive it.
void xml_coz(pugi::xml_document& belge, QByteArray& xml, const QString& uye);

// Local name of an element: "x:c" → "c".
std::string_view yerel_ad(const pugi::xml_node& dugum);
// First child element with that local name.
pugi::xml_node cocuk(const pugi::xml_node& dugum, std::string_view ad);

// "B3" → row 3, column 2; zeros when the text is no cell reference.
struct Konum {
    int satir = 0;
    int sutun = 0;
};
Konum konum_coz(std::string_view ref);

// A member path of a relationship target, relative to the folder of `kaynak` ("xl/workbook.xml").
QString hedef_yolu(const QString& kaynak, const QString& hedef);

// Whether a number format shows a date or time.
bool tarih_bicimi_mi(int bicim_no, const QString& bicim);

// What reading cells needs of the workbook: shared strings, which styles show dates, the date system.
struct Ortam {
    std::vector<QString> paylasilan;
    std::vector<bool> tarih_stili;  // by index of cellXfs
    bool tarih_1904 = false;
};

// The cells of a parsed worksheet as rows (see Okuyucu::satirlar).
std::vector<Satir> satirlari_al(const pugi::xml_document& sayfa, const Ortam& ortam, Okuma kip);

// A shared formula moved by rows and columns: references without "$" follow.
QString formul_kaydir(const QString& formul, int satir_farki, int sutun_farki);

}  // namespace zm::xlsx::ic

namespace zm::xlsx {

struct Okuyucu::Yapi {
    explicit Yapi(const QString& yol) : arsiv(yol) {}
    Arsiv arsiv;
    QString kitap_uyesi;           // "xl/workbook.xml"
    QStringList adlar;             // worksheets, workbook order
    QStringList uyeler;            // their members
    QString stil_uyesi;            // may be empty
    ic::Ortam ortam;
};

}  // namespace zm::xlsx
