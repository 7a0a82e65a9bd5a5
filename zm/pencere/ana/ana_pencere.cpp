// Construction, recalculation and the title.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/temel/paket.h"
#include "zm/pencere/ana/excel_cikisi.h"
#include "zm/pencere/ana/sayfa_sahibi.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zm::pencere {

namespace {
double monoton_saniye() { return double(QDeadlineTimer::current().deadlineNSecs()) / 1e9; }
}  // namespace

AnaPencere::AnaPencere(QSettings* ayarlar_, bool katalog_ac_)
    : QMainWindow(nullptr), sayfa_sahibi(std::make_unique<SayfaSahibi>(*this)), _ortak([this] { return saat(); }) {
    ayarlar = ayarlar_ ? ayarlar_ : new QSettings(u"VELORA"_s, u"VeloraZembra"_s, this);
    saat = monoton_saniye;
    _varsayilan_etkilesimler();

    bant = new QLabel();
    bant->setWordWrap(true);
    bant->setTextFormat(Qt::PlainText);
    bant->setStyleSheet(BANT_STILI);
    bant->hide();
    resize(1400, 860);
    sekmeler = new QTabWidget();
    liste_sayfasi = new ListeSayfasi(*sayfa_sahibi);
    maliyet_sayfasi = new MaliyetSayfasi(*sayfa_sahibi);
    katalog_sayfasi = new KatalogSayfasi(*sayfa_sahibi);
    satinalma_sayfasi = new SatinAlmaSayfasi(*sayfa_sahibi);
    sekmeler->addTab(liste_sayfasi, u"Parça Listesi"_s);
    sekmeler->addTab(maliyet_sayfasi, u"Maliyet"_s);
    sekmeler->addTab(katalog_sayfasi, u"Fiyat Kataloğu"_s);
    sekmeler->addTab(satinalma_sayfasi, u"Satın Alma"_s);
    auto* orta = new QWidget();
    auto* duzen = new QVBoxLayout(orta);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    duzen->addWidget(bant);
    duzen->addWidget(sekmeler, 1);
    setCentralWidget(orta);
    _ortak_klasoru_kur();

    _menuler();
    if (katalog_ac_) _son_katalogu_ac();

    maliyet_sayfasi->yukle();
    hesapla();
    katalog_sayfasi->yenile();
}

// A running export is waited for (through `_cikis`) before the window's widgets go.
AnaPencere::~AnaPencere() {
    // Hiding the window takes the focus from a box or cell editor, whose handlers would write into
    // documents already gone: nothing of the pages runs any more. Locks are freed also when the
    // event loop ended with the window open.
    for (QObject* o : findChildren<QObject*>()) o->blockSignals(true);
    try {
        _ortak.kilitleri_birak();
    } catch (const std::exception& h) {
        gunluk::uyari(u"Kilit bırakılamadı"_s, QString::fromUtf8(h.what()));
    }
}

void AnaPencere::duzenlemeyi_isle() {
    const QPointer<QWidget> odak = QApplication::focusWidget();
    if (!odak || !isAncestorOf(odak)) return;
    // Losing the focus is what ends an edit: a box reports editingFinished, a cell editor hands its
    // text to its table and closes. A box keeps its cursor.
    odak->clearFocus();
    if (odak && odak->isVisible()) odak->setFocus(Qt::OtherFocusReason);
}

void AnaPencere::_son_katalogu_ac() {
    const QString yol = ayarlar->value(u"katalog/son"_s, QString()).toString();
    if (yol.isEmpty() || !QFileInfo(yol).isFile()) return;
    try {
        katalog = katalog::Katalog::ac(yol);
        gunluk::bilgi(u"Katalog açıldı"_s,
                      katalog.ad() + u" · "_s + QString::number(katalog.kayitlar().size()) + u" kayıt"_s);
    } catch (const DegerHatasi& h) {
        gunluk::uyari(u"Son katalog açılamadı"_s, h.mesaj().section(u'\n', 0, 0));
    }
}

void AnaPencere::hesapla() {
    try {
        hesaplandi(maliyet::hesapla(liste, &katalog, dosya));
    } catch (const AritmetikHatasi& h) {
        // The documents stay as they are, so that the value at fault can be corrected in them.
        const bool yeni_hata = hesap_hatasi.isEmpty();
        sonuc.reset();
        hesap_hatasi = h.mesaj();
        _hesabi_goster();
        if (yeni_hata) {
            gunluk::uyari(u"Maliyet hesaplanamadı"_s, u"tutar hesap sınırını aşıyor"_s);
            uyari(u"Maliyet hesaplanamadı"_s,
                  hesap_hatasi +
                      u".\nBu tutarı veren değeri düzeltin (kur, fiyat, miktar, oran); düzeltilince "
                      u"maliyet yeniden hesaplanır."_s);
        }
    }
}

void AnaPencere::hesaplandi(maliyet::Sonuc yeni) {
    sonuc = std::move(yeni);
    hesap_hatasi.clear();
    _hesabi_goster();
}

bool AnaPencere::_hesap_hazir(const QString& baslik, const QString& listesiz) {
    if (liste && sonuc) return true;
    bilgi(baslik, liste ? u"Maliyet hesaplanamadı: "_s + hesap_hatasi : listesiz);
    return false;
}

void AnaPencere::_hesabi_goster() {
    liste_sayfasi->yenile();
    maliyet_sayfasi->goster();
    baslik_yaz();
}

void AnaPencere::baslik_yaz() {
    QStringList parcalar{AD + u' ' + SURUM};
    if (liste) parcalar << liste->ad();
    parcalar << dosya.ad() + (dosya.degisti ? u" *"_s : QString());
    parcalar << katalog.ad() + (katalog.degisti ? u" *"_s : QString());
    setWindowTitle(parcalar.join(u" — "_s));
    kilit_durumu();
}

}  // namespace zm::pencere
