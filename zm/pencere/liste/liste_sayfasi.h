#pragma once
// The "Parça Listesi" tab: the priced parts list as a fast flat table, or as the assembly tree with
// subtotals. It reads its owner's list, result and code findings and changes no document itself.
#include "zm/kardes/kod_bag.h"
#include "zm/maliyet/agac.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/cerceve/tablo.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTreeView;

namespace zm::pencere {

class ListeSayfasi : public QWidget {
    Q_OBJECT
public:
    // What the page reaches of the window that owns it: the documents it shows and the actions of
    // its buttons and double clicks.
    class Sahip {
    public:
        virtual const std::shared_ptr<const liste::ParcaListesi>& liste() const = 0;
        // None while the cost cannot be calculated; `hesap_hatasi` says why.
        virtual const std::optional<maliyet::Sonuc>& sonuc() const = 0;
        virtual const QString& hesap_hatasi() const = 0;
        // The code scheme and its warnings, as the last request for findings left them.
        virtual const std::optional<kod_bag::Denetci>& kod_denetci() const = 0;
        virtual const QStringList& kod_uyarilari() const = 0;
        // The open list's findings by item key; the first request sets the code scheme up.
        virtual const QHash<QString, kod_bag::Bulgu>& kod_bulgulari() = 0;
        // `sira`: the row's position in `sonuc()->satirlar`.
        virtual void kalem_duzenle(qsizetype sira) = 0;
        virtual void revizyon_farki() = 0;
        virtual void fiyatsizlari_ekle() = 0;

    protected:
        ~Sahip() = default;
    };

    inline static const SutunTablosu& SUTUNLAR = LISTE_SUTUNLARI;
    inline static const QStringList& AGAC_SUTUNLARI = zm::pencere::AGAC_SUTUNLARI;
    // The "Yalnız kodu sorunlu" box's own hint, given back when the tree is left.
    static const QString KOD_IPUCU;

    explicit ListeSayfasi(Sahip& sahip);

    // Redraws the page from its owner's list and result.
    void yenile();
    // Prepares the page for a newly opened list or cost file (the redraw follows).
    void yeni_liste();
    // Paths of the expanded tree rows whose ancestors are all expanded.
    QSet<QString> acik_yollar() const;
    // Paths of the tree rows whose branches are not built yet.
    QSet<QString> bekleyen_yollar() const;

    // Rebuilds the assembly tree from its owner's list and result, reopening the open branches.
    void agac_doldur();

    Sahip& sahip;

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
    // Sets up the flat table's filter from the text box and the two check boxes.
    void _suz();
    void _agac_cift_tik(const QModelIndex& i);
    // Shows the tree (`evet`) or the flat table; the filters rest while the tree shows.
    void _agac_kip(bool evet);
    // The nine cells of node `d` under the parent path `yol` ("" for a root); parks a node with children.
    QList<QStandardItem*> _agac_satiri(const agac::Dugum& d, const QString& yol);
    // Writes node `d`'s texts, row position and colours into its nine cells, changing only what differs.
    void _satiri_yaz(const agac::Dugum& d, const QList<QStandardItem*>& ogeler);
    // After a recalculation of the list the tree shows: the rows rewritten where they stand.
    void _yerinde_tazele();
    // Appends the note on a tree cut at the node limit to the summary line, once.
    void _kesildi_notu();
    // Builds the child rows of the row whose first cell is `oge`, when it is still parked.
    void _cocuklari_kur(QStandardItem* oge);
    // Opens the rows under `ata` whose paths are in `acik` (every top row when `ilk`), depth first.
    void _geri_ac(QStandardItem* ata, const QSet<QString>& acik, bool ilk);
    // Builds and opens every branch.
    void _hepsini_ac();

    bool _agac_ilk = true;
    bool _ilk = true;
    // The tree on screen; the parked nodes point into it.
    std::optional<agac::Agac> _agac;
    // First cell of a row that still holds the placeholder → its node. Emptied before any refill,
    // so no row that goes is left behind as a key.
    QHash<const QStandardItem*, const agac::Dugum*> _bekleyen;
    QMap<QString, QString> _birimler;
};

}  // namespace zm::pencere
