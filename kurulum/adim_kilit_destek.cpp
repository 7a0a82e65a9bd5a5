#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek ortak_kilit(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek destek_talebi(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
