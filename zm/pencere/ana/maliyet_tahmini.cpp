// The cost estimate for TERAVIN: offered a save of the cost file first (TERAVIN knows rows of one
// cost by the file's identity), previewed in the chosen quotation currency, then written.
#include "zm/dosya/dosya.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/aktarim/teravin.h"

#include <QSettings>

namespace zm::pencere {

namespace {
const QString BASLIK = u"TERAVIN için maliyet tahmini"_s;
const QString PARA_AYARI = u"teravin/para"_s;
}  // namespace

QString AnaPencere::teravin_dosyasi(QString yol) {
    if (!_hesap_hazir(BASLIK, u"Önce bir parça listesi açın."_s)) return {};
    if (!dosya.yol || dosya.degisti) {
        const bool kaydet = soru(u"Maliyet kaydedilmemiş"_s,
                                 u"Maliyet kaydedilmemiş değişiklik içeriyor. Önce kaydedilsin mi?\n\nTERAVIN aynı "
                                 u"maliyetten gelen satırları maliyet dosyasının kimliğiyle tanır; kimlik maliyet "
                                 u"kaydedilince dosyaya yazılır."_s);
        if (kaydet && !maliyet_kaydet()) return {};
    }
    TeravinPenceresi pencere(this, liste, &*sonuc, dosya, ayarlar->value(PARA_AYARI, u"TRY"_s).toString());
    if (!pencere_ac(&pencere) || !pencere.on || pencere.on->satirlar.empty()) return {};
    const teravin::EztOnizleme& on = *pencere.on;
    // Remembered from here on, even when no path is chosen.
    ayarlar->setValue(PARA_AYARI, on.para);

    if (yol.isEmpty()) yol = dosya_sec(BASLIK, SUZ_EZT, true, teravin::varsayilan_ad(*liste, dosya));
    if (yol.isEmpty()) return {};
    try {
        teravin::yaz(on, yol);
    } catch (const Hata& h) {  // the format's rules or the file system
        uyari(u"Maliyet tahmini yazılamadı"_s, h.mesaj());
        return {};
    }
    gunluk::bilgi(BASLIK, dosya::dosya_adi(yol) + u" · "_s + on.ozet());
    QString metin = dosya::dosya_adi(yol) + u" yazıldı: "_s + on.ozet() + u'.';
    if (!on.uyarilar.isEmpty()) metin += u'\n' + on.uyarilar.join(u' ');
    bilgi(BASLIK, metin);
    return yol;
}

}  // namespace zm::pencere
