#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek levha_plani(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
