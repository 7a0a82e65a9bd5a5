/*
 * Hands out the code-scheme engine by path: the registered one serves while its load path equals
 * what yol() gives now, otherwise the file is loaded and takes its place.
 */
#include "zm/kardes/kod_bag.h"

#include "zm/kardes/kardes.h"

using namespace Qt::StringLiterals;

namespace zm::kod_bag {

namespace {
const QString AD = u"zembra_kod"_s;
}

const QStringList SOZLESME = {u"Sema"_s, u"SemaHatasi"_s, u"ROLLER"_s, u"VARSAYILAN_SEMA"_s};
const QStringList SEMA_ISLEVLERI = {u"gecerli"_s, u"coz"_s, u"seviye"_s};

QString yol() { return kardes::yol("VL_ZEMBRA_KOD", u"kod"_s); }

const KodMotoru& modul() {
    const QString dosya = yol();
    auto* kayitli = kardes::Yukleyici::kayitli(AD);
    if (kayitli && kayitli->ZEMBRA_YOLU() == dosya) return *static_cast<KodMotoru*>(kayitli);
    if (!kardes::dosya_mi(dosya)) throw DosyaYokHatasi({}, u"LUMIKAR kod şeması motoru bulunamadı: "_s + dosya);
    auto* yuklu = kardes::yukle<KodMotoru>(dosya, SOZLESME + SEMA_ISLEVLERI);
    // Only the table's pointer is replaced; the earlier engine is not deleted here.
    kardes::Yukleyici::kaydet(AD, yuklu, dosya);
    return *yuklu;
}

}  // namespace zm::kod_bag
