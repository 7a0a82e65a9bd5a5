// Finding and loading the sibling modules' plug-ins: paths from the environment, missing and
// broken files, reuse and reloading.

#include "destek/dosya.h"
#include "destek/ortam.h"
#include "zm/kardes/esdeger_bag.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/kardes/kardes.h"
#include "zm/kardes/kod_bag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using zm::test::OrtamDegiskeni;

namespace {

struct Bag {
    const char* degisken;
    QString (*yol)();
};
const Bag BAGLAR[] = {{"VL_ZEMBRA_EZL", zm::ezl_bag::yol},
                      {"VL_ZEMBRA_KOD", zm::kod_bag::yol},
                      {"VL_ZEMBRA_ESDEGER", zm::esdeger_bag::yol}};

// The plug-in the build wrote into veri/, found with the variable unset.
QString gelistirme_yolu(const Bag& bag) {
    OrtamDegiskeni bos(bag.degisken, std::nullopt);
    return bag.yol();
}

void kopyala(const QString& kaynak, const QString& hedef) {
    QFile::remove(hedef);
    ASSERT_TRUE(QFile::copy(kaynak, hedef)) << hedef.toStdString();
}

TEST(KardesYolu, DegiskenBosKalirsaGelistirmeYolu) {
    for (const Bag& bag : BAGLAR) {
        SCOPED_TRACE(bag.degisken);
        const QString gelistirme = gelistirme_yolu(bag);
        EXPECT_TRUE(QFileInfo(gelistirme).isFile()) << gelistirme.toStdString();
        EXPECT_TRUE(QFileInfo(gelistirme).absolutePath().endsWith(u"/veri"_s));

        struct Durum {
            std::optional<QByteArray> deger;
            QString beklenen;
        };
        const Durum durumlar[] = {
            {std::nullopt, gelistirme}, {QByteArray(), gelistirme},     // empty counts as unset
            {"   ", u"   "_s},                                          // blanks are a path
            {"yok", u"yok"_s},          {" /a/b.so ", u" /a/b.so "_s},  // taken unchanged
        };
        for (const Durum& d : durumlar) {
            OrtamDegiskeni ortam(bag.degisken, d.deger);
            EXPECT_EQ(bag.yol(), d.beklenen);  // read afresh on every call
        }
    }
}

TEST(KardesYolu, KurulumKlasoruUygulamaNesnesindenOnceDeProgramin) {
    // This suite creates no QCoreApplication: the installed program asks before its own exists.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
#ifdef Q_OS_WIN
    wchar_t program[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const QString beklenen = QFileInfo(QString::fromWCharArray(program)).absolutePath() + u"/veri"_s;
#else
    const QString beklenen = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath() + u"/veri"_s;
#endif
    EXPECT_EQ(zm::kardes::program_veri_klasoru(), beklenen);
}

TEST(KardesYukleyici, SozlesmedeEksikAdVeYanlisArayuzReddedilir) {
    const QString ezl = gelistirme_yolu(BAGLAR[0]);
    try {
        zm::kardes::yukle<zm::EzlDogrulayici>(ezl, zm::ezl_bag::SOZLESME + QStringList{u"yeni_ad"_s});
        FAIL() << "eksik ad kabul edildi";
    } catch (const zm::YuklemeHatasi& h) {
        EXPECT_EQ(h.mesaj(), ezl + u": sözleşmedeki adlar eksik: yeni_ad"_s);
    }
    try {
        zm::kardes::yukle<zm::KodMotoru>(ezl, zm::kod_bag::SOZLESME);
        FAIL() << "yanlış arayüz kabul edildi";
    } catch (const zm::YuklemeHatasi& h) {
        EXPECT_TRUE(h.mesaj().contains(u"beklenen arayüz tr.velora.zembra.KodMotoru/1"_s)) << h.what();
    }
}

// The validator is loaded once per process: this test alone loads it here.
TEST(EzlBag, EksikVeBozukDosyaSonraOnarilinca) {
    QTemporaryDir klasor;
    const QString gercek = gelistirme_yolu(BAGLAR[0]);
    QString yol = klasor.filePath(QFileInfo(gercek).fileName());
    OrtamDegiskeni ortam("VL_ZEMBRA_EZL", yol.toUtf8());

    try {
        zm::ezl_bag::modul();
        FAIL() << "eksik dosya";
    } catch (const zm::DosyaYokHatasi& h) {
        EXPECT_EQ(h.mesaj(), u"ezl-1 doğrulayıcısı bulunamadı: "_s + yol);
    }
    ortam.ata("   ");
    try {
        zm::ezl_bag::modul();
        FAIL() << "boşluklar bir dosya değil";
    } catch (const zm::DosyaYokHatasi& h) {
        EXPECT_EQ(h.mesaj(), u"ezl-1 doğrulayıcısı bulunamadı:    "_s);
    }

    ortam.ata(yol.toUtf8());
    zm::test::dosya_yaz(yol, "bu bir eklenti değil");
    EXPECT_THROW(zm::ezl_bag::modul(), zm::YuklemeHatasi);
    // The engine's plug-in in the validator's place: refused by its interface, nothing loaded.
    kopyala(gelistirme_yolu(BAGLAR[1]), yol);
    EXPECT_THROW(zm::ezl_bag::modul(), zm::YuklemeHatasi);

    // The validator's metadata and another object: refused once loaded. Windows unloads the library,
    // so that the file can be mended and loaded in this process; Linux keeps such a plug-in loaded
    // until the process ends, and the refusal says so.
    kopyala(QStringLiteral(ZM_YANLIS_EZL), yol);
    const QString arayuz = yol + u": eklenti tr.velora.zembra.EzlDogrulayici/1 arayüzünü sunmuyor"_s;
#ifdef Q_OS_WIN
    const QString beklenen = arayuz;
#else
    const QString beklenen = arayuz + u"; kütüphane bellekte kaldı: dosya düzeltilse de program yeniden başlatılmalı"_s;
#endif
    for (int deneme = 0; deneme < 2; ++deneme) {
        try {
            zm::ezl_bag::modul();
            FAIL() << "yanlış nesne kabul edildi";
        } catch (const zm::YuklemeHatasi& h) {
            EXPECT_EQ(h.mesaj().toStdString(), beklenen.toStdString());
        }
    }
#ifndef Q_OS_WIN
    kopyala(gercek, yol);
    EXPECT_THROW(zm::ezl_bag::modul(), zm::YuklemeHatasi);  // still the library in memory
    yol = klasor.filePath(u"onarilmis/"_s + QFileInfo(gercek).fileName());
    QDir().mkpath(QFileInfo(yol).absolutePath());
    ortam.ata(yol.toUtf8());
#endif

    kopyala(gercek, yol);
    const zm::EzlDogrulayici& dogrulayici = zm::ezl_bag::modul();
    EXPECT_EQ(dogrulayici.ZEMBRA_YOLU(), yol);
    EXPECT_EQ(dogrulayici.BICIM(), u"ezl-1"_s);

    // Kept for the run whatever the variable says later.
    ortam.ata("yok");
    EXPECT_EQ(&zm::ezl_bag::modul(), &dogrulayici);
    EXPECT_EQ(zm::ezl_bag::modul().ZEMBRA_YOLU(), yol);
}

TEST(KodBag, YolDegisinceYenidenYuklenir) {
    QTemporaryDir klasor;
    const QString gercek = gelistirme_yolu(BAGLAR[1]);
    const QString ad = QFileInfo(gercek).fileName();
    const QString a = klasor.filePath(u"a/"_s + ad), b = klasor.filePath(u"b/"_s + ad);
    zm::test::dosya_yaz(a, "bozuk");
    OrtamDegiskeni ortam("VL_ZEMBRA_KOD", a.toUtf8());

    EXPECT_THROW(zm::kod_bag::modul(), zm::YuklemeHatasi);
    kopyala(gercek, a);
    const zm::KodMotoru& ilk = zm::kod_bag::modul();  // mended in the same process
    EXPECT_EQ(ilk.ZEMBRA_YOLU(), a);
    EXPECT_EQ(&zm::kod_bag::modul(), &ilk);

    ortam.ata(b.toUtf8());
    try {
        zm::kod_bag::modul();
        FAIL() << "eksik motor";
    } catch (const zm::DosyaYokHatasi& h) {
        EXPECT_EQ(h.mesaj(), u"LUMIKAR kod şeması motoru bulunamadı: "_s + b);
    }
    QDir().mkpath(QFileInfo(b).absolutePath());
    kopyala(gercek, b);
    const zm::KodMotoru& ikinci = zm::kod_bag::modul();
    EXPECT_NE(&ikinci, &ilk);
    EXPECT_EQ(ikinci.ZEMBRA_YOLU(), b);
    // The engine a caller still holds stays usable.
    EXPECT_EQ(ilk.Sema(nullptr)->seviye(u"9999-0001-00-00-000"_s), u"Proje"_s);
}

TEST(EsdegerBag, YokVeBulunamayanDosyaModulsuzdur) {
    for (const char* deger : {"yok", "   ", "/olmayan/klasor/malzeme_esdeger.so"}) {
        SCOPED_TRACE(deger);
        OrtamDegiskeni ortam("VL_ZEMBRA_ESDEGER", QByteArray(deger));
        EXPECT_EQ(zm::esdeger_bag::modul(), nullptr);
        EXPECT_EQ(zm::esdeger_bag::esle(u"X5CrNi18-10"_s, {u"1.4301"_s}), std::nullopt);
    }
    OrtamDegiskeni ortam("VL_ZEMBRA_ESDEGER", QByteArray());
    const zm::MalzemeEsdeger* esdeger = zm::esdeger_bag::modul();
    ASSERT_NE(esdeger, nullptr);
    EXPECT_EQ(esdeger->ZEMBRA_YOLU(), zm::esdeger_bag::yol());
    EXPECT_EQ(zm::esdeger_bag::esle(u"X5CrNi18-10"_s, {u"S235JR"_s, u"1.4301"_s}), u"1.4301"_s);

    // Switched off again, then back: the module loaded from that path is found again.
    ortam.ata("yok");
    EXPECT_EQ(zm::esdeger_bag::modul(), nullptr);
    ortam.ata(QByteArray());
    EXPECT_EQ(zm::esdeger_bag::modul(), esdeger);
}

}  // namespace
