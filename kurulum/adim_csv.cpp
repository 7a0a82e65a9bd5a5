#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek csv_ac(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek hammadde(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
