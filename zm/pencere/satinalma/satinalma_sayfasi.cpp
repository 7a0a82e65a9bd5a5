#include "zm/pencere/satinalma/satinalma_sayfasi.h"

namespace zm::pencere {

SatinAlmaSayfasi::SatinAlmaSayfasi(AnaPencere* pencere) : QWidget(nullptr), p(pencere) {}

}  // namespace zm::pencere
