#pragma once
// The program's one main window. It owns every open document (parts list, cost file, catalogue;
// the purchase list through its tab), keeps the locks of the shared ones in step, checks the shared
// folder once a minute and reaches the user only through its replaceable interaction members.
#include "zm/katalog/katalog.h"
#include "zm/dosya/ortak_klasor.h"
#include "zm/kardes/kod_bag.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QDialog;
class QLabel;
class QSettings;
class QTabWidget;

namespace zm::fark {
struct Fark;
}

namespace zm::pencere {

class ListeSayfasi;
class MaliyetSayfasi;
class KatalogSayfasi;
class KarsilastirmaPenceresi;
class SatinAlmaSayfasi;
class ExcelCikisi;
class SayfaSahibi;

class AnaPencere : public QMainWindow {
    Q_OBJECT
public:
    // `ayarlar`: a store of the caller's (it must outlive the window); none: the program's own.
    explicit AnaPencere(QSettings* ayarlar = nullptr, bool katalog_ac = true);
    ~AnaPencere() override;

    // ---- Replaceable interactions: the only places that open a chooser, a box, a dialog or a
    // browser. Tests and the smoke test put their own functions here.
    std::function<QString(const QString& baslik, const QString& suzgec, bool kaydet, const QString& ad)> dosya_sec;
    std::function<QStringList(const QString& baslik, const QString& suzgec)> dosyalar_sec;
    std::function<bool(const QString& baslik, const QString& metin)> soru;
    std::function<void(const QString& baslik, const QString& metin)> bilgi;
    std::function<void(const QString& baslik, const QString& metin)> uyari;
    std::function<bool(QDialog* pencere)> pencere_ac;
    // "kaydet", "kaydetme" or "vazgec".
    std::function<QString(const QString& ad)> kapanis_sorusu;
    std::function<bool(const QString& adres)> tarayici_ac;
    // Monotonic seconds for the shared-folder check; tests put a clock of their own here.
    std::function<double()> saat;

    // ---- Documents and state.
    QSettings* ayarlar;
    std::shared_ptr<const liste::ParcaListesi> liste;
    katalog::Katalog katalog;
    maliyet::MaliyetDosyasi dosya;
    std::optional<maliyet::Sonuc> sonuc;
    // Why the open documents' cost cannot be calculated (an amount beyond its 28 digits); empty
    // while `sonuc` holds their cost.
    QString hesap_hatasi;
    QStringList levha_notlari;
    bool arka_plan = true;
    std::optional<kod_bag::Denetci> kod_denetci;
    QStringList kod_uyarilari;
    // Whether the code scheme was set up (`kod_kur`): once, when first needed.
    bool kod_kuruldu() const;

    // ---- Widgets.
    QLabel* bant = nullptr;
    QTabWidget* sekmeler = nullptr;
    // What the pages and the revision-difference dialog reach of the window.
    const std::unique_ptr<SayfaSahibi> sayfa_sahibi;
    ListeSayfasi* liste_sayfasi = nullptr;
    MaliyetSayfasi* maliyet_sayfasi = nullptr;
    KatalogSayfasi* katalog_sayfasi = nullptr;
    SatinAlmaSayfasi* satinalma_sayfasi = nullptr;
    QAction* destek_eylemi = nullptr;

    // ---- Recalculation and title.
    // No calculation error leaves it: a cost that cannot be calculated leaves `sonuc` none, is
    // named in `hesap_hatasi` and on the pages, and is announced once when it first arises.
    void hesapla();
    // Shows `yeni`, a result just calculated for the open documents, as `hesapla` shows its own.
    void hesaplandi(maliyet::Sonuc yeni);
    void baslik_yaz();
    // Finishes the edit in progress (the focused box, an open cell editor) so that a command that
    // reads, saves or leaves a document sees what the screen shows.
    void duzenlemeyi_isle();

    // ---- Opening.
    bool dosya_ac(const QString& yol);
    bool liste_ac(const QString& yol = {});
    bool maliyet_ac(const QString& yol = {});
    bool levha_plani_sec(const QString& yol = {});
    bool levha_plani_kaldir();

    // ---- Saving.
    bool maliyet_kaydet(bool farkli = false);
    bool katalog_kaydet(bool farkli = false);
    bool satinalma_kaydet(bool farkli = false);

    // ---- Shared folder: the documents' locks, the band, the once-a-minute check.
    dosya::OrtakKlasor& ortak_klasor();
    // Brings the locks in step with the documents and rewrites the band; after every change.
    void kilit_durumu();

    // ---- Catalogue and purchase list.
    // The purchase list of the tab as a workbook grouped by supplier, with the supplier comparison.
    bool satinalma_excel(const QString& yol = {});
    void katalog_degisti();
    void katalog_yeni();
    bool katalog_ac(const QString& yol = {});
    bool satinalma_ac(const QString& yol = {});
    // The number of projects added: the paths given minus those refused.
    int satinalma_proje_ekle(const QStringList& yollar = {});

    // ---- Editing.
    // `sira`: the row's position in `sonuc->satirlar`.
    void kalem_duzenle(qsizetype sira);
    // `sira`: the record's position in `katalog.kayitlar`; none adds a record.
    bool kayit_duzenle(std::optional<qsizetype> sira = std::nullopt);

    // ---- Catalogue tab's actions.
    std::unique_ptr<KarsilastirmaPenceresi> tedarikci_karsilastir(const QString& kimlik);
    bool katalog_ice_al(const QString& yol = {});
    bool katalog_excel(const QString& yol = {});

    // ---- Exchange: price transfers, the cost estimate, unpriced items into the catalogue.
    // Each returns the path written ("" when nothing was): the backup copy of LUMIKAR's workbook,
    // DARVENTO's import workbook, the estimate file.
    QString lumikar_aktar(QString yol = {});
    QString darvento_aktar(QString dv_yol = {}, QString yol = {});
    QString teravin_dosyasi(QString yol = {});
    // The number of records added.
    int fiyatsizlari_ekle();

    // ---- Code scheme.
    void kod_kur();
    const QHash<QString, kod_bag::Bulgu>& kod_bulgulari();
    bool kod_semasi_sec(const QString& yol = {});

    // ---- Support.
    QString destek_talebi();

    // ---- Revision difference.
    // Writes the difference as a workbook (asking for the path when none is given); false when
    // cancelled or refused.
    bool fark_excel(const fark::Fark& fark, QString yol = {}, bool ayni_da = false);
    // Compares two revisions (the open list as the new one unless given, the rest chosen) and
    // shows the result; null when no comparison was made.
    std::shared_ptr<const fark::Fark> revizyon_farki(QString eski = {}, QString yeni = {});

    // ---- Priced parts-list workbook, written on a worker thread unless `arka_plan` is false.
    // True when written (inline) or started (background); the background outcome is reported by
    // the poll. One export at a time.
    bool excel_cikar(const QString& yol = {});
    // The running export, or the last one reported; null before the first background export.
    ExcelCikisi* cikis();

    // ---- Excel read-back: (settings written, catalogue prices written) once a preview was applied.
    std::optional<std::pair<int, int>> excel_geri_al(const QString& yol = {});

protected:
    void changeEvent(QEvent* olay) override;
    void closeEvent(QCloseEvent* olay) override;

private:
    void _levha_gunluk();
    // `kaydet(yol, zorla)` writes the document; `ad` is its label in every message.
    bool _kaydet(const std::function<void(const QString& yol, bool zorla)>& kaydet, const QString& yol,
                 const QString& ad);
    // Hands the shared documents to `_ortak` and shows what it reports.
    void _ortak_klasoru_kur();
    bool _katalog_yenile();
    bool _katalog_birak();
    // The cost file's rates that price anything, as the cost calculation takes them (none of zero
    // or below): the transfers and the supplier comparison choose and convert with them.
    katalog::Kurlar _kurlar() const;
    // The list at `yol`, or null after a warning titled `baslik` naming at most 25 problems.
    std::shared_ptr<const liste::ParcaListesi> _liste_yukle(const QString& yol, const QString& baslik);
    // Waits for a running export; its outcome goes to the log.
    void _cikisi_bitir();
    // Redraws the pages from `sonuc` and rewrites the title.
    void _hesabi_goster();
    // Whether the open list has its cost; otherwise tells why under `baslik`: `listesiz` when no
    // list is open, else the reason the cost cannot be calculated.
    bool _hesap_hazir(const QString& baslik, const QString& listesiz);
    void _menuler();
    void _varsayilan_etkilesimler();
    void _son_katalogu_ac();
    // The folder that every chooser starts in and remembers.
    void _klasoru_hatirla(const QString& yol);
    QString _son_klasor() const;

    dosya::OrtakKlasor _ortak;
    bool _kod_kuruldu = false;
    std::unique_ptr<ExcelCikisi> _cikis;
    // Key of the cached findings: the list object and the generation of the checker.
    std::shared_ptr<const liste::ParcaListesi> _kod_liste;
    int _kod_nesli = 0;
    int _onbellek_nesli = -1;
    QHash<QString, kod_bag::Bulgu> _kod_onbellek;
};

}  // namespace zm::pencere
