/*
 * Finds list items by key through an index built at the first lookup and reused afterwards, and
 * takes file names from paths.
 */
#include "zm/liste.h"

#include <QDir>
#include <QFileInfo>

namespace zm::liste {

namespace detay {

// Copies nothing: the index is dropped and rebuilt from the target's own items at the next lookup.
KalemDizini& KalemDizini::operator=(const KalemDizini&) {
    const std::scoped_lock kilit(kilit_);
    hazir_.store(false, std::memory_order_release);
    harita_.clear();
    return *this;
}

const QHash<QString, qsizetype>& KalemDizini::harita(const QList<Kalem>& kalemler) const {
    // The acquire pairs with the release below, so a reader without the lock sees a filled map.
    if (hazir_.load(std::memory_order_acquire))
        return harita_;
    const std::scoped_lock kilit(kilit_);
    // Another thread may have built it during the wait for the lock.
    if (!hazir_.load(std::memory_order_relaxed)) {
        harita_.reserve(kalemler.size());
        for (qsizetype i = 0; i < kalemler.size(); ++i)
            harita_.insert(kalemler[i].anahtar, i);  // a later item with the same key replaces
        hazir_.store(true, std::memory_order_release);
    }
    return harita_;
}

}  // namespace detay

QString dosya_adi(const QString& yol) {
    return QFileInfo(QDir::fromNativeSeparators(yol)).fileName();
}

QString ParcaListesi::ad() const {
    return dosya_adi(yol);
}

// Gives null for an unknown key; otherwise the pointer leads into kalemler and lasts only while
// that list is unchanged.
const Kalem* ParcaListesi::kalem(const QString& anahtar) const {
    const auto& harita = dizin_.harita(kalemler);
    const auto bulunan = harita.constFind(anahtar);
    return bulunan == harita.cend() ? nullptr : &kalemler[*bulunan];
}

}  // namespace zm::liste
