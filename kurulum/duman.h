#pragma once
// The built-in smoke test: drives the whole program on synthetic data in a temporary folder.
#include <QString>

namespace zm::kurulum {

// Writes the JSON report to `rapor`; 0 when every step passed, else 1.
int duman(const QString& rapor);

}  // namespace zm::kurulum
