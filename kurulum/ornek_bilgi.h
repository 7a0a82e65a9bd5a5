#pragma once
// The smoke test's reference, apart from the steps: the sample as its generator made it (read from
// the generator's own file and catalogue), what the steps type into the window, and what is worked
// out by hand from the two. The program's own rounding and number texts take no part in it.
#include "kurulum/ortam.h"

#include "zm/katalog/katalog.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace zm::kurulum {

// ---- The sample ------------------------------------------------------------------------------

struct OrnekKalem {
    QString tip;  // "montaj", "uretim", "hazir" or "norm"
    QString kod;
    QString uretici;
    QString siparis_no;
    QString tanim;
    QString birim;
    std::optional<katalog::Kayit> kayit;  // its one record, when it got one
};

struct Ornek {
    QString yol;
    QStringList anahtarlar;  // every item, in file order
    QHash<QString, OrnekKalem> kalemler;
    QStringList alt_montajlar;  // the root's children, in file order
    int kayitsiz = 0;           // items other than assemblies that got no record
    int kayitli = 0;            // items with a record: the catalogue's size
};

// Copies of the catalogue's records as they are now, whatever later becomes of the catalogue.
std::vector<katalog::Kayit> kayit_kopyalari(const katalog::Katalog& katalog);

// Reads the generated list `yol`; `kayitlar` are the generator's records, as it made them.
Ornek ornek_oku(const QString& yol, const std::vector<katalog::Kayit>& kayitlar);

// The sample item `anahtar`; one the sample does not hold ends the step.
const OrnekKalem& ornek_kalemi(const Ornek& ornek, const QString& anahtar);

// The key the sample gives the item of a table row, purchase line or record: its code, else its
// maker and order number.
QString ornek_anahtari(const QString& kod, const QString& uretici, const QString& siparis_no);

// Bought items: those a purchase list buys.
bool satin_alinan(const OrnekKalem& k);

// ---- What the steps type -----------------------------------------------------------------------

// A rate as the cost step types it into the rates table, and the value it means.
struct YazilanKur {
    QString para;
    QString metin;
    Ondalik kur;
};
// Rows 1 and 2 of the rates table, in the order the page adds their currencies.
inline const YazilanKur YAZILAN_KURLAR[] = {{QStringLiteral("EUR"), QStringLiteral("48,10"), Ondalik("48.10")},
                                            {QStringLiteral("USD"), QStringLiteral("41,85"), Ondalik("41.85")}};
inline const Ondalik& EUR_KURU = YAZILAN_KURLAR[0].kur;
inline constexpr int KAR = 20;
inline constexpr int FIRE = 3;
// The project price the cost step types into the item dialog of a bought item without a record.
inline const QString PROJE_FIYATI_METNI = QStringLiteral("12,50");
inline const ProjeFiyati PROJE_FIYATI{Ondalik("12.50"), QStringLiteral("EUR")};

// What the cost page holds once the cost step has typed its rates and percentages.
Girdiler yazilan_girdiler();

// The rate the run typed for a currency (TRY is always 1), or none.
std::optional<Ondalik> yazilan_kur(const Girdiler& girdiler, const QString& para);

// ---- Worked out by hand -----------------------------------------------------------------------

// An amount rounded to kuruş, halves away from zero, from its digits.
Ondalik kurusa(const Ondalik& tutar);
// An amount in kuruş as a Turkish text shows it: "-1.234.567,80".
QString tl_metni(const Ondalik& tutar);
// A double as its shortest decimal form, the digits a spreadsheet shows.
Ondalik kesirliden(double deger);

// The price in force for a sample item: its project price, else its record's; none without either.
std::optional<ProjeFiyati> gecerli_fiyat(const Ornek& ornek, const Girdiler& girdiler, const QString& anahtar);

// The sample's cost: each item at its total quantity times its price (the project price, else its
// record's) times the rate, rounded to kuruş; production parts are material, bought items "satın
// alınan"; scrap on the material, the margin on the cost.
struct BeklenenMaliyet {
    QHash<QString, Ondalik> tutar;  // TL amount of every item priced in a currency with a rate
    std::map<QString, Ondalik> turler;
    int fiyatsiz = 0;    // items other than assemblies without any price
    QStringList kursuz;  // sorted
    Ondalik fire;
    Ondalik maliyet;
    Ondalik onerilen;

    // The amount of the item, or none.
    std::optional<Ondalik> tutari(const QString& anahtar) const;
};
BeklenenMaliyet bekleneni_hesapla(const Ornek& ornek, const QHash<QString, Ondalik>& miktarlar, const Girdiler& girdiler);

}  // namespace zm::kurulum
