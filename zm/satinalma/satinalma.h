#pragma once
// The combined purchase list of several projects: its document ("zembra-satinalma-1", which keeps
// only the projects and the cost-type filter), loading one project, merging the projects' priced
// rows into purchase lines, order quantities with bar cutting, and the supplier views. The lines
// are computed afresh every time; nothing of them is ever stored.

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/sayi.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <vector>

namespace zm::satinalma {

// Format tag of the purchase-list file.
inline const QString BICIM = QStringLiteral("zembra-satinalma-1");
// The cost types a purchase list can take, in cost-type order: every type but labour.
inline const std::vector<QString> KALEM_TURLERI = [] {
    std::vector<QString> t;
    for (const auto& [kod, etiket] : maliyet::TURLER)
        if (kod != maliyet::ISCILIK) t.push_back(kod);
    return t;
}();
// Item types bought without further conditions; the empty type is that of CSV lists.
inline const QSet<QString> ALINAN_TIPLER = {QStringLiteral("hammadde"), QStringLiteral("norm"), QStringLiteral("hazir"),
                                            QString()};
// Group of the lines without a supplier.
inline const QString TEDARIKCISIZ = QStringLiteral("Tedarikçisi yok");
// Above this many pieces a line is rounded by packages instead of placed on bars.
inline constexpr long long YERLESIM_SINIRI = 50000;

// One project of the document: a cost file or a parts list, built `adet` times.
struct Proje {
    QString yol;
    Ondalik adet{1};
    QString sha{};  // of the project file at the list's last save, as read; empty for a new one
};

// How the loading of one project went.
struct ProjeDurumu {
    Proje proje;
    QString ad{};
    qsizetype kalem = 0;
    QString hata{};
    QStringList notlar{};
};

// (length, count) of the pieces cut from a line's stock, in the line's unit.
using Parca = std::pair<Ondalik, Ondalik>;
// Sheets of one size under a sheet plan: bought and taken from stock together, and of them from stock.
struct LevhaSayisi {
    Ondalik adet{};
    Ondalik stoktan{};
};
// (width, length) in mm → sheets; ordered by width, then length.
using Levhalar = std::map<std::pair<Ondalik, Ondalik>, LevhaSayisi>;

// One item to buy, summed over every project.
struct AlimSatiri {
    QString anahtar;
    QString kod;
    QString uretici;
    QString siparis_no;
    QString tanim;
    QString birim;
    QString tip;
    QString tur;
    Ondalik miktar{};
    std::vector<std::pair<QString, Ondalik>> projeler{};
    std::optional<Ondalik> birim_fiyat{};
    QString para{};
    std::optional<Ondalik> kur{};
    std::optional<Ondalik> tutar_tl{};
    QString tedarikci{};
    QString kaynak{};
    qsizetype tedarikci_sayisi = 0;
    QString durum{};
    bool kestirim = false;
    QString malzeme{};
    bool disaridan = false;
    std::vector<Parca> parcalar{};
    katalog::Kayitlar adaylar{};
    std::optional<Ondalik> paket{};
    std::optional<Ondalik> paket_sayisi{};  // a whole number
    std::optional<Ondalik> siparis_miktari{};
    QString bilgi{};
    std::optional<Ondalik> kg_m{};
    Levhalar levhalar{};
    Ondalik stok_kg{};

    // "A (4), B (2,5)".
    QString proje_metni() const;
    // Status, information and "kestirim", the non-empty ones joined by " · ".
    QString durum_metni() const;
    // The order quantity a sheet shows: only where the line is ordered by a package size.
    std::optional<Ondalik> paketli_siparis() const;
};

// Supplier → its lines (pointers into the result), in the order of their first line.
using Gruplar = tsl::ordered_map<QString, std::vector<const AlimSatiri*>>;

// A computed purchase list.
struct AlimSonucu {
    std::vector<AlimSatiri> satirlar{};
    std::vector<AlimSatiri> hammaddesiz{};
    std::vector<ProjeDurumu> projeler{};
    katalog::Kurlar kurlar{};
    QStringList uyarilar{};
    qsizetype disarida = 0;
    // Rows of the projects' lists that carry a reading error and so could not be bought.
    qsizetype kullanilamayan = 0;

    Ondalik toplam_tl() const;
    qsizetype fiyatsiz() const;
    QStringList kursuz() const;
    Gruplar gruplar() const;
};

// The purchase-list document.
class SatinAlmaDosyasi {
public:
    // `turler` none: every type of KALEM_TURLERI; an empty set takes no type.
    explicit SatinAlmaDosyasi(std::vector<Proje> projeler = {}, std::optional<QSet<QString>> turler = std::nullopt,
                              std::optional<QString> yol = std::nullopt, std::optional<dosya::Iz> iz = std::nullopt);

    std::vector<Proje> projeler;
    QSet<QString> turler;
    std::optional<QString> yol;
    std::optional<dosya::Iz> iz;
    bool degisti = false;

    // The file name, or "Yeni satın alma listesi".
    QString ad() const;
    // DegerHatasi "Adet sıfırdan büyük olmalı." for 0 or less, or for a position outside the list.
    void adet_yaz(qsizetype i, const Ondalik& adet);
    // Removes each distinct position once; DegerHatasi, and nothing removed, for a position
    // outside the list.
    void sil(const std::vector<qsizetype>& sira);
    // Adds the project under its absolute, cleaned path; DegerHatasi for a file already in the
    // list or a count of 0 or less.
    void ekle(const QString& yol, const Ondalik& adet = Ondalik(1));

    // DegerHatasi with a complete Turkish text when the file cannot be read or is no purchase list.
    static SatinAlmaDosyasi ac(const QString& yol);
    // The file's content for a save to `hedef` (default: the own path); hashes each project file.
    nlohmann::ordered_json sozluk(const std::optional<QString>& hedef = std::nullopt) const;
    // Writes to `hedef` (default: the own path) and returns the path written. Over the own file
    // DegistiHatasi when someone else changed it since, unless `zorla`. A failed write keeps the
    // document's path, fingerprint and unsaved mark.
    QString kaydet(const std::optional<QString>& hedef = std::nullopt, bool zorla = false);
};

// The files and folders a project's loading read besides the project file, each taken just before
// it was read: a memory reuses the project only while every one is as it was.
struct Girdiler {
    // Each file looked for, with its fingerprint, or none where no readable regular file stood.
    std::vector<std::pair<QString, std::optional<dosya::Iz>>> dosyalar{};
    // Each folder searched for sheet plans, with the names of the plan files it held.
    std::vector<std::pair<QString, QStringList>> klasorler{};

    void dosya_ekle(const QString& yol);
    // The folder's plan-file names, then each of those files.
    void klasor_ekle(const QString& klasor);
    // Every file and folder still as taken; a fingerprint that had to read its file to tell is
    // renewed.
    bool hala_ayni_mi();
};

// The fingerprint of the regular file at `yol`, or none where there is no such file or it cannot
// be read.
std::optional<dosya::Iz> dosya_izi(const QString& yol);
// Whether the file at `yol` is still the one `iz` (from dosya_izi) describes.
bool hala_ayni_mi(std::optional<dosya::Iz>& iz, const QString& yol);

// A project as the calculation needs it.
struct ProjeYuklemesi {
    std::shared_ptr<const liste::ParcaListesi> liste;
    maliyet::MaliyetDosyasi dosya;
    QStringList notlar{};
    Girdiler girdiler{};
};
// Opens the project at a path; ProjeHatasi with one Turkish line when it cannot. Fills `girdiler`
// with what it read beyond the project file.
using Yukleyici = std::function<ProjeYuklemesi(const QString&)>;

// Opens a cost file with its parts list, or a parts list with a new cost file bound to it.
// ProjeHatasi with one Turkish line when it cannot.
ProjeYuklemesi proje_yukle(const QString& yol);

// (identity text, folded unit) under which items of several projects are one line.
std::pair<QString, QString> birlesim_anahtari(const liste::Kalem& k);

// A project's cost result with the merge key of each row bought (empty for the others). Projects
// whose items and pricing inputs are the same share one: the list is priced once.
struct ProjeFiyati {
    std::shared_ptr<const maliyet::Sonuc> sonuc;  // none when the calculation failed
    std::vector<std::pair<QString, QString>> anahtarlar;
    qsizetype hatali = 0;  // rows whose item carries a reading error
    QString hata{};        // why the calculation failed
};

// One project as a calculation opened and priced it.
struct HesaplananProje {
    ProjeYuklemesi yukleme;
    // The project file's, taken before loading; none where it was no readable regular file.
    std::optional<dosya::Iz> iz;
    std::shared_ptr<const ProjeFiyati> fiyat;  // none until the project was priced
};

// The purchase lines of the last calculation before their quantities, kept for the next one.
struct Iskelet;

// The projects an earlier calculation opened and priced, by path, for the one that follows: a
// project is taken from it while its file and everything its loading read (its parts list, the
// sheet plans looked for, found or not, and the folders searched for them) are as they were, and
// when the same projects take part in the same order only their quantities are merged into the
// lines kept. Kept for one catalogue state; `hesapla` empties it when that changed.
struct ProjeBellegi {
    const katalog::Katalog* katalog = nullptr;
    std::uint64_t katalog_degisimi = 0;
    std::map<QString, std::shared_ptr<HesaplananProje>> projeler;
    std::shared_ptr<Iskelet> iskelet;
};

// Combines the document's projects. A project that cannot be loaded or priced (any error of ours)
// is reported in its status and contributes nothing; the others are combined all the same. With
// `bellek`, the projects it holds are taken from it and those opened now are kept in it.
AlimSonucu hesapla(const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog, const Yukleyici& yukle = proje_yukle,
                   ProjeBellegi* bellek = nullptr);

// Sets the line's order quantity, package count and their note; called once per line.
void siparis(AlimSatiri& alim);
// Stock bars of length `boy` needed for the pieces (longest first, first fit, no saw allowance),
// and the longest piece over the bar length.
std::pair<Ondalik, std::optional<Ondalik>> boy_sayisi(const std::vector<Parca>& parcalar, const Ondalik& boy);

// The lines that several suppliers can deliver, each with its records and their TRY values,
// cheapest first, those without a value last. `katalog` may be null.
using Aday = std::pair<katalog::KayitP, std::optional<Ondalik>>;
std::vector<std::pair<const AlimSatiri*, std::vector<Aday>>> karsilastirma(const AlimSonucu& sonuc,
                                                                           const katalog::Katalog* katalog);

}  // namespace zm::satinalma
