#pragma once
// The "Satın Alma" tab. The minimal page the main window needs; the purchase-list page's own work
// fills it.
#include <QWidget>

namespace zm::pencere {

class AnaPencere;

class SatinAlmaSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit SatinAlmaSayfasi(AnaPencere* pencere);

    AnaPencere* p;
};

}  // namespace zm::pencere
