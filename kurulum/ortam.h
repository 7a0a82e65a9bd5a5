#pragma once
// What the smoke-test steps share: the run's folder, the hidden window and the messages it showed;
// the checks that fail a step; how values enter the report.
#include "zm/temel/sayi.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QElapsedTimer;
class QSettings;

namespace zm::pencere {
class AnaPencere;
}

namespace zm::kurulum {

// A step's extra data in the report.
using Ek = nlohmann::ordered_json;

// A failed check inside a step. Keeps where it failed, for the report's error text.
class DenetimHatasi : public std::runtime_error {
public:
    explicit DenetimHatasi(const char* mesaj = "", std::source_location yer = std::source_location::current());
    explicit DenetimHatasi(const std::string& mesaj, std::source_location yer = std::source_location::current());
    explicit DenetimHatasi(const QString& mesaj, std::source_location yer = std::source_location::current());
    const std::source_location& yer() const noexcept { return yer_; }

private:
    std::source_location yer_;
};

// A mapping without the key asked for (the message names the key: 'p').
class AnahtarHatasi : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A text without the part it must hold (a record file without its digest).
class SiraHatasi : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A measured span in whole milliseconds, halves to even.
long long milisaniye(const QElapsedTimer& saat);

// Checks: false fails the step with no message, with a text, or with the values compared (a text
// value as it is, anything else in the form Python prints it).
void dogrula(bool kosul, std::source_location yer = std::source_location::current());
void dogrula(bool kosul, const QString& mesaj, std::source_location yer = std::source_location::current());
void dogrula(bool kosul, const Ek& degerler, std::source_location yer = std::source_location::current());

// The first 12 hex digits of the SHA-256 of a sibling module's copy, after checking it against the
// digest recorded in the text file `kaynak` ("EZL_KAYNAK.txt", …) beside it: the first word after the
// first "sha256 ". A different digest fails with "<ad> kopyası bozuk: <computed> ≠ <recorded>"; a
// missing record file raises DosyaHatasi, a record without a digest SiraHatasi.
QString kopya_ozeti(const QString& modul_yolu, const QString& kaynak, const QString& ad);

// Fails without a message unless the plug-in at `modul_yolu` lists every name of `sozlesme`.
void sozlesme_denetle(const QString& modul_yolu, const QStringList& sozlesme);
// Fails, listing the program's names, unless they are the ones the step wrote down: a contract that
// lost a name checks the copy for it no longer.
void sozlesme_adlari(const QStringList& sozlesme, const QStringList& yazilan);

struct Ornek;

// A unit price for one item of the project, in its currency.
struct ProjeFiyati {
    Ondalik fiyat;
    QString para;
};

// What the steps have put into the window's cost file so far, as they typed it.
struct Girdiler {
    std::map<QString, Ondalik> kurlar;  // TL per unit; TRY is always 1
    Ondalik fire;
    Ondalik kar;
    QHash<QString, ProjeFiyati> fiyatlar;  // item key → project price
};

struct Ortam {
    Ortam();
    ~Ortam();
    Ortam(const Ortam&) = delete;
    Ortam& operator=(const Ortam&) = delete;

    std::filesystem::path gecici;
    pencere::AnaPencere* p = nullptr;                                  // set by the step that opens the sample list
    QString yol;                                                       // that list's path
    std::optional<std::vector<std::pair<QString, QString>>> iletiler;  // (title, text) of bilgi/uyari
    // By list path, for toplam_miktarlar; a map, so that what it hands out stays where it is.
    std::map<QString, QHash<QString, Ondalik>> miktarlar;

    // The sample as generated, read by the step that opens it.
    std::unique_ptr<const Ornek> ornek;
    Girdiler girdiler;
    Girdiler kaydedilen;  // what the cost file on disk holds

    // The window; a step asking before it exists fails naming "p".
    pencere::AnaPencere& pencere() const;
    // The sample; a step asking before it was generated fails naming "ornek".
    const Ornek& ornek_bilgisi() const;
    // The collected messages as [[title, text], …]; null before the first one.
    Ek iletiler_eki() const;

    // Owned for the whole run, also when the list never opened: the hidden window's settings store
    // ("ayar.ini") and the window itself, which the runner closes at the end.
    std::unique_ptr<QSettings> ayarlar;
    std::unique_ptr<pencere::AnaPencere> ana_pencere;
};

}  // namespace zm::kurulum

namespace zm {
// In the report a decimal is its plain text with a point ("2360.00").
void to_json(nlohmann::ordered_json& j, const Ondalik& d);
}  // namespace zm

namespace nlohmann {
template <>
struct adl_serializer<QString> {
    static void to_json(ordered_json& j, const QString& metin) { j = metin.toStdString(); }
};
}  // namespace nlohmann
