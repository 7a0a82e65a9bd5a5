#include "destek/ortam.h"

#include <QtGlobal>

namespace zm::test {

OrtamDegiskeni::OrtamDegiskeni(const char* ad, std::optional<QByteArray> deger) : ad_(ad) {
    if (qEnvironmentVariableIsSet(ad))
        onceki_ = qgetenv(ad);
    ata(std::move(deger));
}

OrtamDegiskeni::~OrtamDegiskeni() { ata(onceki_); }

void OrtamDegiskeni::ata(std::optional<QByteArray> deger) {
    if (deger)
        qputenv(ad_, *deger);
    else
        qunsetenv(ad_);
}

}  // namespace zm::test
