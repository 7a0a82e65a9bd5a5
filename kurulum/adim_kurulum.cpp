#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek surum_ve_ezl(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek turkce_ceviri(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek simge(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
