#pragma once
// Cutting lists: profile cuts become unbranded raw material by the metre, sheet parts by the
// kilogram, named the way sheet plans and raw-material records name them.

#include "zm/liste/liste_csv.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace zm::liste {

// (field, column header) in the order the cutting list writes them.
extern const std::vector<std::pair<QString, QString>> KESIM_SUTUNLARI;

struct KesimBasligi {
    std::optional<int> satir;
    SutunHaritasi sutun;
};

// The first of the first ARAMA_SATIRI rows that holds both "Profil" and "Kesim boyu (mm)".
KesimBasligi kesim_basligi(const QList<QStringList>& satirlar);

// "Kutu profil 40 × 40 × 3" → ("Kutu profil", "40x40x3"): the name up to the first digit and
// the size without blanks, "×" written "x".
std::pair<QString, QString> profil_bol(const QString& profil);

// A sheet thickness as sheet plans write it: two decimals, ties to even, no trailing zeros.
QString mm_lumikar(const Ondalik& d);

// Reads a cutting list whose header row `bi` and columns `sutun` kesim_basligi found; `sha` is the
// digest of the bytes the rows came from.
ParcaListesi kesim_ac(const QString& yol, const QString& sha, const QList<QStringList>& satirlar, int bi,
                      const SutunHaritasi& sutun);

}  // namespace zm::liste
