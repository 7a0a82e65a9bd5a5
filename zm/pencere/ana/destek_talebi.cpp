// The Help menu's support request: opened in the browser, else handed over through the clipboard.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/destek.h"
#include "zm/dosya/gunluk.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zm::pencere {

using namespace Qt::StringLiterals;

QString AnaPencere::destek_talebi() {
    const QString adres = destek::adres();
    gunluk::bilgi(u"Destek talebi"_s, adres);
    if (tarayici_ac(adres)) return adres;
    QGuiApplication::clipboard()->setText(adres);
    gunluk::uyari(u"Destek talebi"_s, u"tarayıcı açılamadı"_s);
    uyari(u"Destek talebi"_s,
          u"Tarayıcı açılamadı. Destek formunun adresi panoya kopyalandı; tarayıcınızın adres "
          u"çubuğuna yapıştırın:\n"_s +
              adres);
    return adres;
}

}  // namespace zm::pencere
