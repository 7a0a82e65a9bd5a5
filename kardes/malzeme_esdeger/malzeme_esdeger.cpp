// Our stand-in for the material-equivalence table. Its table is listed in kardes/README.md.

#include "zm/kardes/esdeger_arayuz.h"
#include "zm/temel/metin.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace {

// One group per material: steel name, material number, older names.
const QList<QStringList> TABLO = {
    {u"X5CrNi18-10"_s, u"1.4301"_s, u"AISI 304"_s},
    {u"X2CrNi18-9"_s, u"1.4307"_s, u"AISI 304L"_s},
    {u"X5CrNiMo17-12-2"_s, u"1.4401"_s, u"AISI 316"_s},
    {u"X2CrNiMo17-12-2"_s, u"1.4404"_s, u"AISI 316L"_s},
    {u"S235JR"_s, u"1.0038"_s, u"St37-2"_s},
    {u"S275JR"_s, u"1.0044"_s, u"St44-2"_s},
    {u"S355J2G3"_s, u"1.0570"_s, u"St52-3"_s},
    {u"S355J2"_s, u"1.0577"_s},
    {u"DC01"_s, u"1.0330"_s, u"St12"_s},
    {u"C45"_s, u"1.0503"_s},
    {u"42CrMo4"_s, u"1.7225"_s},
    {u"AlMg3"_s, u"EN AW-5754"_s, u"3.3535"_s},
};

class MalzemeEsdeger final : public QObject, public zm::MalzemeEsdeger {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZM_ESDEGER_IID FILE "malzeme_esdeger.json")
    Q_INTERFACES(zm::MalzemeEsdeger)

public:
    // A name equal to `ad` comes first; then a name of one of `ad`'s groups, in the list's order.
    std::optional<QString> esle(const QString& ad, const QStringList& liste) const override {
        const QString katli = zm::metin::katla(ad);
        for (const QString& aday : liste)
            if (zm::metin::katla(aday) == katli) return aday;
        QStringList esler;
        for (const QStringList& grup : gruplar(ad))
            for (const QString& ad_ : grup) esler << zm::metin::katla(ad_);
        for (const QString& aday : liste)
            if (esler.contains(zm::metin::katla(aday))) return aday;
        return std::nullopt;
    }

    QList<QStringList> gruplar(const QString& ad) const override {
        const QString katli = zm::metin::katla(ad);
        QList<QStringList> bulunan;
        for (const QStringList& grup : TABLO)
            if (std::any_of(grup.cbegin(), grup.cend(), [&](const QString& g) { return zm::metin::katla(g) == katli; }))
                bulunan << grup;
        return bulunan;
    }

    const QList<QStringList>& ESDEGERLER() const override { return TABLO; }
};

}  // namespace

#include "malzeme_esdeger.moc"
