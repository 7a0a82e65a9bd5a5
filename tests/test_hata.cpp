/*
 * Checks that the error types carry their text unchanged as UTF-8, can be caught by their base
 * types, and build their messages from their parts.
 */
#include "zm/temel/hata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Hata, MesajUtf8OlarakTasinir) {
    const zm::SayiHatasi h(u"sayı okunamadı: \"x\""_s);
    EXPECT_STREQ(h.what(), "sayı okunamadı: \"x\"");
    EXPECT_EQ(h.mesaj(), u"sayı okunamadı: \"x\""_s);
}

TEST(Hata, TurlerYakalanabilir) {
    EXPECT_THROW(throw zm::SayiHatasi(u"x"_s), zm::DegerHatasi);
    EXPECT_THROW(throw zm::PlanHatasi(u"x"_s), zm::DegerHatasi);
    EXPECT_THROW(throw zm::DosyaYokHatasi(u"/a"_s, u"yok"_s), zm::DosyaHatasi);
}

TEST(Hata, DosyaHatasiYoluVeNedeniTutar) {
    const zm::DosyaHatasi h(u"/tmp/a.json"_s, u"izin yok"_s);
    // The message is path, colon and reason; neden() gives the reason alone.
    EXPECT_EQ(h.mesaj(), u"/tmp/a.json: izin yok"_s);
    EXPECT_EQ(h.neden(), u"izin yok"_s);
}

TEST(Hata, AcmaHatasiHepsiniTasir) {
    const zm::AcmaHatasi h({u"a"_s, u"b"_s});
    EXPECT_EQ(h.hatalar().size(), 2);
    // The separate errors are joined by line feeds.
    EXPECT_EQ(h.mesaj(), u"a\nb"_s);
}
