#pragma once
// CSV parts lists and cutting lists written by the tests into a temporary folder, then opened.

#include "zm/liste/liste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zm::test {

struct CsvListesi : ::testing::Test {
    QTemporaryDir klasor;
    QString dosya_adi = QStringLiteral("liste.csv");

    QString yaz(const QByteArray& icerik);
    liste::ParcaListesi ac(const QByteArray& icerik);
    // The messages of the AcmaHatasi that opening raises; {"reddedilmedi"} when it opens.
    QStringList reddi(const QByteArray& icerik);
};

// How many times longer the file `tek` takes to open than `ayri`, each the best of two openings.
// A reader linear in its rows opens rows that make one item no slower than as many rows that make
// as many items.
double acilis_orani(const QString& tek, const QString& ayri);

}  // namespace zm::test
