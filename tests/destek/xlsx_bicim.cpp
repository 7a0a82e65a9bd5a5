/*
 * Reads the formatting of one worksheet straight from the workbook's XML, so tests can check what
 * was written without a spreadsheet program. sayfa_bicimi first turns xl/styles.xml into a table
 * of resolved cell formats, then walks the sheet and looks up each cell's style number in it. The
 * styles have to be read first because a cell carries just that number. Problems are recorded as
 * test failures, and what was gathered up to then is still returned.
 */
#include "destek/xlsx_bicim.h"

#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace zm::test {

namespace {

// Excel's own formats that our writers use.
QString yerlesik(int no) {
    // These numbers are built into the format and need no numFmt element in the file; a number not
    // listed here gives an empty text.
    switch (no) {
    case 1: return u"0"_s;
    case 2: return u"0.00"_s;
    case 3: return u"#,##0"_s;
    case 4: return u"#,##0.00"_s;
    case 49: return u"@"_s;
    default: return {};
    }
}

bool dogru_mu(const QXmlStreamAttributes& a, const QString& ad) {
    // XML booleans may be written either way; an absent attribute reads as false.
    const QStringView v = a.value(ad);
    return v == u"1" || v == u"true";
}

// "AB12" → (12, 28).
std::pair<int, int> hucre_konumu(QStringView ad) {
    int sutun = 0;
    qsizetype i = 0;
    // Base 26 with A as 1: A gives 1, then B gives 1 * 26 + 2 = 28. The digits left over are the
    // row.
    for (; i < ad.size() && ad[i].isLetter(); ++i) sutun = sutun * 26 + (ad[i].toUpper().unicode() - u'A' + 1);
    return {ad.mid(i).toInt(), sutun};
}

// Indexed by the style number that a cell holds in its "s" attribute.
struct Stiller {
    std::vector<HucreBicimi> xf;
};

Stiller stiller_oku(const QByteArray& xml) {
    std::map<int, QString> bicimler;
    std::vector<bool> kalin;
    std::vector<std::optional<QString>> dolgular;
    Stiller s;
    QXmlStreamReader r(xml);
    // The list being read. Fonts, fills and xf elements also occur elsewhere in the styles, and
    // counting those would shift the indexes that cells and xf entries refer to.
    QString bolum;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView ad = r.name();
        const auto a = r.attributes();
        if (ad == u"numFmt") {
            bicimler[a.value(u"numFmtId"_s).toInt()] = a.value(u"formatCode"_s).toString();
        } else if (ad == u"fonts" || ad == u"fills" || ad == u"cellXfs" || ad == u"cellStyleXfs") {
            bolum = ad.toString();
        } else if (ad == u"font" && bolum == u"fonts") {
            kalin.push_back(false);
        } else if (ad == u"b" && bolum == u"fonts" && !kalin.empty()) {
            // A bare b element means bold; val="0" switches it off.
            kalin.back() = !a.hasAttribute(u"val"_s) || dogru_mu(a, u"val"_s);
        } else if (ad == u"fill" && bolum == u"fills") {
            // Each fill gets an entry, even with no colour, so that fillId still matches the
            // position.
            dolgular.emplace_back();
        } else if (ad == u"patternFill" && bolum == u"fills" && a.value(u"patternType"_s) != u"solid") {
            // Skipping the children keeps the colour of a pattern that is not solid from being
            // taken as a fill.
            r.skipCurrentElement();
        } else if (ad == u"fgColor" && bolum == u"fills" && !dolgular.empty()) {
            // Drops the leading alpha digits: "FFDDEEFF" becomes "DDEEFF".
            dolgular.back() = a.value(u"rgb"_s).right(6).toString();
        } else if (ad == u"xf" && bolum == u"cellXfs") {
            const int bicim = a.value(u"numFmtId"_s).toInt();
            const auto font = static_cast<size_t>(a.value(u"fontId"_s).toInt());
            const auto dolgu = static_cast<size_t>(a.value(u"fillId"_s).toInt());
            // A format defined in the file wins over the built-in one. An index past the end of
            // its list gives not bold or no fill.
            s.xf.push_back(HucreBicimi{bicimler.contains(bicim) ? bicimler[bicim] : yerlesik(bicim),
                                       font < kalin.size() && kalin[font],
                                       dolgu < dolgular.size() ? dolgular[dolgu] : std::nullopt});
        }
    }
    return s;
}

}  // namespace

HucreBicimi SayfaBicimi::hucre(int satir, int sutun) const {
    // A cell missing from the sheet's XML fails the test, while one present without a style is
    // found with the format of style 0.
    const auto i = hucreler.find({satir, sutun});
    if (i == hucreler.end()) {
        ADD_FAILURE() << "hücre yok: " << xlsx::hucre_adi(satir, sutun).toStdString();
        return {};
    }
    return i->second;
}

SayfaBicimi sayfa_bicimi(const QString& yol, int sayfa) {
    SayfaBicimi b;
    try {
        const xlsx::Okuyucu kitap(yol);
        const Stiller stiller = stiller_oku(kitap.arsiv().oku(u"xl/styles.xml"_s));
        QXmlStreamReader r(kitap.arsiv().oku(kitap.sayfa_uyesi(sayfa)));
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement) continue;
            const QStringView ad = r.name();
            const auto a = r.attributes();
            if (ad == u"sheetView") {
                b.secili = dogru_mu(a, u"tabSelected"_s);
            } else if (ad == u"pane" && a.value(u"state"_s) == u"frozen") {
                b.donuk = a.value(u"topLeftCell"_s).toString();
            } else if (ad == u"col") {
                // One col element covers a range: min 2 and max 4 fill the entries 2, 3 and 4.
                for (int c = a.value(u"min"_s).toInt(); c <= a.value(u"max"_s).toInt(); ++c) {
                    if (a.hasAttribute(u"width"_s)) b.sutunlar[c].genislik = a.value(u"width"_s).toDouble();
                    b.sutunlar[c].gizli = dogru_mu(a, u"hidden"_s);
                }
            } else if (ad == u"c") {
                const auto xf = static_cast<size_t>(a.value(u"s"_s).toInt());
                // Without an "s" attribute the number reads as 0, the default style.
                b.hucreler[hucre_konumu(a.value(u"r"_s))] = xf < stiller.xf.size() ? stiller.xf[xf] : HucreBicimi{};
                // The value inside the cell is of no interest here, so the reader goes straight to
                // the cell's end.
                r.skipCurrentElement();
            } else if (ad == u"autoFilter") {
                b.suzgec = a.value(u"ref"_s).toString();
            } else if (ad == u"ignoredError" && dogru_mu(a, u"numberStoredAsText"_s)) {
                b.uyari_alani = a.value(u"sqref"_s).toString();
            }
        }
        // Malformed XML also ends the loop, so it has to be told apart from a normal end.
        if (r.hasError()) ADD_FAILURE() << r.errorString().toStdString();
    } catch (const Hata& h) {
        ADD_FAILURE() << h.what();
    }
    return b;
}

}  // namespace zm::test
