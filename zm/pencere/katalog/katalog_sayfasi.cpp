#include "zm/pencere/katalog/katalog_sayfasi.h"

#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/gosterim.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zm::pencere {

using namespace Qt::StringLiterals;

KatalogSayfasi::KatalogSayfasi(AnaPencere* pencere) : QWidget(nullptr), p(pencere) {
    ust = new QLabel();
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ust);
    duzen->addStretch(1);
}

void KatalogSayfasi::yenile() {
    const katalog::Katalog& k = p->katalog;
    ust->setText(u"<b>"_s + _html(k.ad()) + (k.degisti ? u" *"_s : QString()) + u"</b> · "_s +
                 QString::number(k.kayitlar.size()) + u" kayıt"_s);
    if (_ilk && !k.kayitlar.empty()) _ilk = false;
}

}  // namespace zm::pencere
