// Saving the shared documents: the path, the other user's lock, the changed-on-disk question.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/dosya/sistem.h"

#include <QFileInfo>
#include <QSettings>

namespace zm::pencere {

namespace {

const QString FARKLI_KAYDET = u"\"Farklı kaydet\""_s;

// The file name with its last extension removed, when it has one.
QString uzantisiz(const QString& ad) {
    // A dot in first place is no extension, so .gizli stays whole, while Pano.liste.csv becomes
    // Pano.liste.
    const qsizetype nokta = ad.lastIndexOf(u'.');
    return nokta > 0 ? ad.left(nokta) : ad;
}

// Brings folders to one form, so that a relative and an absolute path to the same place compare
// equal.
QString klasor_bicimi(const QString& yol) {
    return sistem::yol_bicimi(QFileInfo(dosya::mutlak_yol(yol)).absolutePath());
}

}  // namespace

bool AnaPencere::maliyet_kaydet(bool farkli) {
    if (!liste) {
        bilgi(u"Maliyet"_s, u"Önce bir parça listesi açın."_s);
        return false;
    }
    // A cost file that was never saved has no path and takes the same way as saving under another
    // name.
    QString yol = dosya.yol.value_or(QString());
    if (farkli || yol.isEmpty()) {
        // The list's name loses two extensions: Pano.liste.csv suggests Pano.zembra.json. A
        // project code P12 takes precedence and suggests P12.zembra.json.
        const QString oneri =
            (dosya.proje_kodu.isEmpty() ? uzantisiz(uzantisiz(liste->ad())) : dosya.proje_kodu) + u".zembra.json"_s;
        yol = dosya_sec(u"Maliyeti kaydet"_s, SUZ_MALIYET, true, oneri);
        if (yol.isEmpty()) return false;
        // A notice only, given when the path was just chosen; saving goes on in the chosen folder.
        if (klasor_bicimi(yol) != klasor_bicimi(liste->yol))
            bilgi(u"Maliyet"_s,
                  u"Maliyet dosyası parça listesiyle aynı klasörde olursa açarken liste kendiliğinden "
                  u"bulunur. Başka klasörde açarken listeyi seçmeniz istenir."_s);
    }
    return _kaydet([this](const QString& y, bool zorla) { dosya.kaydet(y, zorla); }, yol, u"Maliyet"_s);
}

bool AnaPencere::katalog_kaydet(bool farkli) {
    QString yol = katalog.yol.value_or(QString());
    if (farkli || yol.isEmpty()) {
        yol = dosya_sec(u"Kataloğu kaydet"_s, SUZ_KATALOG, true, u"Fiyat katalogu.katalog.json"_s);
        if (yol.isEmpty()) return false;
    }
    if (!_kaydet([this](const QString& y, bool zorla) { katalog.kaydet(y, zorla); }, yol, u"Katalog"_s)) return false;
    // Remembered only after a successful save, so a failed one leaves the earlier catalogue as the
    // one to reopen.
    ayarlar->setValue(u"katalog/son"_s, dosya::mutlak_yol(yol));
    return true;
}

bool AnaPencere::satinalma_kaydet(bool farkli) {
    // A reference to the page's own document, so whatever kaydet() changes in it is there when
    // goster() runs.
    satinalma::SatinAlmaDosyasi& s = satinalma_sayfasi->dosya;
    QString yol = s.yol.value_or(QString());
    if (farkli || yol.isEmpty()) {
        yol = dosya_sec(u"Satın alma listesini kaydet"_s, SUZ_SATINALMA, true, u"Satın alma.satinalma.json"_s);
        if (yol.isEmpty()) return false;
    }
    const bool yazildi =
        _kaydet([&s](const QString& y, bool zorla) { s.kaydet(y, zorla); }, yol, u"Satın alma listesi"_s);
    // Runs after a failed or refused save too; only the return value tells the outcome.
    satinalma_sayfasi->goster();
    return yazildi;
}

// The common way to disk for the cost file, the catalogue and the purchasing list. True means
// written; on false the user has been told or has declined to overwrite.
bool AnaPencere::_kaydet(const std::function<void(const QString&, bool)>& kaydet, const QString& yol, const QString& ad) {
    // A lock the window already has for this path is used first. Otherwise one is built for this
    // call alone; the optional keeps it alive while kilit points to it.
    dosya::Kilit* kilit = _ortak.yoldaki_kilit(yol);
    std::optional<dosya::Kilit> yalniz_denetim;
    if (!kilit) kilit = &yalniz_denetim.emplace(yol);
    // With the lock in our own hands nobody else needs to be looked for. Another holder ends the
    // save before anything is written.
    if (!kilit->bende) {
        if (const auto sahip = kilit->baskasi()) {
            uyari(ad + u" kaydedilemedi"_s,
                  dosya::dosya_adi(yol) + u" şu anda "_s + sahip->metin() +
                      u" tarafından düzenleniyor. O kaydedip bırakınca yeniden kaydedin ya da "_s + FARKLI_KAYDET +
                      u" ile başka bir ada kaydedin."_s);
            kilit_durumu();
            return false;
        }
    }
    // The inner try handles only a file changed on disk. The outer one also catches a failure of
    // the forced write, which is thrown inside the inner handler and so passes it by.
    try {
        try {
            kaydet(yol, false);
        } catch (const DegistiHatasi&) {
            if (!soru(ad + u" dosyası değişmiş"_s,
                      dosya::dosya_adi(yol) +
                          u" siz açtıktan sonra başka biri tarafından değiştirilmiş. Üzerine yazılsın mı?\n\n(Hayır: "_s +
                          FARKLI_KAYDET + u" ile başka bir ada kaydedin.)"_s))
                return false;
            // The second attempt forces the write, and only after the user agreed to overwrite the
            // other version.
            kaydet(yol, true);
        }
    } catch (const Hata& h) {
        uyari(ad + u" kaydedilemedi"_s, h.mesaj());
        return false;
    }
    gunluk::bilgi(ad + u" kaydedildi"_s, dosya::dosya_adi(yol));
    // The page and the title are refreshed whichever document was saved.
    katalog_sayfasi->yenile();
    baslik_yaz();
    return true;
}

}  // namespace zm::pencere
