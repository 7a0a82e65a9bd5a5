#include "kurulum/adimlar.h"

namespace zm::kurulum {

Ek maliyet(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek katalog_gidis_donus(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek xlsx(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek geri_al(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
