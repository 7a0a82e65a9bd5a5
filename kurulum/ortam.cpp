#include "kurulum/ortam.h"

#include "zm/dosya.h"
#include "zm/sistem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {
// A record file holds one line of text; anything near this size is no record file.
constexpr std::int64_t KAYNAK_SINIRI = 64 * 1024;
}  // namespace

pencere::AnaPencere& Ortam::pencere() const {
    if (!p) throw std::out_of_range("KeyError: 'p'");
    return *p;
}

QString kopya_ozeti(const QString& modul_yolu, const QString& kaynak, const QString& ad) {
    const QString kayit_yolu = QFileInfo(modul_yolu).absoluteDir().filePath(kaynak);
    const QString metin = QString::fromUtf8(sistem::tumunu_oku(kayit_yolu, KAYNAK_SINIRI));
    const qsizetype yer = metin.indexOf(u"sha256 "_s);
    const QStringList sozcukler =
        yer < 0 ? QStringList() : metin.mid(yer + 7).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (sozcukler.isEmpty()) throw std::out_of_range((kayit_yolu + u": \"sha256 \" ardından özet yok"_s).toStdString());
    const QString kayitli = sozcukler.first();
    const QString hesaplanan = dosya::sha256(modul_yolu);
    if (hesaplanan != kayitli)
        throw DenetimHatasi(
            (ad + u" kopyası bozuk: "_s + hesaplanan.left(12) + u" ≠ "_s + kayitli.left(12)).toStdString());
    return hesaplanan.left(12);
}

void sozlesme_denetle(const QString& modul_yolu, const QStringList& sozlesme) {
    const QJsonArray adlar = QPluginLoader(QFileInfo(modul_yolu).absoluteFilePath())
                                 .metaData()
                                 .value(u"MetaData"_s)
                                 .toObject()
                                 .value(u"sozlesme"_s)
                                 .toArray();
    for (const QString& ad : sozlesme)
        if (!adlar.contains(ad)) throw DenetimHatasi("");
}

}  // namespace zm::kurulum
