#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek kesim_listesi(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek kesim_levha(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
