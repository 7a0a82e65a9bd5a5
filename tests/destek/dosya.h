#pragma once
// Small helpers for fixtures written by the tests into temporary folders.

#include "zm/dosya/sistem.h"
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
// A live lock of the document `belge` held by "tekniker" on another computer ("BASKA-PC"), started
// 05.03.2024 14:07 Turkish time.
void yabanci_kilit(const QString& belge);
// The temporary files that saves of the workbook `hedef` left beside it, by name.
QStringList gecici_kitaplar(const QString& hedef);

// Fails the test when a file is replaced while this process still holds it or its replacement
// open, which Windows refuses; seen through /proc, so it checks only where there is one.
struct AcikTasimaYok : sistem::Islemler {
    int tasinan = 0;
    void uzerine_tasi(const QString& kaynak, const QString& hedef) override;
};

}  // namespace zm::test
