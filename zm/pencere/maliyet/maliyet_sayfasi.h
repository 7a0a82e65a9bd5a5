#pragma once
// The "Maliyet" tab: the cost file's inputs on the left (project code, percentages, rates, labour,
// extra lines), the cost summary and the sheet-plan panel on the right. Every finished edit is read
// back into the window's cost file and the window recalculates.
#include "zm/pencere/cerceve/gorunum.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zm::pencere {

class AnaPencere;

class MaliyetSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit MaliyetSayfasi(AnaPencere* pencere);

    // An input table: no rows, the headers, no row numbers, the last column stretched.
    static QTableWidget* _tablo(const QStringList& basliklar);

    // Fills the inputs from the window's cost file; no read-back, no recalculation.
    void yukle();
    // Reads the inputs back into the window's cost file, lists what was refused and has the window
    // recalculate.
    void oku();
    // Writes the window's latest result into `sonuc`, then the sheet-plan panel; the inputs but
    // the rates are usable only while a parts list is open.
    void goster();
    void levha_goster();
    // Appends a row holding an item in every column; returns its index. Never reads back.
    int _satir_ekle(QTableWidget* tablo, const QStringList& degerler);
    void _kur_ekle();
    void _kur_sil();
    void _iscilik_ekle();
    void _iscilik_sil();
    void _ek_ekle();
    void _ek_sil();

    AnaPencere* p;
    bool _yukleniyor = false;
    QLineEdit* proje;
    QLineEdit* fire;
    QLineEdit* genel;
    QLineEdit* kar;
    QTableWidget* kurlar;
    QTableWidget* iscilik;
    QTableWidget* ek;
    SecimTemsilcisi* _tur_temsilcisi;
    SecimTemsilcisi* _para_temsilcisi;
    QTableWidget* sonuc;
    QLabel* hata;
    QLabel* levha;
    QPushButton* levha_sec;
    QPushButton* levha_kaldir;

private:
    // Every input but the rates, with its buttons: usable only while a parts list is open.
    QList<QWidget*> _girdiler;
    // The rates table with its buttons: always usable, for the price transfers too.
    QList<QWidget*> _kur_girdileri;
    // Removes the current row of `tablo`, when there is one, and reads back.
    void _satir_sil(QTableWidget* tablo);
};

}  // namespace zm::pencere
