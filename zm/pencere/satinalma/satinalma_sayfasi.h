#pragma once
// The "Satın Alma" tab. The minimal page the main window needs: the purchase-list document, its
// computed result and the three steps the window calls; the purchase-list page's own work fills it.
#include "zm/satinalma.h"

#include <QWidget>
#include <optional>

namespace zm::pencere {

class AnaPencere;

class SatinAlmaSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit SatinAlmaSayfasi(AnaPencere* pencere);

    // Takes up the document's type filter; the next display sizes the columns afresh.
    void yukle();
    // Computes the list against the window's catalogue (none without projects), then shows it.
    void hesapla();
    // Redraws the tab and has the window bring its locks in step.
    void goster();

    AnaPencere* p;
    satinalma::SatinAlmaDosyasi dosya;
    std::optional<satinalma::AlimSonucu> sonuc;
    bool _ilk = true;
};

}  // namespace zm::pencere
