#pragma once
// The sample as its generator made it, read from the generator's own file and catalogue, and its
// cost worked out by hand from them: what the steps hold the program's results against.
#include "kurulum/ortam.h"

#include "zm/katalog/katalog.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/xlsx/xlsx.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace zm::kurulum {

struct OrnekKalem {
    QString tip;  // "montaj", "uretim", "hazir" or "norm"
    QString kod;
    QString uretici;
    QString siparis_no;
    std::optional<katalog::Kayit> kayit;  // its one record, when it got one
};

struct Ornek {
    QString yol;
    QStringList anahtarlar;  // every item, in file order
    QHash<QString, OrnekKalem> kalemler;
    QStringList alt_montajlar;  // the root's children, in file order
    int kayitsiz = 0;           // items other than assemblies that got no record
};

// Copies of the catalogue's records as they are now, whatever later becomes of the catalogue.
std::vector<katalog::Kayit> kayit_kopyalari(const katalog::Katalog& katalog);

// Reads the generated list `yol`; `kayitlar` are the generator's records, as it made them.
Ornek ornek_oku(const QString& yol, const std::vector<katalog::Kayit>& kayitlar);

// The sample item `anahtar`; one the sample does not hold ends the step.
const OrnekKalem& ornek_kalemi(const Ornek& ornek, const QString& anahtar);

// The sample's cost worked out by hand: each item at its total quantity times its price (the project
// price, else its record's) times the rate, rounded to kuruş; production parts are material, bought
// items "satın alınan"; scrap on the material, the margin on the cost.
struct BeklenenMaliyet {
    QHash<QString, Ondalik> tutar;  // TL amount of every item priced in a currency with a rate
    std::map<QString, Ondalik> turler;
    int fiyatsiz = 0;    // items other than assemblies without any price
    QStringList kursuz;  // sorted
    Ondalik fire;
    Ondalik maliyet;
    Ondalik onerilen;
};
BeklenenMaliyet bekleneni_hesapla(const Ornek& ornek, const QHash<QString, Ondalik>& miktarlar, const Girdiler& girdiler);

// Fails the step at the first row, count or total of `sonuc` that is not the one worked out.
void maliyeti_denetle(const maliyet::Sonuc& sonuc, const BeklenenMaliyet& beklenen);

// The rate the run typed for a currency (TRY is always 1), or none.
std::optional<Ondalik> yazilan_kur(const Girdiler& girdiler, const QString& para);

// The cost file holds what the steps typed: the rates, the percentages and the project prices.
void girdileri_denetle(const maliyet::MaliyetDosyasi& dosya, const Girdiler& girdiler);

// Every record of the catalogue is one of the sample's as generated.
void katalog_degismedi(const katalog::Katalog& katalog, const Ornek& ornek);

// The key the sample gives the item of a table row, purchase line or record: its code, else its
// maker and order number.
QString ornek_anahtari(const QString& kod, const QString& uretici, const QString& siparis_no);

// A number cell as the decimal it shows; none for a cell that holds no number.
std::optional<Ondalik> hucre_sayisi(const xlsx::Hucre& hucre);

}  // namespace zm::kurulum
