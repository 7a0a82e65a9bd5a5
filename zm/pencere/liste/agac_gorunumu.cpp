// The parts-list page's assembly tree. Rows are built one branch at a time, when the branch opens:
// a branch not yet opened holds one empty placeholder row and its node waits in `_bekleyen` under
// its own row, since two rows may share a path (an assembly entered twice under one parent, a key
// holding "/"). After a rebuild the branches that were open are found again by their paths; a
// recalculation of the same list rewrites the rows in place. Every walk keeps its own stack,
// however deep the tree a file describes.
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <utility>
#include <vector>

namespace zm::pencere {

namespace {

const QString SUZME_YOK = u"Ağaç görünümünde süzme yok; düz listeye dönün."_s;
const QColor DAHIL_RENGI{u"#777777"_s};
constexpr int ILK_SUTUN_EN_COK = 420;

}  // namespace

void ListeSayfasi::_agac_kip(bool evet) {
    yigin->setCurrentWidget(evet ? static_cast<QWidget*>(agac) : static_cast<QWidget*>(tablo));
    for (QWidget* w :
         {static_cast<QWidget*>(suzgec), static_cast<QWidget*>(fiyatsiz), static_cast<QWidget*>(kod_sorunlu)})
        w->setEnabled(!evet);
    suzgec->setToolTip(evet ? SUZME_YOK : QString());
    fiyatsiz->setToolTip(evet ? SUZME_YOK : QString());
    kod_sorunlu->setToolTip(evet ? SUZME_YOK : KOD_IPUCU);
    ac_hepsi->setVisible(evet);
    kapa_hepsi->setVisible(evet);
    if (evet) agac_doldur();
}

void ListeSayfasi::agac_doldur() {
    const bool ilk = _agac_ilk;
    if (!ilk && _agac && sahip.liste() && sahip.sonuc() && _agac->liste == sahip.liste()) {
        _yerinde_tazele();
        return;
    }
    const QSet<QString> acik = ilk ? QSet<QString>() : acik_yollar();
    // Rows only: the columns, and the widths the user gave them, stay through every refill.
    _bekleyen.clear();
    agac_model->removeRows(0, agac_model->rowCount());
    if (agac_model->columnCount() != AGAC_SUTUNLARI.size()) agac_model->setHorizontalHeaderLabels(AGAC_SUTUNLARI);
    _agac.reset();
    if (!sahip.liste() || !sahip.sonuc()) return;

    _agac = agac::kur(sahip.liste(), &*sahip.sonuc());
    _birimler = birim_adlari(*sahip.liste());
    QStandardItem* kok = agac_model->invisibleRootItem();
    for (const agac::Dugum& d : _agac->kokler) kok->appendRow(_agac_satiri(d, QString()));
    _geri_ac(kok, acik, ilk);

    if (ilk) {
        for (int c = 0; c < AGAC_SUTUNLARI.size(); ++c) agac->resizeColumnToContents(c);
        agac->setColumnWidth(0, std::min(agac->columnWidth(0) + 40, ILK_SUTUN_EN_COK));
        _agac_ilk = false;
    }
    _kesildi_notu();
}

void ListeSayfasi::_kesildi_notu() {
    if (!_agac->kesildi) return;
    const QString not_ = u" · <span style='color:#8a4b00'>ağaç "_s + QString::number(_agac->dugum) +
                         u" düğümde kesildi (ortak kalemler çok yerde)</span>"_s;
    if (!ozet->text().endsWith(not_)) ozet->setText(ozet->text() + not_);
}

void ListeSayfasi::_yerinde_tazele() {
    // The same list unfolds into the same tree: only amounts, statuses and colours change, so the
    // rows are rewritten where they stand. What a rebuild would not keep is dropped as it would
    // be: the built rows under a closed row go back to a placeholder.
    _agac = agac::kur(sahip.liste(), &*sahip.sonuc());
    _bekleyen.clear();
    struct Adim {
        QStandardItem* ust;
        const agac::DugumListesi* dugumler;
        bool acik;  // the row and every row above it are open
    };
    QStandardItem* kok = agac_model->invisibleRootItem();
    std::vector<Adim> yigit{{kok, &_agac->kokler, true}};
    while (!yigit.empty()) {
        const Adim a = yigit.back();
        yigit.pop_back();
        const int n = std::min<int>(a.ust->rowCount(), int(a.dugumler->size()));
        for (int r = 0; r < n; ++r) {
            const agac::Dugum& d = (*a.dugumler)[size_t(r)];
            QList<QStandardItem*> ogeler;
            for (int c = 0; c < AGAC_SUTUNLARI.size(); ++c) ogeler << a.ust->child(r, c);
            QStandardItem* ilk = ogeler[0];
            if (!ilk || ogeler.contains(nullptr)) continue;
            _satiri_yaz(d, ogeler);
            if (d.cocuklar.empty()) continue;
            const bool kurulu = ilk->rowCount() > 0 && ilk->child(0, 0)->data(YOL_ROLU).isValid();
            const bool acik = a.acik && agac->isExpanded(ilk->index());
            if (kurulu && acik) {
                yigit.push_back({ilk, &d.cocuklar, true});
                continue;
            }
            if (kurulu) {
                agac->collapse(ilk->index());
                ilk->removeRows(0, ilk->rowCount());
                ilk->appendRow(new QStandardItem());
            }
            _bekleyen.insert(ilk, &d);
        }
    }
    _kesildi_notu();
}

QList<QStandardItem*> ListeSayfasi::_agac_satiri(const agac::Dugum& d, const QString& yol) {
    const liste::Kalem& k = *d.kalem;
    const QString kendi_yolu = yol + u'/' + k.anahtar;
    QList<QStandardItem*> ogeler;
    ogeler.reserve(AGAC_SUTUNLARI.size());
    for (int c = 0; c < AGAC_SUTUNLARI.size(); ++c) ogeler << new QStandardItem();
    _satiri_yaz(d, ogeler);
    QStandardItem* ilk = ogeler[0];
    ilk->setData(k.anahtar, ANAHTAR_ROLU);
    ilk->setData(kendi_yolu, YOL_ROLU);
    for (int c : {3, 4, 6, 7}) ogeler[c]->setTextAlignment(SAG);
    if (!d.cocuklar.empty()) {
        for (int c : {0, 6}) {
            QFont f = ogeler[c]->font();
            f.setBold(true);
            ogeler[c]->setFont(f);
        }
        _bekleyen.insert(ilk, &d);
        ilk->appendRow(new QStandardItem());
    }
    return ogeler;
}

void ListeSayfasi::_satiri_yaz(const agac::Dugum& d, const QList<QStandardItem*>& ogeler) {
    const liste::Kalem& k = *d.kalem;
    // Bounds-checked: the position comes from the result this tree was built from.
    const maliyet::Satir* satir = nullptr;
    if (d.satir && sahip.sonuc() && *d.satir >= 0 && size_t(*d.satir) < sahip.sonuc()->satirlar.size())
        satir = &sahip.sonuc()->satirlar[size_t(*d.satir)];
    const QString durum = d.dahil ? u"parça fiyatına dahil"_s : satir ? satir->durum_metni() : QString();

    const QString metinler[] = {k.tanim.isEmpty() ? k.anahtar : k.tanim,
                                k.kod,
                                k.tip,
                                sayi::miktar_yaz(d.basi),
                                sayi::miktar_yaz(d.toplam),
                                _birimler.value(k.birim, k.birim),
                                sayi::yaz(d.tutar),
                                d.eksik > 0 ? QString::number(d.eksik) : QString(),
                                durum};
    // An unchanged value is not set again, so a rewrite in place redraws only what changed.
    for (int c = 0; c < ogeler.size(); ++c) {
        const QVariant metin(metinler[c]);
        if (ogeler[c]->data(Qt::DisplayRole) != metin) ogeler[c]->setData(metin, Qt::DisplayRole);
        const QVariant renk = d.dahil ? QVariant(QBrush(DAHIL_RENGI)) : QVariant();
        if (ogeler[c]->data(Qt::ForegroundRole) != renk) ogeler[c]->setData(renk, Qt::ForegroundRole);
    }
    // Position 0 is a value: no row is an invalid QVariant.
    const QVariant sira = d.satir ? QVariant(qlonglong(*d.satir)) : QVariant();
    QStandardItem* kalem = ogeler[sutun_no(AgacSutunu::kalem)];
    if (kalem->data(SATIR_ROLU) != sira) kalem->setData(sira, SATIR_ROLU);
    const QVariant zemin = d.eksik > 0 ? QVariant(QBrush(KIRMIZI)) : QVariant();
    QStandardItem* eksikler = ogeler[sutun_no(AgacSutunu::fiyati_olmayan)];
    if (eksikler->data(Qt::BackgroundRole) != zemin) eksikler->setData(zemin, Qt::BackgroundRole);
}

void ListeSayfasi::_cocuklari_kur(QStandardItem* oge) {
    const agac::Dugum* d = _bekleyen.take(oge);
    if (!d) return;
    const QString yol = oge->data(YOL_ROLU).toString();
    oge->removeRows(0, oge->rowCount());
    for (const agac::Dugum& c : d->cocuklar) oge->appendRow(_agac_satiri(c, yol));
}

void ListeSayfasi::_geri_ac(QStandardItem* ata, const QSet<QString>& acik, bool ilk) {
    // (parent, whether its rows are the top rows of a first fill), children visited in row order.
    std::vector<std::pair<QStandardItem*, bool>> yigit{{ata, ilk}};
    while (!yigit.empty()) {
        const auto [u, hepsi] = yigit.back();
        yigit.pop_back();
        std::vector<QStandardItem*> acilan;
        for (int r = 0; r < u->rowCount(); ++r) {
            QStandardItem* oge = u->child(r, 0);
            if (!oge) continue;
            const QVariant yol = oge->data(YOL_ROLU);
            if (!yol.isValid() || !(hepsi || acik.contains(yol.toString()))) continue;
            _cocuklari_kur(oge);
            agac->expand(oge->index());
            acilan.push_back(oge);
        }
        for (auto o = acilan.rbegin(); o != acilan.rend(); ++o) yigit.emplace_back(*o, false);
    }
}

QSet<QString> ListeSayfasi::acik_yollar() const {
    QSet<QString> yollar;
    std::vector<QModelIndex> yigit{QModelIndex()};
    while (!yigit.empty()) {
        const QModelIndex ata = yigit.back();
        yigit.pop_back();
        for (int r = 0; r < agac_model->rowCount(ata); ++r) {
            const QModelIndex i = agac_model->index(r, 0, ata);
            // A shown view may mark leaves expanded after "Tümünü aç"; only branches are open paths.
            if (!agac->isExpanded(i) || !agac_model->hasChildren(i)) continue;
            yollar.insert(i.data(YOL_ROLU).toString());
            yigit.push_back(i);
        }
    }
    return yollar;
}

QSet<QString> ListeSayfasi::bekleyen_yollar() const {
    QSet<QString> yollar;
    for (const QStandardItem* oge : _bekleyen.keys()) yollar.insert(oge->data(YOL_ROLU).toString());
    return yollar;
}

void ListeSayfasi::_hepsini_ac() {
    std::vector<QStandardItem*> yigit;
    QStandardItem* kok = agac_model->invisibleRootItem();
    for (int r = kok->rowCount() - 1; r >= 0; --r) yigit.push_back(kok->child(r, 0));
    while (!yigit.empty()) {
        QStandardItem* oge = yigit.back();
        yigit.pop_back();
        _cocuklari_kur(oge);
        for (int r = oge->rowCount() - 1; r >= 0; --r)
            if (QStandardItem* c = oge->child(r, 0); c && c->hasChildren()) yigit.push_back(c);
    }
    agac->expandAll();
}

}  // namespace zm::pencere
