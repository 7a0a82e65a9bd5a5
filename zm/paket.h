#pragma once
// The program's constants: names, version, build kind and icon path.

#include <QString>

namespace zm {

inline const QString AD = QStringLiteral("VELORA ZEMBRA");
inline const QString TEKNIK_AD = QStringLiteral("VeloraZembra");
// The one place where the version is written.
inline const QString SURUM = QStringLiteral("0.1.2");

#ifdef ZM_DERLENMIS
inline constexpr bool DERLENMIS = true;
#else
inline constexpr bool DERLENMIS = false;
#endif

// Absolute path of the program icon; the file may be missing.
extern const QString SIMGE;

}  // namespace zm
