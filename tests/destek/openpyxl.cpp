/*
 * Runs a Python script that writes fixture workbooks or prints a workbook's cells as JSON lines,
 * and gathers the same kind of map from our own reader for comparison. Each process goes through
 * calistir. The interpreter is looked up once in python_yolu, and the functions that need it
 * dereference the result unchecked, so a test has to pass ZM_OPENPYXL_GEREKIR before calling them.
 */
#include "destek/openpyxl.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zm::test {
namespace {

const QString ARAC = QStringLiteral(ZM_KAYNAK_KOK "/tests/destek/openpyxl_arac.py");

// Standard output of the tool, or none with what it printed in `hata`.
std::optional<QByteArray> calistir(const QString& python, const QStringList& argumanlar, QString* hata = nullptr) {
    QProcess islem;
    islem.start(python, argumanlar);
    // False also when the program could not be started, so a missing interpreter ends on the same
    // path as one that runs past two minutes.
    const bool bitti = islem.waitForFinished(120'000);
    if (!bitti) islem.kill();
    if (!bitti || islem.exitStatus() != QProcess::NormalExit || islem.exitCode() != 0) {
        if (hata) *hata = QString::fromUtf8(islem.readAllStandardError());
        return std::nullopt;
    }
    return islem.readAllStandardOutput();
}

}  // namespace

std::optional<QString> python_yolu() {
    // The distribution's python holds the Debian modules even where another python3 comes first.
    static const std::optional<QString> yol = []() -> std::optional<QString> {
        for (const QString& aday : {u"/usr/bin/python3"_s, QStandardPaths::findExecutable(u"python3"_s)}) {
            // The import is the probe: an interpreter lacking either module exits with an error
            // and the next candidate is tried. The outcome, even none, is kept for the whole
            // process.
            if (!aday.isEmpty() && calistir(aday, {u"-c"_s, u"import openpyxl, xlsxwriter"_s})) return aday;
        }
        return std::nullopt;
    }();
    return yol;
}

void python_kitabi_yaz(const QString& yazici, const QString& yol) {
    QString hata;
    ASSERT_TRUE(calistir(*python_yolu(), {ARAC, yazici, yol}, &hata)) << hata.toStdString();
}

Hucreler openpyxl_okur(const QString& yol) {
    QString hata;
    const auto cikti = calistir(*python_yolu(), {ARAC, u"oku"_s, yol}, &hata);
    EXPECT_TRUE(cikti) << hata.toStdString();
    Hucreler hucreler;
    if (!cikti) return hucreler;
    for (const QByteArray& satir : cikti->split('\n')) {
        if (satir.isEmpty()) continue;
        // A line is [sheet, row, column, kind, value], the value as text. Kind "s" counts
        // milliseconds from midnight, so 3600000 becomes 01:00.
        const QJsonArray a = QJsonDocument::fromJson(satir).array();
        const QString tur = a[3].toString(), deger = a[4].toString();
        xlsx::Hucre h;
        if (tur == u"m")
            h = deger;
        else if (tur == u"t")
            h = deger.toLongLong();
        else if (tur == u"k")
            h = deger.toDouble();
        else if (tur == u"b")
            h = deger == u"1";
        else if (tur == u"s")
            h = QTime::fromMSecsSinceStartOfDay(deger.toInt());
        else {
            // Read in UTC and rebuilt from its date and time, so the machine's time zone does not
            // shift the clock reading: 0 gives 1970-01-01 00:00.
            const QDateTime utc = QDateTime::fromMSecsSinceEpoch(deger.toLongLong(), Qt::UTC);
            h = QDateTime(utc.date(), utc.time());
        }
        hucreler[{a[0].toInt(), a[1].toInt(), a[2].toInt()}] = h;
    }
    return hucreler;
}

Hucreler biz_okuruz(const QString& yol) {
    const xlsx::Okuyucu okuyucu(yol);
    Hucreler hucreler;
    for (qsizetype s = 0; s < okuyucu.sayfa_adlari().size(); ++s) {
        const auto satirlar = okuyucu.satirlar(s);
        for (qsizetype r = 0; r < satirlar.size(); ++r)
            satirlar[r].dolu([&](qsizetype c, const zm::xlsx::Hucre& h) {
                // Rows and columns count from 0 here but from 1 in the keys; the sheet stays at 0.
                if (!h.bos_mu()) hucreler[{static_cast<int>(s), static_cast<int>(r) + 1, static_cast<int>(c) + 1}] = h;
            });
    }
    return hucreler;
}

}  // namespace zm::test
