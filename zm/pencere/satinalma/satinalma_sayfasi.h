#pragma once
// The "Satın Alma" tab: the projects of a combined purchase list with their counts, the cost types
// it takes, and the merged purchase lines with order quantities, prices, suppliers and totals. The
// lines are computed afresh from the projects on every change; every file operation goes through
// the owner.
#include "zm/katalog/katalog.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/satinalma/satinalma.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <tsl/ordered_map.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

namespace zm::pencere {

class Tablo;

class SatinAlmaSayfasi : public QWidget {
    Q_OBJECT
public:
    // The lines table's columns.
    static inline const SutunTablosu& SUTUNLAR = SATINALMA_SUTUNLARI;

    // What the page reaches of the window that owns it: the catalogue that prices the lines, the
    // file actions of its buttons, the lock that follows the document, and the warning box.
    class Sahip {
    public:
        virtual const katalog::Katalog& katalog() const = 0;
        // After every redraw: the document's lock follows whether it holds unsaved changes.
        virtual void kilit_durumu() = 0;
        virtual void satinalma_proje_ekle() = 0;
        virtual void satinalma_ac() = 0;
        virtual void satinalma_kaydet() = 0;
        virtual void satinalma_excel() = 0;
        virtual void uyari(const QString& baslik, const QString& metin) = 0;

    protected:
        ~Sahip() = default;
    };

    explicit SatinAlmaSayfasi(Sahip& sahip);

    // Puts the document's cost-type filter into the boxes, without marking a change.
    void yukle();
    // Recomputes the lines from the projects, read afresh, and the owner's catalogue, then redraws.
    void hesapla();
    // Redraws the projects, the header, the lines and the summary from `dosya` and `sonuc`.
    void goster();

    Sahip& sahip;
    satinalma::SatinAlmaDosyasi dosya;
    std::optional<satinalma::AlimSonucu> sonuc;
    QLabel* ust;
    QTableWidget* projeler;
    tsl::ordered_map<QString, QCheckBox*> turler;
    QCheckBox* hammaddesiz;
    QLineEdit* suzgec;
    Tablo* model;
    QTableView* tablo;
    QLabel* ozet;

private:
    void _kaldir();
    void _tur_degisti();
    void _adet_degisti(QTableWidgetItem* h);
    // Recomputes after a change of counts, types or which projects take part: a project opened and
    // priced by an earlier calculation is taken again while everything it was read from is as it was.
    void _yeniden_birlestir();
    void _projeleri_doldur();
    void _satirlari_doldur();
    QString _ozet_metni() const;

    bool _yukleniyor = false;
    bool _ilk = true;
    satinalma::ProjeBellegi _bellek;
};

}  // namespace zm::pencere
