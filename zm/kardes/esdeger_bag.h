#pragma once
// Link to the material-equivalence module, which is optional.

#include "zm/kardes/esdeger_arayuz.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zm::esdeger_bag {

extern const QStringList SOZLESME;

// VL_ZEMBRA_ESDEGER when set and not empty ("yok" names no file and so turns the module off),
// else veri/ beside the installed program, else the build tree's veri/.
QString yol();

// The module loaded from yol(), reloaded when yol() changes; nullptr when no file lies there.
// A file that is no fitting plug-in raises DosyaHatasi, and the next call tries again.
const MalzemeEsdeger* modul();

// The equivalent of `ad` among `liste` as the module gives it; none without the module.
std::optional<QString> esle(const QString& ad, const QStringList& liste);

}  // namespace zm::esdeger_bag
