#include "destek/dosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zm::test {

void dosya_yaz(const QString& yol, const QByteArray& icerik) {
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << yol.toStdString();
    ASSERT_EQ(f.write(icerik), icerik.size());
}

QByteArray dosya_oku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "okunamadı: " << yol.toStdString();
        return {};
    }
    return f.readAll();
}

}  // namespace zm::test
