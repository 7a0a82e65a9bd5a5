#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek kod_denetimi(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
