#pragma once
// Paths handed to the C libraries that open files themselves.
#include <QByteArray>
#include <QString>

namespace zm::sistem {

// A path in the form libzip and libxlsxwriter open: on Windows UTF-8, which both take as a wide
// name (the Windows kit builds libxlsxwriter so), beyond 260 characters too; elsewhere the file
// system's encoding.
QByteArray kutuphane_yolu(const QString& yol);

}  // namespace zm::sistem
