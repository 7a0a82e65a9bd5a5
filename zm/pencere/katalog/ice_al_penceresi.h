#pragma once
// Importing a supplier's price table: the user picks the sheet, the header row, the column of each
// catalogue field and the currency of rows that name none, and sees what the import would do. The
// catalogue is never changed here; the opener applies the accepted preview.

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/pencere/katalog/uyari.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <optional>
#include <vector>

namespace zm::pencere {

class IceAlPenceresi : public QDialog {
    Q_OBJECT
public:
    // The preview lists at most this many lines; its summary counts every row.
    static constexpr int EN_COK_SATIR = 500;

    // Reads the table; DegerHatasi or DosyaHatasi when it cannot, and no dialog is left behind.
    IceAlPenceresi(QWidget* ust, const katalog::Katalog& katalog, const QString& yol, Uyari uyari);

    katalog::Eslesme secilen_eslesme() const;
    void yenile();

    const katalog::Katalog& katalog;
    QString yol;
    QStringList adlar;
    std::optional<QString> secili;
    xlsx::Satirlar satirlar;

    QComboBox* sayfa = nullptr;
    QSpinBox* baslik = nullptr;
    QComboBox* para = nullptr;
    QMap<QString, QComboBox*> eslesme;
    QLabel* ozet = nullptr;
    QTableWidget* onizleme = nullptr;
    QDialogButtonBox* dugmeler = nullptr;
    QPushButton* uygula = nullptr;
    std::optional<katalog::Onizleme> on;

private:
    void _sayfa_degisti(const QString& ad);
    void _sayfa_kur(bool baslik_bul);

    Uyari uyari_;
};

}  // namespace zm::pencere
