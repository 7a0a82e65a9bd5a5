// The purchase list in the window: opening one into its tab, adding projects to it.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QTabWidget>

namespace zm::pencere {

using namespace Qt::StringLiterals;

// The question about unsaved changes comes only after a path is known, so cancelling the file
// choice never raises it. Returns true only when the new list is in its tab.
bool AnaPencere::satinalma_ac(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Satın alma listesi aç"_s, SUZ_SATINALMA, false, {});
    if (yol.isEmpty()) return false;
    SatinAlmaSayfasi& s = *satinalma_sayfasi;
    if (s.dosya.degisti && !soru(u"Kaydedilmemiş satın alma listesi"_s,
                                 u"Satın alma listesinde kaydedilmemiş değişiklik var. Kaydetmeden başka liste "
                                 u"açılsın mı?"_s))
        return false;
    try {
        // If ac() throws, the assignment does not happen and the previous list stays in the page.
        s.dosya = satinalma::SatinAlmaDosyasi::ac(yol);
    } catch (const Hata& h) {
        uyari(u"Satın alma listesi açılamadı"_s, h.mesaj());
        return false;
    }
    s.yukle();
    s.hesapla();
    gunluk::bilgi(u"Satın alma listesi açıldı"_s,
                  s.dosya.ad() + u" · "_s + QString::number(qsizetype(s.dosya.projeler.size())) + u" proje"_s);
    sekmeler->setCurrentWidget(satinalma_sayfasi);
    return true;
}

// Each path is tried by itself, so one refused with a DegerHatasi does not stop the rest; the
// refusals are shown together afterwards. Returns the number added: three paths with one refused
// give 2, a cancelled choice gives 0.
int AnaPencere::satinalma_proje_ekle(const QStringList& yollar_) {
    QStringList yollar = yollar_;
    if (yollar.isEmpty()) yollar = dosyalar_sec(u"Satın alma listesine proje ekle"_s, SUZ_PROJE);
    QStringList mesajlar;
    for (const QString& y : yollar) {
        try {
            satinalma_sayfasi->dosya.ekle(y);
        } catch (const DegerHatasi& h) {
            mesajlar << h.mesaj();
        }
    }
    if (!mesajlar.isEmpty()) uyari(u"Proje eklenemedi"_s, mesajlar.join(u'\n'));
    // Depends on paths having been given, not on success: even when all are refused, the page is
    // recalculated and brought to the front.
    if (!yollar.isEmpty()) {
        satinalma_sayfasi->hesapla();
        sekmeler->setCurrentWidget(satinalma_sayfasi);
    }
    return int(yollar.size() - mesajlar.size());
}

}  // namespace zm::pencere
