// Small XML and cell-reference helpers of the xlsx reader and patcher.

#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx_ic.h"

#include <QRegularExpression>
#include <cstring>
#include <map>

using namespace Qt::StringLiterals;

namespace zm::xlsx {

// Turns column numbers into letters and cell references into numbers, classifies number formats,
// resolves relationship targets and finds elements in parsed XML. xml_coz parses inside the
// caller's bytes, so the tree and the names yerel_ad returns are views that live no longer than
// those. Only xml_coz throws; the others answer unusable input with an empty or zero result.
// Column letters have no zero digit, hence the minus one at each step: 28 gives B (27 % 26 = 1),
// then 27 / 26 = 1 gives A, so "AB".
QString sutun_harfi(int sutun) {
    QString harfler;
    for (; sutun > 0; sutun = (sutun - 1) / 26) harfler.prepend(QChar(u'A' + (sutun - 1) % 26));
    return harfler;
}

QString hucre_adi(int satir, int sutun) { return sutun_harfi(sutun) + QString::number(satir); }

// Matches the exact spelling only. None means the format is not in this short table, not that it
// is invalid.
std::optional<int> yerlesik_bicim(const QString& bicim) {
    static const std::map<QString, int> yerlesikler{{QString(), 0}, {u"General"_s, 0}, {u"0"_s, 1},
                                                    {u"0.00"_s, 2}, {u"#,##0"_s, 3},   {u"#,##0.00"_s, 4},
                                                    {u"0%"_s, 9},   {u"0.00%"_s, 10},  {u"@"_s, 49}};
    const auto i = yerlesikler.find(bicim);
    if (i == yerlesikler.end()) return std::nullopt;
    return i->second;
}

namespace ic {

void xml_coz(pugi::xml_document& belge, QByteArray& xml, const QString& uye) {
    // Overwrites `xml` while parsing. Text of white space alone is kept when it is an element's
    // only child, as in "<t> </t>", and the DOCTYPE is kept as a node so that the loop below can
    // find it.
    const auto sonuc = belge.load_buffer_inplace(
        xml.data(), static_cast<size_t>(xml.size()),
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype | pugi::parse_declaration,
        pugi::encoding_utf8);
    if (!sonuc) throw XlsxHatasi(u"%1 bölümü bozuk XML (%2)"_s.arg(uye, QString::fromUtf8(sonuc.description())));
    for (const auto& dugum : belge.children())
        if (dugum.type() == pugi::node_doctype) throw XlsxHatasi(u"%1 bölümünde DOCTYPE var; okunmaz"_s.arg(uye));
}

std::string_view yerel_ad(const pugi::xml_node& dugum) {
    const char* ad = dugum.name();
    const char* iki_nokta = std::strchr(ad, ':');
    return iki_nokta ? std::string_view(iki_nokta + 1) : std::string_view(ad);
}

// Skips text and comments between the elements; gives a null node when none matches.
pugi::xml_node cocuk(const pugi::xml_node& dugum, std::string_view ad) {
    for (auto c = dugum.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && yerel_ad(c) == ad) return c;
    return {};
}

// "$AB$12" reads A as 1, then B as 1 * 26 + 2 = 28, and the row as 12. Letters may be of either
// case.
Konum konum_coz(std::string_view ref) {
    Konum k;
    size_t i = 0;
    if (i < ref.size() && ref[i] == '$') ++i;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i) {
        k.sutun = k.sutun * 26 + ((ref[i] | 0x20) - 'a' + 1);
        // 16384 is the last column, XFD. Testing inside the loop also keeps a long run of letters
        // from overflowing the int; the row is bounded the same way.
        if (k.sutun > 16384) return {};
    }
    if (i < ref.size() && ref[i] == '$') ++i;
    const size_t rakam_basi = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) {
        k.satir = k.satir * 10 + (ref[i] - '0');
        if (k.satir > 1048576) return {};
    }
    // The whole text must be used up, so "B3:C4", "B", "3" and "B0" all give zeros.
    if (i != ref.size() || rakam_basi == i || k.sutun == 0 || k.satir == 0) return {};
    return k;
}

// From "xl/workbook.xml", "../docProps/app.xml" drops the file name, then "xl", and gives
// "docProps/app.xml". A target starting with "/" counts from the archive's root.
QString hedef_yolu(const QString& kaynak, const QString& hedef) {
    QStringList parcalar;
    if (!hedef.startsWith(u'/')) {
        parcalar = kaynak.split(u'/');
        parcalar.removeLast();
    }
    for (const QString& p : hedef.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            // A ".." above the root is ignored.
            if (!parcalar.isEmpty()) parcalar.removeLast();
        } else if (p != u".") {
            parcalar << p;
        }
    }
    return parcalar.join(u'/');
}

// The number decides only when there is no format text.
bool tarih_bicimi_mi(int bicim_no, const QString& bicim) {
    if (bicim.isEmpty())
        return (bicim_no >= 14 && bicim_no <= 22) || (bicim_no >= 27 && bicim_no <= 36) ||
               (bicim_no >= 45 && bicim_no <= 47) || (bicim_no >= 50 && bicim_no <= 58);
    // Quoted texts, escaped characters and bracketed parts other than elapsed time say nothing.
    static const QRegularExpression ayikla(uR"re("[^"]*"|\\.|\[(?!hh?\]|mm?\]|ss?\])[^\]]*\])re"_s);
    QString kalan = bicim;
    // Without this, the d in [Red] or in a quoted "days" would pass for a date letter.
    kalan.remove(ayikla);
    // An elapsed time in the first section makes the cell a duration, read as its number of days.
    static const QRegularExpression gecen_sure(u"^[^;]*\\[(hh?|mm?|ss?)\\]"_s, QRegularExpression::CaseInsensitiveOption);
    // "[h]:mm:ss" stops here, while "yyyy-mm-dd" goes on and is found to be a date.
    if (kalan.contains(gecen_sure)) return false;
    static const QRegularExpression tarih_harfi(u"[dmyhs]"_s, QRegularExpression::CaseInsensitiveOption);
    return kalan.contains(tarih_harfi);
}

}  // namespace ic
}  // namespace zm::xlsx
