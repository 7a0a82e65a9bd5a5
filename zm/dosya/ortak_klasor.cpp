/*
 * Tracks lock files and outside changes for a list of documents, with all state keyed by the
 * document's role. A timer tick or a window activation leads to denetle, which refreshes or
 * watches each lock, compares each file with its fingerprint and records the result in diskte_ and
 * yerinde_yok_. It ends in kilit_durumu, which takes or releases locks through esle and then has
 * the band text rebuilt from the recorded state. Called alone, kilit_durumu leaves the disk marks
 * as the last check set them.
 */
#include "zm/dosya/ortak_klasor.h"

#include "zm/dosya/gunluk.h"
#include "zm/dosya/sistem.h"
#include "zm/temel/hata.h"

#include <QFileInfo>
#include <QStringList>

namespace zm::dosya {

using namespace Qt::StringLiterals;

namespace {
// An activation soon after a check (a dialog closed, a switch back and forth) checks nothing more.
constexpr double ETKIN_ARA = 5.0;
}  // namespace

// The clock must be callable, since the checks call it without a test. The timer is also the
// connection's context object, so the connection ends with it.
OrtakKlasor::OrtakKlasor(std::function<double()> saat) : saat_(std::move(saat)) {
    zaman_.setInterval(TAZELEME * 1000);
    QObject::connect(&zaman_, &QTimer::timeout, &zaman_, [this] { denetle(); });
}

void OrtakKlasor::ekle(OrtakBelge belge) { belgeler_.push_back(std::move(belge)); }

void OrtakKlasor::basla() { zaman_.start(); }

void OrtakKlasor::kapat() {
    kilitleri_birak();
    zaman_.stop();
}

Kilit* OrtakKlasor::yoldaki_kilit(const QString& yol) {
    const QString hedef = sistem::yol_bicimi(mutlak_yol(yol));
    for (const auto& [rol, k] : kilitler_)
        if (k && sistem::yol_bicimi(k->dosya) == hedef) return k.get();
    return nullptr;
}

const Kilit* OrtakKlasor::kilit(const QString& rol) const {
    const auto bulunan = kilitler_.find(rol);
    return bulunan != kilitler_.end() ? bulunan->second.get() : nullptr;
}

void OrtakKlasor::kilit_durumu() {
    for (const OrtakBelge& b : belgeler_) {
        auto& yer = kilitler_[b.rol];
        // The lock is moved out and must be stored back, or the map would keep a null. A null also
        // comes back when the document has no path. The holder in `e.sahip` is not needed here,
        // because the band reads the lock's own `son`.
        Esleme e = esle(std::move(yer), b.yol().value_or(QString()), b.degisti());
        yer = std::move(e.kilit);
        if (!yer) continue;
        const QString ad = dosya_adi(yer->dosya);
        if (yer->devralinan) {
            const QString eski = yer->devralinan->metin();
            gunluk::uyari(u"Bayat kilit devralındı"_s, ad + u" · "_s + eski);
            if (not_yaz) not_yaz(b.etiket + u" dosyasındaki bayat kilit devralındı ("_s + eski + u")."_s);
            yer->devralinan.reset();
        }
        // Paths are never taken out of this set, so a retry failing every minute adds one log
        // entry, not sixty an hour.
        if (!yer->hata.isEmpty() && !kilit_hatasi_.contains(yer->yol)) {
            kilit_hatasi_.insert(yer->yol);
            gunluk::uyari(u"Kilit yazılamadı"_s, ad + u" · "_s + yer->hata);
        }
    }
    bant_guncelle();
}

void OrtakKlasor::bant_guncelle() {
    QStringList satirlar;
    for (const OrtakBelge& b : belgeler_) {
        const Kilit* k = kilit(b.rol);
        const auto yol = b.yol();
        if (!k || !yol || yol->isEmpty()) continue;
        const QString bas = b.etiket + u" ("_s + dosya_adi(*yol) + u")"_s;
        const bool degisti = b.degisti();
        if (!k->bende && k->son) {
            satirlar << bas + u" şu anda "_s + k->son->metin() +
                            (degisti ? u" tarafından düzenleniyor: değişikliğiniz bu dosyaya kaydedilemez. O kaydedip "
                                       u"bırakınca yeniden kaydedin ya da \"Farklı kaydet\" ile başka bir ada kaydedin."_s
                                     : u" tarafından düzenleniyor. Değişiklik yaparsanız bu dosyaya kaydedemezsiniz."_s);
        }
        // Both marks are needed: a successful reload clears only diskte_, and the role may still
        // stand in yerinde_yok_.
        if (diskte_.value(b.rol) && yerinde_yok_.contains(b.rol))
            satirlar << bas + u" artık yerinde yok: silinmiş ya da taşınmış. "_s +
                            (degisti ? u"Kaydederseniz bu adla yeniden yazılır."_s
                                     : u"Elinizdeki hâlini saklamak için kaydedin."_s);
        else if (diskte_.value(b.rol))
            satirlar << bas + u" siz açtıktan sonra başka biri tarafından kaydedildi: "_s +
                            (degisti ? u"kaydederken sorulur."_s : u"son hâlini görmek için yeniden açın."_s);
        if (!k->hata.isEmpty())
            satirlar << bas + u": kilit yazılamadı ("_s + k->hata +
                            u"); aynı anda düzenleme denetlenemiyor, kaydederken \"başkası değiştirdi mi\" denetimi "
                            u"yine yapılır."_s;
    }
    if (bant_yaz) bant_yaz(satirlar.join(u'\n'));
}

void OrtakKlasor::denetle() {
    // Leaves before the time is noted, so a postponed check does not count as done and the next
    // activation can still run it.
    if (ertele && ertele()) return;
    son_denetim_ = saat_();
    for (const OrtakBelge& b : belgeler_) {
        const auto yol = b.yol();
        yerinde_yok_.remove(b.rol);
        if (!yol || yol->isEmpty()) {
            diskte_[b.rol] = false;
            continue;
        }
        const auto bulunan = kilitler_.find(b.rol);
        Kilit* k = bulunan != kilitler_.end() ? bulunan->second.get() : nullptr;
        try {
            // A refresh that finds another identity in the file, or no file, clears `bende`, so
            // the same pass goes on to look for the new holder below.
            if (k && k->bende && !k->tazele())
                gunluk::uyari(u"Kilit kaybedildi"_s, dosya_adi(*yol) + u" (bayat sanılıp devralınmış olabilir)"_s);
            // A lock whose creation failed is tried once more here, once a minute while the change
            // is pending, never at an edit: a folder that came back gets its lock again.
            if (k && !k->bende && !k->hata.isEmpty() && b.degisti()) k->al();
            // This is how a document without changes learns of a foreign holder, as esle takes a
            // lock only for a changed one. Repeated calls also advance the watch that finds a lock
            // stale.
            if (k && !k->bende) k->baskasi();
        } catch (const Hata&) {
            // An unreachable folder: the next check tries again.
        }
        bool degisti = false;
        // Renewed in place: a copy would send every later check reading the whole file again.
        if (std::optional<Iz>* iz = b.iz(); iz && *iz) {
            try {
                degisti = !(*iz)->hala_ayni_mi(*yol);
                if (degisti && !QFileInfo::exists(*yol)) yerinde_yok_.insert(b.rol);
            } catch (const Hata&) {
                // A failed comparison proves no change, so the mark is cleared until a later check
                // can tell.
                degisti = false;
            }
        }
        // The order matters: the reload runs only when the file differs and no unsaved change
        // would be lost. If it fails, the mark stays.
        if (degisti && b.yenile && !b.degisti() && b.yenile()) degisti = false;
        diskte_[b.rol] = degisti;
    }
    kilit_durumu();
}

void OrtakKlasor::etkinlesti() {
    // With a check at 100.0, an activation at 105.0 does nothing and one at 105.1 checks.
    if (saat_() - son_denetim_ > ETKIN_ARA) denetle();
}

void OrtakKlasor::kilitleri_birak() {
    for (auto& [rol, k] : kilitler_) {
        if (!k) continue;
        // A lock lost while the folder was unreachable may be back on disk, still ours.
        if (!k->bende && !k->kimlik.isEmpty()) k->baskasi();
        // Does nothing unless the lock is held, hence the attempt to take it back first. The
        // objects stay in the map, so a later kilit_durumu with a pending change can lock again.
        k->birak();
    }
}

}  // namespace zm::dosya
