#pragma once
// Workbooks the program writes: the cell conventions, a small workbook model in front of
// libxlsxwriter, the fast row writer, the safe save and the price-table reader.

#include "zm/xlsx/xlsx.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zm::excel {

// Number formats; the text goes into the workbook unchanged.
inline const QString METIN = QStringLiteral("@");
inline const QString SAYI = QStringLiteral("#,##0.###");
inline const QString PARA = QStringLiteral("#,##0.00");
inline const QString KUR = QStringLiteral("#,##0.0000");

// Background of the header cells.
inline constexpr std::uint32_t BASLIK_DOLGUSU = 0xDCE6F1;

// A cell's style record. Cells hold their own copy: changing one cell's style leaves the others.
struct Stil {
    QString sayi_bicimi;  // empty: General
    bool kalin = false;
    std::optional<std::uint32_t> dolgu;  // RGB of a solid fill
    friend bool operator==(const Stil&, const Stil&) = default;
};

class Kitap;

// One worksheet of a Kitap. Rows and columns count from 1.
//
// While rows are appended one after another (satir_ekle, the row writer), every row more than
// TUTULAN rows above the last is deflated into the sheet's part of the file: a sheet of a million
// cells is never held whole. Such a row can no longer be changed or read back here (DegerHatasi
// says so). A sheet filled cell by cell (yaz) keeps all its rows until the save.
class Sayfa {
public:
    static constexpr int TUTULAN = 1024;

    Sayfa(Sayfa&&) noexcept;
    ~Sayfa();

    const QString& ad() const { return ad_; }
    Kitap& kitap() const { return *kitap_; }
    // The sheet's last row holding a cell; 0 for an empty sheet.
    int son_satir() const { return aktarilan_ + static_cast<int>(satirlar_.size()); }
    int son_sutun() const { return son_sutun_; }
    // "A1:U11"; "A1:A1" for a sheet without cells.
    QString kullanilan_alan() const;

    // An empty value still writes a cell carrying the style. A text is always a text cell.
    void yaz(int satir, int sutun, const xlsx::Hucre& deger, const Stil& stil = {});
    // The cells as one new row below the last row, from column A on.
    void satir_ekle(std::span<const xlsx::Hucre> degerler, const Stil& stil = {});
    // Whether the cell exists, its value and its style.
    bool var_mi(int satir, int sutun) const;
    xlsx::Hucre deger(int satir, int sutun) const;
    Stil stil(int satir, int sutun) const;
    void stil_ver(int satir, int sutun, const Stil& stil);

    void sutun_genisligi(int sutun, double genislik);
    void sutun_gizle(int sutun);
    // Rows above `satir` and columns left of `sutun` stay in view ("A2" is 2, 1).
    void bolmeleri_dondur(int satir, int sutun);
    void otomatik_suzgec(int ilk_satir, int ilk_sutun, int son_satir, int son_sutun);

    struct Sutun {
        std::optional<double> genislik;
        bool gizli = false;
    };

    // Used by the row writer: one cell in column `sutun` of the row being appended.
    // 16 bytes: a sheet may hold millions. A text cell has no number, so the two share a place.
    struct Kayit {
        enum class Tur : std::uint8_t { yok, bos, metin, sayi, dogruluk, tarih, tarih_saat, saat };
        Tur tur = Tur::yok;
        std::uint32_t stil = 0;
        union {
            double sayi = 0;      // numbers and truth values; dates and times as serial day numbers
            std::uint32_t metin;  // texts: offset of the UTF-8 text in the sheet's text store
        };
    };
    Kayit kayit(const xlsx::Hucre& deger, std::uint32_t stil_no);
    void kayit_satiri_ekle(std::vector<Kayit> satir);
    // The rows still held, from row ilk_tutulan() on, and the text of a text cell among them.
    const std::deque<std::vector<Kayit>>& tutulanlar() const { return satirlar_; }
    int ilk_tutulan() const { return aktarilan_ + 1; }
    const char* metin(std::uint32_t konum) const { return metinler_.data() + konum; }
    const std::vector<Sutun>& sutunlar() const { return sutunlar_; }
    std::pair<int, int> donuk() const { return donuk_; }
    using Alan = std::pair<std::pair<int, int>, std::pair<int, int>>;
    const std::optional<Alan>& suzgec() const { return suzgec_; }

    // The rows deflated so far (see above); none before the first.
    struct Akis;
    Akis* akis() const { return akis_.get(); }

private:
    friend class Kitap;
    Sayfa(Kitap* kitap, QString ad);
    Kayit* hucre(int satir, int sutun);
    const Kayit* hucre(int satir, int sutun) const;
    std::uint32_t metin_ekle(const QString& metin);
    void aktar();

    Kitap* kitap_;
    QString ad_;
    std::deque<std::vector<Kayit>> satirlar_;  // rows aktarilan_ + 1 on
    int aktarilan_ = 0;
    std::string metinler_;  // the held rows' texts, each ended by NUL
    int son_sutun_ = 0;
    int ilk_satir_ = 0, ilk_sutun_ = 0;  // of the used range; 0 while there is no cell
    std::vector<Sutun> sutunlar_;
    std::pair<int, int> donuk_{0, 0};
    std::optional<Alan> suzgec_;
    std::unique_ptr<Akis> akis_;
};

// A workbook in memory. Each distinct style becomes one format of the saved file.
class Kitap {
public:
    Kitap() = default;
    Kitap(const Kitap&) = delete;
    Kitap& operator=(const Kitap&) = delete;

    // A new sheet at the end. The name must be valid and unused (see sayfa_adi).
    Sayfa& sayfa_ekle(const QString& ad);
    int sayfa_sayisi() const { return static_cast<int>(sayfalar_.size()); }
    Sayfa& sayfa(int sira) { return sayfalar_.at(static_cast<size_t>(sira)); }
    const Sayfa& sayfa(int sira) const { return sayfalar_.at(static_cast<size_t>(sira)); }

    std::uint32_t stil_no(const Stil& stil);
    const Stil& stil(std::uint32_t no) const { return stiller_.at(no); }
    // The index of a style's format in the saved file. Styles that look the same share one ("General"
    // is no format at all); the first format, 0, is the plain cell.
    int bicim_no(std::uint32_t no) const { return bicim_nolari_[no]; }

    // Writes the workbook as an xlsx file at `yol`: libxlsxwriter writes the package, the styles
    // (one format per distinct look) and each sheet's settings; the cells are then deflated row by
    // row into the sheet members of one archive rewrite through `yol` + ".tmp", which also puts the
    // element switching off the number-stored-as-text warning over the range of `alanlar` into each
    // sheet.
    void dosyaya_yaz(const QString& yol, const std::vector<std::optional<QString>>& alanlar) const;

    // Excel's limit of characters (UTF-16 units) in a cell; a longer text is cut there.
    static constexpr qsizetype HUCRE_SINIRI = 32767;
    // How many text cells were cut so.
    int kesilen() const { return kesilen_; }

private:
    friend class Sayfa;
    std::deque<Sayfa> sayfalar_;
    std::vector<Stil> stiller_{Stil{}};
    std::vector<int> bicim_nolari_{0};
    int bicim_sayisi_ = 1;
    int kesilen_ = 0;
};

using Ilerleme = std::function<void(double)>;

// None and the empty text give an empty cell; every other value passes unchanged.
xlsx::Hucre hucre_degeri(const xlsx::Hucre& v);

// Persistent row id: "c" and the first 10 hex digits of the SHA-1 of the key's UTF-8 bytes.
QString satir_kimligi(const QString& anahtar);

// Unicode default full case folding (not the Turkish variant: "I" folds to "i", "İ" to "i̇").
QString unicode_katla(const QString& metin);

// The form under which Excel and LibreOffice take two sheet names as one: letter case ignored, the
// Turkish "ı" and "İ" included ("IŞIK" and "Işık", "SATIN" and "Satın" are one name).
QString sayfa_adi_katla(const QString& ad);

// A valid sheet name, unique in the workbook under sayfa_adi_katla; its folded form is added to
// `kullanilan`.
QString sayfa_adi(const std::optional<QString>& ad, QSet<QString>& kullanilan);

// The header row: texts from A1 on; each column with a width gets it, and its header cell bold on
// the header fill; panes frozen at A2.
void baslik_yaz(Sayfa& ws, const QStringList& basliklar, const std::vector<double>& genislikler);

namespace detay {
// Prepares one style per column once; each appended row gives every cell its column's style.
class SatirYazici {
public:
    SatirYazici(Sayfa& ws, const QStringList& bicimler);
    void ekle(std::span<const xlsx::Hucre> satir);

private:
    Sayfa& ws_;
    std::vector<std::uint32_t> stiller_;
};
}  // namespace detay

// The items of `kaynak` turned into rows by `islev` one at a time, as satirlari_yaz takes them:
// std::views::transform in effect, which clang 14 (the fuzzing build) cannot compile against
// libstdc++ 12.
template <typename Kaynak, typename Islev>
class Donusum {
public:
    Donusum(const Kaynak& kaynak, Islev islev) : kaynak_(kaynak), islev_(std::move(islev)) {}
    struct Yineleyici {
        typename Kaynak::const_iterator it;
        const Islev* islev;
        auto operator*() const { return (*islev)(*it); }
        Yineleyici& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Yineleyici& b) const { return it != b.it; }
    };
    Yineleyici begin() const { return {kaynak_.begin(), &islev_}; }
    Yineleyici end() const { return {kaynak_.end(), &islev_}; }

private:
    const Kaynak& kaynak_;
    Islev islev_;
};

// Appends `satirlar` (each a sequence of values already through hucre_degeri) below the sheet's last
// row, column j in the format bicimler[j]. Every 500th row reports 0.8 × i ÷ max(toplam, 1).
template <typename Satirlar>
void satirlari_yaz(Sayfa& ws, Satirlar&& satirlar, const QStringList& bicimler, const Ilerleme& ilerleme = {},
                   qsizetype toplam = 0) {
    detay::SatirYazici yazici(ws, bicimler);
    qsizetype i = 0;
    for (auto&& satir : satirlar) {
        yazici.ekle(std::span<const xlsx::Hucre>(satir));
        if (++i % 500 == 0 && ilerleme)
            ilerleme(0.8 * static_cast<double>(i) / static_cast<double>(std::max<qsizetype>(toplam, 1)));
    }
}

// One workbook save's own temporary file beside `hedef`, "<hedef>.<16 hex digits>.yaziliyor", made
// empty and exclusively: two programs saving one target never write into each other's file, and
// only what this save wrote whole is renamed over the target. Errors name `hedef`.
class GeciciKitap {
public:
    explicit GeciciKitap(const QString& hedef);
    // Removes the file and its ".tmp" unless yerine_koy was reached: a write that failed leaves
    // nothing, a refused last rename leaves the complete workbook.
    ~GeciciKitap();
    GeciciKitap(const GeciciKitap&) = delete;
    GeciciKitap& operator=(const GeciciKitap&) = delete;

    const QString& yol() const { return yol_; }
    // Renames the file over the target in one step, then removes what saves of the same target
    // that ended without cleaning up left beside it (older than an hour: no running save's).
    void yerine_koy();

private:
    QString hedef_;
    QString yol_;
    bool koyuldu_ = false;
};

// Saves the workbook under a GeciciKitap with the warning switched off over each sheet's used
// range, then renames it over `yol` in one step. A failed save leaves the target as it was; a
// write that fails removes what it wrote and raises DosyaHatasi naming `yol`, while a failed final
// rename leaves the complete temporary file where it is.
void kaydet(const Kitap& wb, const QString& yol);

// A worksheet member with the number-stored-as-text warning switched off over the range `alan`; the
// member unchanged when it is no worksheet.
QByteArray uyari_elemani_ekle(const QByteArray& uye, const QString& alan);

}  // namespace zm::excel
