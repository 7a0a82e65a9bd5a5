#pragma once
// Price transfers to the sibling programs: LUMIKAR's price workbook, updated in place after a
// dated backup, and DARVENTO's catalogue import workbook. Each transfer builds a preview that
// writes nothing; only the user's confirmation runs the writer.

#include "zm/dosya/dosya.h"
#include "zm/katalog/katalog.h"
#include "zm/temel/sayi.h"
#include "zm/xlsx/xlsx.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <variant>
#include <vector>

namespace zm::liste {
class ParcaListesi;
struct Kalem;
}  // namespace zm::liste

namespace zm::aktarim {

inline const QString LUMIKAR_DOSYA = QStringLiteral("Maliyet Fiyatları.xlsx");
// Accepted sheet titles after Unicode full case folding.
extern const QStringList LUMIKAR_MALZEME;
extern const QStringList LUMIKAR_HAZIR;
extern const QStringList LUMIKAR_AYAR;
inline const QString DV_BICIM = QStringLiteral("dv-katalog-1");
extern const QStringList DV_BASLIKLAR;
// What the transfers rely on in each target program; documentation that travels with the code.
extern const tsl::ordered_map<QString, QString> SOZLESME;

// An item the transfer adds as a new row: name shown, price, its currency, description or
// explanation, and the kind ("" for a catalogue record, "malzeme" for a material row).
struct Eklenecek {
    QString ad;
    Ondalik fiyat;
    QString para;
    QString aciklama;
    QString tur;
};
// A row or record whose price changes; `satir` is the LUMIKAR row number, none for DARVENTO.
struct Degisecek {
    QString ad;
    std::optional<Ondalik> eski;
    Ondalik yeni;
    QString para;
    std::optional<int> satir;
};
struct Aktarilmayan {
    QString ad;
    QString neden;
};
// A row of LUMIKAR's "Hazır ve Norm" sheet to write: an existing row, or a new one (no number).
// An empty description leaves column C alone.
struct HazirSatiri {
    std::optional<int> satir;
    QString kod;
    Ondalik fiyat;
    QString aciklama;
};
// A row of DARVENTO's import workbook; `tur` is DARVENTO's kind of an existing record.
struct DvSatiri {
    QString uretici;
    QString siparis_no;
    QString tur;
    Ondalik fiyat;
    QString para;
};
using Yazilacak = std::variant<HazirSatiri, DvSatiri>;
// A row of LUMIKAR's material sheet to write; `farkli` marks a material whose sizes differ in price.
struct MalzemeSatiri {
    std::optional<int> satir;
    QString ad;
    Ondalik fiyat;
    bool farkli = false;
};

// The price-transfer preview.
struct Onizleme {
    QString hedef;  // "LUMIKAR" or "DARVENTO"
    QString para = QStringLiteral("TRY");
    std::vector<Eklenecek> eklenecek{};
    std::vector<Degisecek> degisecek{};
    int ayni = 0;
    std::vector<Aktarilmayan> aktarilmayan{};
    std::vector<Yazilacak> yazilacak{};
    std::vector<MalzemeSatiri> malzeme_yazilacak{};
    bool farkli_disari = false;
    tsl::ordered_map<QString, QString> malzeme_aciklama{};
    QSet<QString> malzeme_farkli{};
    // The workbook as the preview read it; the apply refuses a file changed since.
    std::optional<dosya::Iz> iz{};

    QString ozet() const;
    int farkli_sayisi() const;
    std::vector<MalzemeSatiri> malzeme_satirlari() const;
    bool yazilacak_var() const;
};

// A target workbook's cell as the transfers read it: Python's text of the value (a whole float
// without ".0", True / False, dates in ISO form), stripped.
QString hucre_metni(const xlsx::Hucre& v);
// The price a target's cell or DARVENTO record holds: a number, or a text that reads as one in file
// mode; none for anything else.
std::optional<Ondalik> eski_fiyat(const xlsx::Hucre& v);
std::optional<Ondalik> eski_fiyat(const nlohmann::ordered_json& v);

// ---- LUMIKAR -------------------------------------------------------------------------------------

// Reads the workbook at `yol` and builds the preview; with `liste` also its material sheet.
// AktarimHatasi when the workbook is missing or cannot be read.
Onizleme lumikar_onizle(const katalog::Katalog& katalog, const QString& yol, const katalog::Kurlar& kurlar,
                        const liste::ParcaListesi* liste = nullptr);
// Writes the preview into the workbook in place after a backup copy beside it; returns the
// backup's path. AktarimHatasi when the workbook changed since the preview or writing is refused.
QString lumikar_uygula(const Onizleme& on, const QString& yol, const std::optional<QDateTime>& simdi = std::nullopt);
// "<name> (yedek 2026-03-07 090504).xlsx" beside `yol`.
QString yedek_yolu(const QString& yol, const QDateTime& an);

// ---- DARVENTO ------------------------------------------------------------------------------------

// VL_DV_KATALOG, else LOCALAPPDATA/VeloraDarvento/firma_katalogu.json.
QString dv_katalog_yolu();
// DARVENTO's key of a record: the maker trimmed and case-folded, the order number without
// white space, "-", "." and "/", upper-cased.
std::pair<QString, QString> dv_anahtar(const nlohmann::ordered_json& uretici, const nlohmann::ordered_json& siparis_no);
std::pair<QString, QString> dv_anahtar(const QString& uretici, const QString& siparis_no);
using DvKatalog = std::map<std::pair<QString, QString>, nlohmann::ordered_json>;
// DARVENTO's firm catalogue by key (the later record wins); AktarimHatasi when unreadable.
DvKatalog dv_katalog_oku(const QString& yol);
Onizleme darvento_onizle(const katalog::Katalog& katalog, const QString& dv_yol, const katalog::Kurlar& kurlar = {},
                         bool yenileri_de = false);
// Writes the import workbook; file errors pass unchanged. Returns `yol`.
QString darvento_yaz(const Onizleme& on, const QString& yol);

}  // namespace zm::aktarim
