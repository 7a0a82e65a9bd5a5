#pragma once
// One shared copy of each distinct text a reader meets: a list repeats its units, types, makers,
// materials and revisions thousands of times, and a shared text is stored once, laid in a block
// with the others.

#include "zm/temel/metin_blogu.h"

#include <QSet>
#include <QString>

namespace zm::liste {

class MetinHavuzu {
public:
    QString operator()(const QString& metin) {
        if (metin.isEmpty()) return {};
        if (const auto bulunan = havuz_.constFind(metin); bulunan != havuz_.cend()) return *bulunan;
        return *havuz_.insert(bloklar_.kopya(metin));
    }

private:
    QSet<QString> havuz_;
    metin::MetinBloklari bloklar_;
};

}  // namespace zm::liste
