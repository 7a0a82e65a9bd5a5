#pragma once
// A catalogue read from several threads at once: its lazy lookup indexes are built without a
// lock, so they must exist before it is shared; and the sibling modules are only ever asked on
// the GUI thread, so a worker takes its items' match keys from a table made there beforehand.

#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"

#include <QHash>
#include <utility>

namespace zm::katalog {

// Builds every lazy lookup index of `katalog` now. Lookups from several threads are then safe until
// the next change. Raises what the first lookup would (a validator that cannot be loaded).
inline void hazirla(const Katalog& katalog) {
    katalog.adaylar();
    katalog.esdeger_adaylari();
}

// The ezl-1 module's maker + order-number keys of every item of a list, asked on the thread that
// makes the table (the GUI thread).
class EslesmeTablosu {
public:
    explicit EslesmeTablosu(const QList<liste::Kalem>& kalemler);
    const QString* bul(const QString& uretici, const QString& siparis_no) const;

private:
    QHash<std::pair<QString, QString>, QString> anahtarlar_;
};

// While it lives, match keys on the current thread come from `tablo`; a pair the table lacks is
// still asked of the module.
class EslesmeKapsami {
public:
    explicit EslesmeKapsami(const EslesmeTablosu& tablo);
    ~EslesmeKapsami();
    EslesmeKapsami(const EslesmeKapsami&) = delete;
    EslesmeKapsami& operator=(const EslesmeKapsami&) = delete;

private:
    const EslesmeTablosu* onceki_;
};

// The ezl-1 validator's maker + order-number key; empty when the pair gives none.
QString eslesme_anahtari(const QString& uretici, const QString& siparis_no);

}  // namespace zm::katalog
