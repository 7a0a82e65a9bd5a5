// Exchange with the sibling programs: price transfers, the material-equivalence module, the cost
// estimate for TERAVIN and a DARVENTO parts list in CSV.
#include "kurulum/adim_yardim.h"

#include "zm/aktarim.h"
#include "zm/dosya.h"
#include "zm/esdeger_bag.h"
#include "zm/excel.h"
#include "zm/paket.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/teravin.h"
#include "zm/xlsx.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

Ek aktarim(Ortam&) {
    throw DenetimHatasi("adım henüz yazılmadı");
}

Ek malzeme_esdeger(Ortam&) {
    const MalzemeEsdeger* modul = esdeger_bag::modul();
    dogrula(modul, u"eşdeğer modülü yok: "_s + esdeger_bag::yol());
    const QString yol = modul->ZEMBRA_YOLU();
    Ek ek{{"yol", yol.toStdString()}};
    if constexpr (DERLENMIS) ek["sha"] = kopya_ozeti(yol, u"ESDEGER_KAYNAK.txt"_s, u"malzeme_esdeger"_s).toStdString();
    sozlesme_denetle(yol, esdeger_bag::SOZLESME);
    dogrula(esdeger_bag::esle(u"X5CrNi18-10"_s, {u"S235JR"_s, u"1.4301"_s}) == u"1.4301"_s);
    return ek;
}

Ek teravin(Ortam&) {
    throw DenetimHatasi("adım henüz yazılmadı");
}

Ek darvento_csv(Ortam& o) {
    const QString yol = gecici_yol(o, u"ornek_parca_listesi.csv"_s);
    pencere::AnaPencere& p = yazip_ac(
        o, yol,
        csv_metni({"Miktar;Birim;Malzeme;Üretici;Sipariş no;Tanıtma;Not", "2;adet;ÖRNEK kontaktör;ÖRNEK;K-1;=K1;"}));
    const liste::Kalem& k = ilk_kalem(p);
    dogrula(k.tanim == u"ÖRNEK kontaktör"_s && k.malzeme.isEmpty(), u"("_s + k.tanim + u", "_s + k.malzeme + u")"_s);
    return {{"tanim", k.tanim.toStdString()}};
}

}  // namespace zm::kurulum
