// The menu bar: every entry always enabled, each calling one window method with its defaults.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/temel/paket.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace zm::pencere {

using namespace Qt::StringLiterals;

// Entries appear in the order of these calls. The lambdas pass no path, so the window method
// behind each entry falls back on its defaults, and they ignore what it returns.
void AnaPencere::_menuler() {
    // Adds one entry and returns its action. The action is a child of the window, since
    // QMenu::addAction() does not take ownership of an action passed to it.
    const auto eylem = [this](QMenu* menu, const QString& ad, std::function<void()> is_,
                              std::optional<QKeySequence> kisayol = std::nullopt) {
        auto* e = new QAction(ad, this);
        if (kisayol) e->setShortcut(*kisayol);
        // The slot takes no parameters, so the checked flag that triggered carries is dropped.
        // With the window as context object, the connection ends when the window is destroyed.
        connect(e, &QAction::triggered, this, [this, is_ = std::move(is_)] {
            // Runs ahead of the action itself, so a save or export started from the menu comes
            // after any pending edit has been dealt with.
            duzenlemeyi_isle();
            is_();
        });
        menu->addAction(e);
        return e;
    };

    QMenu* d = menuBar()->addMenu(u"&Dosya"_s);
    // The standard key gives the platform's own shortcut, such as Ctrl+O on Windows; the save
    // entry below does the same with Ctrl+S.
    eylem(
        d, u"Parça listesi aç… (ezl-1, CSV)"_s, [this] { liste_ac(); }, QKeySequence(QKeySequence::Open));
    eylem(d, u"Maliyet dosyası aç…"_s, [this] { maliyet_ac(); });
    d->addSeparator();
    eylem(
        d, u"Maliyeti kaydet"_s, [this] { maliyet_kaydet(); }, QKeySequence(QKeySequence::Save));
    // The same method as the entry above, with true for saving under another name; the catalogue
    // and purchase menus pair their save entries in this way too.
    eylem(d, u"Maliyeti farklı kaydet…"_s, [this] { maliyet_kaydet(true); });
    d->addSeparator();
    eylem(d, u"Excel'e çıkar (Parça Listesi + Maliyet)…"_s, [this] { excel_cikar(); });
    eylem(d, u"Excel'den geri al (fiyat, tür, not)…"_s, [this] { excel_geri_al(); });
    d->addSeparator();
    eylem(d, u"Levha planı seç… (LUMIKAR KESİM PLANI)"_s, [this] { levha_plani_sec(); });
    eylem(d, u"Levha planını kaldır"_s, [this] { levha_plani_kaldir(); });
    d->addSeparator();
    // With both paths left empty, the open parts list is taken as the new revision and only the
    // old one is asked for; with no list open, both are.
    eylem(d, u"Revizyon farkı… (eski ve yeni parça listesi)"_s, [this] { revizyon_farki(); });
    eylem(d, u"Kod şeması (LUMIKAR profili)…"_s, [this] { kod_semasi_sec(); });
    d->addSeparator();
    eylem(d, u"TERAVIN için maliyet tahmini…"_s, [this] { teravin_dosyasi(); });
    d->addSeparator();
    // close() goes through closeEvent(), so leaving by the menu asks the same questions about
    // unsaved documents as the window's close button.
    eylem(d, u"Çık"_s, [this] { close(); });

    QMenu* k = menuBar()->addMenu(u"&Katalog"_s);
    eylem(k, u"Yeni katalog"_s, [this] { katalog_yeni(); });
    eylem(k, u"Katalog aç…"_s, [this] { katalog_ac(); });
    eylem(k, u"Kataloğu kaydet"_s, [this] { katalog_kaydet(); });
    eylem(k, u"Kataloğu farklı kaydet…"_s, [this] { katalog_kaydet(true); });
    k->addSeparator();
    eylem(k, u"Fiyat tablosunu içe al (xlsx, csv)…"_s, [this] { katalog_ice_al(); });
    eylem(k, u"Kataloğu Excel'e çıkar…"_s, [this] { katalog_excel(); });
    k->addSeparator();
    eylem(k, u"LUMIKAR'a aktar (Maliyet Fiyatları.xlsx)…"_s, [this] { lumikar_aktar(); });
    eylem(k, u"DARVENTO'e aktar (firma kataloğu için xlsx)…"_s, [this] { darvento_aktar(); });

    QMenu* s = menuBar()->addMenu(u"&Satın Alma"_s);
    eylem(s, u"Proje ekle… (maliyet dosyası, ezl-1, CSV)"_s, [this] { satinalma_proje_ekle(); });
    eylem(s, u"Satın alma listesi aç…"_s, [this] { satinalma_ac(); });
    eylem(s, u"Satın alma listesini kaydet"_s, [this] { satinalma_kaydet(); });
    eylem(s, u"Satın alma listesini farklı kaydet…"_s, [this] { satinalma_kaydet(true); });
    eylem(s, u"Excel'e çıkar (tedarikçiye göre)…"_s, [this] { satinalma_excel(); });

    QMenu* y = menuBar()->addMenu(u"&Yardım"_s);
    // The one action whose pointer is kept in a member; the others are reachable only through
    // their menu or the window's children.
    destek_eylemi = eylem(y, u"Destek talebi…"_s, [this] { destek_talebi(); });
    y->addSeparator();
    // Shows the folder's path in a message and does not open the folder.
    eylem(y, u"Günlük klasörünü göster"_s, [this] { bilgi(u"Günlük"_s, gunluk::klasor()); });
    eylem(y, AD + u" hakkında"_s, [this] {
        bilgi(AD, AD + u' ' + SURUM +
                      u"\nParça listelerini fiyat kataloğundan fiyatlar, projenin maliyetini ve satın alma "
                      u"listesini çıkarır."_s);
    });
}

}  // namespace zm::pencere
