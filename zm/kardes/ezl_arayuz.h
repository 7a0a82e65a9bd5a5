#pragma once
// The ezl-1 validator as a plug-in sees it. The plug-in's metadata lists the names of
// zm::ezl_bag::SOZLESME; raise the IID's version with every change below.

#include "zm/temel/hata.h"
#include "zm/kardes/kardes_arayuz.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <nlohmann/json.hpp>

namespace zm {

// The document of an ezl-1 file and its errors (empty exactly when the file is valid).
struct EzlOkuma {
    nlohmann::ordered_json belge;
    QStringList hatalar;
};

class EzlDogrulayici : public KardesModulu {
public:
    // "ezl-1".
    virtual QString BICIM() const = 0;
    // UN/ECE unit code → display text.
    virtual const QMap<QString, QString>& BIRIMLER() const = 0;
    // Item types that are bought rather than made.
    virtual const QStringList& SATIN_ALINAN() const = 0;
    // The maker text of an article whose maker is not known.
    virtual QString URETICI_BILINMIYOR() const = 0;

    // Reads and checks an ezl-1 file. A faulty file is reported in `hatalar`; a file that cannot be
    // read raises DosyaHatasi. Integers stay integers and fractions keep their shortest text.
    virtual EzlOkuma oku(const QString& yol) const = 0;
    virtual QString katla(const QString& metin) const = 0;
    // Match key of an article; empty when none can be formed. Equal keys: the same article.
    virtual QString eslesme_anahtari(const QString& uretici, const QString& siparis_no) const = 0;
    virtual bool uretici_bilinmiyor(const QString& uretici) const = 0;
    // Row area of one edge of belge["agac"]; compared for equality only.
    virtual QString satir_alani(const nlohmann::ordered_json& belge, const nlohmann::ordered_json& kenar) const = 0;
    // Quantity kind of one edge; "kestirim" marks an estimate.
    virtual QString miktar_turu(const nlohmann::ordered_json& kenar) const = 0;
};

}  // namespace zm

#define ZM_EZL_IID "tr.velora.zembra.EzlDogrulayici/1"
Q_DECLARE_INTERFACE(zm::EzlDogrulayici, ZM_EZL_IID)
