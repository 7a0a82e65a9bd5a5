#pragma once
// The "Parça Listesi" tab: the priced parts list as a fast flat table, or as the assembly tree with
// subtotals. It reads the window's list, result and code findings and changes no document itself.
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/cerceve/tablo.h"

#include <QSet>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTreeView;

namespace zm::pencere {

class AnaPencere;

class ListeSayfasi : public QWidget {
    Q_OBJECT
public:
    inline static const SutunTablosu& SUTUNLAR = LISTE_SUTUNLARI;
    inline static const QStringList& AGAC_SUTUNLARI = zm::pencere::AGAC_SUTUNLARI;

    explicit ListeSayfasi(AnaPencere* pencere);

    // Redraws the page from the window's list and result.
    void yenile();
    // Sets up the flat table's filter from the text box and the two check boxes.
    void _suz();
    // Prepares the page for a newly opened list or cost file (the redraw follows).
    void yeni_liste();
    // Paths of the expanded tree rows whose ancestors are all expanded.
    QSet<QString> _acik_yollar() const;
    void _agac_cift_tik(const QModelIndex& i);

    AnaPencere* p;
    bool _agac_ilk = true;
    bool _ilk = true;

    QLabel* ust;
    QLabel* uyari;
    QLineEdit* suzgec;
    QCheckBox* fiyatsiz;
    QCheckBox* kod_sorunlu;
    QPushButton* ekle;
    QPushButton* fark_dugmesi;
    Tablo* model;
    QTableView* tablo;
    QCheckBox* agac_kutusu;
    QPushButton* ac_hepsi;
    QPushButton* kapa_hepsi;
    QStandardItemModel* agac_model;
    QTreeView* agac;
    QStackedWidget* yigin;
    QLabel* ozet;

private:
    // Walks the children of `ust` (invalid: the root) and collects the expanded ones.
    void _acik_topla(const QModelIndex& ust, QSet<QString>& yollar) const;
};

}  // namespace zm::pencere
