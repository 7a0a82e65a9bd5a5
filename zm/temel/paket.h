#pragma once
// The program's constants: names, version, build kind and icon path.

#include <QString>

namespace zm {

inline const QString AD = QStringLiteral("VELORA ZEMBRA");
inline const QString TEKNIK_AD = QStringLiteral("VeloraZembra");
// The one place where the version is written.
inline const QString SURUM = QStringLiteral("0.1.2");

// True in the program that runs installed. Fixed when the program is linked: the library holds
// the value of its build (zm/temel/derlenmis.cpp), and an executable that runs installed although its
// tree was built without ZM_DERLENMIS brings its own definition (kurulu.cpp), which the linker
// takes first.
extern const bool DERLENMIS;

// Absolute path of the program icon; the file may be missing.
extern const QString SIMGE;

}  // namespace zm
