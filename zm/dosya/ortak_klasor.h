#pragma once
// The shared folder as one program window sees it: the locks of its shared documents kept in step
// with their changes, the band lines that tell the user who else edits them or what happened to
// their files, and the check, once a minute and when the window becomes active, for documents that
// someone else saved or removed. It shows nothing itself: it reports through its callbacks.
#include "zm/dosya/dosya.h"
#include "zm/dosya/kilit.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zm::dosya {

// One shared document as the lock and save steps see it; each function reads it as it stands.
struct OrtakBelge {
    QString rol;     // "katalog", "maliyet", "satinalma"
    QString etiket;  // "Katalog", "Maliyet", "Satın alma listesi"
    std::function<std::optional<QString>()> yol;
    std::function<bool()> degisti;
    // The document's own fingerprint, which the check renews where it had to read the content.
    std::function<std::optional<Iz>*()> iz;
    // Opens the document again from its file, true when it did. Set only for a document that is
    // reloaded when it changed on disk and has no change of its own; the others are only marked.
    std::function<bool()> yenile;
};

class OrtakKlasor {
public:
    // `saat`: monotonic seconds, read at every check.
    explicit OrtakKlasor(std::function<double()> saat);

    // ---- Callbacks; none set: nothing is reported.
    // The band's whole text, one line per finding; empty when there is nothing to tell.
    std::function<void(const QString& metin)> bant_yaz;
    // A passing note for the status bar.
    std::function<void(const QString& metin)> not_yaz;
    // While it answers true (a dialog is open), a check waits for its next turn.
    std::function<bool()> ertele;

    // The documents are checked in the order they were added.
    void ekle(OrtakBelge belge);
    // Brings every lock in step with its document and rewrites the band.
    void kilit_durumu();
    // The shared-folder check: refreshes the held locks, tries once more a lock whose creation failed
    // while its change is pending, watches the foreign ones, marks the files changed or gone since
    // they were opened or saved, reloads what may be reloaded.
    void denetle();
    // The window became active: checks at once unless the last check is only moments old.
    void etkinlesti();
    // Starts the check once a minute.
    void basla();
    // The window closes: no more checks, every lock freed.
    void kapat();
    // Frees every lock, a lost own one that came back with the folder included.
    void kilitleri_birak();

    // The lock kept for the document at `yol`, or null.
    Kilit* yoldaki_kilit(const QString& yol);
    // The lock kept for the document of `rol`, or null.
    const Kilit* kilit(const QString& rol) const;
    // Whether the last check found the file of `rol` changed on disk (or gone).
    bool diskte(const QString& rol) const { return diskte_.value(rol); }
    // `saat` at the last check that ran.
    double son_denetim() const { return son_denetim_; }
    bool calisiyor() const { return zaman_.isActive(); }
    int aralik_ms() const { return zaman_.interval(); }

private:
    void bant_guncelle();

    std::function<double()> saat_;
    std::vector<OrtakBelge> belgeler_;
    std::map<QString, std::unique_ptr<Kilit>> kilitler_;
    QHash<QString, bool> diskte_;
    // Roles whose file is no longer there at all (a subset of those changed on disk).
    QSet<QString> yerinde_yok_;
    // Lock files whose failure is in the log already.
    QSet<QString> kilit_hatasi_;
    double son_denetim_ = 0.0;
    QTimer zaman_;
};

}  // namespace zm::dosya
