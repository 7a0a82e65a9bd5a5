// Reading workbooks: structure through workbook.xml and its relationships, then typed cells.

#include "zm/hata.h"
#include "zm/xlsx_ic.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace zm::xlsx {
namespace {

using ic::cocuk;
using ic::yerel_ad;

QString utf8(const char* metin) { return QString::fromUtf8(metin); }

// The value of the attribute with this local name ("r:id" → "id").
const char* nitelik(const pugi::xml_node& dugum, std::string_view ad) {
    // The first attribute whose part after the colon matches wins, since a namespace prefix can be
    // any word. A missing attribute gives "", the same as an empty one. The pointer belongs to the
    // parsed document, so use it before that is destroyed.
    for (auto a = dugum.first_attribute(); a; a = a.next_attribute()) {
        const char* tam = a.name();
        const char* iki_nokta = std::strchr(tam, ':');
        if ((iki_nokta ? std::string_view(iki_nokta + 1) : std::string_view(tam)) == ad) return a.value();
    }
    return "";
}

struct Iliski {
    QString hedef;
    QString tur;
};

// Relationships of a member, by id; the targets as member paths.
std::unordered_map<std::string, Iliski> iliskiler(const Arsiv& arsiv, const QString& uye) {
    std::unordered_map<std::string, Iliski> sonuc;
    // With no slash, lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name.
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty uye gives "_rels/.rels",
    // the relationships of the package itself.
    const qsizetype bolu = uye.lastIndexOf(u'/');
    const QString rels = uye.left(bolu + 1) + u"_rels/"_s + uye.mid(bolu + 1) + u".rels"_s;
    if (!arsiv.var_mi(rels)) return sonuc;
    QByteArray xml = arsiv.oku(rels);
    pugi::xml_document belge;
    ic::xml_coz(belge, xml, rels);
    for (auto r = belge.document_element().first_child(); r; r = r.next_sibling()) {
        // External targets lie outside the archive, so they must not be turned into member paths.
        if (yerel_ad(r) != "Relationship" || std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        // A repeated Id keeps the last entry. The strings are copied out, so the map outlives the
        // parsed document.
        sonuc[r.attribute("Id").value()] = {ic::hedef_yolu(uye, utf8(r.attribute("Target").value())),
                                            utf8(r.attribute("Type").value())};
    }
    return sonuc;
}

QString ture_gore(const std::unordered_map<std::string, Iliski>& iliski, QStringView son, const QString& yedek) {
    // Only the end of the type is compared, because the URI in front of it differs between the two
    // variants of the standard. If several entries match, which one is returned depends on the
    // map's order.
    for (const auto& [id, i] : iliski)
        if (i.tur.endsWith(son)) return i.hedef;
    return yedek;
}

// Text of a string item: its <t>, or its rich-text runs joined; phonetic runs do not count.
QString dize_metni(const pugi::xml_node& si) {
    QString metin;
    // A null node has no children and gives an empty string, which covers an inline-string cell
    // without its <is>.
    for (auto c = si.first_child(); c; c = c.next_sibling()) {
        const auto ad = yerel_ad(c);
        if (ad == "t") metin += utf8(c.child_value());
        else if (ad == "r") metin += utf8(cocuk(c, "t").child_value());
    }
    return metin;
}

void stilleri_oku(const Arsiv& arsiv, const QString& uye, ic::Ortam& ortam) {
    // Without a style sheet tarih_stili stays empty, and numeric cells then stay plain numbers.
    if (uye.isEmpty() || !arsiv.var_mi(uye)) return;
    QByteArray xml = arsiv.oku(uye);
    pugi::xml_document belge;
    ic::xml_coz(belge, xml, uye);
    const auto kok = belge.document_element();
    std::unordered_map<int, QString> bicimler;
    for (auto b = cocuk(kok, "numFmts").first_child(); b; b = b.next_sibling())
        bicimler[b.attribute("numFmtId").as_int()] = utf8(b.attribute("formatCode").value());
    for (auto xf = cocuk(kok, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        // A cell's "s" attribute is a position in tarih_stili, so exactly one entry is pushed per
        // <xf>, in file order. Skipping or adding one would shift the date flag of each later
        // style.
        if (yerel_ad(xf) != "xf") continue;
        const int no = xf.attribute("numFmtId").as_int();
        const auto b = bicimler.find(no);
        // Ids with no format code in the file pass an empty string, leaving only the id to judge
        // by.
        ortam.tarih_stili.push_back(ic::tarih_bicimi_mi(no, b == bicimler.end() ? QString() : b->second));
    }
}

Hucre tarihe_cevir(double deger, bool tarih_1904) {
    static constexpr long long GUN_MS = 86'400'000;
    // Rounding down rather than towards zero keeps the time part non-negative: -0.25 becomes day
    // -1 plus 0.75 of a day.
    double gun = std::floor(deger);
    long long ms = std::llround((deger - gun) * GUN_MS);
    // Rounding to milliseconds can reach a full day, which is not a valid QTime. For
    // 1.999999999999 the fraction rounds to 86400000, so the result is day 2 at midnight.
    if (ms >= GUN_MS) {
        gun += 1;
        ms -= GUN_MS;
    }
    // A value within day 0 is a bare time of day. This comes after the carry, so a value that
    // rounds up to 1 becomes a date instead.
    if (deger >= 0 && gun == 0) return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    // The 1900 system counts a 29 February 1900 that never was.
    if (!tarih_1904 && deger > 0 && deger < 60) gun += 1;
    // The 1899 base is right from serial 61 on (1 March 1900); smaller positive ones need the
    // extra day above. Serial 1 becomes 2 and gives 1 January 1900, 59 becomes 60 and gives 28
    // February, and 60 itself, left as it is, gives 28 February too.
    const QDate baslangic = tarih_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return QDateTime(baslangic.addDays(static_cast<qint64>(gun)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

Hucre sayi_coz(std::string_view metin) {
    // Whole numbers stay exact as long long, so "12" is an integer but "12.0" and "1e3" are
    // doubles. An integer too large for long long fails here and is read as a double below.
    if (metin.find_first_of(".eE") == std::string_view::npos) {
        long long tam = 0;
        const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), tam);
        if (hata == std::errc() && son == metin.data() + metin.size()) return tam;
    }
    double kesirli = 0;
    const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), kesirli);
    // The whole text must be consumed. Trailing characters, spaces or an empty text end in the
    // exception.
    if (hata == std::errc() && son == metin.data() + metin.size()) return kesirli;
    throw XlsxHatasi(u"sayı hücresi okunamadı: %1"_s.arg(QString::fromUtf8(metin.data(), static_cast<qsizetype>(metin.size()))));
}

// Formula text together with the cell it was written for; the cells sharing it are shifted by
// their distance from yer.
struct OrtakFormul {
    QString metin;
    ic::Konum yer;
};

}  // namespace

namespace ic {

QString formul_kaydir(const QString& formul, int satir_farki, int sutun_farki) {
    QString sonuc;
    const qsizetype n = formul.size();
    const auto harf = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const auto rakam = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto ad_parcasi = [&](QChar c) { return harf(c) || rakam(c) || c == u'_' || c == u'.'; };
    // Scans left to right, copying all but the cell references unchanged. With 2 rows and 1
    // column, "A1+$B2" becomes "B3+$B4": the dollar sign holds the column while the row still
    // moves.
    for (qsizetype i = 0; i < n;) {
        const QChar c = formul[i];
        if (c == u'"' || c == u'\'') {  // a text or a quoted sheet name, copied whole
            // A doubled quote is an escape inside the text, so the scan steps over both and stops
            // at a single one. "A1" within quotes is therefore never shifted. An unclosed quote
            // copies the rest of the formula.
            qsizetype j = i + 1;
            while (j < n && !(formul[j] == c && (j + 1 >= n || formul[j + 1] != c))) j += formul[j] == c ? 2 : 1;
            sonuc += formul.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // A reference can start only where no name or number is running. In "1E5" the E follows a
        // digit, so E5 is not taken for a cell.
        if ((c == u'$' || harf(c)) && (i == 0 || !ad_parcasi(formul[i - 1]))) {
            qsizetype j = i;
            const bool sutun_sabit = formul[j] == u'$';
            if (sutun_sabit) ++j;
            const qsizetype harf_basi = j;
            while (j < n && harf(formul[j]) && j - harf_basi < 3) ++j;
            const qsizetype harf_sonu = j;
            const bool satir_sabit = j < n && formul[j] == u'$';
            if (satir_sabit) ++j;
            const qsizetype rakam_basi = j;
            while (j < n && rakam(formul[j])) ++j;
            // Needs letters and digits, and nothing after them that would continue a name or open
            // a call. "LOG10(" fails on the bracket and is copied as a function name.
            const bool baglanti = harf_sonu > harf_basi && j > rakam_basi &&
                                  (j >= n || (!ad_parcasi(formul[j]) && formul[j] != u'('));
            if (baglanti) {
                // konum_coz reads a full cell name, so a dummy row 1 is appended and only the
                // column is used.
                const auto k = konum_coz(formul.mid(harf_basi, harf_sonu - harf_basi).toStdString() + "1");
                const int satir = formul.mid(rakam_basi, j - rakam_basi).toInt();
                const int yeni_sutun = sutun_sabit ? k.sutun : k.sutun + sutun_farki;
                const int yeni_satir = satir_sabit ? satir : satir + satir_farki;
                // A shift that would leave the sheet at the top or left falls through, and the
                // reference is copied as written.
                if (k.sutun > 0 && yeni_sutun > 0 && yeni_satir > 0) {
                    sonuc += (sutun_sabit ? u"$"_s : QString()) + sutun_harfi(yeni_sutun) +
                             (satir_sabit ? u"$"_s : QString()) + QString::number(yeni_satir);
                    i = j;
                    continue;
                }
            }
            while (j > i + 1 && j < n && ad_parcasi(formul[j])) ++j;  // the rest of a name
            // Copies the name just scanned, and moves at least one character so that the loop
            // ends.
            sonuc += formul.mid(i, std::max<qsizetype>(j - i, 1));
            i += std::max<qsizetype>(j - i, 1);
            continue;
        }
        sonuc += c;
        ++i;
    }
    return sonuc;
}

namespace {

// Whether an element's name is `ad`, with or without a namespace prefix.
bool ad_mi(const char* ad_, std::string_view ad) {
    // Tries the plain name first and looks for a colon only if that fails, as this runs for each
    // row, cell and cell child.
    size_t i = 0;
    while (i < ad.size() && ad_[i] == ad[i]) ++i;
    if (i == ad.size() && ad_[i] == 0) return true;
    const char* iki_nokta = std::strchr(ad_, ':');
    return iki_nokta && std::string_view(iki_nokta + 1) == ad;
}

}  // namespace

std::vector<Satir> satirlari_al(const pugi::xml_document& sayfa, const Ortam& ortam, Okuma kip) {
    std::vector<Satir> satirlar;
    // Shared formulas by their "si" id, for this sheet only. The cell holding the text has to come
    // before those that refer to it.
    std::unordered_map<std::string, OrtakFormul> ortak;
    qsizetype genislik = 0;
    int satir_no = 0;
    // The stated extent only saves reallocations; the cells decide.
    const std::string_view boyut = cocuk(sayfa.document_element(), "dimension").attribute("ref").value();
    // Takes the bottom-right corner: "D20" from "A1:D20", or the whole text when there is no
    // colon.
    const auto son = konum_coz(boyut.substr(boyut.find(':') == std::string_view::npos ? 0 : boyut.find(':') + 1));
    // The caps keep a wildly large stated extent from reserving huge amounts of memory before a
    // single cell is read.
    const auto tahmin = static_cast<size_t>(std::min(son.sutun, 1024));
    satirlar.reserve(static_cast<size_t>(std::min(son.satir, 1 << 20)));
    for (auto row = cocuk(sayfa.document_element(), "sheetData").first_child(); row; row = row.next_sibling()) {
        if (!ad_mi(row.name(), "row")) continue;
        const int r = row.attribute("r").as_int();
        // A row without a number follows the one before it: after r="3" comes 4.
        satir_no = r > 0 ? r : satir_no + 1;
        int sutun = 0;
        for (auto c = row.first_child(); c; c = c.next_sibling()) {
            if (!ad_mi(c.name(), "c")) continue;
            // One pass over the attributes and the children.
            std::string_view ref, t;
            // A cell without "s" uses style 0, which may itself be a date style.
            unsigned long long s = 0;
            for (auto a = c.first_attribute(); a; a = a.next_attribute()) {
                const char* ad = a.name();
                if (ad[0] == 'r' && ad[1] == 0) ref = a.value();
                else if (ad[0] == 't' && ad[1] == 0) t = a.value();
                else if (ad[0] == 's' && ad[1] == 0) s = a.as_ullong();
            }
            pugi::xml_node f, v, is;
            for (auto x = c.first_child(); x; x = x.next_sibling()) {
                const char* ad = x.name();
                if (ad_mi(ad, "v")) v = x;
                else if (ad_mi(ad, "f")) f = x;
                else if (ad_mi(ad, "is")) is = x;
            }
            const auto k = konum_coz(ref);
            // The cell's own reference wins over counting and over the row's number; without one,
            // the cell goes right of the previous one.
            sutun = k.sutun > 0 ? k.sutun : sutun + 1;
            const int satir = k.satir > 0 ? k.satir : satir_no;
            // Rows skipped in the file become empty rows here. The resize can move the rows, so
            // the reference to the target is taken only afterwards.
            if (static_cast<qsizetype>(satirlar.size()) < satir) satirlar.resize(static_cast<size_t>(satir));
            Satir& hedef = satirlar[static_cast<size_t>(satir - 1)];
            if (hedef.empty()) hedef.reserve(tahmin);
            if (static_cast<qsizetype>(hedef.size()) < sutun) hedef.resize(static_cast<size_t>(sutun));
            genislik = std::max<qsizetype>(genislik, sutun);

            Hucre deger;
            // In formula mode the formula replaces the stored result; cells without one are still
            // read as typed values below.
            if (kip == Okuma::formuller && f) {
                QString metin = utf8(f.child_value());
                if (std::string_view(f.attribute("t").value()) == "shared") {
                    const std::string si = f.attribute("si").value();
                    if (!metin.isEmpty()) {
                        ortak[si] = {metin, {satir, sutun}};
                    } else if (const auto o = ortak.find(si); o != ortak.end()) {
                        // If B2 holds "A2*2" and B5 shares it, the offset is 3 rows and 0 columns,
                        // giving "A5*2".
                        metin = formul_kaydir(o->second.metin, satir - o->second.yer.satir, sutun - o->second.yer.sutun);
                    }
                }
                deger = u"="_s + metin;
            } else if (t == "inlineStr") {
                // Tested before the check for a missing <v>, since inline text sits in <is>. A
                // cell with neither keeps the default Hucre.
                deger = dize_metni(is);
            } else if (!v) {
            } else if (t == "s") {
                // An empty <v> yields the largest value, so it fails the range check like any
                // other index past the end.
                const auto i = v.text().as_ullong(~0ull);
                if (i >= ortam.paylasilan.size()) throw XlsxHatasi(u"%1 hücresinin paylaşılan metni yok"_s.arg(hucre_adi(satir, sutun)));
                deger = ortam.paylasilan[i];
            } else if (t == "b") {
                deger = std::string_view(v.child_value()) == "1" || std::string_view(v.child_value()) == "true";
            } else if (t == "e" || t == "str") {
                deger = utf8(v.child_value());
            } else if (t == "d") {
                // Text that is not an ISO date gives an invalid QDateTime, not an exception.
                deger = QDateTime::fromString(utf8(v.child_value()), Qt::ISODateWithMs);
            } else {
                deger = sayi_coz(v.child_value());
                // The number format alone makes a number a date: 45000.5 in a date style is noon
                // on 15 March 2023. A style index past the end leaves the number as it is.
                if (s < ortam.tarih_stili.size() && ortam.tarih_stili[s]) {
                    const double d = deger.tamsayi() ? static_cast<double>(*deger.tamsayi()) : *deger.kesirli();
                    deger = tarihe_cevir(d, ortam.tarih_1904);
                }
            }
            // If two cells claim the same place, the later one wins.
            hedef[static_cast<size_t>(sutun - 1)] = std::move(deger);
        }
    }
    // Pads the rows to the widest one, so callers get a rectangle and can index any column in any
    // row.
    for (Satir& s : satirlar) s.resize(static_cast<size_t>(genislik));
    return satirlar;
}

}  // namespace ic

Okuyucu::Okuyucu(const QString& yol) : yapi_(std::make_unique<Yapi>(yol)) {
    Yapi& y = *yapi_;
    // The empty member name asks for the package's own relationships, which lead to the workbook.
    y.kitap_uyesi = ture_gore(iliskiler(y.arsiv, u""_s), u"/officeDocument", u"xl/workbook.xml"_s);
    QByteArray xml = y.arsiv.oku(y.kitap_uyesi);
    pugi::xml_document kitap;
    ic::xml_coz(kitap, xml, y.kitap_uyesi);
    const auto kok = kitap.document_element();
    if (yerel_ad(kok) != "workbook") throw XlsxHatasi(u"çalışma kitabı bulunamadı"_s);
    const std::string_view t1904 = cocuk(kok, "workbookPr").attribute("date1904").value();
    y.ortam.tarih_1904 = t1904 == "1" || t1904 == "true";

    const auto iliski = iliskiler(y.arsiv, y.kitap_uyesi);
    for (auto s = cocuk(kok, "sheets").first_child(); s; s = s.next_sibling()) {
        if (yerel_ad(s) != "sheet") continue;
        const auto i = iliski.find(nitelik(s, "id"));
        // Sheets of other types, such as chart sheets, are left out. Names and members are added
        // together, so one index serves both and counts worksheets only.
        if (i == iliski.end() || !i->second.tur.endsWith(u"/worksheet")) continue;
        y.adlar << utf8(s.attribute("name").value());
        y.uyeler << i->second.hedef;
    }
    stilleri_oku(y.arsiv, y.stil_uyesi = ture_gore(iliski, u"/styles", u"xl/styles.xml"_s), y.ortam);
    const QString dizeler = ture_gore(iliski, u"/sharedStrings", u"xl/sharedStrings.xml"_s);
    // A workbook may have no shared strings; the table then stays empty, and a cell that refers to
    // it makes satirlar throw.
    if (y.arsiv.var_mi(dizeler)) {
        QByteArray dz = y.arsiv.oku(dizeler);
        pugi::xml_document belge;
        ic::xml_coz(belge, dz, dizeler);
        for (auto si = belge.document_element().first_child(); si; si = si.next_sibling())
            if (yerel_ad(si) == "si") y.ortam.paylasilan.push_back(dize_metni(si));
    }
}

// Defined here, where Yapi is a complete type, as unique_ptr needs that to delete it.
Okuyucu::~Okuyucu() = default;

const QStringList& Okuyucu::sayfa_adlari() const { return yapi_->adlar; }
const Arsiv& Okuyucu::arsiv() const { return yapi_->arsiv; }
const QString& Okuyucu::sayfa_uyesi(qsizetype sayfa) const { return yapi_->uyeler.at(sayfa); }

// The sheet is read and parsed anew on each call, and nothing is cached. Dates and shared texts
// rely on the ortam filled by the constructor.
std::vector<Satir> Okuyucu::satirlar(qsizetype sayfa, Okuma kip) const {
    const QString& uye = yapi_->uyeler.at(sayfa);
    QByteArray xml = yapi_->arsiv.oku(uye);
    pugi::xml_document belge;
    ic::xml_coz(belge, xml, uye);
    return ic::satirlari_al(belge, yapi_->ortam, kip);
}

}  // namespace zm::xlsx
