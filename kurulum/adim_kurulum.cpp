// What an installation brings besides the code: the validator copy, Qt's Turkish texts, the icon.
#include "kurulum/adimlar.h"

#include "velora_zembra.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/temel/paket.h"

#include <QCoreApplication>
#include <QIcon>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

Ek surum_ve_ezl(Ortam&) {
    const EzlDogrulayici& modul = ezl_bag::modul();
    Ek ek;
    ek["surum"] = SURUM;
    ek["derlenmis"] = DERLENMIS;
    ek["ezl"] = modul.ZEMBRA_YOLU();
    if (DERLENMIS) ek["ezl_sha"] = kopya_ozeti(modul.ZEMBRA_YOLU(), u"EZL_KAYNAK.txt"_s, u"ezl"_s);
    sozlesme_denetle(modul.ZEMBRA_YOLU(), ezl_bag::SOZLESME);
    return ek;
}

Ek turkce_ceviri(Ortam&) { return {{"yuklendi", velora_zembra::turkce_kur(*QCoreApplication::instance())}}; }

Ek simge(Ortam&) {
    const QIcon simge(SIMGE);
    std::vector<int> boylar;
    for (const QSize& boy : simge.availableSizes()) boylar.push_back(boy.width());
    std::sort(boylar.begin(), boylar.end());
    dogrula(!simge.isNull() && !boylar.empty() && boylar.front() <= 16 && boylar.back() >= 256,
            Ek::array({SIMGE, boylar}));
    return {{"boylar", boylar}};
}

}  // namespace zm::kurulum
