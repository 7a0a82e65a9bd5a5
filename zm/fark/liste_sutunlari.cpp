/*
 * Finds a column's table entry by linear search on its exact, unfolded header.
 */
#include "zm/fark/liste_sutunlari.h"

namespace zm::excel {

const ListeSutunu* liste_sutunu(const QString& baslik) {
    for (const ListeSutunu& s : LISTE_SUTUNLARI)
        if (s.baslik == baslik) return &s;
    return nullptr;
}

}  // namespace zm::excel
