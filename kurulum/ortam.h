#pragma once
// What the smoke-test steps share: the run's folder, the hidden window and the messages it showed.
#include <QString>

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

}  // namespace zm::kurulum
