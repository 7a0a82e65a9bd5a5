#pragma once
// The material-equivalence module as a plug-in sees it. The plug-in's metadata lists the names of
// zm::esdeger_bag::SOZLESME; raise the IID's version with every change below.

#include "zm/kardes/kardes_arayuz.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <optional>

namespace zm {

class MalzemeEsdeger : public KardesModulu {
public:
    // The element of `liste` that names the same material as `ad`, as the list writes it.
    virtual std::optional<QString> esle(const QString& ad, const QStringList& liste) const = 0;
    // The equivalence groups that hold `ad`.
    virtual QList<QStringList> gruplar(const QString& ad) const = 0;
    // The table: each group names one material.
    virtual const QList<QStringList>& ESDEGERLER() const = 0;
};

}  // namespace zm

#define ZM_ESDEGER_IID "tr.velora.zembra.MalzemeEsdeger/1"
Q_DECLARE_INTERFACE(zm::MalzemeEsdeger, ZM_ESDEGER_IID)
