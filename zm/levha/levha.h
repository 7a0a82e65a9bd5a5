#pragma once
// Sheet-metal plans written by LUMIKAR ("levha-plani-1"): the records, their strict reader, the
// quantities derived from a group, binding a plan to a parts list's raw-material items, and finding
// the plan that belongs to a parts list.

#include "zm/temel/hata.h"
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

inline const QString BICIM = QStringLiteral("levha-plani-1");
inline const QString UZANTI = QStringLiteral(".levha.json");
inline const QString EZL_UZANTI = QStringLiteral(".ezl.json");
// Relative to the parts list's folder: the folder itself, then "XLSX DOSYALARI" beside it.
extern const QStringList ARANAN_KLASORLER;
inline constexpr int GOSTERILEN = 5;

// Part code → count, in the order codes first appeared.
using ParcaSayilari = tsl::ordered_map<QString, long long>;

struct Levha {
    Ondalik en;
    Ondalik boy;
    long long adet = 0;
    long long stoktan = 0;

    Ondalik alan() const;
    QString olcu() const;  // "1500×3000"
};

struct Grup {
    QString hammadde;
    QString malzeme;
    Ondalik kalinlik;
    std::vector<Levha> levhalar;
    Ondalik brut;
    Ondalik net;
    ParcaSayilari parcalar;
    ParcaSayilari sigmayan{};
    ParcaSayilari yetmeyen{};
    bool yogunluk_varsayilan = false;

    QString ad() const;
    long long levha_sayisi() const;
    long long stoktan_sayisi() const;
    // The gross mass shared out by area; `levha` is one of this group's sheets.
    Ondalik levha_kutlesi(const Levha& levha) const;
    Ondalik stok_kutlesi() const;
    ParcaSayilari tum_parcalar() const;
    QString levha_metni() const;
    std::optional<Ondalik> artik_orani() const;
};

struct LevhaPlani {
    QString yol;
    QString sha;
    std::vector<std::shared_ptr<const Grup>> gruplar;
    QString kok{};
    QString uretildi{};
    nlohmann::ordered_json kaynak = nlohmann::ordered_json::object();

    QString ad() const;  // the file name with both extensions
};

struct Uygulama {
    std::shared_ptr<const Grup> grup;  // shared with the plan, not a copy
    Ondalik kalan_net{};

    Ondalik miktar() const;
    QString bilgi() const;
};

struct Eslesme {
    tsl::ordered_map<QString, Uygulama> gruplar;
    QStringList uyarilar;
};

struct Adaylar {
    std::vector<std::pair<QString, std::shared_ptr<const LevhaPlani>>> bulunan;
    QStringList hatalar;
};

struct Bulunan {
    std::shared_ptr<const LevhaPlani> plan;
    QStringList notlar;
};

// Reads and validates a plan file; every fault raises PlanHatasi naming the file.
LevhaPlani ac(const QString& yol);
// The plan of an already parsed value; PlanHatasi carries the fault alone, without the file name.
LevhaPlani sozlukten(const nlohmann::ordered_json& veri, const QString& yol, const QString& sha);

// Binds every group that still describes the list; each refusal is one warning. Either may be null.
Eslesme eslestir(const LevhaPlani* plan, const liste::ParcaListesi* liste);

// The folders searched for the plans of `liste`: beside an ezl-1 list and in its sibling folder
// ARANAN_KLASORLER names; none for other lists.
QStringList aranan_klasorler(const liste::ParcaListesi* liste);
// The names in `klasor` that the search takes for plan files (any entry whose name ends in UZANTI,
// in any letter case), in code-point order; none when there is no such folder.
QStringList plan_adlari(const QString& klasor);
// The readable plans beside an ezl-1 list and the messages of the unreadable ones; reads no folder
// for other lists.
Adaylar adaylar(const liste::ParcaListesi* liste);
bool eslesir_mi(const LevhaPlani& plan, const liste::ParcaListesi& liste);
// Exactly one matching plan, or none with notes when several match.
Bulunan bul(const liste::ParcaListesi* liste);

}  // namespace zm::levha
