// Unpriced items of the open list into the catalogue, as records without a price, so that the user
// can price them there or through the catalogue workbook.
#include "zm/katalog/katalog_duzen.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include <QCheckBox>
#include <QStatusBar>
#include <QTabWidget>

namespace zm::pencere {

using namespace Qt::StringLiterals;

int AnaPencere::fiyatsizlari_ekle() {
    if (!sonuc || !liste) return 0;
    std::vector<const liste::Kalem*> fiyatsizlar;
    for (const maliyet::Satir& r : sonuc->satirlar)
        if (r.durum == maliyet::FIYAT_YOK) fiyatsizlar.push_back(r.kalem);
    const int eklenen = int(katalog::fiyatsizlari_ekle(katalog, fiyatsizlar));
    if (eklenen > 0) {
        katalog_degisti();
        katalog_sayfasi->fiyatsiz->setChecked(true);
        sekmeler->setCurrentWidget(katalog_sayfasi);
    }
    statusBar()->showMessage(
        u"Kataloğa "_s + QString::number(eklenen) + u" fiyatsız kayıt eklendi; fiyatlarını girin."_s, 15000);
    return eklenen;
}

}  // namespace zm::pencere
