#pragma once
// The code-scheme engine as a plug-in sees it. The plug-in's metadata lists the names of
// zm::kod_bag::SOZLESME and SEMA_ISLEVLERI; raise the IID's version with every change below.

#include "zm/temel/hata.h"
#include "zm/kardes/kardes_arayuz.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <memory>
#include <nlohmann/json.hpp>

namespace zm {

// A value that is no valid code scheme; the message reaches the user.
class SemaHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

// One scheme: reads item codes. `kod` is trimmed and not empty.
class KodSemasi {
public:
    virtual ~KodSemasi() = default;
    virtual bool gecerli(const QString& kod) const = 0;
    // The code's groups, empty when the code does not fit.
    virtual QStringList coz(const QString& kod) const = 0;
    // Name of the code's level ("Proje", "Grup", "Montaj", "Parça", …); empty when it does not fit.
    virtual QString seviye(const QString& kod) const = 0;
};

class KodMotoru : public KardesModulu {
public:
    // The firm profile's "kod_semasi" as read; null gives the default scheme. Raises SemaHatasi.
    virtual std::shared_ptr<const KodSemasi> Sema(const nlohmann::ordered_json& kod_semasi) const = 0;
    virtual const QStringList& ROLLER() const = 0;
    // The default scheme, a JSON object with the separator under "ayirici".
    virtual const nlohmann::ordered_json& VARSAYILAN_SEMA() const = 0;
};

}  // namespace zm

#define ZM_KOD_IID "tr.velora.zembra.KodMotoru/1"
Q_DECLARE_INTERFACE(zm::KodMotoru, ZM_KOD_IID)
