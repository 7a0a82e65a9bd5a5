#pragma once
// CSV parts lists and cutting lists written by the tests into a temporary folder, then opened.

#include "zm/liste/liste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace zm::test {

struct CsvListesi : ::testing::Test {
    QTemporaryDir klasor;
    QString dosya_adi = QStringLiteral("liste.csv");

    QString yaz(const QByteArray& icerik);
    liste::ParcaListesi ac(const QByteArray& icerik);
    // The messages of the AcmaHatasi that opening raises; {"reddedilmedi"} when it opens.
    QStringList reddi(const QByteArray& icerik);
    // How many times longer 40,000 rows under `baslik` take to open when they make one item than
    // when they make as many: `satir` gives a row from a text that tells it apart, empty for the
    // one item. Each file is opened twice and the shorter time counts. A reader linear in its rows
    // opens the one item no slower.
    double acilis_orani(const QByteArray& baslik, const std::function<QByteArray(const QByteArray&)>& satir);
};

}  // namespace zm::test
