#pragma once
// The editor of one catalogue record. It reads every input by the catalogue's own rules and hands
// back a new record; the record it shows and the catalogue stay untouched.

#include "zm/katalog/katalog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <optional>

namespace zm::pencere {

class KayitPenceresi : public QDialog {
    Q_OBJECT
public:
    KayitPenceresi(QWidget* ust, const katalog::Kayit& kayit, const QString& baslik);

    // One input per field of ALANLAR: a QLineEdit, or for "para" an editable QComboBox.
    QMap<QString, QWidget*> kutular;
    QCheckBox* tercih = nullptr;
    QLabel* hata = nullptr;
    // Set only by an OK that passes every check.
    std::optional<katalog::Kayit> sonuc;

private:
    void _tamam();
    QString _metin(const QString& alan) const;
};

}  // namespace zm::pencere
