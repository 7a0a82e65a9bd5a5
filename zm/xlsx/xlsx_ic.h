#pragma once
// Shared by the xlsx reader, the patcher and the workbook writer only.

#include "zm/temel/metin_blogu.h"
#include "zm/xlsx/xlsx.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <pugixml.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace zm::xlsx::ic {

// The level rewritten and written members are deflated at: the fastest. A sheet of 100,000 rows
// is about 100 MB of XML, and the better levels cost seconds for a fifth less size.
inline constexpr int SIKISTIRMA = 1;

// Deflates text as it is made (raw deflate) into a member for Arsiv::yeniden_yaz, so a sheet never
// stands whole in memory as XML. With `arkada`, a thread of its own deflates each piece handed over
// while the caller makes the next; its failures come back at the next call.
class Sikistirici {
public:
    explicit Sikistirici(bool arkada = false);
    ~Sikistirici();
    Sikistirici(const Sikistirici&) = delete;
    Sikistirici& operator=(const Sikistirici&) = delete;

    // Text is appended here, then handed over with ara().
    std::string& tampon() { return tampon_; }
    // Deflates what has gathered once it is a piece's worth.
    void ara() {
        if (tampon_.size() >= PARCA) teslim_et();
    }
    // Everything so far, ending on a byte boundary with the stream left open: more may be added
    // afterwards, and another member's bytes may be put after these (Sikistirilmis::ekle).
    Sikistirilmis ara_sonuc();
    // Everything, the stream closed.
    Sikistirilmis bitir();

private:
    static constexpr size_t PARCA = size_t{1} << 18;
    struct Is;
    void teslim_et();
    void bekle();
    void sikistir(const std::string& veri, int kip);

    std::string tampon_;
    std::unique_ptr<z_stream_s> z_;
    std::vector<QByteArray> cikti_;
    qsizetype dolu_ = 0;  // bytes used of the last piece of cikti_
    qint64 boyut_ = 0;
    quint32 crc_ = 0;
    std::unique_ptr<Is> is_;
};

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

// How the cell reader places rows and cells, which the patcher follows. A row's number: its "r",
// or the one after `onceki` where that is missing or no number; XlsxHatasi naming `yer` beyond
// the sheet's last row. A cell's place: its "r" with the blanks around it ignored.
int satir_numarasi(std::string_view r, int onceki, const QString& yer);
Konum hucre_konumu(std::string_view r);

// A member path of a relationship target, relative to the folder of `kaynak` ("xl/workbook.xml").
QString hedef_yolu(const QString& kaynak, const QString& hedef);

// Whether a number format shows a date or time of day. An elapsed time ("[h]:mm:ss") does not:
// 36 hours is no date, so such a cell reads as its number of days.
bool tarih_bicimi_mi(int bicim_no, const QString& bicim);

// A pull scanner over XML arriving in pieces: sheets and shared strings are read as a stream,
// never as a whole tree. It checks that tags nest, refuses a DOCTYPE and any undeclared entity,
// and bounds the nesting depth and the length of one tag or text.
class Tarayici {
public:
    // Fills up to `en_cok` bytes; 0 at the end.
    using Kaynak = std::function<qsizetype(char* hedef, qsizetype en_cok)>;
    enum class Olay : std::uint8_t { bas, son, metin, bitti };

    Tarayici(Kaynak kaynak, QString uye);
    Olay ilerle();
    // Local name of the element just opened or closed ("x:c" → "c").
    std::string_view ad() const { return ad_; }
    // Depth of the innermost open element (the root is 1); after `son`, the depth of its parent.
    int derinlik() const { return static_cast<int>(yigin_.size()); }
    // Raw value of the opened element's attribute with this local name; empty when missing.
    std::string_view nitelik(std::string_view ad) const;
    // The same for several names in one pass over the attributes: degerler[i] for adlar[i].
    void nitelikler(std::span<const std::string_view> adlar, std::span<std::string_view> degerler) const;
    // Appends the text just read, entities decoded and line ends normalised.
    void metni_ekle(std::string& hedef) const;
    // The same for raw text of the element (see tek_cocuk).
    void metni_coz(std::string_view ham, std::string& hedef) const;
    // Right after the start tag of an element that holds just "<a>text</a>", or "<a><b>text</b></a>"
    // when `b` is given, written exactly so (no attributes, prefixes, comments or white space
    // between): reads past the element's end and gives the raw text. Otherwise nothing is read
    // and the element goes through ilerle() as usual. Most cells of a sheet are one of these two.
    std::optional<std::string_view> tek_cocuk(std::string_view a, std::string_view b = {});
    // Reads on to the end of the element just opened; its own text (not that of its children) is
    // appended to `hedef` when given.
    void oge_sonuna(std::string* hedef = nullptr);
    [[noreturn]] void bozuk(const QString& neden) const;

private:
    bool doldur();
    void kapat() {
        adlar_.resize(yigin_.back());
        yigin_.pop_back();
    }
    std::string_view etiket_sonu(size_t bas, std::string_view bitis);

    Kaynak kaynak_;
    QString uye_;
    std::vector<char> tampon_;
    size_t konum_ = 0, son_ = 0;
    bool kaynak_bitti_ = false;
    bool kapanacak_ = false;  // an empty element <x/> owes its `son`
    bool cdata_ = false;
    std::string_view ad_, nitelikler_, metin_;
    // The names of the open elements one after another, and where each begins.
    std::string adlar_;
    std::vector<std::uint32_t> yigin_;
};

// One code point as UTF-8.
void utf8_ekle(char32_t c, std::string& hedef);

// Texts from a file, the spreadsheet escape "_xHHHH_" decoded ("_x005F_" keeps a literal escape).
// A sheet holds a million texts: they are laid one after another in shared blocks, so making one
// costs no allocation of its own. Each text holds a reference to its block (256 KiB, or one longer
// text), which lives while any of its texts does.
class MetinHavuzu {
public:
    static constexpr qsizetype BLOK = metin::MetinBloklari::BLOK;

    // `blok_ver`, when given, supplies the blocks of BLOK units.
    explicit MetinHavuzu(std::function<QString()> blok_ver = {}) : bloklar_(std::move(blok_ver)) {}
    QString metin(std::string_view utf8);

private:
    metin::MetinBloklari bloklar_;
    QStringDecoder cozucu_{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
    std::string kacissiz_;
};

// Text into a file: what XML 1.0 cannot hold (and CR, which readers turn into LF) as "_xHHHH_", and
// "_x005F_" before a text that would read as such an escape; with `varliklar`, `&`, `<` and `>` as
// entities. Appended to `xml`.
void metin_yaz(std::string_view utf8, std::string& xml, bool varliklar = true);

// What reading cells needs of the workbook: shared strings, which styles show dates, the date system.
struct Ortam {
    std::vector<QString> paylasilan;
    std::vector<bool> tarih_stili;  // by index of cellXfs
    bool tarih_1904 = false;
    QString dosya;  // file name, for messages
};

// The cells of a worksheet read from `kaynak` as rows (see Okuyucu::satirlar). Every cell error
// names the file, the sheet and the cell. A `buyuk` sheet has its memory made ready on a second thread.
Satirlar satirlari_oku(const Tarayici::Kaynak& kaynak, const QString& uye, const QString& sayfa, const Ortam& ortam,
                       Okuma kip, bool buyuk = false);
// A source over bytes in memory, which must outlive it.
Tarayici::Kaynak bellekten(const QByteArray& xml);
// The text items of a shared-strings member.
std::vector<QString> dizeleri_oku(const Tarayici::Kaynak& kaynak, const QString& uye);

// A shared formula moved by rows and columns: references without "$" follow.
QString formul_kaydir(const QString& formul, int satir_farki, int sutun_farki);

}  // namespace zm::xlsx::ic

namespace zm::xlsx {

struct Okuyucu::Yapi {
    explicit Yapi(const QString& yol) : arsiv(yol) {}
    Arsiv arsiv;
    QString kitap_uyesi;  // "xl/workbook.xml"
    QStringList adlar;    // worksheets, workbook order
    QStringList uyeler;   // their members
    QString stil_uyesi;   // may be empty
    ic::Ortam ortam;
};

}  // namespace zm::xlsx
