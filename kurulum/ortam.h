#pragma once
// What the smoke-test steps share: the run's folder, the hidden window and the messages it showed.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zm::pencere {
class AnaPencere;
}

namespace zm::kurulum {

// A failed check inside a step.
class DenetimHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Ortam {
    std::filesystem::path gecici;
    pencere::AnaPencere* p = nullptr;  // set by the step that opens the sample list
    QString yol;                        // that list's path
    std::optional<std::vector<std::pair<QString, QString>>> iletiler;  // (title, text) of bilgi/uyari

    // The window; a step asking before it exists fails naming "p".
    pencere::AnaPencere& pencere() const;
};

// The first 12 hex digits of the SHA-256 of a sibling module's copy, after checking it against the
// digest recorded in the text file `kaynak` ("EZL_KAYNAK.txt", …) beside it: the first word after the
// first "sha256 ". A different digest fails with "<ad> kopyası bozuk: <computed> ≠ <recorded>".
QString kopya_ozeti(const QString& modul_yolu, const QString& kaynak, const QString& ad);

// Fails without a message unless the plug-in at `modul_yolu` lists every name of `sozlesme`.
void sozlesme_denetle(const QString& modul_yolu, const QStringList& sozlesme);

}  // namespace zm::kurulum
