/*
 * Saves an environment variable, changes it, and puts it back on destruction.
 */
#include "destek/ortam.h"

#include "zm/dosya/sistem_surec.h"

#include <QtGlobal>

namespace zm::test {

OrtamDegiskeni::OrtamDegiskeni(const char* ad, std::optional<QByteArray> deger) : ad_(ad) {
    // Saved before ata overwrites it; onceki_ stays none for an unset variable, which the
    // destructor then removes again.
    if (qEnvironmentVariableIsSet(ad)) onceki_ = qEnvironmentVariable(ad);
    ata(std::move(deger));
}

OrtamDegiskeni::~OrtamDegiskeni() {
    if (onceki_)
        sistem::ortama_yaz(ad_, *onceki_);
    else
        qunsetenv(ad_);
}

void OrtamDegiskeni::ata(std::optional<QByteArray> deger) {
    if (deger)
        sistem::ortama_yaz(ad_, QString::fromUtf8(*deger));
    else
        qunsetenv(ad_);
}

}  // namespace zm::test
