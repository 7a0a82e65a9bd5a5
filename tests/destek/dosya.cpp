/*
 * Gives tests their fixture files and the checks on what a save leaves behind. Plain content and
 * the foreign lock are both written through dosya_yaz, which makes the folder first. AcikTasimaYok
 * takes the place of the ordinary file operations: it counts a replace, looks through this
 * process's open descriptors, then hands the move on to the base class.
 */
#include "destek/dosya.h"

#include "zm/dosya/kilit.h"
#include "zm/xlsx/excel.h"
#include "zm/xlsx/excel_ic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zm::test {

// ASSERT_ returns from this helper only, so the calling test runs on after a failure here.
void dosya_yaz(const QString& yol, const QByteArray& icerik) {
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << yol.toStdString();
    ASSERT_EQ(f.write(icerik), icerik.size());
}

QByteArray dosya_oku(const QString& yol) {
    QFile f(yol);
    // A function that returns a value cannot use ASSERT_, so an unreadable file records a failure
    // and yields empty bytes.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "okunamadı: " << yol.toStdString();
        return {};
    }
    return f.readAll();
}

void zaman_ayarla(const QString& yol, const QDateTime& zaman) {
    QFile f(yol);
    // ReadWrite keeps the content; WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << yol.toStdString();
    ASSERT_TRUE(f.setFileTime(zaman, QFileDevice::FileModificationTime));
}

void yabanci_kilit(const QString& belge) {
    dosya_yaz(dosya::kilit_yolu(belge),
              QByteArray::fromStdString(nlohmann::ordered_json{{"bicim", "zembra-kilit-1"},
                                                               {"kullanici", "tekniker"},
                                                               {"bilgisayar", "BASKA-PC"},
                                                               {"pid", 0},
                                                               {"basladi", "2024-03-05T14:07:09+03:00"},
                                                               {"surum", "0.1.2"},
                                                               {"kimlik", "0123456789abcdef0123456789abcdef"}}
                                            .dump() +
                                        "\n"));
}

QStringList gecici_kitaplar(const QString& hedef) {
    const QFileInfo h(hedef);
    QStringList adlar;
    // Without Hidden, names that begin with a dot would not be listed on Unix.
    for (const QString& ad : h.dir().entryList(QDir::Files | QDir::Hidden))
        if (excel::ic::gecici_adi_mi(ad, h.fileName())) adlar << h.dir().filePath(ad);
    return adlar;
}

}  // namespace zm::test

namespace zm::test {

void AcikTasimaYok::uzerine_tasi(const QString& kaynak, const QString& hedef) {
    ++tasinan;
    // The links under /proc/self/fd show resolved paths, so both names are made canonical before
    // comparing. A target that does not exist yet gives an empty h, and then only the source is
    // checked.
    const QString k = QFileInfo(kaynak).canonicalFilePath(), h = QFileInfo(hedef).canonicalFilePath();
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString acik = fd.symLinkTarget();
        EXPECT_TRUE(acik != k && (h.isEmpty() || acik != h)) << acik.toStdString() << " açıkken yerine konuyor";
    }
    Islemler::uzerine_tasi(kaynak, hedef);
}

}  // namespace zm::test
