#include "zm/kardes/kardes.h"

#include "zm/temel/paket.h"
#include "zm/dosya/sistem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace zm::kardes {

namespace {

#if defined(Q_OS_WIN)
constexpr QStringView UZANTI = u".dll";
#else
constexpr QStringView UZANTI = u".so";
#endif

QString veri_klasoru() {
    if (DERLENMIS) return program_veri_klasoru();
    return QStringLiteral(ZM_VERI_KLASORU);
}

// The registry: private module name → module. Loaders run on the GUI thread only.
std::map<QString, KardesModulu*>& kayitlar() {
    static std::map<QString, KardesModulu*> tablo;
    return tablo;
}

// The loaders of the accepted plug-ins, never destroyed: their libraries stay loaded until the
// process ends, past Qt's own unloading at exit too.
std::vector<QPluginLoader*>& kabul_edilenler() {
    static auto* liste = new std::vector<QPluginLoader*>;
    return *liste;
}

// The contract names a plug-in's metadata lists.
QStringList listelenen_adlar(const QJsonObject& bilgi) {
    QStringList adlar;
    for (const QJsonValue& ad : bilgi.value(u"MetaData"_s).toObject().value(u"sozlesme"_s).toArray())
        adlar << ad.toString();
    return adlar;
}

}  // namespace

QStringList sozlesme_adlari(const QString& yol) {
    return listelenen_adlar(QPluginLoader(QFileInfo(yol).absoluteFilePath()).metaData());
}

QString program_veri_klasoru() {
    // The application's own answer when it exists; the same folder without it.
    const QString klasor =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : sistem::program_klasoru();
    return klasor + u"/veri"_s;
}

QString yol(const char* degisken, const QString& taban) {
    const QString deger = qEnvironmentVariable(degisken);
    if (!deger.isEmpty()) return deger;
    return QDir::toNativeSeparators(veri_klasoru() + u'/' + taban + UZANTI.toString());
}

bool dosya_mi(const QString& yol) { return !yol.isEmpty() && QFileInfo(yol).isFile(); }

KardesModulu* Yukleyici::kayitli(const QString& ad) {
    const auto bulunan = kayitlar().find(ad);
    return bulunan == kayitlar().end() ? nullptr : bulunan->second;
}

QObject* Yukleyici::ac(const QString& yol, const char* iid, const QStringList& sozlesme, bool (*sunar)(QObject*)) {
    const QString mutlak = QFileInfo(yol).absoluteFilePath();
    auto tutucu = std::make_unique<QPluginLoader>(mutlak);
    QPluginLoader& yukleyici = *tutucu;
    // Not pinned on loading (Qt's default for plug-ins): a library refused below must be able to go
    // again, so that the mended file loads in this process.
    yukleyici.setLoadHints({});
    const QJsonObject bilgi = yukleyici.metaData();
    if (bilgi.isEmpty()) throw YuklemeHatasi(yol, u"eklenti değil (%1)"_s.arg(yukleyici.errorString()));
    const QString bulunan_iid = bilgi.value(u"IID"_s).toString();
    if (bulunan_iid != QLatin1StringView(iid))
        throw YuklemeHatasi(yol, u"beklenen arayüz %1, eklentininki %2"_s.arg(QLatin1StringView(iid), bulunan_iid));
    const QStringList adlar = listelenen_adlar(bilgi);
    QStringList eksik;
    for (const QString& ad : sozlesme)
        if (!adlar.contains(ad)) eksik << ad;
    if (!eksik.isEmpty()) throw YuklemeHatasi(yol, u"sözleşmedeki adlar eksik: "_s + eksik.join(u", "_s));
    QObject* nesne = yukleyici.instance();
    if (!nesne) throw YuklemeHatasi(yol, u"eklenti yüklenemedi (%1)"_s.arg(yukleyici.errorString()));
    if (!sunar(nesne)) {
        yukleyici.unload();
        QString neden = u"eklenti %1 arayüzünü sunmuyor"_s.arg(QLatin1StringView(iid));
        // Linux keeps a plug-in that links zm loaded (its unique symbols): the same file name gives that
        // library again until the program ends.
        if (sistem::kutuphane_yuklu(mutlak))
            neden += u"; kütüphane bellekte kaldı: dosya düzeltilse de program yeniden başlatılmalı"_s;
        throw YuklemeHatasi(yol, neden);
    }
    kabul_edilenler().push_back(tutucu.release());
    return nesne;
}

void Yukleyici::kaydet(const QString& ad, KardesModulu* modul, const QString& yol) {
    modul->yol_ = yol;
    kayitlar()[ad] = modul;
}

}  // namespace zm::kardes
