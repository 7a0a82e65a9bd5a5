/*
 * Picks a reader by file ending and finds items by key in an opened list. A lookup goes through an
 * index of positions, built on first use unless a reader supplied it. Later changes to the items
 * do not refresh the index.
 */
#include "zm/liste/liste.h"
#include "zm/dosya/dosya.h"

#include "zm/liste/liste_csv.h"

using namespace Qt::StringLiterals;

namespace zm::liste {

namespace detay {

KalemDizini& KalemDizini::operator=(const KalemDizini&) {
    const std::scoped_lock kilit(kilit_);
    hazir_.store(false, std::memory_order_release);
    harita_.clear();
    return *this;
}

const AnahtarDizini& KalemDizini::harita(const QList<Kalem>& kalemler) const {
    // Pairs with the release stores: a thread that sees true also sees the filled map, so no lock
    // is needed.
    if (hazir_.load(std::memory_order_acquire)) return harita_;
    const std::scoped_lock kilit(kilit_);
    // Another thread may have filled the map while this one waited for the lock.
    if (!hazir_.load(std::memory_order_relaxed)) {
        harita_.reserve(kalemler.size());
        for (qsizetype i = 0; i < kalemler.size(); ++i)
            harita_.insert_or_assign(kalemler[i].anahtar, i);  // a later item with the same key replaces
        hazir_.store(true, std::memory_order_release);
    }
    return harita_;
}

void KalemDizini::ver(AnahtarDizini harita) const {
    const std::scoped_lock kilit(kilit_);
    harita_ = std::move(harita);
    hazir_.store(true, std::memory_order_release);
}

}  // namespace detay

QString ParcaListesi::ad() const { return dosya::dosya_adi(yol); }

const Kalem* ParcaListesi::kalem(const QString& anahtar) const {
    const auto& harita = dizin_.harita(kalemler);
    const auto bulunan = harita.find(anahtar);
    // The position is not range-checked, and the pointer lasts only while the item list stays
    // unchanged.
    return bulunan == harita.end() ? nullptr : &kalemler[bulunan->second];
}

ParcaListesi ac(const QString& yol) {
    const QString kucuk = yol.toLower();
    if (kucuk.endsWith(u".json"_s)) return ezl_ac(yol);
    if (kucuk.endsWith(u".csv"_s) || kucuk.endsWith(u".txt"_s)) return csv_ac(yol);
    throw AcmaHatasi({u"Bu dosya türü açılmıyor: "_s + dosya::dosya_adi(yol) + u" (ezl-1 .ezl.json ya da .csv)"_s});
}

}  // namespace zm::liste
