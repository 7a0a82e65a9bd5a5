#pragma once
// The preview of the cost estimate for TERAVIN in the quotation currency the user picks. It only
// prepares the estimate; the opener writes `on` after "Kaydet…".

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/aktarim/teravin.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zm::pencere {

class TeravinPenceresi : public QDialog {
    Q_OBJECT
public:
    static inline const QStringList& SUTUNLAR = TERAVIN_SUTUNLARI;

    // `para`: the currency to select first; one not offered selects the first.
    TeravinPenceresi(QWidget* ust, std::shared_ptr<const liste::ParcaListesi> liste, const maliyet::Sonuc* sonuc,
                     const maliyet::MaliyetDosyasi& dosya, const QString& para = u"TRY"_s);

    std::shared_ptr<const liste::ParcaListesi> liste;
    const maliyet::Sonuc* sonuc;
    const maliyet::MaliyetDosyasi& dosya;
    // None before the first preparation and after a failed one.
    std::optional<teravin::EztOnizleme> on;
    QComboBox* para;
    QLabel* ozet;
    QLabel* uyarilar;
    QTableWidget* tablo;
    QDialogButtonBox* dugmeler;
    QPushButton* kaydet;

    // Prepares the estimate in the selected currency and shows it, or why it cannot be made.
    void doldur();
};

}  // namespace zm::pencere
