/*
 * Builds a button box without a parent and wires it to `pencere`; the caller has to place it in a
 * layout, and gets the confirm button for later changes.
 */
#include "zm/pencere/cerceve/onay_kutusu.h"

namespace zm::pencere {

OnayKutusu onay_kutusu(QDialog* pencere, const QString& onay) {
    auto* kutu = new QDialogButtonBox;
    QPushButton* dugme = kutu->addButton(onay, QDialogButtonBox::AcceptRole);
    kutu->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    QObject::connect(kutu, &QDialogButtonBox::accepted, pencere, &QDialog::accept);
    QObject::connect(kutu, &QDialogButtonBox::rejected, pencere, &QDialog::reject);
    return {kutu, dugme};
}

}  // namespace zm::pencere
