/*
 * Loads the optional material-equivalence plug-in on first use and forwards name matching to it,
 * keeping the instance in the loader's registry.
 */
#include "zm/kardes/esdeger_bag.h"

#include "zm/kardes/kardes.h"

using namespace Qt::StringLiterals;

namespace zm::esdeger_bag {

namespace {
const QString AD = u"zembra_malzeme_esdeger"_s;
}

const QStringList SOZLESME = {u"esle"_s, u"gruplar"_s, u"ESDEGERLER"_s};

QString yol() { return kardes::yol("VL_ZEMBRA_ESDEGER", u"malzeme_esdeger"_s); }

const MalzemeEsdeger* modul() {
    const QString dosya = yol();
    auto* kayitli = kardes::Yukleyici::kayitli(AD);
    // The downcast needs whatever is registered under AD to be a MalzemeEsdeger.
    if (kayitli && kayitli->ZEMBRA_YOLU() == dosya) return static_cast<MalzemeEsdeger*>(kayitli);
    // Tested after the registry, so a module already registered for this path is returned without
    // this check.
    if (!kardes::dosya_mi(dosya)) return nullptr;
    auto* yuklu = kardes::yukle<MalzemeEsdeger>(dosya, SOZLESME);
    kardes::Yukleyici::kaydet(AD, yuklu, dosya);
    return yuklu;
}

std::optional<QString> esle(const QString& ad, const QStringList& liste) {
    const MalzemeEsdeger* esdeger = modul();
    if (!esdeger) return std::nullopt;
    return esdeger->esle(ad, liste);
}

}  // namespace zm::esdeger_bag
