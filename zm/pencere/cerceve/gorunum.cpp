/*
 * Creates and sets up the widgets that pages and dialogs share: sortable tables over a Tablo,
 * number boxes, drop-down cell editors and boxes that keep Return to themselves. The width helpers
 * measure once per call, so they have to run after a table is filled and again when its texts
 * change. Nothing is shared between calls; each function works on the widget it is given or
 * returns a new one.
 */
#include "zm/pencere/cerceve/gorunum.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

namespace zm::pencere {

namespace {

// A box passes on the Return it does not use; the dialog would press its default button with it.
class EnterTutucu : public QObject {
public:
    using QObject::QObject;

protected:
    // Sees the box's events before the box does. Everything but a press of Return or the keypad's
    // Enter is let through untouched.
    bool eventFilter(QObject* kutu, QEvent* olay) override {
        if (olay->type() != QEvent::KeyPress) return false;
        const int tus = static_cast<QKeyEvent*>(olay)->key();
        if (tus != Qt::Key_Return && tus != Qt::Key_Enter) return false;
        // Calling event() directly gives the box its key without passing through the filters
        // again, so this does not recurse.
        kutu->event(olay);
        // Accepting is needed besides returning true: Qt hands a key event that is still ignored
        // on to the parent, which here would be the dialog with its default button.
        olay->accept();
        return true;
    }
};

}  // namespace

// The filter is a child of the box and is deleted with it.
void enter_kutuda_kalsin(QWidget* kutu) { kutu->installEventFilter(new EnterTutucu(kutu)); }

// The view does not take ownership of the model, and having no parent it must be placed in a
// layout or owned by the caller.
QTableView* tablo_gorunumu(Tablo* model) {
    auto* gorunum = new QTableView;
    gorunum->setModel(model);
    gorunum->setSortingEnabled(true);
    gorunum->setAlternatingRowColors(true);
    gorunum->setSelectionBehavior(QAbstractItemView::SelectRows);
    gorunum->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* dikey = gorunum->verticalHeader();
    dikey->setSectionResizeMode(QHeaderView::Fixed);
    dikey->setDefaultSectionSize(22);
    dikey->setVisible(false);
    // With sorting on, this reaches the model as a sort on column -1: no column, fill order kept.
    gorunum->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    return gorunum;
}

void genislik_ayarla(QTableView* gorunum, const Tablo* model) {
    const QList<int> genislik = model->genislikler(gorunum->fontMetrics());
    for (int i = 0; i < genislik.size(); ++i) gorunum->setColumnWidth(i, genislik.at(i));
}

void genislik_ayarla(QTableWidget* tablo) {
    const QFontMetrics olcu = tablo->fontMetrics();
    // Stops one short of the end: four columns set widths for 0, 1 and 2, while a table with one
    // column or none sets nothing.
    for (int c = 0; c + 1 < tablo->columnCount(); ++c) {
        const QTableWidgetItem* baslik = tablo->horizontalHeaderItem(c);
        // A cell or header without an item gives a null pointer and is measured as empty text.
        const auto hucre = [tablo, c](qsizetype r) {
            const QTableWidgetItem* o = tablo->item(int(r), c);
            return o ? o->text() : QString();
        };
        tablo->setColumnWidth(c, sutun_genisligi(olcu, baslik ? baslik->text() : QString(), tablo->rowCount(), hucre));
    }
}

// Only the look is set; no validator is installed, so any text can be typed and the reader of the
// box must check it.
QLineEdit* sayi_kutusu(const QString& yer_tutucu) {
    auto* kutu = new QLineEdit;
    kutu->setPlaceholderText(yer_tutucu);
    kutu->setAlignment(Qt::AlignRight);
    return kutu;
}

SecimTemsilcisi::SecimTemsilcisi(QStringList secenekler, QObject* ust)
    : QStyledItemDelegate(ust), secenekler_(std::move(secenekler)) {}

QWidget* SecimTemsilcisi::createEditor(QWidget* ust, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* kutu = new QComboBox(ust);
    kutu->addItems(secenekler_);
    return kutu;
}

// The match is exact and case-sensitive. A cell text that is not among the choices selects the
// first one, and committing the editor then writes that first choice to the model.
void SecimTemsilcisi::setEditorData(QWidget* kutu, const QModelIndex& indeks) const {
    auto* secim = qobject_cast<QComboBox*>(kutu);
    if (!secim) return;
    const int yer = secim->findText(indeks.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    secim->setCurrentIndex(yer < 0 ? 0 : yer);
}

void SecimTemsilcisi::setModelData(QWidget* kutu, QAbstractItemModel* model, const QModelIndex& indeks) const {
    if (auto* secim = qobject_cast<QComboBox*>(kutu)) model->setData(indeks, secim->currentText(), Qt::EditRole);
}

}  // namespace zm::pencere
