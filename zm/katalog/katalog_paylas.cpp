/*
 * Answers match keys from a table filled beforehand, falling back to the ezl-1 module.
 * EslesmeKapsami makes a table current for its own thread only, and eslesme_anahtari looks there
 * first. The table is held by pointer, so it must outlive the scope.
 */
#include "zm/katalog/katalog_paylas.h"

#include "zm/kardes/ezl_bag.h"

namespace zm::katalog {

namespace {

thread_local const EslesmeTablosu* etkin_tablo = nullptr;

}  // namespace

EslesmeTablosu::EslesmeTablosu(const QList<liste::Kalem>& kalemler) {
    for (const liste::Kalem& k : kalemler) {
        std::pair<QString, QString> cift{k.uretici, k.siparis_no};
        if (!anahtarlar_.contains(cift))
            anahtarlar_.insert(cift, ezl_bag::modul().eslesme_anahtari(k.uretici, k.siparis_no));
    }
}

const QString* EslesmeTablosu::bul(const QString& uretici, const QString& siparis_no) const {
    const auto it = anahtarlar_.constFind({uretici, siparis_no});
    return it == anahtarlar_.constEnd() ? nullptr : &*it;
}

// Remembering the previous table lets scopes nest, provided they end in reverse order on the same
// thread.
EslesmeKapsami::EslesmeKapsami(const EslesmeTablosu& tablo) : onceki_(etkin_tablo) { etkin_tablo = &tablo; }

EslesmeKapsami::~EslesmeKapsami() { etkin_tablo = onceki_; }

QString eslesme_anahtari(const QString& uretici, const QString& siparis_no) {
    if (etkin_tablo)
        if (const QString* anahtar = etkin_tablo->bul(uretici, siparis_no)) return *anahtar;
    return ezl_bag::modul().eslesme_anahtari(uretici, siparis_no);
}

}  // namespace zm::katalog
