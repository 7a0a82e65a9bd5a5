#pragma once
// Small helpers for fixtures written by the tests into temporary folders.

#include <QByteArray>
#include <QString>

namespace zm::test {

// Writes `icerik` to `yol`, creating missing folders; fails the test on error.
void dosya_yaz(const QString& yol, const QByteArray& icerik);
QByteArray dosya_oku(const QString& yol);

}  // namespace zm::test
