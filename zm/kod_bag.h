#pragma once
// Link to the code-scheme engine, the firm-profile search and the item-code check.

#include "zm/kod_arayuz.h"

#include <QString>
#include <QStringList>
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
// LUMIKAR's installation folder from the uninstall records, or "" (always "" off Windows).
QString lumikar_klasoru();
// First line of a small text file, byte-order mark skipped and trimmed; "" on any error.
QString ilk_satir(const QString& yol);
// Whether `yol` is an existing regular file. A UNC path (two backslashes) is tested on a
// short-lived thread that the caller waits on for at most `sure` seconds; a late answer is missing.
bool dosya_var(const QString& yol, double sure = AG_BEKLEME_SN);

}  // namespace zm::kod_bag
