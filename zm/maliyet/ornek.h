#pragma once
// Synthetic test data: an ezl-1 parts list of a chosen size written to a file, and a catalogue in
// memory whose records fit it. No real firm or person: makers and suppliers begin with "ÖRNEK".

#include "zm/katalog/katalog.h"

#include <QString>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

namespace zm::ornek {

inline const QString PROJE = QStringLiteral("9999-0001");
inline const QString KOK = PROJE + QStringLiteral("-00-00-000");
// Order-number stems that a spreadsheet turns into dates, numbers or formulas.
inline const std::array<QString, 6> TUZAK = {QStringLiteral("0012345"), QStringLiteral("3-12"),
                                             QStringLiteral("1.1"),     QStringLiteral("5E3"),
                                             QStringLiteral("=L1"),     QStringLiteral("1.2.1")};

// The sheet-metal project of the examples, as LUMIKAR lays it out: the assembly K-0 of `p1` × P-1
// and `p2` × P-2, cut from the 3 mm sheet SAC (10 and 20 kg a piece), as an ezl-1 document. Counts
// of one digit keep its text's length.
inline const QString SAC = QStringLiteral("MARKASIZ|S235JR 3 mm");
nlohmann::ordered_json levhali_liste(int p1 = 4, int p2 = 1);
// Its sheet plan: `levha` sheets of 1500 × 3000 mm weighing `brut` kg, `stoktan` of them from
// stock; three P-1 placed, one left out for lack of sheets, the P-2 too long for them.
nlohmann::ordered_json levha_plani(const char* brut = "211.950", int levha = 2, int stoktan = 1);

// Writes "ornek_<n>.ezl.json" into `klasor` (created when missing, the file replaced) and returns
// its path with the unsaved catalogue. The same seed gives the same bytes and records. File errors
// pass unchanged.
std::pair<QString, katalog::Katalog> uret(int n, const QString& klasor, std::uint64_t tohum = 19112026);

}  // namespace zm::ornek
