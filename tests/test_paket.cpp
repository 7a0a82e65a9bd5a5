/*
 * Pins down the program's constants and checks the icon file that is deployed with them. The
 * names, version and build flag are compared directly, while the icon is followed from its path to
 * its bytes: the path must not depend on the working directory, and the file it leads to is then
 * parsed by hand as an icon directory.
 */
#include "zm/temel/paket.h"

#include "destek/dosya.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(Paket, Sabitler) {
    EXPECT_EQ(zm::AD, u"VELORA ZEMBRA"_s);
    EXPECT_EQ(zm::TEKNIK_AD, u"VeloraZembra"_s);
    EXPECT_FALSE(zm::TEKNIK_AD.contains(u' '));
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(zm::SURUM).hasMatch());
#ifdef ZM_DERLENMIS
    EXPECT_TRUE(zm::DERLENMIS);
#else
    EXPECT_FALSE(zm::DERLENMIS);
#endif
}

TEST(Paket, SimgeMutlakYolCalismaKlasorundenBagimsiz) {
    const QString once = zm::SIMGE;
    // The directory belongs to the whole process, so it is put back for the tests that follow.
    const QString eski = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo(zm::SIMGE).isAbsolute());
    EXPECT_EQ(zm::SIMGE, once);
    QDir::setCurrent(eski);
    EXPECT_TRUE(zm::SIMGE.endsWith(u"/zm/simge/zembra.ico"_s));
}

// The icon file's directory: at least one image of at most 16 and one of at least 256 pixels.
TEST(Paket, SimgeBoyutlari) {
    const QByteArray ico = zm::test::dosya_oku(zm::SIMGE);
    ASSERT_GE(ico.size(), 6);
    const auto* p = reinterpret_cast<const uchar*>(ico.constData());
    ASSERT_EQ(qFromLittleEndian<quint16>(p + 2), 1);  // an icon, not a cursor
    const int sayi = qFromLittleEndian<quint16>(p + 4);
    // Six header bytes and sixteen per entry must be there before the loop reads them.
    ASSERT_GE(ico.size(), 6 + 16 * sayi);
    std::vector<int> boyutlar;
    for (int i = 0; i < sayi; ++i) {
        const uchar* giris = p + 6 + 16 * i;
        // A size byte cannot hold 256, so the format writes it as 0.
        const int en = giris[0] == 0 ? 256 : giris[0];
        const int boy = giris[1] == 0 ? 256 : giris[1];
        EXPECT_EQ(en, boy);
        EXPECT_EQ(qFromLittleEndian<quint16>(giris + 6), 32);
        const quint32 uzunluk = qFromLittleEndian<quint32>(giris + 8);
        const quint32 konum = qFromLittleEndian<quint32>(giris + 12);
        // Widened first, so a huge offset plus length cannot wrap round and pass.
        EXPECT_LE(qint64(konum) + uzunluk, ico.size());
        boyutlar.push_back(en);
    }
    ASSERT_FALSE(boyutlar.empty());
    EXPECT_LE(*std::min_element(boyutlar.begin(), boyutlar.end()), 16);
    EXPECT_GE(*std::max_element(boyutlar.begin(), boyutlar.end()), 256);
}

}  // namespace
