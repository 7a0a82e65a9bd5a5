#pragma once
// The cost file of one project ("zembra-maliyet-1"): rates, percentages, labour, extra lines and the
// per-item settings, tied to the parts list by item key only, with its reader and writer.

#include "zm/dosya/dosya.h"
#include "zm/maliyet/maliyet.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::liste {
class ParcaListesi;
}
namespace zm::levha {
struct LevhaPlani;
}

namespace zm::maliyet {

// The project's setting for one item.
struct KalemAyari {
    QString tur{};                         // empty: varsayilan_tur of the item
    std::optional<Ondalik> birim_fiyat{};  // absent: the catalogue's price
    QString para{};                        // empty reads as "TRY"
    QString not_{};
    QString esdeger{};  // esdeger_kimligi of the item when stored

    // Neither a type, a price nor a note; a currency or identity alone does not count.
    bool bos_mu() const { return tur.isEmpty() && !birim_fiyat && not_.isEmpty(); }
    friend bool operator==(const KalemAyari&, const KalemAyari&) = default;
};

struct Iscilik {
    QString ad;
    Ondalik saat;
    Ondalik ucret;  // TL per hour
    friend bool operator==(const Iscilik&, const Iscilik&) = default;
};

struct EkSatir {
    QString tanim;
    QString tur;
    Ondalik tutar;
    QString para = QStringLiteral("TRY");
    friend bool operator==(const EkSatir&, const EkSatir&) = default;
};

// A rate typed in by hand: TL per unit of the currency, and its date (ISO, empty, or an older
// file's text that was no date).
struct Kur {
    Ondalik kur;
    QString tarih{};
    friend bool operator==(const Kur&, const Kur&) = default;
};
using KurTablosu = tsl::ordered_map<QString, Kur>;

class MaliyetDosyasi {
public:
    MaliyetDosyasi();  // a fresh identity each time

    nlohmann::ordered_json kaynak = nlohmann::ordered_json::object();
    QString proje_kodu;
    KurTablosu kurlar;
    Ondalik fire;
    Ondalik genel_gider;
    Ondalik kar;
    std::vector<Iscilik> iscilik;
    std::vector<EkSatir> ek_satirlar;
    tsl::ordered_map<QString, KalemAyari> kalemler;
    QString kimlik;
    tsl::ordered_map<QString, QString> levha_plani;
    std::optional<QString> yol;
    std::optional<dosya::Iz> iz;
    bool degisti = false;
    // Loaded for the calculation; never saved and not compared.
    std::shared_ptr<const levha::LevhaPlani> plan;

    // The file name with all its extensions, or "Yeni maliyet".
    QString ad() const;

    // The stored setting, else a new empty one (not stored).
    KalemAyari ayar(const QString& anahtar) const;
    // Stores the setting (with the item's equivalence identity when `kalem` is given) or removes
    // it when it is empty; the document counts as changed either way.
    void ayarla(const QString& anahtar, KalemAyari ayar, const liste::Kalem* kalem = nullptr);

    // The file's content for a save to `yol` (default: the own path).
    nlohmann::ordered_json sozluk(const std::optional<QString>& yol = std::nullopt) const;
    // DegerHatasi with the bare reason when the value is no cost file or is malformed.
    static MaliyetDosyasi sozlukten(const nlohmann::ordered_json& v);
    // DegerHatasi "<file>: <reason>" (or json_oku's own message) when the file cannot be read.
    static MaliyetDosyasi ac(const QString& yol);
    // Writes atomically and returns the path written; over the own file DegistiHatasi when someone
    // else changed it since, unless `zorla`.
    QString kaydet(const std::optional<QString>& yol = std::nullopt, bool zorla = false);

    // The recorded parts-list name when it is a bare file name; none for anything else.
    std::optional<QString> kaynak_adi() const;
    // Where the parts list is looked for: that name in the cost file's folder.
    std::optional<QString> liste_yolu() const;

    void kaynaga_bagla(const liste::ParcaListesi& liste);
    bool kaynak_degisti_mi(const liste::ParcaListesi& liste) const;
    std::vector<std::pair<QString, QString>> esdegerleri_tasi(const liste::ParcaListesi& liste);
    void plan_bagla(std::shared_ptr<const levha::LevhaPlani> yeni);
    std::optional<QString> plan_yolu() const;
    QStringList plan_yukle(const liste::ParcaListesi* liste);
    // Every place plan_yukle may read for `liste`: the recorded plan's (the one relative to this
    // file first) and the folders searched beside an ezl-1 list.
    struct PlanYerleri {
        QStringList dosyalar;
        QStringList klasorler;
    };
    PlanYerleri plan_yerleri(const liste::ParcaListesi* liste) const;

    // Field by field, the loaded plan left out.
    friend bool operator==(const MaliyetDosyasi& a, const MaliyetDosyasi& b);
};

}  // namespace zm::maliyet
