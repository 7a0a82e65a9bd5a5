#pragma once
// Small helpers for fixtures written by the tests into temporary folders.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zm::test {

// Writes `icerik` to `yol`, creating missing folders; fails the test on error.
void dosya_yaz(const QString& yol, const QByteArray& icerik);
QByteArray dosya_oku(const QString& yol);
// Sets the file's modification time.
void zaman_ayarla(const QString& yol, const QDateTime& zaman);
// The temporary files that saves of the workbook `hedef` left beside it, by name.
QStringList gecici_kitaplar(const QString& hedef);

}  // namespace zm::test
