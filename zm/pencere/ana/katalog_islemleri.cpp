// The window's actions behind the catalogue tab: comparing the suppliers of an item, importing a
// price table and writing the catalogue as a workbook. Each reaches the user
// through the window's hooks and changes the catalogue only after the user confirmed.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/kitaplar/excel_katalog.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/ice_al_penceresi.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include <QStatusBar>
#include <QTabWidget>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {

// Hands the dialogs the window's warning hook as it stands when they call it.
Uyari uyari_kancasi(AnaPencere* p) {
    return [p](const QString& baslik, const QString& metin) { p->uyari(baslik, metin); };
}

}  // namespace

std::unique_ptr<KarsilastirmaPenceresi> AnaPencere::tedarikci_karsilastir(const QString& kimlik) {
    auto pencere = std::make_unique<KarsilastirmaPenceresi>(this, katalog, kimlik, _kurlar(), uyari_kancasi(this));
    pencere_ac(pencere.get());
    // However the dialog was closed: its changes are already in the catalogue.
    if (pencere->degisti) katalog_degisti();
    return pencere;
}

bool AnaPencere::katalog_ice_al(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Fiyat tablosunu içe al"_s, SUZ_ICE, false, {});
    if (yol.isEmpty()) return false;
    std::unique_ptr<IceAlPenceresi> pencere;
    try {
        pencere = std::make_unique<IceAlPenceresi>(this, katalog, yol, uyari_kancasi(this));
    } catch (const Hata& h) {
        uyari(u"İçe alınamadı"_s, h.mesaj());
        return false;
    }
    if (!pencere_ac(pencere.get()) || !pencere->on) return false;
    const katalog::Onizleme on = *pencere->on;
    pencere.reset();
    qsizetype eklenen = 0, guncellenen = 0;
    try {
        std::tie(eklenen, guncellenen) = katalog::uygula(katalog, on);
    } catch (const Hata& h) {
        uyari(u"İçe alınamadı"_s, h.mesaj());
        return false;
    }
    gunluk::bilgi(u"Fiyat tablosu içe alındı"_s, dosya::dosya_adi(yol) + u" · "_s + on.ozet());
    katalog_degisti();
    sekmeler->setCurrentWidget(katalog_sayfasi);
    QString metin =
        QString::number(eklenen) + u" kayıt eklendi, "_s + QString::number(guncellenen) + u" kayıt güncellendi"_s;
    if (!on.hatali.empty())
        metin += u", "_s + QString::number(on.hatali.size()) + u" satır hatalı olduğu için alınmadı"_s;
    bilgi(u"İçe alındı"_s, metin + u". Kataloğu kaydetmeyi unutmayın."_s);
    return true;
}

bool AnaPencere::katalog_excel(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Kataloğu Excel'e çıkar"_s, SUZ_XLSX, true, u"Fiyat Katalogu.xlsx"_s);
    if (yol.isEmpty()) return false;
    try {
        excel::katalog_yaz(yol, katalog);
    } catch (const Hata& h) {
        uyari(u"Excel'e çıkarılamadı"_s, h.mesaj());
        return false;
    }
    gunluk::bilgi(u"Katalog Excel'e çıkarıldı"_s,
                  dosya::dosya_adi(yol) + u" · "_s + QString::number(qsizetype(katalog.kayitlar().size())) + u" kayıt"_s);
    statusBar()->showMessage(u"Excel dosyası yazıldı: "_s + yol, 15000);
    return true;
}

}  // namespace zm::pencere
