// The shared folder wired to the window (band, status bar, the catalogue's reload) and closing.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {
constexpr int ORTAK_NOT_MS = 30000;
}  // namespace

// Both callbacks and the deferral test are set, and the three documents registered, before basla()
// is called. The small lambdas read path, change flag and iz from the window's members at each
// call, so they keep reporting the right document after another file has been opened into the same
// member.
void AnaPencere::_ortak_klasoru_kur() {
    _ortak.bant_yaz = [this](const QString& metin) {
        bant->setText(metin);
        bant->setVisible(!metin.isEmpty());
    };
    _ortak.not_yaz = [this](const QString& metin) { statusBar()->showMessage(metin, ORTAK_NOT_MS); };
    _ortak.ertele = [] { return QApplication::activeModalWidget() != nullptr; };
    // Only the catalogue comes with a reload function; the other two entries pass an empty one.
    _ortak.ekle({u"katalog"_s, u"Katalog"_s, [this] { return katalog.yol; }, [this] { return katalog.degisti; },
                 [this] { return &katalog.iz; }, [this] { return _katalog_yenile(); }});
    _ortak.ekle({u"maliyet"_s,
                 u"Maliyet"_s,
                 [this] { return dosya.yol; },
                 [this] { return dosya.degisti; },
                 [this] { return &dosya.iz; },
                 {}});
    // Points at the page's own document, not at a copy. satinalma_ac() assigns into that same
    // object, so the pointer holds after another list is opened, but the page must exist before
    // this line runs.
    satinalma::SatinAlmaDosyasi* s = &satinalma_sayfasi->dosya;
    _ortak.ekle({u"satinalma"_s,
                 u"Satın alma listesi"_s,
                 [s] { return s->yol; },
                 [s] { return s->degisti; },
                 [s] { return &s->iz; },
                 {}});
    _ortak.basla();
}

dosya::OrtakKlasor& AnaPencere::ortak_klasor() { return _ortak; }

void AnaPencere::kilit_durumu() { _ortak.kilit_durumu(); }

// Loads into a local catalogue first and replaces the window's only once that has succeeded. A
// Hata leaves the open catalogue as it was, is logged by its first line and returns false with no
// dialog.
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
    // The saver's details may be missing or of another type, so each is tested first:
    // get<std::string>() on a non-string throws a JSON exception, which the catch above does not
    // cover.
    for (const char* alan : {"kullanici", "bilgisayar"})
        if (k.is_object() && k.contains(alan) && k.at(alan).is_string())
            kaydeden << QString::fromStdString(k.at(alan).get<std::string>());
    kaydeden << dosya::tarih_metni(yeni.guncellendi);
    kaydeden.removeAll(QString());
    // Must come after the texts are gathered, because k refers into yeni and the move empties it.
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
    // ActivationChange arrives both when the window gains focus and when it loses it;
    // isActiveWindow() lets only the gain through.
    if (olay->type() == QEvent::ActivationChange && isActiveWindow()) _ortak.etkinlesti();
}

void AnaPencere::closeEvent(QCloseEvent* olay) {
    // Comes before the list below, which copies the change flags: a change made by this call would
    // otherwise be missed.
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
        // Cancelling, or choosing to save and the save not succeeding, keeps the window open and
        // skips the shutdown steps below. Any other answer moves on to the next document without
        // saving; documents saved earlier in the loop stay saved.
        if (cevap == u"vazgec"_s || (cevap == u"kaydet"_s && !a.kaydet())) {
            olay->ignore();
            return;
        }
    }
    _cikisi_bitir();
    _ortak.kapat();
    olay->accept();
}

}  // namespace zm::pencere
