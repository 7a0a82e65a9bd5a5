#pragma once
// Link to the code-scheme engine, the firm-profile search and the item-code check.

#include "zm/kardes/kod_arayuz.h"
#include "zm/dosya/sistem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zm::kod_bag {

extern const QStringList SOZLESME;
extern const QStringList SEMA_ISLEVLERI;

// VL_ZEMBRA_KOD when set and not empty, else veri/ beside the installed program, else the build
// tree's veri/.
QString yol();

// The engine loaded from yol(), reloaded when yol() changes; an engine a caller holds stays
// usable. A missing file raises DosyaYokHatasi "LUMIKAR kod şeması motoru bulunamadı: <yol>";
// a file that is no fitting plug-in raises DosyaHatasi, and the next call tries again.
const KodMotoru& modul();

// ---- Firm-profile search, in LUMIKAR's own order ----

inline const QString LUMIKAR_ADI = QStringLiteral("VELORA LUMIKAR");
inline const QString URUN_KLASORU = QStringLiteral("VeloraLumikar");
inline const QString DOSYA_ADI = QStringLiteral("profil.json");
inline const QString YER_DOSYASI = QStringLiteral("profil_yeri.txt");
inline const QString ONBELLEK_ADI = QStringLiteral("profil_onbellek.json");
inline constexpr double AG_BEKLEME_SN = 3.0;

// (label, path)
using Aday = std::pair<QString, QString>;

// The candidate profiles in priority order; `elle` is the profile the user chose, or empty.
std::vector<Aday> profil_adaylari(const QString& elle = {});
inline const QString SECILEN_PROFIL = QStringLiteral("seçilen profil");

// The registry as lumikar_klasoru reads it; tests put a table of their own in its place.
struct KayitOkuyucu {
    std::function<std::optional<QStringList>(sistem::KayitKoku, const QString&)> alt_anahtarlar =
        sistem::kayit_alt_anahtarlari;
    std::function<std::optional<QString>(sistem::KayitKoku, const QString&, const QString&)> deger = sistem::kayit_degeri;
};

// LUMIKAR's installation folder from the first uninstall record whose "DisplayName" begins with
// LUMIKAR_ADI, even when that record's folder is empty; "" when none matches (always off Windows).
QString lumikar_klasoru(const KayitOkuyucu& kayit = {});
// First line of a small text file, byte-order mark skipped and trimmed; "" on any error and for a
// line that is not UTF-8.
QString ilk_satir(const QString& yol);
// Whether `yol` is an existing regular file. A UNC path (two backslashes) is tested on a
// short-lived thread that the caller waits on for at most `sure` seconds; a late answer counts as
// missing and the thread is left to end alone. `sinama` is the test itself (tests replace it).
bool dosya_var(const QString& yol, double sure = AG_BEKLEME_SN, const std::function<bool(const QString&)>& sinama = {});

// ---- Item-code check ----

// The finding for one item; empty `metin` when there is nothing to say.
struct Bulgu {
    QString metin;
    bool sorunlu = false;
    friend bool operator==(const Bulgu&, const Bulgu&) = default;
};

// Expected levels per item type; only these types are judged.
inline const QHash<QString, QStringList> BEKLENEN = {
    {QStringLiteral("uretim"), {QStringLiteral("Parça")}},
    {QStringLiteral("montaj"), {QStringLiteral("Proje"), QStringLiteral("Grup"), QStringLiteral("Montaj")}}};
inline const QHash<QString, QString> TIP_ADI = {{QStringLiteral("uretim"), QStringLiteral("üretim parçası")},
                                                {QStringLiteral("montaj"), QStringLiteral("montaj")}};

// Judges item codes against one scheme. Never changes after construction.
class Denetci {
public:
    Denetci(std::shared_ptr<const KodSemasi> sema, QString kaynak, QStringList uyarilar = {});

    const KodSemasi& sema() const { return *sema_; }
    // The profile's label, " (", its path, ")".
    const QString& kaynak() const { return kaynak_; }
    const QStringList& uyarilar() const { return uyarilar_; }

    // Reads the item's `kod` and `tip` only. Any item with those fields (liste::Kalem in practice):
    // the parts list is built on these links, so they do not know it.
    template <class Kalem>
    Bulgu denetle(const Kalem& kalem) const {
        return denetle(kalem.kod, kalem.tip);
    }
    Bulgu denetle(const QString& kod, const QString& tip) const;
    // Findings with a text, by item key (a repeated key keeps the later item's finding).
    template <class ParcaListesi>
    QHash<QString, Bulgu> liste(const ParcaListesi& pl) const {
        QHash<QString, Bulgu> bulgular;
        for (const auto& kalem : pl.kalemler)
            if (Bulgu bulgu = denetle(kalem); !bulgu.metin.isEmpty()) bulgular.insert(kalem.anahtar, std::move(bulgu));
        return bulgular;
    }

private:
    std::shared_ptr<const KodSemasi> sema_;
    QString kaynak_;
    QStringList uyarilar_;
};

struct Kurulum {
    std::optional<Denetci> denetci;  // none: the check is off
    QStringList uyarilar;            // in the order they arose
};

// Builds the checker from the first readable profile among profil_adaylari(elle). A missing or
// broken profile or engine becomes a warning; only other errors reach the caller.
Kurulum kur(const QString& elle = {});

}  // namespace zm::kod_bag
