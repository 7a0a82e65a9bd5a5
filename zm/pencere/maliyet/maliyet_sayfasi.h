#pragma once
// The "Maliyet" tab: the cost file's inputs on the left (project code, percentages, rates, labour,
// extra lines), the cost summary and the sheet-plan panel on the right. Every finished edit is read
// back into the owner's cost file and the owner recalculates.
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/pencere/cerceve/gorunum.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zm::pencere {

class MaliyetSayfasi : public QWidget {
    Q_OBJECT
public:
    // What the page reaches of the window that owns it: the cost file it edits, the documents its
    // cost is calculated from, the latest result, and the recalculation and sheet-plan actions.
    class Sahip {
    public:
        virtual maliyet::MaliyetDosyasi& dosya() = 0;
        virtual const std::shared_ptr<const liste::ParcaListesi>& liste() const = 0;
        virtual const katalog::Katalog& katalog() const = 0;
        // None while the cost cannot be calculated; `hesap_hatasi` says why.
        virtual const std::optional<maliyet::Sonuc>& sonuc() const = 0;
        virtual const QString& hesap_hatasi() const = 0;
        // Notes on the sheet plan, left by opening or choosing it.
        virtual const QStringList& levha_notlari() const = 0;
        virtual void hesapla() = 0;
        // Shows `yeni`, a result just calculated for the open documents.
        virtual void hesaplandi(maliyet::Sonuc yeni) = 0;
        virtual void levha_plani_sec() = 0;
        virtual void levha_plani_kaldir() = 0;

    protected:
        ~Sahip() = default;
    };

    explicit MaliyetSayfasi(Sahip& sahip);

    // Fills the inputs from the owner's cost file; no read-back, no recalculation.
    void yukle();
    // Reads the inputs back into the owner's cost file, lists what was refused and has the owner
    // recalculate.
    void oku();
    // Writes the owner's latest result into `sonuc`, then the sheet-plan panel; the inputs but
    // the rates are usable only while a parts list is open.
    void goster();
    void levha_goster();

    Sahip& sahip;
    QLineEdit* proje;
    QLineEdit* fire;
    QLineEdit* genel;
    QLineEdit* kar;
    QTableWidget* kurlar;
    // The rates table's "Ekle" and "Sil".
    QPushButton* kur_ekle_dugmesi;
    QPushButton* kur_sil_dugmesi;
    QTableWidget* iscilik;
    QTableWidget* ek;
    QTableWidget* sonuc;
    QLabel* hata;
    QLabel* levha;
    QPushButton* levha_sec;
    QPushButton* levha_kaldir;

private:
    // An input table: no rows, the headers, no row numbers, the last column stretched.
    static QTableWidget* _tablo(const QStringList& basliklar);
    // Appends a row holding an item in every column; returns its index. Never reads back.
    int _satir_ekle(QTableWidget* tablo, const QStringList& degerler);
    void _kur_ekle();
    void _kur_sil();
    void _iscilik_ekle();
    void _iscilik_sil();
    void _ek_ekle();
    void _ek_sil();

    bool _yukleniyor = false;
    SecimTemsilcisi* _tur_temsilcisi;
    SecimTemsilcisi* _para_temsilcisi;
    // Every input but the rates, with its buttons: usable only while a parts list is open.
    QList<QWidget*> _girdiler;
    // The rates table with its buttons: always usable, for the price transfers too.
    QList<QWidget*> _kur_girdileri;
    // Removes the current row of `tablo`, when there is one, and reads back.
    void _satir_sil(QTableWidget* tablo);
};

}  // namespace zm::pencere
