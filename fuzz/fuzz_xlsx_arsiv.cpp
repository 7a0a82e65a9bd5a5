// A zip archive: its members read and the archive written anew with one member replaced.

#include "fuzz/destek.h"
#include "zm/xlsx/xlsx.h"

#include <map>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"arsiv.zip"_s);
    zm::fuzz::oku([&] {
        const zm::xlsx::Arsiv arsiv(yol);
        const QStringList uyeler = arsiv.uyeler();
        for (const QString& ad : uyeler) arsiv.oku(ad);
        std::map<QString, QByteArray> yeni;
        if (!uyeler.isEmpty()) yeni.emplace(uyeler.first(), QByteArray("yeni"));
        arsiv.yeniden_yaz(zm::fuzz::gecici_yol(u"yeni.zip"_s), yeni);
    });
    return 0;
}
