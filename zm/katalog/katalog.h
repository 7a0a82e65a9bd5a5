#pragma once
// The firm's price catalogue: its records, their identities and the vocabulary that names their
// fields.

#include "zm/dosya/dosya.h"
#include "zm/temel/sayi.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tsl/ordered_map.h>
#include <utility>
#include <variant>
#include <vector>

namespace zm::katalog {

// Format tag of the catalogue file.
inline const QString BICIM = QStringLiteral("zembra-katalog-1");
// Currencies offered by choice lists, in this order.
inline const std::vector<QString> PARALAR = {QStringLiteral("TRY"), QStringLiteral("EUR"), QStringLiteral("USD"),
                                             QStringLiteral("GBP"), QStringLiteral("CHF"), QStringLiteral("JPY"),
                                             QStringLiteral("CNY")};

// One item as sold by one supplier. Numbers are absent or exact; absent is not zero.
struct Kayit {
    QString kod;
    QString uretici;
    QString siparis_no;
    QString tanim;
    QString birim;
    std::optional<Ondalik> paket;
    std::optional<Ondalik> birim_fiyat;
    QString para = QStringLiteral("TRY");
    std::optional<Ondalik> liste_fiyati;
    std::optional<Ondalik> iskonto_yuzde;
    QString tedarikci;
    QString tarih;
    QString not_;
    bool tercih = false;

    // Item identity, independent of the supplier: "k:" code, else "e:" maker + order-number match
    // key, else "s:" folded order number, else empty. Asks the ezl-1 validator only without a code.
    QString kimlik() const;
    // Identity, "|", folded supplier; empty when the identity is.
    QString tam_kimlik() const;

    // The record object of the catalogue file.
    nlohmann::ordered_json sozluk() const;
    // Raises DegerHatasi on a number member that is not a decimal, or an element that is no object.
    static Kayit sozlukten(const nlohmann::ordered_json& d);

    friend bool operator==(const Kayit& a, const Kayit& b) = default;
};

// Records are shared: matching and the supplier choice answer with the catalogue's own objects.
using KayitP = std::shared_ptr<Kayit>;
using Kayitlar = std::vector<KayitP>;

// One field as screens, workbooks and the file name it. Exactly one member pointer is set for the
// fields of ALANLAR; the "tercih" column of GORUNEN has neither.
struct Alan {
    QString ad;
    QString etiket;
    bool metin_mi = true;
    QString Kayit::*metin = nullptr;
    std::optional<Ondalik> Kayit::*sayi = nullptr;
};

// The record's fields in file, table and editor order. Inline, so that a table another module
// builds from them while the program starts sees them filled.
inline const std::vector<Alan> ALANLAR = {
    {QStringLiteral("kod"), QStringLiteral("Kod"), true, &Kayit::kod, nullptr},
    {QStringLiteral("uretici"), QStringLiteral("Üretici"), true, &Kayit::uretici, nullptr},
    {QStringLiteral("siparis_no"), QStringLiteral("Sipariş no"), true, &Kayit::siparis_no, nullptr},
    {QStringLiteral("tanim"), QStringLiteral("Tanım"), true, &Kayit::tanim, nullptr},
    {QStringLiteral("birim"), QStringLiteral("Birim"), true, &Kayit::birim, nullptr},
    {QStringLiteral("paket"), QStringLiteral("Boy / paket"), false, nullptr, &Kayit::paket},
    {QStringLiteral("birim_fiyat"), QStringLiteral("Alış fiyatı"), false, nullptr, &Kayit::birim_fiyat},
    {QStringLiteral("para"), QStringLiteral("Para"), true, &Kayit::para, nullptr},
    {QStringLiteral("liste_fiyati"), QStringLiteral("Liste fiyatı"), false, nullptr, &Kayit::liste_fiyati},
    {QStringLiteral("iskonto_yuzde"), QStringLiteral("İskonto %"), false, nullptr, &Kayit::iskonto_yuzde},
    {QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi"), true, &Kayit::tedarikci, nullptr},
    {QStringLiteral("tarih"), QStringLiteral("Tarih"), true, &Kayit::tarih, nullptr},
    {QStringLiteral("not_"), QStringLiteral("Not"), true, &Kayit::not_, nullptr},
};
// ALANLAR followed by ("tercih", "Tercih").
inline const std::vector<Alan> GORUNEN = [] {
    std::vector<Alan> g = ALANLAR;
    g.push_back({QStringLiteral("tercih"), QStringLiteral("Tercih"), true, nullptr, nullptr});
    return g;
}();
// Names of the number fields of ALANLAR.
inline const std::vector<QString> SAYI_ALANLARI = [] {
    std::vector<QString> s;
    for (const Alan& a : ALANLAR)
        if (!a.metin_mi) s.push_back(a.ad);
    return s;
}();

// The entry of ALANLAR or GORUNEN named `ad`, or nullptr.
const Alan* alan(const QString& ad);

using AlanDegeri = std::variant<QString, std::optional<Ondalik>>;
// The value of field `a` (a name of GORUNEN) for a workbook cell: "evet" or empty for "tercih",
// else the field unchanged. Raises DegerHatasi on an unknown name.
AlanDegeri alan_metni(const Kayit& kayit, const QString& a);

// Currency code → how many TRY one unit is worth. "TRY" is always 1, whatever the map holds.
using Kurlar = tsl::ordered_map<QString, Ondalik>;
// Item identity → positions in Katalog::kayitlar().
using Gruplar = tsl::ordered_map<QString, std::vector<qsizetype>>;
// Item identity → the catalogue's records of that item.
using Esdegerler = tsl::ordered_map<QString, Kayitlar>;

// The price catalogue in memory. Records are addressed by their 0-based position in kayitlar().
// Every change goes through the calls below, each of which drops the lazy lookup indexes. A caller
// never changes a record in place: lookups hand out the catalogue's own objects, and the indexes
// would not see it; a changed copy goes in through guncelle.
// Changes are for one thread at a time, and so are lookups while an index is still to be built
// (the first lookup builds it without a lock). Once `hazirla` (katalog_paylas.h) has built every
// index, lookups from several threads at once are safe until the next change.
class Katalog {
public:
    // Keeps only the first preferred record of each item; the warnings go to `uyarilar`.
    explicit Katalog(Kayitlar kayitlar = {}, std::optional<QString> yol = {}, std::optional<dosya::Iz> iz = {});
    Katalog(Katalog&&) noexcept;
    Katalog& operator=(Katalog&&) noexcept;
    Katalog(const Katalog&) = delete;
    Katalog& operator=(const Katalog&) = delete;
    ~Katalog();

    // Opens a "zembra-katalog-1" file; DegerHatasi with a complete Turkish text when it cannot.
    static Katalog ac(const QString& yol);
    // Writes the file (to `hedef`, else to `yol`) and returns the path written. A save over the
    // own file refuses with DegistiHatasi when someone else changed it, unless `zorla`.
    QString kaydet(const QString& hedef = {}, bool zorla = false);
    // The base name of `yol`, or "Yeni katalog".
    QString ad() const;

    const Kayitlar& kayitlar() const noexcept { return kayitlar_; }
    // Stamp of the record sequence, new after every change and unique across catalogues.
    std::uint64_t degisim() const noexcept { return degisim_; }

    // The item's records (the catalogue's own objects, in catalogue order, a new sequence on each
    // call) and the kind of match: "kod", "üretici + sipariş no", "sipariş no" or empty.
    std::pair<Kayitlar, QString> adaylar(const QString& kod = {}, const QString& uretici = {},
                                         const QString& siparis_no = {}) const;
    // One record with its reason ("kod", or "kod · en ucuz, 3 tedarikçi"), or none and "".
    std::pair<KayitP, QString> bul(const QString& kod = {}, const QString& uretici = {}, const QString& siparis_no = {},
                                   const Kurlar& kurlar = {}) const;
    Gruplar gruplar() const;
    // Records with the same description, and unbranded records named by the description's
    // material-and-size tail, grouped by item identity.
    Esdegerler esdeger_adaylari(const QString& tanim = {}, const QString& malzeme = {}) const;

    bool kimlik_cakisiyor(const Kayit& kayit, std::optional<qsizetype> haric = {}) const;
    // Refusals (DegerHatasi) leave the catalogue as it was. A preferred record takes the preference
    // from its item's others.
    void ekle(KayitP kayit);
    void guncelle(qsizetype i, KayitP kayit);
    void sil(const std::vector<qsizetype>& sira);
    // Writes records the caller has matched against this very state (degisim()) itself, unchecked,
    // as one change: each of `yerine` over its position (which must exist), then `sona` appended;
    // the preferred ones among them take the preference in that order.
    void toplu_yaz(const std::vector<std::pair<qsizetype, KayitP>>& yerine, const Kayitlar& sona);

    std::optional<QString> yol;
    std::optional<dosya::Iz> iz;
    bool degisti = false;
    nlohmann::ordered_json kaydeden = nlohmann::ordered_json::object();
    QString guncellendi;
    QStringList uyarilar;

private:
    struct Dizin;
    struct EsdegerDizini;
    // Marks the catalogue changed and drops the lookup indexes.
    void bozuldu();
    // At most one preferred record per item: among `oncelikliler` the first preferred one of an
    // item wins (by object), else the item's first in catalogue order.
    QStringList tercihleri_duzelt(const Kayitlar& oncelikliler = {});
    void dizinle() const;

    Kayitlar kayitlar_;
    mutable std::unique_ptr<Dizin> dizin_;
    mutable std::unique_ptr<EsdegerDizini> esdeger_dizini_;
    std::uint64_t degisim_ = 0;
};

}  // namespace zm::katalog
