#pragma once
// Shared view helpers: the read-only sortable table view, its column widths, the number entry box
// and the delegate that lets a cell change only by choosing one of fixed texts.

#include "zm/pencere/cerceve/tablo.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

namespace zm::pencere {

// A new parentless view over `model`: sortable by header click, whole-row selection, no editing,
// fixed 22-pixel rows, no row numbers and no sort arrow, so rows stay in fill order at first.
QTableView* tablo_gorunumu(Tablo* model);
void genislik_ayarla(QTableView* gorunum, const Tablo* model);
// A dialog's table: every column but the last, which stretches, as wide as its texts.
void genislik_ayarla(QTableWidget* tablo);
QLineEdit* sayi_kutusu(const QString& yer_tutucu = {});
// Return and Enter in `kutu`, a dialog's filter, search or number box, end there: the box takes
// the key as it always does, and the dialog's default button is not pressed by it.
void enter_kutuda_kalsin(QWidget* kutu);

class SecimTemsilcisi : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SecimTemsilcisi(QStringList secenekler, QObject* ust = nullptr);

    QWidget* createEditor(QWidget* ust, const QStyleOptionViewItem& _secenek, const QModelIndex& _indeks) const override;
    void setEditorData(QWidget* kutu, const QModelIndex& indeks) const override;
    void setModelData(QWidget* kutu, QAbstractItemModel* model, const QModelIndex& indeks) const override;

    const QStringList& secenekler() const { return secenekler_; }

private:
    QStringList secenekler_;
};

}  // namespace zm::pencere
