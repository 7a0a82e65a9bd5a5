/*
 * Adapts one main window to the five host interfaces that its pages and the difference dialog ask
 * for, keeping no state besides a reference to it. The document getters return references into the
 * window, so callers read the current objects, and changes made through dosya() or katalog() land
 * in the window's own documents. The actions forward to the window's methods, drop their results
 * and let default arguments apply, which leaves the choice of a file to the window.
 */
#pragma once
// The main window as its pages and the revision-difference dialog see it: each reaches only its own
// narrow interface, and every call is handed on to the window, its hooks as they stand at the time.
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/fark/fark_penceresi.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

namespace zm::pencere {

// One object can be handed over as any of its five bases. Where several bases declare the same
// method, the single override here serves them all, so changing a signature in one base means
// changing it in the others that share it.
class SayfaSahibi final : public ListeSayfasi::Sahip,
                          public MaliyetSayfasi::Sahip,
                          public KatalogSayfasi::Sahip,
                          public SatinAlmaSayfasi::Sahip,
                          public FarkPenceresi::Sahip {
public:
    explicit SayfaSahibi(AnaPencere& pencere) : w(pencere) {}

    // ---- Documents.
    const std::shared_ptr<const liste::ParcaListesi>& liste() const override { return w.liste; }
    const std::optional<maliyet::Sonuc>& sonuc() const override { return w.sonuc; }
    const QString& hesap_hatasi() const override { return w.hesap_hatasi; }
    maliyet::MaliyetDosyasi& dosya() override { return w.dosya; }
    katalog::Katalog& katalog() override { return w.katalog; }
    // The read-only counterpart of the getter above, chosen when the host is held as const.
    const katalog::Katalog& katalog() const override { return w.katalog; }
    const QStringList& levha_notlari() const override { return w.levha_notlari; }
    const std::optional<kod_bag::Denetci>& kod_denetci() const override { return w.kod_denetci; }
    const QStringList& kod_uyarilari() const override { return w.kod_uyarilari; }
    // Not const, unlike its neighbours: the call may set up the checker and refill the window's
    // cache of findings.
    const QHash<QString, kod_bag::Bulgu>& kod_bulgulari() override { return w.kod_bulgulari(); }

    // ---- Actions.
    void hesapla() override { w.hesapla(); }
    // Taken by value and moved on, so a caller giving up its result causes no extra copy here.
    void hesaplandi(maliyet::Sonuc yeni) override { w.hesaplandi(std::move(yeni)); }
    void kalem_duzenle(qsizetype sira) override { w.kalem_duzenle(sira); }
    void revizyon_farki() override { w.revizyon_farki(); }
    void fiyatsizlari_ekle() override { w.fiyatsizlari_ekle(); }
    void levha_plani_sec() override { w.levha_plani_sec(); }
    void levha_plani_kaldir() override { w.levha_plani_kaldir(); }
    void katalog_degisti() override { w.katalog_degisti(); }
    void kayit_duzenle(std::optional<qsizetype> sira) override { w.kayit_duzenle(sira); }
    void tedarikci_karsilastir(const QString& kimlik) override { w.tedarikci_karsilastir(kimlik); }
    void katalog_ice_al() override { w.katalog_ice_al(); }
    void katalog_excel() override { w.katalog_excel(); }
    void kilit_durumu() override { w.kilit_durumu(); }
    void satinalma_proje_ekle() override { w.satinalma_proje_ekle(); }
    // The window's true or false is dropped, so a page cannot tell from this call whether a list
    // was opened or the choice cancelled.
    void satinalma_ac() override { w.satinalma_ac(); }
    void satinalma_kaydet() override { w.satinalma_kaydet(); }
    void satinalma_excel() override { w.satinalma_excel(); }
    // The empty path makes the window ask where to write the workbook.
    void fark_excel(const fark::Fark& f, bool ayni_da) override { w.fark_excel(f, {}, ayni_da); }

    // ---- Hooks.
    bool soru(const QString& baslik, const QString& metin) override { return w.soru(baslik, metin); }
    void uyari(const QString& baslik, const QString& metin) override { w.uyari(baslik, metin); }

private:
    // Not owned: the window must outlive this object.
    AnaPencere& w;
};

}  // namespace zm::pencere
