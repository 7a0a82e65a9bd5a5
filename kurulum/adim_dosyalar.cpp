// The cost file saved and reopened in a second window, and the workbooks written and read back.
#include "kurulum/adim_yardim.h"

#include "zm/excel.h"
#include "zm/katalog_ice.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

Ek maliyet(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    pencere::MaliyetSayfasi& sayfa = *p.maliyet_sayfasi;
    sayfa._kur_ekle();  // EUR
    sayfa.kurlar->item(1, 1)->setText(u"48,10"_s);
    sayfa._kur_ekle();  // USD
    sayfa.kurlar->item(2, 1)->setText(u"41,85"_s);
    sayfa.kar->setText(u"20"_s);
    sayfa.fire->setText(u"3"_s);
    sayfa.oku();
    dogrula(p.sonuc->kursuz.isEmpty(), Ek(p.sonuc->kursuz));

    const QString yol = gecici_yol(o, u"ornek.zembra.json"_s);
    p.dosya_sec = [yol](const QString&, const QString&, bool, const QString&) { return yol; };
    dogrula(p.maliyet_kaydet());

    // A second window opens what was saved and must price it the same.
    QSettings ayarlar(gecici_yol(o, u"ayar2.ini"_s), QSettings::IniFormat);
    pencere::AnaPencere ikinci(&ayarlar, false);
    ikinci.katalog = katalog::Katalog(p.katalog.kayitlar);
    ikinci.uyari = ikinci.bilgi = [](const QString&, const QString&) {};
    ikinci.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    dogrula(ikinci.maliyet_ac(yol));
    dogrula(ikinci.sonuc->onerilen == p.sonuc->onerilen);
    ikinci.close();
    return {{"onerilen_fiyat_var", p.sonuc->onerilen > sayi::SIFIR}};
}

Ek katalog_gidis_donus(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"katalog.xlsx"_s);
    p.katalog_excel(yol);
    dogrula(QFileInfo(yol).isFile());
    const excel::Tablo tablo = excel::tablo_oku(yol);
    dogrula(!tablo.satirlar.empty(), u"katalog.xlsx boş"_s);
    const katalog::Onizleme on =
        katalog::onizle(p.katalog, tablo.satirlar, 0, katalog::baslik_eslesmesi(tablo.satirlar.front()));
    dogrula(on.eklenecek.empty() && on.guncellenecek.empty() && on.hatali.empty(), on.ozet());
    return {{"ayni", on.ayni}};
}

Ek xlsx(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

Ek geri_al(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
