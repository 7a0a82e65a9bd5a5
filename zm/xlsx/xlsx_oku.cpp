// Reading workbooks: structure through workbook.xml and its relationships, then typed cells.

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx_ic.h"

#include <array>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace zm::xlsx {
namespace {

using ic::cocuk;
using ic::yerel_ad;

// The largest sheet the xlsx format allows. satir_numarasi refuses rows past the first limit,
// satirlari_oku will not count on past the second, and formul_kaydir does not take a larger row
// number for a reference.
constexpr int EN_COK_SATIR = 1'048'576;
constexpr int EN_COK_SUTUN = 16'384;

QString utf8(const char* metin) { return QString::fromUtf8(metin); }

// The value of the attribute with this local name ("r:id" → "id").
const char* nitelik(const pugi::xml_node& dugum, std::string_view ad) {
    for (auto a = dugum.first_attribute(); a; a = a.next_attribute()) {
        const char* tam = a.name();
        const char* iki_nokta = std::strchr(tam, ':');
        if ((iki_nokta ? std::string_view(iki_nokta + 1) : std::string_view(tam)) == ad) return a.value();
    }
    // Empty rather than null when nothing matches: the constructor of Okuyucu looks the result up
    // as a std::string key, and building a string from null is undefined.
    return "";
}

// hedef is already resolved against the member that owns the relationship, so it can be passed to
// the archive as it is. tur is a type URI that callers compare by its ending.
struct Iliski {
    QString hedef;
    QString tur;
};

// Relationships of a member, by id; the targets as member paths.
std::unordered_map<std::string, Iliski> iliskiler(const Arsiv& arsiv, const QString& uye) {
    std::unordered_map<std::string, Iliski> sonuc;
    const qsizetype bolu = uye.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For an empty member name lastIndexOf
    // returns -1, which leaves "_rels/.rels", the relationships of the package itself.
    const QString rels = uye.left(bolu + 1) + u"_rels/"_s + uye.mid(bolu + 1) + u".rels"_s;
    if (!arsiv.var_mi(rels)) return sonuc;
    QByteArray xml = arsiv.oku(rels);
    pugi::xml_document belge;
    ic::xml_coz(belge, xml, rels);
    for (auto r = belge.document_element().first_child(); r; r = r.next_sibling()) {
        // An external target lies outside the archive, so it has no member path to resolve.
        if (yerel_ad(r) != "Relationship" || std::string_view(r.attribute("TargetMode").value()) == "External")
            continue;
        sonuc[r.attribute("Id").value()] = {ic::hedef_yolu(uye, utf8(r.attribute("Target").value())),
                                            utf8(r.attribute("Type").value())};
    }
    return sonuc;
}

// Only the ending of the type is compared, since the part of the URI before it differs between the
// transitional and strict forms of the format. The fallback covers a member without usable
// relationships.
QString ture_gore(const std::unordered_map<std::string, Iliski>& iliski, QStringView son, const QString& yedek) {
    for (const auto& [id, i] : iliski)
        if (i.tur.endsWith(son)) return i.hedef;
    return yedek;
}

void stilleri_oku(const Arsiv& arsiv, const QString& uye, ic::Ortam& ortam) {
    // Without a styles member tarih_stili stays empty, and every number cell is then read as a
    // plain number.
    if (uye.isEmpty() || !arsiv.var_mi(uye)) return;
    QByteArray xml = arsiv.oku(uye);
    pugi::xml_document belge;
    ic::xml_coz(belge, xml, uye);
    const auto kok = belge.document_element();
    // The custom formats have to be collected before the cellXfs loop, which looks each style's
    // format number up here.
    std::unordered_map<int, QString> bicimler;
    for (auto b = cocuk(kok, "numFmts").first_child(); b; b = b.next_sibling())
        bicimler[b.attribute("numFmtId").as_int()] = utf8(b.attribute("formatCode").value());
    for (auto xf = cocuk(kok, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        // Only real xf elements may add an entry: a cell names its style by position, so one extra
        // entry would shift all the styles after it.
        if (yerel_ad(xf) != "xf") continue;
        const int no = xf.attribute("numFmtId").as_int();
        const auto b = bicimler.find(no);
        // Built-in formats have no numFmt entry; for them the format text is empty and the number
        // alone decides.
        ortam.tarih_stili.push_back(ic::tarih_bicimi_mi(no, b == bicimler.end() ? QString() : b->second));
    }
}

// Serial numbers of dates a spreadsheet can show: up to 31 December 9999.
constexpr double SON_SERI_GUN = 2'958'466;

// `deger` lies within ±SON_SERI_GUN.
Hucre tarihe_cevir(double deger, bool tarih_1904) {
    static constexpr long long GUN_MS = 86'400'000;
    // Rounding down rather than towards zero keeps the time of day positive: -0.25 becomes day -1
    // and 64,800,000 ms, which is 18:00 on the day before the base date.
    double gun = std::floor(deger);
    long long ms = std::llround((deger - gun) * GUN_MS);
    // Rounding to milliseconds can fill the whole day: 0.9999999999 gives 86,400,000 ms, which is
    // no valid QTime. It is carried over as midnight of the next day.
    if (ms >= GUN_MS) {
        gun += 1;
        ms -= GUN_MS;
    }
    // A serial below one day is a bare time: 0.25 becomes 06:00 without a date. A tiny negative
    // serial that was rounded up to day 0 fails the first test and remains a date with a time.
    if (deger >= 0 && gun == 0) return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    // The 1900 system counts a 29 February 1900 that never was.
    if (!tarih_1904 && deger > 0 && deger < 60) gun += 1;
    // Counting from 30 December 1899 is right from serial 61, 1 March 1900. The earlier serials
    // were moved on by one day above: 1 becomes day 2, 1 January 1900, and 59 becomes day 60, 28
    // February. Serial 60, the day that never was, also lands on 28 February.
    const QDate baslangic = tarih_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return QDateTime(baslangic.addDays(static_cast<qint64>(gun)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// A number cell's stored text: whole when it is written as one, else floating point; none when it
// is no number.
std::optional<Hucre> sayi_coz(std::string_view metin) {
    if (metin.find_first_of(".eE") == std::string_view::npos) {
        long long tam = 0;
        // The whole text must be used up, so "12abc" is no number. An integer too big for long
        // long fails here as well and is tried again as floating point, so 12345678901234567890 is
        // kept approximately.
        const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), tam);
        if (hata == std::errc() && son == metin.data() + metin.size()) return Hucre(tam);
    }
    double kesirli = 0;
    const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), kesirli);
    if (hata == std::errc() && son == metin.data() + metin.size()) return Hucre(kesirli);
    return std::nullopt;
}

// The first cell of a shared formula, which carries the text. Later cells of the group name only
// its index, and their formula is this text moved by their distance from yer.
struct OrtakFormul {
    QString metin;
    ic::Konum yer;
};

}  // namespace

namespace ic {

// Moves the relative references of a formula as a spreadsheet does when a shared formula is
// filled: "A1+$B2" moved by two rows and one column becomes "B3+$B4". The text is scanned once
// without being parsed; whatever is not recognised as a cell reference is copied unchanged.
QString formul_kaydir(const QString& formul, int satir_farki, int sutun_farki) {
    QString sonuc;
    const qsizetype n = formul.size();
    const auto harf = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const auto rakam = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto ad_parcasi = [&](QChar c) { return harf(c) || rakam(c) || c == u'_' || c == u'.'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = formul[i];
        if (c == u'"' || c == u'\'') {  // a text or a quoted sheet name, copied whole
            qsizetype j = i + 1;
            while (j < n && !(formul[j] == c && (j + 1 >= n || formul[j + 1] != c))) j += formul[j] == c ? 2 : 1;
            // A doubled quote mark belongs to the text, so "a""b" is passed over as one piece.
            // When the closing mark is missing, j stops at the end, mid() takes what is left and
            // the loop finishes.
            sonuc += formul.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // A reference cannot begin in the middle of a name or number. In 1E5 the letter follows a
        // digit, so E5 is not taken for a cell.
        if ((c == u'$' || harf(c)) && (i == 0 || !ad_parcasi(formul[i - 1]))) {
            qsizetype j = i;
            const bool sutun_sabit = formul[j] == u'$';
            if (sutun_sabit) ++j;
            // Three letters are enough for a column, the last being XFD. A longer word leaves a
            // letter where the digits should start and so fails the test below.
            const qsizetype harf_basi = j;
            while (j < n && harf(formul[j]) && j - harf_basi < 3) ++j;
            const qsizetype harf_sonu = j;
            const bool satir_sabit = j < n && formul[j] == u'$';
            if (satir_sabit) ++j;
            const qsizetype rakam_basi = j;
            while (j < n && rakam(formul[j])) ++j;
            // Letters and digits alone do not make a reference: LOG10( is a function call and
            // AB12_x a longer name. The character after the digits tells them apart.
            const bool baglanti =
                harf_sonu > harf_basi && j > rakam_basi && (j >= n || (!ad_parcasi(formul[j]) && formul[j] != u'('));
            if (baglanti) {
                // The letters are completed with row 1 because only the column is wanted here; the
                // real row is read separately so that its size can be limited.
                const auto k = konum_coz(formul.mid(harf_basi, harf_sonu - harf_basi).toStdString() + "1");
                // A row number beyond the sheet is no reference (and must not overflow when moved).
                const int satir = std::min(formul.mid(rakam_basi, j - rakam_basi).toInt(), EN_COK_SATIR + 1);
                const int yeni_sutun = sutun_sabit ? k.sutun : k.sutun + sutun_farki;
                const int yeni_satir = satir_sabit ? satir : satir + satir_farki;
                // toInt() returns 0 for digits that do not fit an int, so such a text fails the
                // lower bound and is copied as it stands.
                if (k.sutun > 0 && satir >= 1 && satir <= EN_COK_SATIR && yeni_sutun > 0 && yeni_satir > 0) {
                    sonuc += (sutun_sabit ? u"$"_s : QString()) + sutun_harfi(yeni_sutun) +
                             (satir_sabit ? u"$"_s : QString()) + QString::number(yeni_satir);
                    i = j;
                    continue;
                }
            }
            while (j > i + 1 && j < n && ad_parcasi(formul[j])) ++j;  // the rest of a name
            // For SUMIF the letter scan stops after SUM and the loop above runs on to the end of
            // the name, so the scan resumes behind the whole word.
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

// Makes memory ready for reading a large sheet, on a thread of its own: blocks of empty cells and
// blocks for texts, their pages already supplied by the system. The reader would otherwise spend a
// third of its time waiting for new pages. A few blocks of each are kept ready.
class Hazirlayici {
public:
    using Blok = Satirlar::Yapici::Blok;

    Hazirlayici() : is_([this] { calis(); }) {}
    ~Hazirlayici() {
        {
            // dur_ is set under the lock so that the thread cannot check it, miss the notification
            // and then sleep for good. The join must come before the queues and the mutex are
            // destroyed.
            const std::lock_guard kilit(kilit_);
            dur_ = true;
        }
        degisti_.notify_all();
        is_.join();
    }
    Hazirlayici(const Hazirlayici&) = delete;
    Hazirlayici& operator=(const Hazirlayici&) = delete;

    // A block of Satirlar::Yapici::BLOK empty cells.
    Blok hucre_blogu() {
        return al(hucre_istendi_, hucre_bloklari_, [] { return yeni_hucre_blogu(); });
    }

    // A block of MetinHavuzu::BLOK units.
    QString metin_blogu() {
        return al(metin_istendi_, metin_bloklari_, [] { return yeni_metin_blogu(); });
    }

private:
    // These limits bound the memory held in advance when the reader is slower than this thread.
    static constexpr size_t EN_COK_HUCRE_BLOGU = 4;
    static constexpr size_t EN_COK_METIN_BLOGU = 2;

    static Blok yeni_hucre_blogu() { return Blok(new Hucre[Satirlar::Yapici::BLOK]); }
    static QString yeni_metin_blogu() {
        QString b(ic::MetinHavuzu::BLOK, Qt::Uninitialized);
        // One write a page makes the system supply it now.
        char16_t* const p = reinterpret_cast<char16_t*>(b.data());
        // 2048 units of two bytes make 4096 bytes, the usual page size.
        for (qsizetype i = 0; i < b.size(); i += 2048) p[i] = 0;
        return b;
    }

    // Takes a ready block if there is one and otherwise makes one on the calling thread, so the
    // reader never waits for the other thread to finish a block. The first request of a kind finds
    // none ready, but sets istendi; kinds that are never requested cost no memory.
    template <typename T, typename Yap>
    T al(bool& istendi, std::vector<T>& hazir, Yap&& yap) {
        {
            const std::lock_guard kilit(kilit_);
            istendi = true;
            if (!hazir.empty()) {
                T b = std::move(hazir.back());
                hazir.pop_back();
                degisti_.notify_one();
                return b;
            }
        }
        // The lock is already released here, so both threads can make blocks at the same time.
        degisti_.notify_one();
        return yap();
    }

    // Both tests read shared state and must be called with kilit_ held.
    bool hucre_gerek() const { return hucre_istendi_ && hucre_bloklari_.size() < EN_COK_HUCRE_BLOGU; }
    bool metin_gerek() const { return metin_istendi_ && metin_bloklari_.size() < EN_COK_METIN_BLOGU; }

    void calis() noexcept {
        try {
            for (;;) {
                bool hucre = false, metin = false;
                {
                    std::unique_lock kilit(kilit_);
                    degisti_.wait(kilit, [&] { return dur_ || hucre_gerek() || metin_gerek(); });
                    if (dur_) return;
                    // The needs are noted under the lock but the blocks are made outside it, so
                    // the reader is not held up meanwhile. Only this thread adds blocks, so the
                    // limits still hold when they are put in.
                    hucre = hucre_gerek();
                    metin = metin_gerek();
                }
                if (hucre) {
                    Blok b = yeni_hucre_blogu();
                    const std::lock_guard kilit(kilit_);
                    hucre_bloklari_.push_back(std::move(b));
                }
                if (metin) {
                    QString b = yeni_metin_blogu();
                    const std::lock_guard kilit(kilit_);
                    metin_bloklari_.push_back(std::move(b));
                }
            }
        } catch (...) {
            // The reader makes its memory itself.
        }
    }

    std::mutex kilit_;
    std::condition_variable degisti_;
    std::vector<Blok> hucre_bloklari_;
    std::vector<QString> metin_bloklari_;
    bool hucre_istendi_ = false, metin_istendi_ = false;
    bool dur_ = false;
    std::thread is_;  // last: starts once everything above stands
};

// What the t attribute of a cell says about its stored value. A cell without the attribute, or
// with an unknown one, counts as a number.
enum class HucreTuru : std::uint8_t { sayi, paylasilan, satir_ici, dogruluk, hata, formul_metni, tarih };

HucreTuru hucre_turu(std::string_view t) {
    if (t == "s") return HucreTuru::paylasilan;
    if (t == "inlineStr") return HucreTuru::satir_ici;
    if (t == "b") return HucreTuru::dogruluk;
    if (t == "e") return HucreTuru::hata;
    if (t == "str") return HucreTuru::formul_metni;
    if (t == "d") return HucreTuru::tarih;
    return HucreTuru::sayi;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view kirp(std::string_view m) {
    while (!m.empty() && (m.front() == ' ' || m.front() == '\t' || m.front() == '\n' || m.front() == '\r'))
        m.remove_prefix(1);
    while (!m.empty() && (m.back() == ' ' || m.back() == '\t' || m.back() == '\n' || m.back() == '\r'))
        m.remove_suffix(1);
    return m;
}

// A whole number in 1…en_cok; 0 when the text is no number, -1 when it is one beyond the range.
long long sinirli_sayi(std::string_view m, long long en_cok) {
    m = kirp(m);
    if (m.empty() || m.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    // Eighteen digits fit in a long long, so from_chars below cannot overflow; longer texts are
    // out of range even when they begin with zeros. "0" also lies outside 1…en_cok and gives -1,
    // not 0.
    if (m.size() > 18) return -1;
    long long n = 0;
    std::from_chars(m.data(), m.data() + m.size(), n);
    return n >= 1 && n <= en_cok ? n : -1;
}

QString utf8(std::string_view m) { return QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size())); }

// The text of a string item (<si> or <is>, just opened): its <t>, or its rich-text runs joined;
// phonetic runs do not count.
void dize_oku(Tarayici& t, std::string& metin) {
    // The depth of the item itself. The loop ends once an end event leaves the scanner above it,
    // and everything inside is told apart by its distance from d.
    const int d = t.derinlik();
    bool kosu = false;
    for (;;) {
        const auto olay = t.ilerle();
        if (olay == Tarayici::Olay::son && t.derinlik() < d) return;
        if (olay != Tarayici::Olay::bas) continue;
        const int k = t.derinlik();
        // A plain <t> sits at d + 1 and a <t> within a run at d + 2. A phonetic run is skipped as
        // a whole at d + 1, so the <t> inside it never reaches this test.
        if ((k == d + 1 || (k == d + 2 && kosu)) && t.ad() == "t") {
            t.oge_sonuna(&metin);
        } else if (k == d + 1 && t.ad() == "r") {
            // The run is entered rather than skipped, so its <t> arrives as the next level's
            // event; its formatting falls to the last branch.
            kosu = true;
        } else {
            if (k == d + 1) kosu = false;
            t.oge_sonuna();
        }
    }
}

}  // namespace

// A row without a usable number follows the one before it: after row 5 comes 6. A number written
// outside the sheet, or counting on past the last row, is an error rather than being clipped.
int satir_numarasi(std::string_view r, int onceki, const QString& yer) {
    const long long n = sinirli_sayi(r, EN_COK_SATIR);
    if (n < 0 || (n == 0 && onceki >= EN_COK_SATIR))
        throw XlsxHatasi(u"%1: satır numarası sayfanın dışında (%2)"_s.arg(yer, utf8(r)));
    return n > 0 ? static_cast<int>(n) : onceki + 1;
}

Konum hucre_konumu(std::string_view r) { return konum_coz(kirp(r)); }

// The source keeps a reference to xml, so the bytes must outlive it. Its position advances with
// each call, and 0 marks the end.
Tarayici::Kaynak bellekten(const QByteArray& xml) {
    return [&xml, konum = qsizetype{0}](char* hedef, qsizetype en_cok) mutable {
        const qsizetype n = std::min(en_cok, xml.size() - konum);
        std::memcpy(hedef, xml.constData() + konum, static_cast<size_t>(n));
        konum += n;
        return n;
    };
}

// Cells refer to these strings by position, so every <si> adds exactly one entry, even an empty
// one; leaving one out would give later cells the wrong text.
std::vector<QString> dizeleri_oku(const Tarayici::Kaynak& kaynak, const QString& uye) {
    Tarayici t(kaynak, uye);
    std::vector<QString> dizeler;
    MetinHavuzu havuz;
    std::string metin;
    for (Tarayici::Olay olay; (olay = t.ilerle()) != Tarayici::Olay::bitti;) {
        if (olay != Tarayici::Olay::bas || t.derinlik() != 2) continue;
        if (t.ad() != "si") {
            t.oge_sonuna();
            continue;
        }
        metin.clear();
        dize_oku(t, metin);
        dizeler.push_back(havuz.metin(metin));
    }
    return dizeler;
}

// Walks the sheet by depth: 1 is the root, 2 holds sheetData, 3 its rows and 4 their cells.
// Anything else is skipped as a whole. Each cell goes to the builder as it is read, so the XML is
// never held as a tree.
Satirlar satirlari_oku(const Tarayici::Kaynak& kaynak, const QString& uye, const QString& sayfa, const Ortam& ortam,
                       Okuma kip, bool buyuk) {
    using O = Tarayici::Olay;
    const QString yer = u"%1, %2 sayfası"_s.arg(ortam.dosya, sayfa);
    const auto hucre_hatasi = [&](int satir, int sutun, const QString& neden) {
        return XlsxHatasi(u"%1, %2 hücresi: %3"_s.arg(yer, hucre_adi(satir, sutun), neden));
    };
    // Declared before birikim and havuz, whose callbacks refer to it, so that it is destroyed
    // after them. A small sheet gets neither the thread nor the callbacks.
    const std::unique_ptr<Hazirlayici> hazirlayici = buyuk ? std::make_unique<Hazirlayici>() : nullptr;
    Satirlar::Yapici birikim(hazirlayici ? [&h = *hazirlayici] { return h.hucre_blogu(); }
                                         : std::function<Satirlar::Yapici::Blok()>());
    std::unordered_map<std::string, OrtakFormul> ortak;
    MetinHavuzu havuz(hazirlayici ? [&h = *hazirlayici] { return h.metin_blogu(); } : std::function<QString()>());
    Tarayici t(kaynak, uye);
    bool veride = false, satirda = false;
    // The position last used. Rows and cells that do not state their own are counted on from it.
    int satir_no = 0, sutun = 0;
    std::string v, f, is, f_si;
    for (O olay; (olay = t.ilerle()) != O::bitti;) {
        if (olay != O::bas) continue;
        const int d = t.derinlik();
        if (d == 1) continue;
        if (d == 2) {
            veride = t.ad() == "sheetData";
            if (!veride) t.oge_sonuna();
            continue;
        }
        if (d == 3) {
            satirda = veride && t.ad() == "row";
            if (!satirda) {
                t.oge_sonuna();
                continue;
            }
            satir_no = satir_numarasi(t.nitelik("r"), satir_no, yer);
            sutun = 0;
            continue;
        }
        if (d != 4 || !satirda || t.ad() != "c") {
            t.oge_sonuna();
            continue;
        }
        // A cell: where it is, its type and style, then its children.
        static constexpr std::array<std::string_view, 3> ADLAR{"r", "t", "s"};
        std::array<std::string_view, 3> nit;
        t.nitelikler(ADLAR, nit);
        const auto k = hucre_konumu(nit[0]);
        // Without a usable reference the cell follows the previous one, which is impossible after
        // the last column.
        if (k.sutun == 0 && sutun >= EN_COK_SUTUN)
            throw XlsxHatasi(u"%1: %2. satırda sütun sayısı sınırı aşıldı"_s.arg(yer).arg(satir_no));
        sutun = k.sutun > 0 ? k.sutun : sutun + 1;
        // The row in the cell's own reference outweighs the row element: B7 inside row 3 is stored
        // in row 7. The builder accepts such cells out of order and sorts them at the end.
        const int satir = k.satir > 0 ? k.satir : satir_no;
        const HucreTuru tur = hucre_turu(nit[1]);
        const long long s = sinirli_sayi(nit[2], 1 << 30);
        bool v_var = false, f_var = false, f_ortak = false;
        v.clear();
        f.clear();
        is.clear();
        // The two common shapes, a lone value and a lone inline text, are tried first; any other
        // cell has its children walked in the loop below.
        if (const auto m = t.tek_cocuk("v")) {
            v_var = true;
            t.metni_coz(*m, v);
        } else if (const auto ic_metin = t.tek_cocuk("is", "t")) {
            t.metni_coz(*ic_metin, is);
        } else
            for (;;) {
                const O o = t.ilerle();
                if (o == O::son && t.derinlik() < 4) break;
                if (o != O::bas) continue;
                if (t.ad() == "v") {
                    v_var = true;
                    t.oge_sonuna(&v);
                } else if (t.ad() == "f") {
                    f_var = true;
                    // The attributes are read before oge_sonuna moves the scanner past the
                    // element, and the index is copied because it is needed after the loop.
                    f_ortak = t.nitelik("t") == "shared";
                    f_si = t.nitelik("si");
                    t.oge_sonuna(&f);
                } else if (t.ad() == "is") {
                    dize_oku(t, is);
                } else {
                    t.oge_sonuna();
                }
            }

        Hucre deger;
        // In formula mode the formula wins over the value stored beside it. In the other mode f is
        // ignored, and the cell gives its last calculated value.
        if (kip == Okuma::formuller && f_var) {
            QString metin = utf8(f);
            if (f_ortak) {
                if (!metin.isEmpty()) {
                    // The cell with text defines the group. If B2 defines "A1*2", an empty formula
                    // with the same index in B4 is moved by two rows and no columns and becomes
                    // "=A3*2".
                    ortak[f_si] = {metin, {satir, sutun}};
                } else if (const auto o = ortak.find(f_si); o != ortak.end()) {
                    metin = formul_kaydir(o->second.metin, satir - o->second.yer.satir, sutun - o->second.yer.sutun);
                }
            }
            deger = u"="_s + metin;
        } else if (tur == HucreTuru::satir_ici) {
            if (!is.empty()) deger = havuz.metin(is);
        } else if (!v_var || v.empty()) {
            // No stored value (a formula openpyxl wrote, or a styled cell): an empty cell.
        } else if (tur == HucreTuru::paylasilan) {
            const std::string_view sira = kirp(v);
            size_t i = 0;
            const auto [son, hata] = std::from_chars(sira.data(), sira.data() + sira.size(), i);
            // The index must be a complete unsigned number within the list; "-1", "3x" and an
            // index equal to the list's size all end in an error that names the cell.
            if (hata != std::errc() || son != sira.data() + sira.size() || i >= ortam.paylasilan.size())
                throw hucre_hatasi(satir, sutun, u"paylaşılan metni yok (%1)"_s.arg(utf8(v).left(40)));
            deger = ortam.paylasilan[i];
        } else if (tur == HucreTuru::dogruluk) {
            deger = v == "1" || v == "true";
        } else if (tur == HucreTuru::hata || tur == HucreTuru::formul_metni) {
            // An error such as #DIV/0! is kept as its text, like the text result of a formula.
            deger = utf8(v);
        } else if (tur == HucreTuru::tarih) {
            // The value is written as an ISO date rather than a serial number, so the workbook's
            // date system plays no part.
            deger = QDateTime::fromString(utf8(v), Qt::ISODateWithMs);
        } else {
            auto sayi = sayi_coz(kirp(v));
            if (!sayi) throw hucre_hatasi(satir, sutun, u"sayı okunamadı (\"%1\")"_s.arg(utf8(v).left(40)));
            deger = std::move(*sayi);
            if (s >= 0 && static_cast<size_t>(s) < ortam.tarih_stili.size() && ortam.tarih_stili[static_cast<size_t>(s)]) {
                // sayi_coz yields either an integer or a floating-point cell, so one of the two is
                // present. With a date style 45000.5 becomes 15 March 2023, 12:00, in the 1900
                // system.
                const double g = deger.tamsayi() ? static_cast<double>(*deger.tamsayi()) : *deger.kesirli();
                // Beyond the calendar a spreadsheet shows "#####"; the number is what the cell holds.
                if (std::fabs(g) < SON_SERI_GUN) deger = tarihe_cevir(g, ortam.tarih_1904);
            }
        }
        const auto r = static_cast<std::uint32_t>(satir), c = static_cast<std::uint32_t>(sutun);
        // An empty cell takes no storage but still widens the sheet, so a styled cell at the edge
        // counts towards its size.
        if (deger.bos_mu())
            birikim.uzat(r, c);
        else
            birikim.koy(r, c, std::move(deger));
    }
    return birikim.bitir();
}

}  // namespace ic

namespace {

// Memory a file made the reader ask for beyond what there is is the file's fault, told as such.
[[noreturn]] void bellek_yetmedi(const QString& dosya) {
    throw XlsxHatasi(u"%1 okunamadı: bellek yetmedi"_s.arg(dosya));
}

}  // namespace

// Reads everything the sheets share, namely the sheet list, date system, styles and shared
// strings; the rows are read later by satirlar(). The try also covers the making of yapi_. In its
// handler the members are already destroyed, which is why the message uses yol and not the name
// kept in ortam.
Okuyucu::Okuyucu(const QString& yol) try : yapi_(std::make_unique<Yapi>(yol)) {
    Yapi& y = *yapi_;
    y.ortam.dosya = dosya::dosya_adi(yol);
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
        // The relationship id carries a namespace prefix that the file chooses, hence the search
        // by local name.
        const auto i = iliski.find(nitelik(s, "id"));
        // Sheets of other kinds, such as chart sheets, are left out, so a sheet's index counts
        // worksheets only. adlar and uyeler are filled together and share that index.
        if (i == iliski.end() || !i->second.tur.endsWith(u"/worksheet")) continue;
        y.adlar << utf8(s.attribute("name").value());
        y.uyeler << i->second.hedef;
    }
    stilleri_oku(y.arsiv, y.stil_uyesi = ture_gore(iliski, u"/styles", u"xl/styles.xml"_s), y.ortam);
    const QString dizeler = ture_gore(iliski, u"/sharedStrings", u"xl/sharedStrings.xml"_s);
    // A workbook without shared strings is valid; the list then stays empty, and a cell that
    // refers to it is reported when its sheet is read.
    if (y.arsiv.var_mi(dizeler)) {
        UyeAkisi akis(y.arsiv, dizeler);
        y.ortam.paylasilan = ic::dizeleri_oku([&](char* h, qsizetype n) { return akis.oku(h, n); }, dizeler);
    }
} catch (const std::bad_alloc&) {
    bellek_yetmedi(dosya::dosya_adi(yol));
}

Okuyucu::~Okuyucu() = default;

const QStringList& Okuyucu::sayfa_adlari() const { return yapi_->adlar; }
const Arsiv& Okuyucu::arsiv() const { return yapi_->arsiv; }
const QString& Okuyucu::sayfa_uyesi(qsizetype sayfa) const { return yapi_->uyeler.at(sayfa); }

namespace {

// Inflates a large member on a second thread while the scanner works through what is ready:
// inflating is a third of reading a sheet.
class OncedenAcan {
public:
    explicit OncedenAcan(UyeAkisi& akis) : akis_(akis), is_([this] { calis(); }) {}
    ~OncedenAcan() {
        {
            const std::lock_guard kilit(kilit_);
            dur_ = true;
        }
        yer_acildi_.notify_all();
        is_.join();
    }
    OncedenAcan(const OncedenAcan&) = delete;
    OncedenAcan& operator=(const OncedenAcan&) = delete;

    // Serves from one piece at a time and may give less than was asked for; 0 comes only at the
    // end. An exception of the other thread is rethrown here, after all pieces inflated before it
    // have been read.
    qsizetype oku(char* hedef, qsizetype en_cok) {
        std::unique_lock kilit(kilit_);
        hazir_oldu_.wait(kilit, [&] { return !hazir_.empty() || bitti_; });
        if (hazir_.empty()) {
            if (hata_) std::rethrow_exception(hata_);
            return 0;
        }
        Parca& p = hazir_.front();
        const qsizetype n = std::min(en_cok, p.boy - p.konum);
        std::memcpy(hedef, p.veri.data() + p.konum, static_cast<size_t>(n));
        p.konum += n;
        if (p.konum == p.boy) {
            // The emptied buffer goes back to be filled again, which spares an allocation for each
            // piece.
            bos_.push_back(std::move(p.veri));
            hazir_.pop_front();
            yer_acildi_.notify_one();
        }
        return n;
    }

private:
    // A piece is 262,144 bytes, so at most 1 MiB waits for the reader.
    static constexpr qsizetype PARCA = qsizetype{1} << 18;
    static constexpr size_t EN_COK_PARCA = 4;
    struct Parca {
        std::vector<char> veri;
        qsizetype boy = 0, konum = 0;
    };

    void calis() {
        try {
            for (;;) {
                std::vector<char> veri;
                {
                    std::unique_lock kilit(kilit_);
                    yer_acildi_.wait(kilit, [&] { return dur_ || hazir_.size() < EN_COK_PARCA; });
                    if (dur_) return;
                    if (!bos_.empty()) {
                        veri = std::move(bos_.back());
                        bos_.pop_back();
                    }
                }
                veri.resize(static_cast<size_t>(PARCA));
                qsizetype boy = 0;
                // The stream may return less than asked, so it is read until the piece is full or
                // nothing more comes. A short last piece is still queued; the next round reads
                // nothing and marks the end.
                for (qsizetype n; boy < PARCA && (n = akis_.oku(veri.data() + boy, PARCA - boy)) > 0;) boy += n;
                {
                    const std::lock_guard kilit(kilit_);
                    if (boy == 0)
                        bitti_ = true;
                    else
                        hazir_.push_back({std::move(veri), boy, 0});
                }
                hazir_oldu_.notify_one();
                if (boy == 0) return;
            }
        } catch (...) {
            {
                const std::lock_guard kilit(kilit_);
                // An exception leaving a thread ends the program, so it is stored for oku() to
                // rethrow. bitti_ is set with it to release a reader that is waiting.
                hata_ = std::current_exception();
                bitti_ = true;
            }
            hazir_oldu_.notify_one();
        }
    }

    UyeAkisi& akis_;
    std::mutex kilit_;
    std::condition_variable hazir_oldu_, yer_acildi_;
    std::deque<Parca> hazir_;
    std::vector<std::vector<char>> bos_;
    bool bitti_ = false, dur_ = false;
    std::exception_ptr hata_;
    std::thread is_;  // last: starts once everything above stands
};

// Runs `is` with a source over the member and whether the member is large: a large one is
// inflated on a second thread meanwhile.
template <typename Is>
auto kaynakla(UyeAkisi& akis, Is&& is) {
    // Below 4 MiB the member is read on the calling thread. Both calls of `is` must return the
    // same type, because the return type is deduced from them.
    if (akis.boyut() < (qint64{4} << 20)) return is([&](char* h, qsizetype n) { return akis.oku(h, n); }, false);
    // Leaving by return or exception destroys acan first, which stops its thread while akis still
    // exists.
    OncedenAcan acan(akis);
    return is([&](char* h, qsizetype n) { return acan.oku(h, n); }, true);
}

}  // namespace

// Opens the member anew on each call and keeps no rows, so the same sheet can be read once for
// values and once for formulas.
Satirlar Okuyucu::satirlar(qsizetype sayfa, Okuma kip) const {
    const QString& uye = yapi_->uyeler.at(sayfa);
    UyeAkisi akis(yapi_->arsiv, uye);
    try {
        return kaynakla(akis, [&](const ic::Tarayici::Kaynak& kaynak, bool buyuk) {
            return ic::satirlari_oku(kaynak, uye, yapi_->adlar.at(sayfa), yapi_->ortam, kip, buyuk);
        });
    } catch (const std::bad_alloc&) {
        bellek_yetmedi(yapi_->ortam.dosya);
    }
}

bool oge_var_mi(const Arsiv& arsiv, const QString& uye, std::string_view yerel_ad) {
    UyeAkisi akis(arsiv, uye);
    try {
        // The first match returns at once; for a large member that also stops the thread, so the
        // rest is not inflated.
        return kaynakla(akis, [&](const ic::Tarayici::Kaynak& kaynak, bool) {
            ic::Tarayici t(kaynak, uye);
            for (ic::Tarayici::Olay o; (o = t.ilerle()) != ic::Tarayici::Olay::bitti;)
                if (o == ic::Tarayici::Olay::bas && t.ad() == yerel_ad) return true;
            return false;
        });
    } catch (const std::bad_alloc&) {
        bellek_yetmedi(uye);
    }
}

}  // namespace zm::xlsx
