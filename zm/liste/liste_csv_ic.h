#pragma once
// A rule of the CSV parts-list reader, shared with its tests only.

#include <QString>

namespace zm::liste::ic {

// Digit groups joined by single points: "2.1.3", "12"; not "", "2.", "2..1", "2,1".
bool no_gecerli(const QString& no);

}  // namespace zm::liste::ic
