#pragma once
// Helpers shared by the sheet-plan sources only.

#include <QString>

namespace zm::levha::ic {

// What follows the last backslash or slash: plan files come from Windows shares.
inline QString dosya_adi(const QString& yol) {
    return yol.mid(qMax(yol.lastIndexOf(u'\\'), yol.lastIndexOf(u'/')) + 1);
}

}  // namespace zm::levha::ic
