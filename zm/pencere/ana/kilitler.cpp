// The shared documents' locks, the lock band, the once-a-minute shared-folder check and closing.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {
constexpr int ORTAK_NOT_MS = 30000;
constexpr double ETKIN_ARA = 5.0;
}  // namespace

std::vector<OrtakBelge> AnaPencere::_ortak_nesneler() {
    std::vector<OrtakBelge> belgeler;
    belgeler.push_back({u"katalog"_s, u"Katalog"_s, [this] { return katalog.yol; }, [this] { return katalog.degisti; },
                        [this] { return katalog.iz; }});
    belgeler.push_back({u"maliyet"_s, u"Maliyet"_s, [this] { return dosya.yol; }, [this] { return dosya.degisti; },
                        [this] { return dosya.iz; }});
    // The purchase tab does not exist yet while the constructor builds it.
    if (satinalma_sayfasi) {
        const satinalma::SatinAlmaDosyasi* s = &satinalma_sayfasi->dosya;
        belgeler.push_back({u"satinalma"_s, u"Satın alma listesi"_s, [s] { return s->yol; }, [s] { return s->degisti; },
                            [s] { return s->iz; }});
    }
    return belgeler;
}

void AnaPencere::kilit_durumu() {
    for (const OrtakBelge& b : _ortak_nesneler()) {
        auto& yer = _kilitler[b.rol];
        dosya::Esleme e = dosya::esle(std::move(yer), b.yol().value_or(QString()), b.degisti());
        yer = std::move(e.kilit);
        if (!yer) continue;
        const QString ad = dosya::dosya_adi(yer->dosya);
        if (yer->devralinan) {
            const QString eski = yer->devralinan->metin();
            gunluk::uyari(u"Bayat kilit devralındı"_s, ad + u" · "_s + eski);
            statusBar()->showMessage(b.etiket + u" dosyasındaki bayat kilit devralındı ("_s + eski + u")."_s,
                                     ORTAK_NOT_MS);
            yer->devralinan.reset();
        }
        if (!yer->hata.isEmpty() && !_kilit_hatasi.contains(yer->yol)) {
            _kilit_hatasi.insert(yer->yol);
            gunluk::uyari(u"Kilit yazılamadı"_s, ad + u" · "_s + yer->hata);
        }
    }
    _bant_yaz();
}

void AnaPencere::_bant_yaz() {
    QStringList satirlar;
    for (const OrtakBelge& b : _ortak_nesneler()) {
        const auto bulunan = _kilitler.find(b.rol);
        const dosya::Kilit* k = bulunan != _kilitler.end() ? bulunan->second.get() : nullptr;
        const auto yol = b.yol();
        if (!k || !yol || yol->isEmpty()) continue;
        const QString bas = b.etiket + u" ("_s + dosya::dosya_adi(*yol) + u")"_s;
        const bool degisti = b.degisti();
        if (!k->bende && k->son) {
            satirlar << bas + u" şu anda "_s + k->son->metin() +
                            (degisti ? u" tarafından düzenleniyor: değişikliğiniz bu dosyaya kaydedilemez. O kaydedip "
                                       u"bırakınca yeniden kaydedin ya da \"Farklı kaydet\" ile başka bir ada kaydedin."_s
                                     : u" tarafından düzenleniyor. Değişiklik yaparsanız bu dosyaya kaydedemezsiniz."_s);
        }
        if (_diskte.value(b.rol) && _yerinde_yok.contains(b.rol))
            satirlar << bas + u" artık yerinde yok: silinmiş ya da taşınmış. "_s +
                            (degisti ? u"Kaydederseniz bu adla yeniden yazılır."_s
                                     : u"Elinizdeki hâlini saklamak için kaydedin."_s);
        else if (_diskte.value(b.rol))
            satirlar << bas + u" siz açtıktan sonra başka biri tarafından kaydedildi: "_s +
                            (degisti ? u"kaydederken sorulur."_s : u"son hâlini görmek için yeniden açın."_s);
        if (!k->hata.isEmpty())
            satirlar << bas + u": kilit yazılamadı ("_s + k->hata +
                            u"); aynı anda düzenleme denetlenemiyor, kaydederken \"başkası değiştirdi mi\" denetimi "
                            u"yine yapılır."_s;
    }
    bant->setText(satirlar.join(u'\n'));
    bant->setVisible(!satirlar.isEmpty());
}

void AnaPencere::ortak_denetle() {
    if (QApplication::activeModalWidget()) return;
    _son_denetim = saat();
    for (const OrtakBelge& b : _ortak_nesneler()) {
        const auto yol = b.yol();
        _yerinde_yok.remove(b.rol);
        if (!yol || yol->isEmpty()) {
            _diskte[b.rol] = false;
            continue;
        }
        const auto bulunan = _kilitler.find(b.rol);
        dosya::Kilit* k = bulunan != _kilitler.end() ? bulunan->second.get() : nullptr;
        try {
            if (k && k->bende && !k->tazele())
                gunluk::uyari(u"Kilit kaybedildi"_s, dosya::dosya_adi(*yol) + u" (bayat sanılıp devralınmış olabilir)"_s);
            if (k && !k->bende) k->baskasi();
        } catch (const Hata&) {
            // An unreachable folder: the next check tries again.
        }
        bool degisti = false;
        if (const auto iz = b.iz()) {
            try {
                degisti = iz->degisti_mi(*yol);
                if (degisti && !QFileInfo::exists(*yol)) _yerinde_yok.insert(b.rol);
            } catch (const Hata&) {
                degisti = false;
            }
        }
        if (degisti && b.rol == u"katalog"_s && !katalog.degisti && _katalog_yenile()) degisti = false;
        _diskte[b.rol] = degisti;
    }
    kilit_durumu();
}

bool AnaPencere::_katalog_yenile() {
    katalog::Katalog yeni;
    try {
        yeni = katalog::Katalog::ac(katalog.yol.value_or(QString()));
    } catch (const Hata& h) {
        gunluk::uyari(u"Katalog yenilenemedi"_s, h.mesaj().section(u'\n', 0, 0));
        return false;
    }
    QStringList kaydeden;
    const auto& k = yeni.kaydeden;
    for (const char* alan : {"kullanici", "bilgisayar"})
        if (k.is_object() && k.contains(alan) && k.at(alan).is_string())
            kaydeden << QString::fromStdString(k.at(alan).get<std::string>());
    kaydeden << dosya::tarih_metni(yeni.guncellendi);
    kaydeden.removeAll(QString());
    katalog = std::move(yeni);
    QString mesaj = u"Katalog yenilendi ("_s + katalog.ad();
    if (!kaydeden.isEmpty()) mesaj += u"; son kayıt: "_s + kaydeden.join(u", "_s);
    mesaj += u")"_s;
    gunluk::bilgi(u"Katalog yenilendi"_s, mesaj);
    statusBar()->showMessage(mesaj, ORTAK_NOT_MS);
    katalog_degisti();
    return true;
}

void AnaPencere::changeEvent(QEvent* olay) {
    QMainWindow::changeEvent(olay);
    if (olay->type() == QEvent::ActivationChange && _zaman && isActiveWindow() && saat() - _son_denetim > ETKIN_ARA)
        ortak_denetle();
}

void AnaPencere::_kilitleri_birak() {
    for (auto& [rol, k] : _kilitler) {
        if (!k) continue;
        // A lock lost while the folder was unreachable may be back on disk, still ours.
        if (!k->bende && !k->kimlik.isEmpty()) k->baskasi();
        k->birak();
    }
}

void AnaPencere::closeEvent(QCloseEvent* olay) {
    duzenlemeyi_isle();
    struct Aday {
        bool kaydedilmemis;
        QString ad;
        std::function<bool()> kaydet;
    };
    const std::vector<Aday> adaylar{
        {dosya.degisti && liste, u"Maliyet ("_s + dosya.ad() + u")"_s, [this] { return maliyet_kaydet(); }},
        {katalog.degisti, u"Katalog ("_s + katalog.ad() + u")"_s, [this] { return katalog_kaydet(); }},
        {satinalma_sayfasi->dosya.degisti && !satinalma_sayfasi->dosya.projeler.empty(),
         u"Satın alma listesi ("_s + satinalma_sayfasi->dosya.ad() + u")"_s, [this] { return satinalma_kaydet(); }},
    };
    for (const Aday& a : adaylar) {
        if (!a.kaydedilmemis) continue;
        const QString cevap = kapanis_sorusu(a.ad);
        if (cevap == u"vazgec"_s || (cevap == u"kaydet"_s && !a.kaydet())) {
            olay->ignore();
            return;
        }
    }
    _cikisi_bitir();
    _kilitleri_birak();
    _zaman->stop();
    olay->accept();
}

}  // namespace zm::pencere
