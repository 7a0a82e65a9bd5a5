#pragma once
// The suppliers of one catalogue item side by side, valued in TRY at the cost file's rates, with
// the record the cost uses marked. Setting or clearing the preferred supplier changes the shared
// catalogue at once.

#include "zm/katalog/katalog.h"
#include "zm/pencere/katalog/uyari.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace zm::pencere {

class KarsilastirmaPenceresi : public QDialog {
    Q_OBJECT
public:
    static const QStringList SUTUNLAR;

    KarsilastirmaPenceresi(QWidget* ust, katalog::Katalog& katalog, QString kimlik, katalog::Kurlar kurlar, Uyari uyari);

    // Positions in katalog.kayitlar() of the records of `kimlik`, ascending.
    std::vector<qsizetype> siralar() const;
    void yenile();
    // Sets or clears the preference of the record on the current row; no current row does nothing.
    void tercih(bool evet);

    katalog::Katalog& katalog;
    QString kimlik;
    katalog::Kurlar kurlar;
    QTableWidget* tablo = nullptr;
    QLabel* ozet = nullptr;
    // True once a preference change reached the catalogue; read by the opener.
    bool degisti = false;

private:
    Uyari uyari_;
};

}  // namespace zm::pencere
