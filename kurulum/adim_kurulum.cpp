// What an installation brings besides the code: the validator copy, Qt's Turkish texts, the icon.
#include "kurulum/adimlar.h"

#include "velora_zembra.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/temel/paket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The ten names the program uses from the validator.
const QStringList EZL_ADLARI = {u"BICIM"_s,       u"BIRIMLER"_s,   u"SATIN_ALINAN"_s,     u"URETICI_BILINMIYOR"_s,
                                u"oku"_s,         u"katla"_s,      u"eslesme_anahtari"_s, u"uretici_bilinmiyor"_s,
                                u"satir_alani"_s, u"miktar_turu"_s};

}  // namespace

Ek surum_ve_ezl(Ortam&) {
    const EzlDogrulayici& modul = ezl_bag::modul();
    Ek ek;
    ek["surum"] = SURUM;
    ek["derlenmis"] = DERLENMIS;
    ek["ezl"] = modul.ZEMBRA_YOLU();
    if (DERLENMIS) ek["ezl_sha"] = kopya_ozeti(modul.ZEMBRA_YOLU(), u"EZL_KAYNAK.txt"_s, u"ezl"_s);
    sozlesme_denetle(modul.ZEMBRA_YOLU(), ezl_bag::SOZLESME);
    sozlesme_adlari(ezl_bag::SOZLESME, EZL_ADLARI);
    // The installed program checks the copy in its own "veri", not one found elsewhere.
    if (DERLENMIS && qEnvironmentVariableIsEmpty("VL_ZEMBRA_EZL")) {
        dogrula(dosya::ayni_dosya(QFileInfo(modul.ZEMBRA_YOLU()).absolutePath(),
                                  QDir(sistem::program_klasoru()).filePath(u"veri"_s)),
                u"doğrulayıcı veri klasöründen yüklenmedi: "_s + modul.ZEMBRA_YOLU());
    }
    return ek;
}

Ek turkce_ceviri(Ortam&) {
    const bool yuklendi = velora_zembra::turkce_kur(*QCoreApplication::instance());
    // Loaded means installed: Qt's own buttons then speak Turkish.
    const QString iptal = QCoreApplication::translate("QPlatformTheme", "Cancel");
    dogrula(!yuklendi || iptal == u"İptal"_s, u"çeviri yüklendi ama Qt'nin düğmesi: "_s + iptal);
    return {{"yuklendi", yuklendi}};
}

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
