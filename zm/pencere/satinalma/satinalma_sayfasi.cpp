#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include "zm/pencere/ana/ana_pencere.h"

namespace zm::pencere {

SatinAlmaSayfasi::SatinAlmaSayfasi(AnaPencere* pencere) : QWidget(nullptr), p(pencere) {}

void SatinAlmaSayfasi::yukle() { _ilk = true; }

void SatinAlmaSayfasi::hesapla() {
    sonuc.reset();
    if (!dosya.projeler.empty()) sonuc = satinalma::hesapla(dosya, &p->katalog);
    goster();
}

void SatinAlmaSayfasi::goster() { p->kilit_durumu(); }

}  // namespace zm::pencere
