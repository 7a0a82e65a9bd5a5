#pragma once
// Spreadsheet cells as the program reads and writes them, and our own xlsx reader and in-place
// patcher (libzip + pugixml). New workbooks are written by zm/xlsx/excel through libxlsxwriter.

#include "zm/xlsx/xlsx_hucre.h"
#include "zm/xlsx/xlsx_satirlar.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace zm::xlsx {

// Largest member we decompress whole: supplier files are outside input, and a small archive may
// claim a huge member.
inline constexpr std::int64_t UYE_SINIRI = std::int64_t{1} << 30;
// Largest member read as a stream (a sheet, shared strings), which is never held whole: far above
// the sheet of 1,048,576 rows our writer makes at about a kilobyte a row.
inline constexpr std::int64_t AKIS_SINIRI = std::int64_t{16} << 30;
// Beyond this many bytes a member may inflate to at most UYE_ORANI times its stored size. Sheet XML
// of real workbooks deflates 5 to 30 times; only a crafted member goes far beyond.
inline constexpr std::int64_t ORAN_ESIGI = std::int64_t{32} << 20;
inline constexpr std::int64_t UYE_ORANI = 200;

// Why a member of `boyut` bytes, stored deflated in `sikistirilmis`, is not read within `sinir`
// ("çok büyük: …"); none when it is. The writer asks it of every sheet before it writes the file,
// so a workbook of ours always opens again.
std::optional<QString> okuma_engeli(std::int64_t boyut, std::int64_t sikistirilmis, std::int64_t sinir = AKIS_SINIRI);

class UyeAkisi;

// A member deflated by its writer as it was made (raw deflate, the pieces one after another), with
// its inflated size and CRC-32.
struct Sikistirilmis {
    std::vector<QByteArray> parcalar;
    qint64 boyut = 0;
    quint32 crc = 0;

    qint64 sikistirilmis_boyut() const;
    // Puts `devam` after this member's bytes: this must end on a byte boundary without closing the
    // stream, and `devam` be deflated on its own.
    void ekle(Sikistirilmis devam);
};

// A zip archive open for reading. Every failure raises XlsxHatasi with a Turkish reason.
class Arsiv {
public:
    explicit Arsiv(const QString& yol);
    ~Arsiv();
    const QString& yol() const { return yol_; }
    Arsiv(const Arsiv&) = delete;
    Arsiv& operator=(const Arsiv&) = delete;

    // Member names in the order of the central directory.
    QStringList uyeler() const;
    bool var_mi(const QString& ad) const;
    // The member decompressed, whole; within UYE_SINIRI and UYE_ORANI.
    QByteArray oku(const QString& ad) const;
    // Writes a new archive at `hedef`: members in `yeni` get those bytes (deflated), members in
    // `silinecek` are left out, every other member is copied as stored. Order, names, times and
    // attributes stay; members in `hazir` take those deflated bytes as they are. Write failures
    // raise DosyaHatasi naming `hedef`, and so does an archive that would be left with no member
    // (a zip without members is no file at all).
    void yeniden_yaz(const QString& hedef, const std::map<QString, QByteArray>& yeni,
                     const QSet<QString>& silinecek = {}, const std::map<QString, Sikistirilmis>& hazir = {}) const;

private:
    friend class UyeAkisi;
    QString yol_;
    zip* za_ = nullptr;
};

// One member of an Arsiv decompressed in pieces, within okuma_engeli.
class UyeAkisi {
public:
    UyeAkisi(const Arsiv& arsiv, const QString& ad, std::int64_t sinir = AKIS_SINIRI);
    ~UyeAkisi();
    UyeAkisi(const UyeAkisi&) = delete;
    UyeAkisi& operator=(const UyeAkisi&) = delete;

    // Up to `en_cok` further bytes into `hedef`; 0 at the end of the member.
    qsizetype oku(char* hedef, qsizetype en_cok);
    // The size the archive states.
    qint64 boyut() const { return boyut_; }

private:
    QString ad_;
    ::zip_file* dosya_ = nullptr;
    qint64 boyut_ = 0;
    qint64 okunan_ = 0;
};

// Whether the member holds an element of this local name, whatever its prefix or the white space
// after its name: "f" finds <f>, <x:f t="shared"/> and "<f" followed by a line break. Stops at the
// first. Read in pieces within the reader's limits; XlsxHatasi when the member cannot be read or
// is no XML.
bool oge_var_mi(const Arsiv& arsiv, const QString& uye, std::string_view yerel_ad);

// How a formula cell reads.
enum class Okuma { degerler, formuller };

// A workbook open for reading. Opening reads its structure, styles and shared strings; XlsxHatasi
// when the file is no readable workbook.
class Okuyucu {
public:
    explicit Okuyucu(const QString& yol);
    ~Okuyucu();

    // Worksheet names in workbook order; chart sheets do not count.
    const QStringList& sayfa_adlari() const;
    // Rows 1 to the last row of the sheet's used range, each from column A to the last used column
    // (a missing cell is empty). `degerler`: a formula gives its stored value, or an empty cell;
    // `formuller`: "=" followed by the formula text. XlsxHatasi naming the file when the cells
    // the file holds do not fit in memory.
    Satirlar satirlar(qsizetype sayfa, Okuma kip = Okuma::degerler) const;

    const Arsiv& arsiv() const;
    const QString& sayfa_uyesi(qsizetype sayfa) const;  // "xl/worksheets/sheet1.xml"

    struct Yapi;

private:
    friend class Yama;
    std::unique_ptr<Yapi> yapi_;
};

// Changes cells of an existing workbook in place: only the changed worksheets, the styles when a
// new number format is needed, and the workbook's recalculation flag are rewritten; every other
// member is copied byte for byte.
class Yama {
public:
    explicit Yama(const QString& yol);
    ~Yama();

    const QStringList& sayfa_adlari() const;
    // The rows as they stand now, formulas as "=" followed by their text.
    Satirlar satirlar(qsizetype sayfa) const;
    // Number of the sheet's last row holding a cell; 0 for an empty sheet.
    int son_satir(qsizetype sayfa) const;
    // Sets the cell at row `satir`, column `sutun` (both from 1). A text is always stored as text,
    // never as a formula. With `sayi_bicimi` the cell keeps its style but takes that number format.
    void yaz(qsizetype sayfa, int satir, int sutun, const Hucre& deger, const QString& sayi_bicimi = {});
    // Writes the workbook to `hedef`. Never the path it was opened from: this Yama holds that file
    // open, and Windows refuses to replace an open file; write beside it and replace the file
    // once the Yama is gone.
    void kaydet(const QString& hedef) const;

    struct Durum;

private:
    std::unique_ptr<Durum> durum_;
};

// The id of one of Excel's own number formats ("@" is 49, "#,##0.00" 4), none for another text.
std::optional<int> yerlesik_bicim(const QString& bicim);

// A1 notation: column letters from 1 (A, …, Z, AA, …) and a cell "B3".
QString sutun_harfi(int sutun);
QString hucre_adi(int satir, int sutun);

}  // namespace zm::xlsx
