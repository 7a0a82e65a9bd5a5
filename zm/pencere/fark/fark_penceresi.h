#pragma once
// The revision-difference window: the comparison's rows with a filter, the summary, its Excel
// export and, against the open cost file, the removal of settings whose item is gone.

#include "zm/fark/fark.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zm::pencere {

class AnaPencere;
class Tablo;

class FarkPenceresi : public QDialog {
    Q_OBJECT
public:
    static inline const SutunTablosu& SUTUNLAR = FARK_SUTUNLARI;

    // `dosya`: the open cost file, given only when the new revision is the open parts list.
    FarkPenceresi(AnaPencere* ust, std::shared_ptr<const fark::Fark> fark, maliyet::MaliyetDosyasi* dosya = nullptr);

    AnaPencere* p;
    std::shared_ptr<const fark::Fark> fark;
    maliyet::MaliyetDosyasi* dosya;
    QLabel* ozet;
    QCheckBox* ayni;
    QLineEdit* suzgec;
    Tablo* model;
    QTableView* tablo;
    QPushButton* sahipsiz;
    // Settings removed through this window; the opener recalculates when it is above 0.
    int silinen = 0;

    void doldur();
    void sahipsizleri_sil();
    void _suz();
};

}  // namespace zm::pencere
