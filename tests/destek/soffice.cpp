#include "destek/soffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace zm::test {

std::optional<QString> soffice_yolu() {
    const QString yol = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (yol.isEmpty()) return std::nullopt;
    return yol;
}

std::optional<QString> soffice_donustur(const QString& girdi, const QString& hedef_klasor, const QString& bicim,
                                        QString* hata) {
    const auto program = soffice_yolu();
    if (!program) {
        if (hata) *hata = QStringLiteral("soffice yok");
        return std::nullopt;
    }
    QDir().mkpath(hedef_klasor);
    const QString uzanti = bicim.section(QLatin1Char(':'), 0, 0);
    const QString hedef = QDir(hedef_klasor).filePath(QFileInfo(girdi).completeBaseName() + QLatin1Char('.') + uzanti);
    // LibreOffice now and then aborts while it sets up a fresh profile on a loaded machine
    // ("Fatal exception: Signal 6"); that is no verdict on the file, so it is started again.
    QString cikti;
    for (int deneme = 0; deneme < 3; ++deneme) {
        QTemporaryDir profil;
        QProcess islem;
        islem.setProcessChannelMode(QProcess::MergedChannels);
        islem.start(*program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil.path()).toString(),
                               QStringLiteral("--headless"), QStringLiteral("--norestore"),
                               QStringLiteral("--convert-to"), bicim, QStringLiteral("--outdir"), hedef_klasor, girdi});
        // A cold start of LibreOffice under a loaded machine can take a while.
        const bool bitti = islem.waitForFinished(180'000);
        cikti = QString::fromUtf8(islem.readAll());
        if (!bitti) islem.kill();
        if (bitti && islem.exitCode() == 0 && QFileInfo(hedef).isFile()) return hedef;
        if (!cikti.contains(QStringLiteral("Fatal exception"))) break;
    }
    if (hata) *hata = cikti;
    return std::nullopt;
}

}  // namespace zm::test
