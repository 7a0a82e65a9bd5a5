#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek aktarim(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek malzeme_esdeger(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek teravin(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek darvento_csv(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
