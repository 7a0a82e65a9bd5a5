// Unpriced items of the open list into the catalogue, as records without a price, so that the user
// can price them there or through the catalogue workbook.
#include "zm/katalog/katalog.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include <QCheckBox>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {

// An item with a code is known by the code alone; one without by its maker and order number.
katalog::KayitP fiyatsiz_kayit(const liste::Kalem& k) {
    auto kayit = std::make_shared<katalog::Kayit>();
    kayit->kod = k.kod;
    if (k.kod.isEmpty()) {
        kayit->uretici = k.uretici;
        kayit->siparis_no = k.siparis_no;
    }
    kayit->tanim = k.tanim;
    kayit->birim = k.birim;
    return kayit;
}

}  // namespace

int AnaPencere::fiyatsizlari_ekle() {
    if (!sonuc || !liste) return 0;
    // Identities known under any supplier, priced or not, and those added by this run.
    QSet<QString> bilinen;
    for (const auto& [kimlik, sira] : katalog.gruplar()) bilinen.insert(kimlik);
    int eklenen = 0;
    for (const maliyet::Satir& r : sonuc->satirlar) {
        if (r.durum != maliyet::FIYAT_YOK) continue;
        katalog::KayitP kayit = fiyatsiz_kayit(*r.kalem);
        const QString kimlik = kayit->kimlik();
        if (kimlik.isEmpty() || bilinen.contains(kimlik)) continue;
        katalog.kayitlar.push_back(std::move(kayit));
        bilinen.insert(kimlik);
        ++eklenen;
    }
    if (eklenen > 0) {
        katalog._bozuldu();
        katalog_degisti();
        katalog_sayfasi->fiyatsiz->setChecked(true);
        sekmeler->setCurrentWidget(katalog_sayfasi);
    }
    statusBar()->showMessage(u"Kataloğa "_s + QString::number(eklenen) + u" fiyatsız kayıt eklendi; fiyatlarını girin."_s,
                             15000);
    return eklenen;
}

}  // namespace zm::pencere
