#pragma once
// The item-settings dialog "Kalem ayarı": one item's project setting (cost type, a unit price for
// this project only with its currency, a note). It never touches the catalogue.
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zm::pencere {

class KalemPenceresi : public QDialog {
    Q_OBJECT
public:
    KalemPenceresi(QWidget* ust, const maliyet::Satir& satir, const maliyet::KalemAyari& ayar);

    QComboBox* tur;
    QLineEdit* fiyat;
    QComboBox* para;
    QLineEdit* not_;
    QLabel* hata;
    std::optional<maliyet::KalemAyari> sonuc;
    // Set by the opener: why the cost could not be calculated with a setting, or none. A setting
    // it refuses is not accepted, and the dialog stays open for it to be corrected.
    std::function<std::optional<QString>(const maliyet::KalemAyari&)> denetle;

private:
    // Reads the inputs; on success sets `sonuc` and accepts, else shows the first fault in `hata`.
    void _tamam();
};

}  // namespace zm::pencere
