#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek pencere(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek sirala_suz(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek agac_gorunumu(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
