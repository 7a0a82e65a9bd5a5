// The entry of a fuzz target in the ordinary build: replays every file of the folders (or the
// files) given, in name order, so a test runs the whole corpus under the build's sanitizers.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy);

int main(int argc, char** argv) {
    QStringList dosyalar;
    for (int i = 1; i < argc; ++i) {
        const QString yol = QFile::decodeName(argv[i]);
        if (QFileInfo(yol).isDir()) {
            const QDir klasor(yol);
            for (const QString& ad : klasor.entryList(QDir::Files, QDir::Name)) dosyalar << klasor.filePath(ad);
        } else {
            dosyalar << yol;
        }
    }
    if (dosyalar.isEmpty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    for (const QString& yol : dosyalar) {
        QFile f(yol);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(yol));
            return 1;
        }
        const QByteArray bayt = f.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(QFileInfo(yol).fileName()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bayt.constData()),
                               static_cast<std::size_t>(bayt.size()));
    }
    std::printf("%lld inputs replayed\n", static_cast<long long>(dosyalar.size()));
    return 0;
}
