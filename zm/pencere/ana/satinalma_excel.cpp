// The window's export of the purchase tab's result as a workbook grouped by supplier.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/kitaplar/satinalma_excel.h"

#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace zm::pencere {

bool AnaPencere::satinalma_excel(const QString& yol_) {
    if (!satinalma_sayfasi || !satinalma_sayfasi->sonuc) {
        bilgi(u"Satın alma"_s, u"Önce proje ekleyin."_s);
        return false;
    }
    QString yol = yol_;
    if (yol.isEmpty())
        yol = dosya_sec(u"Satın alma listesini Excel'e çıkar"_s, SUZ_XLSX, true, u"Satın alma listesi.xlsx"_s);
    if (yol.isEmpty()) return false;
    const satinalma::AlimSonucu& alim = *satinalma_sayfasi->sonuc;
    try {
        excel::satinalma_yaz(yol, alim, satinalma::karsilastirma(alim, &katalog), katalog.ad());
    } catch (const DosyaHatasi& h) {
        uyari(u"Excel'e çıkarılamadı"_s, h.mesaj());
        return false;
    } catch (const DegerHatasi& h) {
        // A value the workbook cannot hold; a fault of the writer itself reaches the program's handler.
        uyari(u"Excel'e çıkarılamadı"_s, h.mesaj());
        return false;
    }
    gunluk::bilgi(u"Satın alma listesi Excel'e çıkarıldı"_s,
                  dosya::dosya_adi(yol) + u" · "_s + QString::number(alim.satirlar.size()) + u" kalem"_s);
    statusBar()->showMessage(u"Excel dosyası yazıldı: "_s + yol, 15000);
    return true;
}

}  // namespace zm::pencere
