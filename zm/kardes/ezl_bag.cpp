/*
 * Resolves the validator's path, loads the plug-in on first use and serves later calls from the
 * process-wide table in kardes. A failed load throws before anything is registered, so the table
 * gains no half-made entry.
 */
#include "zm/kardes/ezl_bag.h"

#include "zm/kardes/kardes.h"

using namespace Qt::StringLiterals;

namespace zm::ezl_bag {

namespace {
const QString AD = u"zembra_ezl"_s;
}

const QStringList SOZLESME = {u"BICIM"_s,       u"BIRIMLER"_s,   u"SATIN_ALINAN"_s,     u"URETICI_BILINMIYOR"_s,
                              u"oku"_s,         u"katla"_s,      u"eslesme_anahtari"_s, u"uretici_bilinmiyor"_s,
                              u"satir_alani"_s, u"miktar_turu"_s};

QString yol() { return kardes::yol("VL_ZEMBRA_EZL", u"ezl"_s); }

const EzlDogrulayici& modul() {
    // Loaded once for the whole run, wherever it came from.
    if (auto* kayitli = kardes::Yukleyici::kayitli(AD)) return *static_cast<EzlDogrulayici*>(kayitli);
    const QString dosya = yol();
    if (!kardes::dosya_mi(dosya)) throw DosyaYokHatasi({}, u"ezl-1 doğrulayıcısı bulunamadı: "_s + dosya);
    auto* yuklu = kardes::yukle<EzlDogrulayici>(dosya, SOZLESME);
    kardes::Yukleyici::kaydet(AD, yuklu, dosya);
    return *yuklu;
}

}  // namespace zm::ezl_bag
