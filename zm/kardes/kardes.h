#pragma once
// Loading of the sibling modules' plug-ins and the one process-wide table of loaded modules.

#include "zm/temel/hata.h"
#include "zm/kardes/kardes_arayuz.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zm {

// A module file that is present but cannot be loaded as the expected plug-in.
class YuklemeHatasi : public DosyaHatasi {
public:
    using DosyaHatasi::DosyaHatasi;
};

namespace kardes {

// The yol() rule of the three link modules: the variable when set and not empty (blanks are a
// path), else `taban` with the platform's plug-in suffix in veri/ beside the installed program, or
// in the build tree's veri/ in a development build. The environment is read on every call.
QString yol(const char* degisken, const QString& taban);
// veri/ beside the installed program's executable, also before the application object exists.
QString program_veri_klasoru();

// The contract names that the plug-in file `yol` lists in its metadata; none for a file that is no
// plug-in. Reads the metadata only.
QStringList sozlesme_adlari(const QString& yol);

// Whether `yol` names an existing regular file (no time limit).
bool dosya_mi(const QString& yol);

class Yukleyici {
public:
    // The module registered under `ad`, or nullptr.
    static KardesModulu* kayitli(const QString& ad);

    // Loads the plug-in file `yol`: reads its metadata first and refuses a wrong IID or a missing
    // name of `sozlesme` with YuklemeHatasi; then makes the instance, which `sunar` must accept
    // (else the file is unloaded again). Nothing is registered here.
    static QObject* ac(const QString& yol, const char* iid, const QStringList& sozlesme, bool (*sunar)(QObject*));

    // Enters `modul`, loaded from `yol`, under `ad`, replacing what stood there.
    static void kaydet(const QString& ad, KardesModulu* modul, const QString& yol);
};

// Loads `yol` as the plug-in of interface T: T's IID and every name of `sozlesme` must be listed.
template <class T>
T* yukle(const QString& yol, const QStringList& sozlesme) {
    auto sunar = [](QObject* nesne) { return qobject_cast<T*>(nesne) != nullptr; };
    return qobject_cast<T*>(Yukleyici::ac(yol, qobject_interface_iid<T*>(), sozlesme, sunar));
}

}  // namespace kardes
}  // namespace zm
