#pragma once
// The support-request address: the support centre's form with the product, the program's version,
// the Windows version and the request's source filled in. It carries no personal data.
#include "zm/temel/paket.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace zm::destek {

// The support centre's form page; "en/" and "?" follow it directly.
inline const QString ADRES = QStringLiteral("https://destek.velora.example/talep/");
inline const QString URUN = QStringLiteral("zembra");
inline constexpr int SURUM_SINIRI = 30;
inline constexpr int WINDOWS_SINIRI = 40;
inline const QString IZINLI = QStringLiteral(" .()-");
inline const QString KAYIT = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");

using Surum = std::pair<int, int>;  // (major, build)

// The version record the operating system reports to the program.
struct SurumKaydi {
    int major = 0;
    int build = 0;
    std::optional<std::array<int, 3>> platform_version{};  // the kernel library file's version
};

// The record the system reports to this process; none where the system is not Windows.
std::optional<SurumKaydi> sistem_kaydi();
// Whether the centre's filter accepts the text: not empty, at most `sinir` characters, each a
// letter, a number or one of IZINLI.
bool uygun(const std::optional<QString>& deger, int sinir);
// Windows' version from the registry; none where it cannot be read (every other system).
std::optional<Surum> kayittan();
Surum surumden(const SurumKaydi& s);
// "Windows 11 (22000)"; empty when no version can be read.
QString windows_yapisi(std::optional<Surum> okunan = std::nullopt);
QString adres(const QString& surum = SURUM, const std::optional<QString>& windows = std::nullopt,
              const QString& dil = QStringLiteral("tr"));

}  // namespace zm::destek
