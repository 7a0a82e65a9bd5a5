#pragma once
// The priced parts-list workbook written on a worker thread: what the worker writes from, the
// record it shares with the window, and one running export with its progress dialog and poll.
#include "zm/kitaplar/excel_liste.h"

#include <QString>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

class QProgressDialog;
class QTimer;

namespace zm::pencere {

class AnaPencere;

// Everything the workbook is written from, taken on the GUI thread and never changed afterwards:
// the cost file and the result are copies, so edits and recalculations leave the export alone.
struct CikisGirdisi {
    QString yol;
    std::shared_ptr<const liste::ParcaListesi> liste;
    std::shared_ptr<const maliyet::Sonuc> sonuc;
    std::shared_ptr<const maliyet::MaliyetDosyasi> dosya;
    QString katalog_adi;
    std::shared_ptr<const excel::KodDenetimi> kod_denetimi;
};

// Writes the workbook on the calling thread; every failure reaches the caller.
void girdiyi_yaz(const CikisGirdisi& g, const excel::Ilerleme& ilerleme = {});
// The information line of a written workbook: its file name and the number of rows.
void cikis_gunlugu(const CikisGirdisi& g);

// Shared by the worker (its only writer) and the poll (its only reader). The worker stores `hata`
// before it sets `bitti` with release order; the poll reads `bitti` with acquire order first.
struct CikisDurumu {
    std::atomic<double> oran{0.0};
    std::exception_ptr hata;
    std::atomic<bool> bitti{false};
};

// One export in the background. The worker touches nothing but `durum`; the dialog and the timer
// belong to the window and are driven by the poll on the GUI thread.
class ExcelCikisi {
public:
    ExcelCikisi(AnaPencere* p, CikisGirdisi girdi);
    // Waits for the worker.
    ~ExcelCikisi();
    ExcelCikisi(const ExcelCikisi&) = delete;
    ExcelCikisi& operator=(const ExcelCikisi&) = delete;

    // One tick: moves the dialog; once the worker is done, stops, closes and reports once.
    void bak();
    // Waits for the worker; a result not reported yet goes to the log alone (the window is going).
    void kapanirken();
    // Whether the outcome has been reported: no export of this window is running.
    bool raporlandi() const { return raporlandi_; }

    const CikisGirdisi girdi;
    const std::shared_ptr<CikisDurumu> durum = std::make_shared<CikisDurumu>();
    QProgressDialog* ilerleme;
    QTimer* zaman;

private:
    void is_();
    void bekle();
    // Stops the timer and closes the dialog; false when that was done before.
    bool bitir();

    AnaPencere* p_;
    std::thread isci_;
    bool raporlandi_ = false;
};

}  // namespace zm::pencere
