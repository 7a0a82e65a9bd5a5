/*
 * Drives the main window without a user: the fixture replaces its dialog hooks with functions that
 * note each request in one event list and, where an answer is needed, take it from a queue, a flag
 * or a default. A test calls kur() first, queues its answers, triggers an action and then compares
 * the events.
 */
#include "destek_gui/pencere.h"

#include "destek/dosya.h"
#include "zm/dosya/gunluk.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QDir>
#include <QFile>

namespace zm::test {

using namespace Qt::StringLiterals;

QString gorunen_metin(const QLabel* etiket) {
    const Qt::TextFormat bicim = etiket->textFormat();
    if (bicim == Qt::RichText || (bicim == Qt::AutoText && Qt::mightBeRichText(etiket->text()))) {
        // Going through a document drops the tags and turns entities back into characters.
        QTextDocument belge;
        belge.setHtml(etiket->text());
        return belge.toPlainText();
    }
    return etiket->text();
}

void tamam(QDialog& pencere) { pencere.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

QString gunluk_metni() {
    static QTemporaryDir gunluk_klasoru;
    static const bool kuruldu = [] {
        // The static initialiser runs this once per process, with the folder in the environment
        // before the log is set up.
        qputenv("VL_ZEMBRA_GUNLUK", gunluk_klasoru.path().toUtf8());
        gunluk::kur();
        return true;
    }();
    (void)kuruldu;
    QFile f(gunluk::dosya_yolu());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

PencereTesti::PencereTesti() {
    gunluk_metni();
    // No firm profile of this machine's user may steer the code check.
    qputenv("VL_ZEMBRA_PROFIL", "yok");
    ayarlar = std::make_unique<QSettings>(klasor.filePath(u"ayarlar.ini"_s), QSettings::IniFormat);
}

// The handlers capture this and write to olaylar, which is declared after p and would be destroyed
// before it. The window also holds a raw pointer to ayarlar.
PencereTesti::~PencereTesti() { p.reset(); }

pencere::AnaPencere& PencereTesti::kur(bool katalog_ac) {
    // A second call destroys the earlier window, so references to it end here.
    p = std::make_unique<pencere::AnaPencere>(ayarlar.get(), katalog_ac);
    p->dosya_sec = [this](const QString& baslik, const QString&, bool, const QString&) {
        olaylar << u"sec|"_s + baslik;
        // An empty path stands for a cancelled chooser.
        if (secimler.empty()) return QString();
        const QString s = secimler.front();
        secimler.pop_front();
        return s;
    };
    p->dosyalar_sec = [this](const QString& baslik, const QString&) {
        olaylar << u"sec|"_s + baslik;
        QStringList s;
        // One call takes the whole queue, so paths meant for a later chooser have to be queued
        // after it.
        while (!secimler.empty()) {
            s << secimler.front();
            secimler.pop_front();
        }
        return s;
    };
    p->soru = [this](const QString& baslik, const QString& metin) {
        olaylar << u"soru|"_s + baslik + u'|' + metin;
        if (cevaplar.empty()) return true;
        const bool c = cevaplar.front();
        cevaplar.pop_front();
        return c;
    };
    p->bilgi = [this](const QString& baslik, const QString& metin) { olaylar << u"bilgi|"_s + baslik + u'|' + metin; };
    p->uyari = [this](const QString& baslik, const QString& metin) { olaylar << u"uyari|"_s + baslik + u'|' + metin; };
    // Declines the dialog. The entry has no bar, so look for it in olaylar itself: olaylari()
    // matches the kind followed by a bar.
    p->pencere_ac = [this](QDialog*) {
        olaylar << u"pencere"_s;
        return false;
    };
    p->kapanis_sorusu = [this](const QString& ad) {
        olaylar << u"kapanis|"_s + ad;
        if (kapanis_cevaplari.empty()) return u"kaydetme"_s;
        const QString c = kapanis_cevaplari.front();
        kapanis_cevaplari.pop_front();
        return c;
    };
    p->tarayici_ac = [this](const QString& adres) {
        olaylar << u"tarayici|"_s + adres;
        return tarayici_acilir;
    };
    return *p;
}

QString PencereTesti::csv_listesi(const QString& ad) {
    const QString y = yol(ad);
    dosya_yaz(y, "Kod;Tanım;Adet;Birim\nA-1;Vida M6;3;adet\nB-2;Somun M6;4;adet\n");
    return y;
}

QStringList PencereTesti::olaylari(const QString& tur) const {
    QStringList s;
    for (const QString& o : olaylar)
        if (o.startsWith(tur + u'|')) s << o;
    return s;
}

bool PencereTesti::menuden(const QString& metin) const {
    for (QAction* a : p->findChildren<QAction*>())
        if (a->text() == metin) return a->trigger(), true;
    return false;
}

}  // namespace zm::test
