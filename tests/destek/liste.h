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

// A parts list as a Turkish DOS export writes it, in code page 857: neither UTF-8 nor Windows-1254
// (its "ı" is the byte 0x8D, which 1254 leaves undefined), so it cannot be decoded.
QByteArray cp857_listesi();
// The reason such a list named `ad` is refused with: where its first undecodable byte stands.
QString cp857_reddi(const QString& ad);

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
