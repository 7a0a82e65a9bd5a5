#pragma once
// A rule of the cost file's reader, shared with its tests only.

#include <QString>

namespace zm::maliyet::ic {

// ISO form of a rate date, or the text itself when it is no date.
QString iso_tarih(const QString& t);

}  // namespace zm::maliyet::ic
