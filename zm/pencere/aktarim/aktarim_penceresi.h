#pragma once
// The preview of a price transfer to a sibling program: what will change, be added or stay out,
// with the two choices that reshape the preview. Nothing is written here; the opener writes the
// preview the dialog holds when it closes.

#include "zm/aktarim/aktarim.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zm::pencere {

class AktarimPenceresi : public QDialog {
    Q_OBJECT
public:
    static const QStringList SUTUNLAR;
    // Rows shown at most; the whole preview is what gets written.
    static constexpr int EN_COK_SATIR = 1000;
    // Builds the preview again, with or without new records; none when it could not (the function
    // has told the user why), and the shown preview stays.
    using Yeniden = std::function<std::optional<aktarim::Onizleme>(bool evet)>;

    // `aciklama`: rich text of the caller's, already safe.
    AktarimPenceresi(QWidget* ust, aktarim::Onizleme on, const QString& aciklama, Yeniden yeniden = {});

    aktarim::Onizleme on;
    Yeniden yeniden;
    QLabel* aciklama;
    QLabel* ozet;
    QCheckBox* yeniler;
    QCheckBox* farkli;
    QTableWidget* tablo;
    QDialogButtonBox* dugmeler;
    QPushButton* uygula;

    // Summary, table and the "Aktar" button from `on` as it is now.
    void doldur();

private:
    void _yeniden(bool evet);
    void _farkli(bool evet);
};

}  // namespace zm::pencere
