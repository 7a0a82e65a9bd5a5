#pragma once
// CSV parts lists: decoding, header recognition and the row helpers shared with cutting lists.

#include "zm/liste/liste.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::liste {

// Rows searched for a header; the delimiter is chosen from one line more.
inline constexpr int ARAMA_SATIRI = 5;

// Accepted header texts → field, in table order; compared folded (katla).
extern const std::vector<std::pair<QString, QString>> BASLIKLAR;

// Field → 0-based column, in the order the fields were found.
using SutunHaritasi = tsl::ordered_map<QString, int>;

struct BaslikSonucu {
    std::optional<int> satir;  // the header row's index, none when no row qualifies
    SutunHaritasi sutun;
    QStringList taninmayan;  // trimmed header cells that gave no column, in column order
};

// The header row among the first ARAMA_SATIRI rows: the one with most fields (at least two; the
// earlier on a tie). `alanlar` (folded header text → field) replaces BASLIKLAR when not empty.
BaslikSonucu baslik_bul(const QList<QStringList>& satirlar, const QHash<QString, QString>& alanlar = {});

// The fields a row's cells name by `tablo` (folded header → field), each at its first column;
// the other non-blank cells, trimmed, go to `taninmayan` when given.
SutunHaritasi satir_sutunlari(const QStringList& satir, const QHash<QString, QString>& tablo,
                              QStringList* taninmayan = nullptr);

// The cell of a field in a row by a column map, trimmed; empty for a missing column or a short row.
class HucreOkuyucu {
public:
    explicit HucreOkuyucu(const SutunHaritasi& sutun) : sutun_(sutun) {}
    QString operator()(const QStringList& satir, const QString& alan) const;

private:
    const SutunHaritasi& sutun_;
};

// No cell with a non-blank character (or no cell at all).
bool bos_satir_mi(const QStringList& satir);

// The non-empty parts joined by `ayrac`.
QString dolu_olanlari_birlestir(const QString& ayrac, const QStringList& parcalar);

// Adds a row's error to its item's, after "; " when the item has one: in place, so that a row of an
// item of many rows costs only its own text.
void hatayi_ekle(QString& hatalar, const QString& hata);

// A row message: its 1-based number in the file, ". satır: " and the reason.
QString satir_mesaji(int no, const QString& neden);

}  // namespace zm::liste
