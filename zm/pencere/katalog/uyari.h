#pragma once
// The one thing the catalogue dialogs need of the main window besides being their parent: its
// replaceable warning box. The window hands in a call to its current hook.

#include <QString>
#include <functional>

namespace zm::pencere {

using Uyari = std::function<void(const QString& baslik, const QString& metin)>;

}  // namespace zm::pencere
