#pragma once
// The fast read-only table model behind every long list. The caller prepares display texts, sort
// numbers and row colours once per fill; the model sorts and filters plain index lists itself, so
// no proxy model is needed and painting costs only look-ups.

#include "zm/temel/metin.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zm::pencere {

class Tablo : public QAbstractTableModel {
    Q_OBJECT
public:
    using Sayilar = QList<std::optional<Ondalik>>;
    using Kosul = std::function<bool(int kaynak)>;

    explicit Tablo(SutunTablosu sutunlar, QObject* ust = nullptr);

    int rowCount(const QModelIndex& ust = QModelIndex()) const override;
    int columnCount(const QModelIndex& ust = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int rol = GOSTER) const override;
    QVariant headerData(int b, Qt::Orientation yon, int rol = GOSTER) const override;
    void sort(int sutun, Qt::SortOrder yon = Qt::AscendingOrder) override;

    void doldur(QList<QStringList> metinler, std::optional<QList<Sayilar>> sayilar = std::nullopt,
                std::optional<QList<std::optional<QColor>>> renkler = std::nullopt);
    void suz(const QString& metin, Kosul ek = {});
    // The source index shown at visible row `satir`; -1 outside the visible rows.
    int kaynak(int satir) const;
    // One width per column by `sutun_genisligi`.
    QList<int> genislikler(const QFontMetrics& olcu, int en_cok = 380) const;

    const SutunTablosu& sutunlar() const { return sutunlar_; }

private:
    void _sirala();
    void _suz_uygula();
    const std::vector<int>& gorunen() const { return sira_ ? *sira_ : dizi_; }

    SutunTablosu sutunlar_;
    std::vector<bool> sayi_sutunu_;
    QList<QStringList> metin_;
    QList<Sayilar> sayi_;
    QList<std::optional<QColor>> renk_;
    QStringList ara_;  // each row's search text; empty until a text filter needs it
    std::vector<int> dizi_;
    // The visible order; none while neither needle nor predicate is set: then `dizi_` itself shows.
    std::optional<std::vector<int>> sira_;
    QString suz_;
    Kosul ek_;
    int sutun_ = -1;
    Qt::SortOrder yon_ = Qt::AscendingOrder;
    mutable QHash<QString, QBrush> firca_;
};

// The width of one column: the widest drawn text of its header and its `satir_sayisi` cells (read
// through `metin`), plus 18, at most `en_cok` pixels.
int sutun_genisligi(const QFontMetrics& olcu, const QString& baslik, qsizetype satir_sayisi,
                    const std::function<QString(qsizetype)>& metin, int en_cok = 380);

}  // namespace zm::pencere
