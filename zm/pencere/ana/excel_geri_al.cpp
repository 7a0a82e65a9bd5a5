// The Excel read-back action: an edited parts-list workbook comes back, after its preview was
// confirmed, as the project's item settings and, on request, as catalogue prices.
#include "zm/dosya/dosya.h"
#include "zm/fark/geri_alis.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/geri_alis/geri_alis_penceresi.h"

#include <QCheckBox>
#include <QStatusBar>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {
const QString BASLIK = u"Excel'den geri al"_s;
const QString ALINAMADI = u"Geri alınamadı"_s;
constexpr int DURUM_MS = 15000;
}  // namespace

std::optional<std::pair<int, int>> AnaPencere::excel_geri_al(const QString& yol_) {
    if (!_hesap_hazir(BASLIK, u"Önce parça listesini (ya da maliyet dosyasını) açın."_s)) return std::nullopt;
    const QString yol =
        yol_.isEmpty() ? dosya_sec(u"Excel'den geri al: düzenlenmiş Parça Listesi"_s, SUZ_XLSX, false, {}) : yol_;
    if (yol.isEmpty()) return std::nullopt;

    std::unique_ptr<GeriAlisPenceresi> pencere;
    try {
        pencere = std::make_unique<GeriAlisPenceresi>(this, geri_alis::onizle(yol, *sonuc, dosya), yol);
    } catch (const Hata& h) {
        uyari(ALINAMADI, h.mesaj());
        return std::nullopt;
    }
    if (!pencere_ac(pencere.get()) || pencere->on.degisecek.empty()) return std::nullopt;

    const geri_alis::GeriOnizleme& on = pencere->on;
    std::pair<int, int> sonuc_;
    try {
        // All or nothing: a catalogue refusal leaves the cost file and the catalogue as they were.
        sonuc_ = geri_alis::uygula(on, dosya, liste.get(), pencere->katalog->isChecked() ? &katalog : nullptr);
    } catch (const DegerHatasi& h) {
        uyari(ALINAMADI, h.mesaj() + u"\nHiçbir ayar ve katalog fiyatı yazılmadı."_s);
        return std::nullopt;
    }
    const auto [n, k] = sonuc_;
    gunluk::bilgi(u"Excel'den geri alındı"_s,
                  dosya::dosya_adi(yol) + u" · "_s + on.ozet() + u" · katalog "_s + QString::number(k));
    if (k != 0)
        katalog_degisti();
    else
        hesapla();
    QString metin = QString::number(n) + u" kalemin ayarı alındı"_s;
    if (k != 0) metin += u", katalogda "_s + QString::number(k) + u" fiyat"_s;
    statusBar()->showMessage(metin + u". Maliyeti kaydetmeyi unutmayın."_s, DURUM_MS);
    return sonuc_;
}

}  // namespace zm::pencere
