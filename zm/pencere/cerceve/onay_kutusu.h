#pragma once
// The buttons of a preview dialog: one that confirms and "Vazgeç".

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

namespace zm::pencere {

struct OnayKutusu {
    QDialogButtonBox* kutu;
    QPushButton* onay;
};
// `onay` accepts `pencere`, "Vazgeç" rejects it.
OnayKutusu onay_kutusu(QDialog* pencere, const QString& onay);

}  // namespace zm::pencere
