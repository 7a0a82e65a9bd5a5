#pragma once
// The revision-difference window: the comparison's rows with a filter, the summary, its Excel
// export and, against the open cost file, the removal of settings whose item is gone.

#include "zm/fark/fark.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zm::pencere {

class Tablo;

class FarkPenceresi : public QDialog {
    Q_OBJECT
public:
    static inline const SutunTablosu& SUTUNLAR = FARK_SUTUNLARI;

    // What the dialog reaches of the window that opened it: the workbook export and the replaceable
    // question box.
    class Sahip {
    public:
        // Asks for the path; `ayni_da`: the unchanged rows too.
        virtual void fark_excel(const fark::Fark& fark, bool ayni_da) = 0;
        virtual bool soru(const QString& baslik, const QString& metin) = 0;

    protected:
        ~Sahip() = default;
    };

    // `dosya`: the open cost file, given only when the new revision is the open parts list.
    FarkPenceresi(QWidget* ust, Sahip& sahip, std::shared_ptr<const fark::Fark> fark,
                  maliyet::MaliyetDosyasi* dosya = nullptr);

    Sahip& sahip;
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

private:
    void _suz();
};

}  // namespace zm::pencere
