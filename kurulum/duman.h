#pragma once
// The built-in smoke test: drives the whole program on synthetic data in a temporary folder.
#include "kurulum/ortam.h"

#include <QString>
#include <functional>
#include <vector>

namespace zm::kurulum {

// One step: its name in the report and its work.
struct Adim {
    QString ad;
    std::function<Ek(Ortam&)> is;
};

// The run: the 24 steps in their fixed order.
const std::vector<Adim>& adimlar();

// Runs the steps, writes the JSON report to `rapor` and returns 0 when every step passed, else 1.
// Errors outside the steps (the folder, the log, the report) leave with no report written.
int duman(const QString& rapor);
// The same run over other steps.
int duman(const QString& rapor, const std::vector<Adim>& calisacak);

// The report's limit on an error text, in characters.
inline constexpr std::size_t HATA_SINIRI = 1500;

}  // namespace zm::kurulum
