#pragma once
// One shared copy of each distinct text a reader meets: a list repeats its units, types, makers,
// materials and revisions thousands of times, and a shared text is stored once.

#include <QSet>
#include <QString>

namespace zm::liste {

class MetinHavuzu {
public:
    QString operator()(const QString& metin) {
        if (metin.isEmpty())
            return metin;
        return *havuz_.insert(metin);
    }

private:
    QSet<QString> havuz_;
};

}  // namespace zm::liste
