#pragma once
// The "Fiyat Kataloğu" tab: the open catalogue as one sortable, filterable table under a summary
// line. It owns no document: every refresh reads the window's catalogue afresh, and every action
// goes back through the window.

#include "zm/pencere/cerceve/tablo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>
#include <vector>

namespace zm::pencere {

class AnaPencere;

class KatalogSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit KatalogSayfasi(AnaPencere* pencere);

    // Summary line and table from the window's catalogue; the filter and the sort stay.
    void yenile();
    // Source indexes of the selected rows, distinct and ascending: catalogue order, not screen order.
    std::vector<qsizetype> secili() const;
    void _suz();
    void _duzelt();
    void _sil();
    void _karsilastir();

    AnaPencere* p;
    QLabel* ust;
    QLineEdit* suzgec;
    QCheckBox* fiyatsiz;
    Tablo* model;
    QTableView* tablo;
    // True until the column widths have been set from the contents of an opened catalogue.
    bool _ilk = true;

private:
    // Whether each row the model was last filled with is unpriced; the filter reads it, so it
    // always judges the rows it filters, whatever catalogue the window holds meanwhile.
    std::vector<bool> _fiyatsizlar;
};

}  // namespace zm::pencere
