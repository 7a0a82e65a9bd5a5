#pragma once
// The "Fiyat Kataloğu" tab: the open catalogue as one sortable, filterable table under a summary
// line. It owns no document: every refresh reads its owner's catalogue afresh, and every action
// goes back through the owner.

#include "zm/katalog/katalog.h"
#include "zm/pencere/cerceve/tablo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <optional>
#include <vector>

namespace zm::pencere {

class KatalogSayfasi : public QWidget {
    Q_OBJECT
public:
    // What the page reaches of the window that owns it: the catalogue, the actions of its buttons,
    // and the window's replaceable question and warning boxes.
    class Sahip {
    public:
        virtual katalog::Katalog& katalog() = 0;
        // After the page changed the catalogue: this page, the cost and the purchase list follow.
        virtual void katalog_degisti() = 0;
        // `sira`: the record's position in `katalog().kayitlar()`; none adds a record.
        virtual void kayit_duzenle(std::optional<qsizetype> sira) = 0;
        virtual void tedarikci_karsilastir(const QString& kimlik) = 0;
        virtual void katalog_ice_al() = 0;
        virtual void katalog_excel() = 0;
        virtual bool soru(const QString& baslik, const QString& metin) = 0;
        virtual void uyari(const QString& baslik, const QString& metin) = 0;

    protected:
        ~Sahip() = default;
    };

    explicit KatalogSayfasi(Sahip& sahip);

    // Summary line and table from the owner's catalogue; the filter and the sort stay.
    void yenile();
    // Source indexes of the selected rows, distinct and ascending: catalogue order, not screen order.
    std::vector<qsizetype> secili() const;
    // Prepares the page for a newly opened catalogue: the next redraw sizes the columns again.
    void yeni_katalog();

    Sahip& sahip;
    QLabel* ust;
    QLineEdit* suzgec;
    QCheckBox* fiyatsiz;
    Tablo* model;
    QTableView* tablo;

private:
    void _suz();
    void _duzelt();
    void _sil();
    void _karsilastir();

    // True until the column widths have been set from the contents of an opened catalogue.
    bool _ilk = true;
    // Whether each row the model was last filled with is unpriced; the filter reads it, so it
    // always judges the rows it filters, whatever catalogue the owner holds meanwhile.
    std::vector<bool> _fiyatsizlar;
};

}  // namespace zm::pencere
