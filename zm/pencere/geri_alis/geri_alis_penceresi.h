#pragma once
// The preview of an Excel read-back before anything is applied: the summary with the workbook's
// notes, every finding with its sheet row, and whether changed prices also go to the catalogue.
#include "zm/fark/geri_alis.h"

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QTableWidget;

namespace zm::pencere {

class GeriAlisPenceresi : public QDialog {
    Q_OBJECT
public:
    // At most this many rows are shown; the summary counts them all.
    static constexpr int GOSTERILEN = 1000;

    // One table row: sheet row, status, item, explanation.
    struct Satir {
        int satir = 0;
        QString durum;
        QString kalem;
        QString aciklama;
        friend bool operator==(const Satir&, const Satir&) = default;
    };

    // `yol`: the workbook read, named in the title.
    GeriAlisPenceresi(QWidget* ust, geri_alis::GeriOnizleme on, const QString& yol);

    // "Birim fiyat: 10 → 12; Not:  → acil": the differences as the preview gives them.
    static QString degisiklik_metni(const geri_alis::Degisiklik& d);
    // Every finding in sheet-row order; findings of one row keep the order changes, faulty,
    // not found, read-only.
    static std::vector<Satir> satirlar(const geri_alis::GeriOnizleme& on);

    geri_alis::GeriOnizleme on;
    QCheckBox* katalog;
    QTableWidget* tablo;
};

}  // namespace zm::pencere
