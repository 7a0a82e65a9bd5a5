// The window's catalogue: opening, a new one, giving up unsaved changes, and what follows a change.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QSettings>

namespace zm::pencere {

using namespace Qt::StringLiterals;

// True means the catalogue in memory may be replaced: it has no unsaved changes, or the user
// agreed to lose them. Nothing is saved here.
bool AnaPencere::_katalog_birak() {
    if (!katalog.degisti) return true;
    return soru(u"Kaydedilmemiş katalog"_s,
                katalog.ad() + u" kataloğunda kaydedilmemiş değişiklik var. Kaydetmeden devam edilsin mi?"_s);
}

bool AnaPencere::katalog_ac(const QString& yol_) {
    QString yol = yol_;
    // The path is settled before the question about unsaved changes, so cancelling the chooser
    // asks nothing more.
    if (yol.isEmpty()) yol = dosya_sec(u"Katalog aç"_s, SUZ_KATALOG, false, {});
    if (yol.isEmpty()) return false;
    if (!_katalog_birak()) return false;
    try {
        // A failing ac() throws before the assignment, so the catalogue open until now stays in
        // place.
        katalog = katalog::Katalog::ac(yol);
    } catch (const Hata& h) {
        uyari(u"Katalog açılamadı"_s, h.mesaj());
        return false;
    }
    // Absolute, so that the next start finds it from any working folder.
    ayarlar->setValue(u"katalog/son"_s, dosya::mutlak_yol(yol));
    gunluk::bilgi(u"Katalog açıldı"_s,
                  katalog.ad() + u" · "_s + QString::number(qsizetype(katalog.kayitlar().size())) + u" kayıt"_s);
    // The page learns of the new catalogue before katalog_degisti() refreshes it.
    katalog_sayfasi->yeni_katalog();
    katalog_degisti();
    return true;
}

void AnaPencere::katalog_yeni() {
    if (!_katalog_birak()) return;
    katalog = katalog::Katalog();
    katalog_degisti();
}

// Has to follow each change of the catalogue, since the cost is calculated from its prices. The
// purchasing page is recalculated only when it already holds a result.
void AnaPencere::katalog_degisti() {
    katalog_sayfasi->yenile();
    hesapla();
    if (satinalma_sayfasi && satinalma_sayfasi->sonuc) satinalma_sayfasi->hesapla();
}

}  // namespace zm::pencere
