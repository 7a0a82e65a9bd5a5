// Changing cells of another program's workbook in place: only what changes is rewritten.

#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx_ic.h"

#include <charconv>
#include <set>
#include <sstream>

using namespace Qt::StringLiterals;

namespace zm::xlsx {
namespace {

using ic::cocuk;
using ic::yerel_ad;

// Edits cells inside the parsed XML of a workbook and writes the result to a target archive, where
// members that were not touched are copied across. A sheet is parsed and its rows indexed when
// first asked for, then stays cached in Durum together with its change flag. A write finds or
// makes the row and the cell, clears the old content, puts in the value, picks a style and marks
// the sheet. Saving serialises the marked members, requests recalculation and drops the
// calculation chain once a formula has been removed. Reading serialises the cached tree too, so it
// sees writes not yet saved.
struct Uye {
    QString ad;
    QByteArray xml;  // the parsed document points into it
    // Declared after `xml` so that it is destroyed first and the tree does not outlive the buffer
    // its strings point into.
    pugi::xml_document belge;
    bool degisti = false;
    // A sheet's cell area and its rows by number: thousands of writes into a sheet of thousands of
    // rows must not each walk it from the top.
    pugi::xml_node veri;
    std::map<int, pugi::xml_node> satirlar;
};

// Raw format adds no indentation, which would otherwise become new text between the elements. The
// declaration can be left out because XML without one is read as UTF-8, the encoding written here.
QByteArray yazi(const pugi::xml_document& belge) {
    std::ostringstream akis;
    belge.save(akis, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string metin = akis.str();
    return QByteArray(metin.data(), static_cast<qsizetype>(metin.size()));
}

// A new element beside `komsu`, named with the prefix of `komsu`'s own name.
std::string onekli(const pugi::xml_node& komsu, const char* ad) {
    // Beside "x:row", the name "c" becomes "x:c"; beside a plain "row" it stays "c". Without the
    // prefix, the new element would fall outside the namespace its neighbours are in.
    const std::string_view tam = komsu.name();
    const size_t i = tam.find(':');
    return i == std::string_view::npos ? std::string(ad) : std::string(tam.substr(0, i + 1)) + ad;
}

QString sayi_metni(double d) {
    // to_chars gives the shortest text that reads back as the same double, whatever the locale:
    // 0.1 stays "0.1". That text has at most 24 characters, so it fits the buffer.
    char tampon[32];
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, d);
    return QString::fromLatin1(tampon, son - tampon);
}

// The patcher finds a cell by its row element and its place among that row's cells, the cell reader
// by the numbers alone, a later cell of the same place replacing an earlier one. Where the two
// could differ, a cell written would not be the cell read back: such a sheet is refused, naming
// it. Otherwise its rows are indexed.
void satirlari_dizinle(Uye& uye, const QString& sayfa) {
    const QString yer = u"%1 sayfası"_s.arg(sayfa);
    const auto reddet = [&](const QString& neden) {
        return XlsxHatasi(
            u"%1 sayfasında %2; yazılan değer okunan değer olmayabilir, sayfaya yazılmaz"_s.arg(sayfa, neden));
    };
    for (auto x = uye.belge.document_element().first_child(); x; x = x.next_sibling()) {
        if (yerel_ad(x) != "sheetData") continue;
        if (uye.veri) throw reddet(u"birden çok hücre alanı var"_s);
        uye.veri = x;
    }
    if (!uye.veri) throw XlsxHatasi(u"%1 bölümünde hücre alanı yok"_s.arg(uye.ad));
    int r = 0;
    for (auto x = uye.veri.first_child(); x; x = x.next_sibling()) {
        if (yerel_ad(x) != "row") continue;
        r = ic::satir_numarasi(x.attribute("r").value(), r, yer);
        if (!uye.satirlar.try_emplace(r, x).second) throw reddet(u"%1. satır iki kez var"_s.arg(r));
        // A row placed before one without a number would change that one's number.
        if (!x.attribute("r")) x.append_attribute("r") = r;
        // A cell with a reference sets its own column, one without takes the place after the cell
        // before it: B, none, E count as 2, 3, 5. B, none, C would give 3 twice and is refused.
        // hucre_dugumu and ortak_formulu_dagit count in the same way and must stay in step with
        // this loop.
        int s = 0;
        for (auto c = x.first_child(); c; c = c.next_sibling()) {
            if (yerel_ad(c) != "c") continue;
            const auto k = ic::hucre_konumu(c.attribute("r").value());
            if (k.satir > 0 && k.satir != r)
                throw reddet(u"%1 hücresi %2. satırın içinde"_s.arg(hucre_adi(k.satir, k.sutun)).arg(r));
            if (k.sutun > 0 && k.sutun <= s)
                throw reddet(u"%1 hücresi sırasız ya da iki kez var"_s.arg(hucre_adi(r, k.sutun)));
            s = k.sutun > 0 ? k.sutun : s + 1;
        }
    }
}

// The row numbered `satir`, made where missing, kept in row order.
pugi::xml_node satir_dugumu(Uye& uye, int satir) {
    pugi::xml_node row, veri = uye.veri;
    // lower_bound finds the row itself or the first one after it. With rows 2 and 7 present,
    // writing row 5 stops at 7 and inserts before it, while writing row 9 finds nothing and
    // appends.
    if (const auto i = uye.satirlar.lower_bound(satir); i != uye.satirlar.end() && i->first == satir) {
        row = i->second;
    } else {
        row = i != uye.satirlar.end() ? veri.insert_child_before(onekli(veri, "row").c_str(), i->second)
                                      : veri.append_child(onekli(veri, "row").c_str());
        row.append_attribute("r") = satir;
        // The new row has to enter the index at once, or the next write to it would make a second
        // row with the same number.
        uye.satirlar.emplace_hint(i, satir, row);
    }
    row.remove_attribute("spans");  // a hint only, stale once a cell is added
    return row;
}

// The row's cell in column `sutun`, made where missing, kept in column order.
pugi::xml_node hucre_dugumu(pugi::xml_node row, int satir, int sutun) {
    pugi::xml_node c;
    int s = 0;
    for (auto x = row.first_child(); x; x = x.next_sibling()) {
        if (yerel_ad(x) != "c") continue;
        const auto k = ic::hucre_konumu(x.attribute("r").value());
        s = k.sutun > 0 ? k.sutun : s + 1;
        if (s == sutun) c = x;
        // The first cell at or past the column ends the search: with A, B and E present, column 4
        // stops at E and the new cell goes before it. Such a gap can only stand before a cell that
        // carries its own reference, so the insertion does not shift cells placed by counting.
        if (s >= sutun) {
            if (s > sutun) c = row.insert_child_before(onekli(row, "c").c_str(), x);
            break;
        }
    }
    if (!c) c = row.append_child(onekli(row, "c").c_str());
    // The reference is written even on a cell that was found, so one that had its place only by
    // counting now states it.
    const std::string ad = hucre_adi(satir, sutun).toStdString();
    (c.attribute("r") ? c.attribute("r") : c.prepend_attribute("r")) = ad.c_str();
    return c;
}

// Writes `deger` into the emptied cell; the built-in number format a date or time needs, -1 for
// other values.
int deger_yaz(pugi::xml_node c, const Hucre& deger, bool tarih_1904) {
    using T = Hucre::Tur;
    QString sayi;
    int tarih_bicimi = -1;
    switch (deger.tur()) {
    case T::bos: break;
    case T::metin: {
        // The text is kept in the cell itself, so the workbook's shared string table needs no new
        // entry and its member is not rewritten.
        c.append_attribute("t") = "inlineStr";
        const QString m = *deger.metin();
        pugi::xml_node t = c.append_child(onekli(c, "is").c_str()).append_child(onekli(c, "t").c_str());
        // Without this attribute a reader may drop spaces at the ends of the text or treat line
        // breaks as mere layout.
        if (m != m.trimmed() || m.contains(u'\n')) t.append_attribute("xml:space") = "preserve";
        std::string kacisli;
        ic::metin_yaz(m.toUtf8().toStdString(), kacisli, false);
        t.text() = kacisli.c_str();
        break;
    }
    case T::tamsayi: sayi = QString::number(*deger.tamsayi()); break;
    case T::kesirli: sayi = sayi_metni(*deger.kesirli()); break;
    // The decimal's own text is used rather than a double, which could round its last digits.
    case T::ondalik: sayi = QString::fromStdString(deger.ondalik()->duz_metin()); break;
    case T::dogruluk:
        c.append_attribute("t") = "b";
        sayi = *deger.dogruluk() ? u"1"_s : u"0"_s;
        break;
    case T::tarih:
    case T::tarih_saat:
    case T::saat: {
        const QDateTime an = deger.tarih()  ? QDateTime(*deger.tarih(), QTime(0, 0))
                             : deger.saat() ? QDateTime(QDate(1899, 12, 30), *deger.saat())
                                            : *deger.tarih_saat();
        // Day 0 of the date system in use. The same date has a number 1462 higher when counted
        // from 1899 than when counted from 1904.
        const QDate baslangic = tarih_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        qint64 gun = baslangic.daysTo(an.date());
        // The 1900 system counts a 29 February 1900 that did not exist, so dates before 1 March
        // 1900 are one lower than the plain distance from the start. 1 January 1900 is 2 days away
        // and becomes 1, 28 February is 60 away and becomes 59, and 1 March keeps 61.
        if (!tarih_1904 && gun > 0 && gun < 61 && !deger.saat()) gun -= 1;
        // The whole part is the day, the fraction the share of the day gone by: noon on 1 January
        // 2024 is 45292.5 in the 1900 system.
        sayi = sayi_metni(static_cast<double>(gun) + an.time().msecsSinceStartOfDay() / 86'400'000.0);
        // Built-in format ids: 14 for a date, 21 for a time of day, 22 for both together. They
        // need no entry of their own among the workbook's number formats.
        tarih_bicimi = deger.tarih() ? 14 : deger.saat() ? 21 : 22;
        break;
    }
    }
    // An empty value and a text leave `sayi` empty and get no value element; a text already has
    // its inline string.
    if (!sayi.isEmpty()) c.append_child(onekli(c, "v").c_str()).text() = sayi.toUtf8().constData();
    return tarih_bicimi;
}

// The sheet's stated extent grows with the cell.
void boyutu_genislet(pugi::xml_node kok, int satir, int sutun) {
    pugi::xml_node boyut = cocuk(kok, "dimension");
    if (!boyut) return;
    const QString ref = QString::fromUtf8(boyut.attribute("ref").value());
    const QStringList uclar = ref.split(u':');
    const auto ilk = ic::konum_coz(uclar.first().toStdString());
    const auto son = ic::konum_coz(uclar.last().toStdString());
    // A range such as "B2:D5" becomes "B2:F5" when F3 is written. A single cell is both the first
    // and the last corner, as split then returns one part. A reference that does not parse gives
    // zeros and is left as it stands.
    if (ilk.satir > 0 && son.satir > 0) {
        const QString yeni = hucre_adi(std::min(ilk.satir, satir), std::min(ilk.sutun, sutun)) + u':' +
                             hucre_adi(std::max(son.satir, satir), std::max(son.sutun, sutun));
        boyut.attribute("ref") = yeni.toUtf8().constData();
    }
}

}  // namespace

// What one Yama keeps between calls: the opened workbook and the members parsed so far. All writes
// go into these trees; the source archive is only read.
struct Yama::Durum {
    explicit Durum(const QString& yol) : okuyucu(yol) {}
    Okuyucu okuyucu;
    // By sheet index. A map does not move its elements, so the references handed out by `sayfa`
    // stay valid while further sheets are loaded.
    std::map<qsizetype, Uye> sayfalar;
    std::optional<Uye> stiller;
    // Neither flag is cleared by saving. Every save starts again from the source archive, so
    // recalculation and the removal of the chain must be repeated in each target.
    bool degisti = false;
    bool formul_silindi = false;

    Okuyucu::Yapi& yapi() { return *okuyucu.yapi_; }

    // Fills `uye` where it lies. The bytes must be stored in it before parsing, because the tree
    // keeps pointing into them.
    Uye& yukle(Uye& uye, const QString& ad) {
        uye.ad = ad;
        uye.xml = yapi().arsiv.oku(ad);
        ic::xml_coz(uye.belge, uye.xml, ad);
        return uye;
    }

    Uye& sayfa(qsizetype sira) {
        const QString& ad = yapi().uyeler.at(sira);
        auto [i, yeni] = sayfalar.try_emplace(sira);
        if (yeni) {
            try {
                satirlari_dizinle(yukle(i->second, ad), yapi().adlar.at(sira));
            } catch (...) {
                // A sheet that failed to parse or was refused must not stay in the map, or the
                // next call would find it there and use it without a complete index.
                sayfalar.erase(i);
                throw;
            }
        }
        return i->second;
    }

    pugi::xml_node stil_koku() {
        // The style member is parsed on first need, so a patch that sets no format neither reads
        // nor rewrites it.
        if (!stiller) {
            if (yapi().stil_uyesi.isEmpty() || !yapi().arsiv.var_mi(yapi().stil_uyesi))
                throw XlsxHatasi(u"biçim bölümü yok; hücreye sayı biçimi verilemez"_s);
            stiller.emplace();
            yukle(*stiller, yapi().stil_uyesi);
        }
        return stiller->belge.document_element();
    }

    int bicim_no(const QString& bicim) {
        // A built-in format has a fixed id and is not listed in the workbook. For others an entry
        // with the same code is reused before a new one is made.
        if (const auto y = yerlesik_bicim(bicim)) return *y;
        pugi::xml_node kok = stil_koku();
        pugi::xml_node bicimler = cocuk(kok, "numFmts");
        // Custom ids start at 164, as the lower ones are reserved for built-in formats. With no
        // entries the new id is 164; with 170 as the highest it is 171.
        int en_buyuk = 163;
        for (auto b = bicimler.first_child(); b; b = b.next_sibling()) {
            if (QString::fromUtf8(b.attribute("formatCode").value()) == bicim) return b.attribute("numFmtId").as_int();
            en_buyuk = std::max(en_buyuk, b.attribute("numFmtId").as_int());
        }
        // The schema wants the number formats as the first child of the style sheet, hence
        // prepended.
        if (!bicimler) bicimler = kok.prepend_child(onekli(kok, "numFmts").c_str());
        auto b = bicimler.append_child(onekli(kok, "numFmt").c_str());
        b.append_attribute("numFmtId") = en_buyuk + 1;
        b.append_attribute("formatCode") = bicim.toUtf8().constData();
        say(bicimler);
        stiller->degisti = true;
        return en_buyuk + 1;
    }

    static void say(pugi::xml_node liste) {
        int n = 0;
        // Only elements count; comments or text between them would make the stated number too
        // high.
        for (auto c = liste.first_child(); c; c = c.next_sibling()) n += c.type() == pugi::node_element;
        (liste.attribute("count") ? liste.attribute("count") : liste.append_attribute("count")) = n;
    }

    // The style index of `stil` with its number format replaced by `no`; each pair is looked up once.
    std::map<std::pair<unsigned, int>, unsigned> bicimli_stiller;
    unsigned bicimli_stil(unsigned stil, int no, bool tarih) {
        if (const auto i = bicimli_stiller.find({stil, no}); i != bicimli_stiller.end()) return i->second;
        const unsigned bulunan = bicimli_stil_bul(stil, no, tarih);
        bicimli_stiller.emplace(std::pair{stil, no}, bulunan);
        return bulunan;
    }

    // Copies the style, changes the number format in the copy, and returns the index of an
    // existing style that prints the same; otherwise the copy is appended. Cells refer to styles
    // by position, so existing entries must not be moved, removed or altered.
    unsigned bicimli_stil_bul(unsigned stil, int no, bool tarih) {
        pugi::xml_node kok = stil_koku();
        pugi::xml_node xfs = cocuk(kok, "cellXfs");
        if (!xfs) throw XlsxHatasi(u"biçim bölümünde hücre biçimleri yok"_s);
        std::vector<pugi::xml_node> liste;
        for (auto x = xfs.first_child(); x; x = x.next_sibling())
            if (x.type() == pugi::node_element) liste.push_back(x);
        pugi::xml_document gecici;
        // An index past the end of the list has no style to copy, so a bare one is started and the
        // loop below fills in its references.
        pugi::xml_node aday =
            stil < liste.size() ? gecici.append_copy(liste[stil]) : gecici.append_child(onekli(kok, "xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            if (!aday.attribute(a)) aday.append_attribute(a) = 0;
        aday.attribute("numFmtId") = no;
        (aday.attribute("applyNumberFormat") ? aday.attribute("applyNumberFormat")
                                             : aday.append_attribute("applyNumberFormat")) = 1;
        std::ostringstream a_yazi;
        aday.print(a_yazi, "", pugi::format_raw);
        // The comparison is of printed text, so attribute order counts: a style equal in meaning
        // but written differently is not matched, and a new one is appended.
        for (unsigned i = 0; i < liste.size(); ++i) {
            std::ostringstream y;
            liste[i].print(y, "", pugi::format_raw);
            if (y.str() == a_yazi.str()) return i;
        }
        xfs.append_copy(aday);
        say(xfs);
        stiller->degisti = true;
        // Keeps the date flags in step with the list of styles. With 12 styles the flags are
        // brought to 12 and the new one becomes number 12, so the reader and later writes know
        // whether it shows a date.
        yapi().ortam.tarih_stili.resize(liste.size());
        yapi().ortam.tarih_stili.push_back(tarih);
        return static_cast<unsigned>(liste.size());
    }

    // Empties the cell of its formula (a shared one handed on), value and type.
    void eskisini_sil(pugi::xml_node c, const Uye& uye, int satir, int sutun) {
        if (const pugi::xml_node f = cocuk(c, "f")) {
            // Only the cell with the range holds the text of a shared formula. It must be handed
            // on while that element is still in the tree, before the removal below.
            if (std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref"))
                ortak_formulu_dagit(uye, f, satir, sutun);
            c.remove_child(f);
            formul_silindi = true;
        }
        for (const char* eski : {"v", "is"})
            if (const pugi::xml_node n = cocuk(c, eski)) c.remove_child(n);
        // The type and the metadata indexes belonged to the old value and would misdescribe the
        // new one. The style is kept.
        for (const char* eski : {"t", "cm", "vm"}) c.remove_attribute(eski);
    }

    // The cell's style with the number format asked for, or with the date format its value needs
    // unless its style already shows a date.
    void bicim_ver(pugi::xml_node c, const QString& sayi_bicimi, int tarih_bicimi) {
        const unsigned stil = c.attribute("s").as_uint(0);
        const auto& tarih_stili = yapi().ortam.tarih_stili;
        int no = -1;
        bool tarih = false;
        if (!sayi_bicimi.isEmpty()) {
            no = bicim_no(sayi_bicimi);
            tarih = ic::tarih_bicimi_mi(no, yerlesik_bicim(sayi_bicimi) ? QString() : sayi_bicimi);
        } else if (tarih_bicimi >= 0 && !(stil < tarih_stili.size() && tarih_stili[stil])) {
            no = tarih_bicimi;
            tarih = true;
        }
        if (no < 0) return;
        const unsigned yeni = bicimli_stil(stil, no, tarih);
        // A cell without the attribute has style 0, so the default needs none.
        if (yeni == 0)
            c.remove_attribute("s");
        else
            (c.attribute("s") ? c.attribute("s") : c.append_attribute("s")) = yeni;
    }

    // A shared formula whose first cell loses its formula lives on in the other cells as their own.
    void ortak_formulu_dagit(const Uye& uye, const pugi::xml_node& f, int satir, int sutun) {
        const std::string si = f.attribute("si").value();
        const QString metin = QString::fromUtf8(f.child_value());
        for (const auto& [r, row] : uye.satirlar) {
            int c = 0;
            for (auto hucre = row.first_child(); hucre; hucre = hucre.next_sibling()) {
                if (yerel_ad(hucre) != "c") continue;
                const auto k = ic::hucre_konumu(hucre.attribute("r").value());
                c = k.sutun > 0 ? k.sutun : c + 1;
                pugi::xml_node g = cocuk(hucre, "f");
                // Skips the cell being emptied, ordinary formulas and members of other shared
                // groups, which `si` tells apart.
                if (!g || g == f || std::string_view(g.attribute("t").value()) != "shared" ||
                    g.attribute("si").value() != si)
                    continue;
                g.remove_attribute("t");
                g.remove_attribute("si");
                g.remove_attribute("ref");
                // The text moves by the distance from the first cell: A1*2 shared from B1 becomes
                // A4*2 in B4, three rows down and no columns across.
                g.text() = ic::formul_kaydir(metin, r - satir, c - sutun).toUtf8().constData();
            }
        }
    }
};

Yama::Yama(const QString& yol) : durum_(std::make_unique<Durum>(yol)) {}
Yama::~Yama() = default;

const QStringList& Yama::sayfa_adlari() const { return durum_->okuyucu.sayfa_adlari(); }

Satirlar Yama::satirlar(qsizetype sayfa) const {
    // The changed tree goes through the one cell reader, so both give the same cells.
    const Uye& uye = durum_->sayfa(sayfa);
    const QByteArray xml = yazi(uye.belge);
    return ic::satirlari_oku(ic::bellekten(xml), uye.ad, sayfa_adlari().at(sayfa), durum_->yapi().ortam,
                             Okuma::formuller);
}

int Yama::son_satir(qsizetype sayfa) const {
    const auto& satirlar = durum_->sayfa(sayfa).satirlar;
    // Goes from the highest row down to the first that holds a cell element. A cell emptied by a
    // write still counts; a row that has only attributes does not.
    for (auto i = satirlar.crbegin(); i != satirlar.crend(); ++i)
        if (cocuk(i->second, "c")) return i->first;
    return 0;
}

void Yama::yaz(qsizetype sayfa, int satir, int sutun, const Hucre& deger, const QString& sayi_bicimi) {
    // Positions count from 1. The check comes before any sheet is loaded or node made, so a
    // position outside leaves the trees as they were.
    if (satir < 1 || satir > 1'048'576 || sutun < 1 || sutun > 16'384)
        throw DegerHatasi(u"Hücre konumu sayfanın dışında: satır %1, sütun %2"_s.arg(satir).arg(sutun));
    Durum& d = *durum_;
    Uye& uye = d.sayfa(sayfa);
    pugi::xml_node kok = uye.belge.document_element();
    const pugi::xml_node c = hucre_dugumu(satir_dugumu(uye, satir), satir, sutun);
    // The order matters: old content has to go before the new value adds its type and children,
    // and the style comes last because the value decides which date format is needed.
    d.eskisini_sil(c, uye, satir, sutun);
    const int tarih_bicimi = deger_yaz(c, deger, d.yapi().ortam.tarih_1904);
    d.bicim_ver(c, sayi_bicimi, tarih_bicimi);
    boyutu_genislet(kok, satir, sutun);
    uye.degisti = true;
    d.degisti = true;
}

void Yama::kaydet(const QString& hedef) const {
    Durum& d = *durum_;
    std::map<QString, QByteArray> yeni;
    QSet<QString> silinecek;
    for (const auto& [sira, uye] : d.sayfalar)
        if (uye.degisti) yeni[uye.ad] = yazi(uye.belge);
    if (d.stiller && d.stiller->degisti) yeni[d.stiller->ad] = yazi(d.stiller->belge);
    if (d.degisti) {
        // Formulas that read a changed cell are computed again when the workbook opens.
        Uye kitap;
        // The workbook member is parsed afresh from the source for each save and is not cached,
        // since cells are not stored in it.
        d.yukle(kitap, d.yapi().kitap_uyesi);
        pugi::xml_node kok = kitap.belge.document_element();
        pugi::xml_node hesap = cocuk(kok, "calcPr");
        if (!hesap) {
            // The elements that the schema places after calcPr. The new element goes before the
            // first of them found, or at the end, because the order of children is fixed.
            static const std::set<std::string_view> sonrakiler{"oleSize",        "customWorkbookViews", "pivotCaches",
                                                               "smartTagPr",     "smartTagTypes",       "webPublishing",
                                                               "fileRecoveryPr", "webPublishObjects",   "extLst"};
            pugi::xml_node once;
            for (auto x = kok.first_child(); x && !once; x = x.next_sibling())
                if (sonrakiler.contains(yerel_ad(x))) once = x;
            hesap = once ? kok.insert_child_before(onekli(kok, "calcPr").c_str(), once)
                         : kok.append_child(onekli(kok, "calcPr").c_str());
        }
        (hesap.attribute("fullCalcOnLoad") ? hesap.attribute("fullCalcOnLoad")
                                           : hesap.append_attribute("fullCalcOnLoad")) = "1";
        yeni[kitap.ad] = yazi(kitap.belge);
    }
    if (d.formul_silindi) {
        // Excel asks to repair a calculation chain that names a cell without a formula; it
        // rebuilds the chain itself when the member is gone.
        const QString kitap_uyesi = d.yapi().kitap_uyesi;
        const qsizetype bolu = kitap_uyesi.lastIndexOf(u'/');
        // Relationships lie in a "_rels" folder beside their member: "xl/workbook.xml" has
        // "xl/_rels/workbook.xml.rels".
        const QString rels = kitap_uyesi.left(bolu + 1) + u"_rels/"_s + kitap_uyesi.mid(bolu + 1) + u".rels"_s;
        if (d.yapi().arsiv.var_mi(rels)) {
            Uye iliski;
            d.yukle(iliski, rels);
            pugi::xml_node kok = iliski.belge.document_element();
            for (auto x = kok.first_child(); x;) {
                // The next sibling is taken before a removal, as a removed node no longer leads to
                // one.
                const auto sonraki = x.next_sibling();
                if (QString::fromUtf8(x.attribute("Type").value()).endsWith(u"/calcChain")) {
                    silinecek.insert(ic::hedef_yolu(kitap_uyesi, QString::fromUtf8(x.attribute("Target").value())));
                    kok.remove_child(x);
                }
                x = sonraki;
            }
            if (!silinecek.isEmpty()) {
                yeni[rels] = yazi(iliski.belge);
                Uye turler;
                d.yukle(turler, u"[Content_Types].xml"_s);
                pugi::xml_node tk = turler.belge.document_element();
                for (auto x = tk.first_child(); x;) {
                    const auto sonraki = x.next_sibling();
                    // Part names start with a slash and archive names do not: "/xl/calcChain.xml"
                    // is compared as "xl/calcChain.xml". A content type left behind would name a
                    // part that is no longer there.
                    if (silinecek.contains(QString::fromUtf8(x.attribute("PartName").value()).mid(1)))
                        tk.remove_child(x);
                    x = sonraki;
                }
                yeni[turler.ad] = yazi(turler.belge);
            }
        }
    }
    d.yapi().arsiv.yeniden_yaz(hedef, yeni, silinecek);
}

}  // namespace zm::xlsx
