#pragma once
// The firm's price catalogue: its records, their identities and the vocabulary that names their
// fields.

#include "zm/sayi.h"

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

namespace zm::katalog {

// Maker word of unbranded raw material.
inline const QString MARKASIZ = QStringLiteral("MARKASIZ");
// Format tag of the catalogue file.
inline const QString BICIM = QStringLiteral("zembra-katalog-1");
// Currencies offered by choice lists, in this order.
inline const std::vector<QString> PARALAR = {
    QStringLiteral("TRY"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"),
    QStringLiteral("CHF"), QStringLiteral("JPY"), QStringLiteral("CNY")};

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

// The record's fields in file, table and editor order.
extern const std::vector<Alan> ALANLAR;
// ALANLAR followed by ("tercih", "Tercih").
extern const std::vector<Alan> GORUNEN;
// Names of the number fields of ALANLAR.
extern const std::vector<QString> SAYI_ALANLARI;

// The entry of ALANLAR or GORUNEN named `ad`, or nullptr.
const Alan* alan(const QString& ad);

using AlanDegeri = std::variant<QString, std::optional<Ondalik>>;
// The value of field `a` (a name of GORUNEN) for a workbook cell: "evet" or empty for "tercih",
// else the field unchanged. Raises DegerHatasi on an unknown name.
AlanDegeri alan_metni(const Kayit& kayit, const QString& a);

}  // namespace zm::katalog
