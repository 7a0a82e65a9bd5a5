#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek revizyon(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek satinalma(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
