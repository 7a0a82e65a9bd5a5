// The parts-list sheet's columns.

#include "zm/excel_liste.h"

namespace zm::excel {

namespace detay {
xlsx::Hucre tur_adi(const maliyet::Satir& s) {
    // A type code that TUR_ADI does not know is shown as it stands, so at() only runs for a key
    // that exists.
    return maliyet::TUR_ADI.contains(s.tur) ? maliyet::TUR_ADI.at(s.tur) : s.tur;
}
}  // namespace detay

const ListeSutunu* liste_sutunu(const QString& baslik) {
    for (const ListeSutunu& s : LISTE_SUTUNLARI)
        if (s.baslik == baslik) return &s;
    return nullptr;
}

}  // namespace zm::excel
