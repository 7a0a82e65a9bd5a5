// The priced parts-list export: the window's action, the worker and the poll that reports it.
#include "zm/pencere/ana/excel_cikisi.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {

const QString BASLIK = u"Excel'e çıkar"_s;
const QString OLAY = u"Excel'e çıkarıldı"_s;
const QString CIKARILAMADI = u"Excel'e çıkarılamadı"_s;
constexpr int POLL_MS = 100;
constexpr int GOSTERME_MS = 300;
constexpr int DURUM_MS = 15000;

// The message of a stored failure and its log line with the stack the log adds.
QString hata_metni(const std::exception_ptr& hata, bool gunluge) {
    try {
        std::rethrow_exception(hata);
    } catch (const Hata& h) {
        if (gunluge) gunluk::hata(CIKARILAMADI, h);
        return h.mesaj();
    } catch (const std::exception& h) {
        if (gunluge) gunluk::hata(CIKARILAMADI, h);
        return QString::fromUtf8(h.what());
    } catch (...) {
        if (gunluge) gunluk::hata(CIKARILAMADI, u"bilinmeyen hata"_s);
        return u"bilinmeyen hata"_s;
    }
}

// The offered file name: the project code, else the list's name less its last two extensions.
QString varsayilan_ad(const liste::ParcaListesi& liste, const maliyet::MaliyetDosyasi& dosya) {
    const QString kok = !dosya.proje_kodu.isEmpty() ? dosya.proje_kodu : dosya::uzantisiz(dosya::uzantisiz(liste.ad()));
    return kok + u" Parça Listesi.xlsx"_s;
}

}  // namespace

void girdiyi_yaz(const CikisGirdisi& g, const excel::Ilerleme& ilerleme) {
    excel::cikis_yaz(g.yol, g.liste, g.sonuc, g.dosya, g.katalog_adi, ilerleme, g.kod_denetimi);
}

void cikis_gunlugu(const CikisGirdisi& g) {
    gunluk::bilgi(OLAY, dosya::dosya_adi(g.yol) + u" · "_s + QString::number(g.sonuc->satirlar.size()) + u" satır"_s);
}

ExcelCikisi::ExcelCikisi(AnaPencere* p, CikisGirdisi girdi_) : girdi(std::move(girdi_)), p_(p) {
    ilerleme = new QProgressDialog(u"Excel dosyası yazılıyor…"_s, u"Vazgeç"_s, 0, 100, p);
    ilerleme->setCancelButton(nullptr);
    ilerleme->setWindowTitle(BASLIK);
    ilerleme->setWindowModality(Qt::WindowModal);
    // The poll alone closes it: reaching 100 neither hides nor resets it before the report.
    ilerleme->setAutoClose(false);
    ilerleme->setAutoReset(false);
    ilerleme->setMinimumDuration(GOSTERME_MS);
    isci_ = std::thread([this] { is_(); });
    zaman = new QTimer(p);
    QObject::connect(zaman, &QTimer::timeout, p, [this] { bak(); });
    zaman->start(POLL_MS);
}

ExcelCikisi::~ExcelCikisi() {
    bekle();
    delete zaman;
    delete ilerleme;
}

void ExcelCikisi::is_() {
    // Reads only the snapshot and writes only the shared record.
    const std::shared_ptr<CikisDurumu> d = durum;
    try {
        girdiyi_yaz(girdi, [d](double o) { d->oran.store(o, std::memory_order_relaxed); });
    } catch (...) {
        d->hata = std::current_exception();
    }
    d->bitti.store(true, std::memory_order_release);
}

void ExcelCikisi::bekle() {
    if (isci_.joinable()) isci_.join();
}

bool ExcelCikisi::bitir() {
    if (raporlandi_) return false;
    raporlandi_ = true;
    zaman->stop();
    // Also stops the dialog's own timer, so an export done within 300 ms never shows it.
    ilerleme->reset();
    ilerleme->close();
    bekle();
    return true;
}

void ExcelCikisi::bak() {
    ilerleme->setValue(static_cast<int>(std::floor(durum->oran.load(std::memory_order_relaxed) * 100.0)));
    if (!durum->bitti.load(std::memory_order_acquire) || !bitir()) return;
    if (durum->hata) {
        const QString metin = hata_metni(durum->hata, true);
        p_->uyari(CIKARILAMADI, metin);
        return;
    }
    cikis_gunlugu(girdi);
    p_->statusBar()->showMessage(u"Excel dosyası yazıldı: "_s + girdi.yol, DURUM_MS);
}

void ExcelCikisi::kapanirken() {
    bekle();
    if (!bitir()) return;
    if (durum->hata)
        hata_metni(durum->hata, true);
    else
        cikis_gunlugu(girdi);
}

bool AnaPencere::excel_cikar(const QString& yol_) {
    if (!_hesap_hazir(BASLIK, u"Önce bir parça listesi açın."_s)) return false;
    // Two writers would share one temporary file beside the target, and the dialog is modal only
    // once it shows.
    if (_cikis && !_cikis->raporlandi()) {
        bilgi(BASLIK, u"Önceki Excel dosyası hâlâ yazılıyor. Bitince yeniden deneyin."_s);
        return false;
    }
    const QString ad = varsayilan_ad(*liste, dosya);
    const QString yol = yol_.isEmpty() ? dosya_sec(BASLIK, SUZ_XLSX, true, ad) : yol_;
    if (yol.isEmpty()) return false;

    auto kod = std::make_shared<excel::KodDenetimi>();
    const QHash<QString, kod_bag::Bulgu>& bulgular = kod_bulgulari();
    kod->reserve(bulgular.size());
    for (auto it = bulgular.cbegin(); it != bulgular.cend(); ++it) kod->insert(it.key(), it.value().metin);
    CikisGirdisi g{yol,
                   liste,
                   std::make_shared<const maliyet::Sonuc>(*sonuc),
                   std::make_shared<const maliyet::MaliyetDosyasi>(dosya),
                   katalog.ad(),
                   std::move(kod)};
    if (!arka_plan) {
        girdiyi_yaz(g);
        cikis_gunlugu(g);
        return true;
    }
    _cikis.reset();
    _cikis = std::make_unique<ExcelCikisi>(this, std::move(g));
    return true;
}

ExcelCikisi* AnaPencere::cikis() { return _cikis.get(); }

void AnaPencere::_cikisi_bitir() {
    if (_cikis) _cikis->kapanirken();
}

}  // namespace zm::pencere
