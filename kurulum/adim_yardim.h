#pragma once
// What the exchange, list and lock steps share: their checks, their input files and the text form
// of what a failed check shows.
#include "kurulum/adimlar.h"

#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/satinalma/satinalma.h"
#include "zm/temel/sayi.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace zm::kurulum {

// Puts a window hook back as it was when the scope ends, also when a check inside it fails.
template <typename Kanca>
class KancaYerine {
public:
    template <typename Yeni>
    KancaYerine(Kanca& kanca, Yeni&& yeni) : kanca_(kanca), eski_(std::exchange(kanca, std::forward<Yeni>(yeni))) {}
    ~KancaYerine() { kanca_ = std::move(eski_); }
    KancaYerine(const KancaYerine&) = delete;
    KancaYerine& operator=(const KancaYerine&) = delete;

private:
    Kanca& kanca_;
    Kanca eski_;
};
template <typename Kanca, typename Yeni>
KancaYerine(Kanca&, Yeni&&) -> KancaYerine<Kanca>;

// Puts an environment variable back as it was when the scope began, whatever ends the step. Read
// and written wide: on Windows a value outside the ANSI code page comes back whole.
class OrtamDegiskeni {
public:
    explicit OrtamDegiskeni(const char* ad);
    ~OrtamDegiskeni();
    void yaz(const QString& deger) const;
    OrtamDegiskeni(const OrtamDegiskeni&) = delete;
    OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

private:
    const char* ad_;
    std::optional<QString> eski_;
};

// Each item's total quantity in the machine of the ezl-1 file `yol`: the product of the quantities
// along its edges from a root, summed over its places. An edge must come after one that reaches its
// parent, as in the sample; one that does not ends the step. Worked out once a run for each file.
const QHash<QString, Ondalik>& toplam_miktarlar(Ortam& o, const QString& yol);

// The path of `ad` in the run's folder.
QString gecici_yol(const Ortam& o, const QString& ad);

// Writes `bayt` to `yol`, replacing what stood there.
void dosya_yaz(const QString& yol, const QByteArray& bayt);
// A CSV file as the sibling programs write it: UTF-8 with a byte-order mark, each line ended by CR LF.
QByteArray csv_metni(std::initializer_list<const char*> satirlar);

// An ezl-1 list as LUMIKAR writes it, with one root "K-0".
Ek ezl_listesi(const char* uretildi, Ek kalemler, Ek agac);
// An edge of its assembly tree: `miktar` of `alt` in one `ust`.
Ek ezl_kenari(const std::string& ust, const std::string& alt, Ek miktar);

// The window's information and warning messages go into the run's list instead of on screen.
void iletileri_topla(Ortam& o, pencere::AnaPencere& p);

// Writes `icerik` to `yol` and opens it in the window; a list that does not open, or opens with a
// message, ends the step.
pencere::AnaPencere& yazip_ac(Ortam& o, const QString& yol, const QByteArray& icerik);

// The items' and rows' form in a failure message.
QString kalem_metni(const liste::Kalem* k);
QString satir_metni(const maliyet::Satir& s);

// A catalogue of one unbranded record ("MARKASIZ", `siparis_no`) priced per kilogram in TRY.
katalog::Katalog kilo_katalogu(const QString& siparis_no, int fiyat);

// The first item of the window's open list; an empty list ends the step.
const liste::Kalem& ilk_kalem(const pencere::AnaPencere& p);

// The first cost row of the item `anahtar`; a missing row ends the step.
const maliyet::Satir& satir_bul(const maliyet::Sonuc& sonuc, const QString& anahtar);
// The first purchase line of the order number; a missing line ends the step.
const satinalma::AlimSatiri& alim_satiri(const satinalma::AlimSonucu& sonuc, const QString& siparis_no);
// The purchase list of the one project `yol`, priced from `katalog`.
satinalma::AlimSonucu tek_proje_alimi(const QString& yol, const katalog::Katalog& katalog);

}  // namespace zm::kurulum
