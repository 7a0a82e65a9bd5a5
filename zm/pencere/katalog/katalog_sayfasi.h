#pragma once
// The "Fiyat Kataloğu" tab. The minimal page the main window needs (its constructor, `_ilk` and the
// redraw); the catalogue page's own work fills it.
#include <QWidget>

class QLabel;

namespace zm::pencere {

class AnaPencere;

class KatalogSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit KatalogSayfasi(AnaPencere* pencere);

    // Redraws the tab from the window's catalogue.
    void yenile();

    AnaPencere* p;
    bool _ilk = true;
    QLabel* ust;
};

}  // namespace zm::pencere
