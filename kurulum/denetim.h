#pragma once
// The checks several steps share: a cost result, a cost file and the catalogue against the
// reference, the rows of a table, sheet or list each naming one sample item, and reading a sheet.
#include "kurulum/ornek_bilgi.h"

#include "zm/maliyet/maliyet_hesap.h"
#include "zm/xlsx/xlsx.h"

#include <QSet>
#include <QString>
#include <optional>

namespace zm::kurulum {

// Fails the step at the first row, count or total of `sonuc` that is not the one worked out: a
// row for every item of the sample, once, with its amount.
void maliyeti_denetle(const maliyet::Sonuc& sonuc, const BeklenenMaliyet& beklenen, const Ornek& ornek);

// The cost file holds what the steps typed: the rates, the percentages and the project prices.
void girdileri_denetle(const maliyet::MaliyetDosyasi& dosya, const Girdiler& girdiler);

// The catalogue holds every record of the sample once, each as generated, and no other.
void katalog_degismedi(const katalog::Katalog& katalog, const Ornek& ornek);

// The rows of a table, sheet or list, each naming a sample item by its key (`yer` names them in
// a failure): every row one item, none twice, and in the end as many items as expected.
class KalemSayimi {
public:
    KalemSayimi(const Ornek& ornek, QString yer) : ornek_(ornek), yer_(std::move(yer)) {}
    // The sample item of the next row; one the sample lacks, or one seen before, fails the step.
    const OrnekKalem& satir(const QString& anahtar);
    // Fails unless `beklenen` items were seen.
    void tamam(qsizetype beklenen) const;

private:
    const Ornek& ornek_;
    QString yer_;
    QSet<QString> gorulen_;
    qsizetype satir_ = 0;
};

// An amount found for an item is the one worked out; `yer` names where it was found.
void tutar_denetle(const QString& yer, const QString& anahtar, const std::optional<Ondalik>& bulunan,
                   const std::optional<Ondalik>& olmali);

// ---- Reading a sheet -------------------------------------------------------------------------

// The column of the header `ad` in the first row; a missing one ends the step.
std::size_t sutun_bul(const xlsx::Satir& baslik, const QString& ad);
// The cell of a row in a column; an empty cell past the row's end.
const xlsx::Hucre& sayfa_hucresi(const xlsx::Satir& satir, std::size_t sutun);
// A number cell as the decimal it shows; none for a cell that holds no number.
std::optional<Ondalik> hucre_sayisi(const xlsx::Hucre& hucre);
// A decimal by its value alone, as plain text: 12.50 and 12.5 are one "12.5"; none is empty.
QString sade(const std::optional<Ondalik>& d);
// A cell as its text shows it: a text as it is, a number as its plain decimal digits.
QString hucre_metni(const xlsx::Hucre& hucre);

// ---- Messages -------------------------------------------------------------------------------

// How many messages the window has shown so far.
std::size_t ileti_sayisi(const Ortam& o);
// Fails, naming the first new message, when the window showed one since `once` (`ne`: what ran).
void yeni_ileti_yok(const Ortam& o, std::size_t once, const QString& ne);

// Fails unless the window showed exactly one message between the counts `once` and `sonra`, with
// the title `baslik` and a text that begins with `metin_basi`.
void tek_ileti(const Ortam& o, std::size_t once, std::size_t sonra, const QString& baslik, const QString& metin_basi);

}  // namespace zm::kurulum
