// The platform seam on the file system itself: the same cases hold on Linux and, under wine or on
// Windows, for the Windows file layer.
#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"
#include "zm/dosya/sistem_ic.h"
#include "zm/dosya/sistem_kutuphane.h"

#include "destek/dosya.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using zm::test::dosya_oku;
using zm::test::dosya_yaz;

namespace {

class Sistem : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString yol(const QString& ad) const { return tmp.filePath(ad); }
    QStringList icindekiler(const QString& klasor) const {
        return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

// A folder with Turkish letters whose file paths pass 260 characters.
QString uzun_turkce_klasor(const QString& kok) {
    QString klasor = kok;
    for (int i = 0; i < 6; ++i) klasor += u"/Şığ Çözüm İşleri %1 ağaç köprüsü ölçü"_s.arg(i);
    return klasor;
}

// Windows keeps a file that is open anywhere in place (below: BaskaProgramdaAcikHedef...).
#ifndef Q_OS_WIN
TEST_F(Sistem, HedefBaskaBirOkuyucudaAcikkenYerineYazilir) {
    const QString belge = yol(u"Fiyatlar.katalog.json"_s);
    dosya_yaz(belge, "eski");
    // Our own readers share the file: a colleague's save goes through while we read it.
    zm::sistem::Okuyucu okuyucu(belge);
    zm::dosya::atomik_yaz(belge, "yeni içerik");
    EXPECT_EQ(dosya_oku(belge), QByteArray("yeni içerik"));
    EXPECT_EQ(okuyucu.oku(100), QByteArray("eski"));
    EXPECT_EQ(icindekiler(tmp.path()), QStringList{u"Fiyatlar.katalog.json"_s});
}
#endif

TEST_F(Sistem, YerDegistirmemeTasimasiVarOlaniKorur) {
    const QString kaynak = yol(u"kaynak"_s), hedef = yol(u"~$hedef.kilit"_s);
    dosya_yaz(kaynak, "taşınan");
    dosya_yaz(hedef, "duran");
    try {
        zm::sistem::islemler().tasi(kaynak, hedef);
        FAIL() << "var olan adın üzerine taşındı";
    } catch (const zm::DosyaHatasi& e) {
        EXPECT_EQ(e.neden(), zm::sistem::hata_nedeni(EEXIST));
    }
    EXPECT_EQ(dosya_oku(kaynak), QByteArray("taşınan"));
    EXPECT_EQ(dosya_oku(hedef), QByteArray("duran"));

    zm::sistem::islemler().sil(hedef);
    zm::sistem::islemler().tasi(kaynak, hedef);
    EXPECT_FALSE(QFile::exists(kaynak));
    EXPECT_EQ(dosya_oku(hedef), QByteArray("taşınan"));
}

TEST_F(Sistem, KayittanSonrakiParmakIziDosyaylaUyar) {
    const QString belge = yol(u"Proje.zembra.json"_s);
    const zm::dosya::Iz iz = zm::dosya::json_yaz(belge, nlohmann::ordered_json{{"a", 1}});
    const zm::sistem::Durum d = zm::sistem::durum(belge);
    EXPECT_EQ(iz.boy, d.boy);
    EXPECT_EQ(iz.zaman, d.zaman);
    EXPECT_FALSE(iz.degisti_mi(belge));
    // A refresh moves the time but keeps the content: unchanged, at the cost of one hash.
    zm::sistem::islemler().dokun(belge);
    EXPECT_FALSE(iz.degisti_mi(belge));
    dosya_yaz(belge, "{}\n");
    EXPECT_TRUE(iz.degisti_mi(belge));
}

TEST_F(Sistem, TurkceVeUzunYollardaHerIslem) {
    const QString klasor = uzun_turkce_klasor(tmp.path());
    const QString belge = klasor + u"/Ortak Fiyatlar Şığ.katalog.json"_s;
    ASSERT_GT(QDir::toNativeSeparators(belge).size(), 260);
    zm::dosya::atomik_yaz(belge, "içerik");  // makes the missing folders too
    EXPECT_EQ(zm::sistem::tumunu_oku(belge), QByteArray("içerik"));
    EXPECT_EQ(zm::sistem::durum(belge).boy, 7);
    EXPECT_EQ(zm::dosya::sha256(belge), zm::dosya::Iz(belge).sha);
    const QString kilit = klasor + u"/~$Ortak Fiyatlar Şığ.katalog.json.kilit"_s;
    const auto fd = zm::sistem::islemler().yeni(kilit);
    ASSERT_TRUE(fd);
    zm::sistem::islemler().kapat(*fd, kilit);
    EXPECT_FALSE(zm::sistem::islemler().yeni(kilit));
    zm::sistem::gizle(kilit);
    zm::sistem::islemler().dokun(kilit);
    zm::sistem::islemler().tasi(kilit, kilit + u".devir"_s);
    zm::sistem::islemler().sil(kilit + u".devir"_s);
    EXPECT_EQ(icindekiler(klasor), QStringList{u"Ortak Fiyatlar Şığ.katalog.json"_s});
}

TEST_F(Sistem, HatalarTurkceNedenleriyle) {
    const QString yok = yol(u"yok/dosya.json"_s);
    EXPECT_THROW(zm::sistem::durum(yok), zm::DosyaYokHatasi);
    EXPECT_THROW(zm::sistem::tumunu_oku(yok), zm::DosyaYokHatasi);
    EXPECT_THROW(zm::sistem::Okuyucu{yok}, zm::DosyaYokHatasi);
    try {
        zm::sistem::tumunu_oku(tmp.path());
        FAIL() << "klasör okundu";
    } catch (const zm::DosyaHatasi& e) {
        EXPECT_EQ(e.neden(), zm::sistem::hata_nedeni(EISDIR));
    }
    dosya_yaz(yol(u"dosya"_s), "x");
    EXPECT_THROW(zm::sistem::klasor_kur(yol(u"dosya"_s)), zm::DosyaHatasi);
    zm::sistem::klasor_kur(tmp.path());  // an existing folder is no error
}

// A refusal is told by its kind, never by the words of its reason: the seam sets the kind from the
// error number, and a save that names the document instead of its temporary file keeps it.
TEST_F(Sistem, ReddinTuruHatadaKalir) {
    using Tur = zm::DosyaHatasi::Tur;
    const struct {
        int no;
        Tur tur;
    } durumlar[] = {{EACCES, Tur::izin_reddi},
                    {EPERM, Tur::izin_reddi},
                    {ENOSPC, Tur::diger},
                    {EROFS, Tur::diger},
                    {ENOENT, Tur::diger}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.no);
        try {
            zm::sistem::ic::firlat(u"a.json"_s, d.no);
        } catch (const zm::DosyaHatasi& e) {
            EXPECT_EQ(e.tur(), d.tur);
            EXPECT_EQ(e.neden(), zm::sistem::hata_nedeni(d.no));
        }
    }
    EXPECT_EQ(zm::DosyaHatasi(u"a.json"_s, zm::sistem::hata_nedeni(EACCES)).tur(), Tur::diger);

    struct Reddeden : zm::sistem::Islemler {
        void uzerine_tasi(const QString& kaynak, const QString&) override { zm::sistem::ic::firlat(kaynak, EACCES); }
    } reddeden;
    const QString belge = yol(u"Fiyatlar.katalog.json"_s);
    const zm::sistem::IslemlerYerine yerine(reddeden);
    try {
        zm::dosya::atomik_yaz(belge, "yeni");
        FAIL() << "reddedilen kayıt geçti";
    } catch (const zm::DosyaHatasi& e) {
        EXPECT_EQ(QDir::fromNativeSeparators(e.yol()), belge);  // native separators on Windows
        EXPECT_EQ(e.tur(), Tur::izin_reddi);
    }
}

// Worker threads (the workbook export, the parallel project loads) match patterns and end; with
// mingw's thread_local storage that crashed now and then as the thread ended.
TEST(IsParcacigi, DesenEslestirenIsParcaciklariTemizBiter) {
    static const QRegularExpression desen(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"_s);
    for (int tur = 0; tur < 20; ++tur) {
        std::vector<std::thread> isler;
        for (int i = 0; i < 4; ++i) isler.emplace_back([] { EXPECT_TRUE(desen.match(u"2026-12-17"_s).hasMatch()); });
        for (auto& is : isler) is.join();
    }
}

#ifdef Q_OS_WIN

std::wstring genis(const QString& yol) { return QDir::toNativeSeparators(yol).toStdWString(); }

// Held the way Excel holds an open workbook: others may read it, nobody may replace or delete it.
struct BaskaProgram {
    HANDLE h;
    explicit BaskaProgram(const QString& yol, DWORD paylasim = FILE_SHARE_READ)
        : h(::CreateFileW(genis(yol).c_str(), GENERIC_READ, paylasim, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~BaskaProgram() { ::CloseHandle(h); }
};

TEST_F(Sistem, BaskaProgramdaAcikHedefEskiHaliyleKalir) {
    const QString belge = yol(u"Açık Kitap.xlsx"_s);
    dosya_yaz(belge, "eski");
    BaskaProgram excel(belge);
    ASSERT_NE(excel.h, INVALID_HANDLE_VALUE);
    try {
        zm::dosya::atomik_yaz(belge, "yeni");
        FAIL() << "açık dosyanın yerine yazıldı";
    } catch (const zm::DosyaHatasi& e) {
        EXPECT_EQ(e.tur(), zm::DosyaHatasi::Tur::izin_reddi) << e.neden().toStdString();
    }
    EXPECT_EQ(zm::sistem::tumunu_oku(belge), QByteArray("eski"));
    EXPECT_EQ(icindekiler(tmp.path()), QStringList{u"Açık Kitap.xlsx"_s});
}

TEST_F(Sistem, YazilanGeciciDosyayiBaskasiOkuyabilir) {
    const QString gecici = yol(u".zembra_x.tmp"_s);
    const auto fd = zm::sistem::islemler().yeni(gecici);
    ASSERT_TRUE(fd);
    zm::sistem::islemler().yaz(*fd, "satır\r\nikinci\n", gecici);
    zm::sistem::islemler().diske_yaz(*fd, gecici);
    {
        BaskaProgram okuyan(gecici, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_NE(okuyan.h, INVALID_HANDLE_VALUE);
    }
    zm::sistem::islemler().kapat(*fd, gecici);
    // Bytes as written: no text mode adds or drops a carriage return.
    EXPECT_EQ(zm::sistem::tumunu_oku(gecici), QByteArray("satır\r\nikinci\n"));
}

TEST_F(Sistem, KutuphaneYoluGenisAdinUtf8Bicimi) {
    const QString belge = uzun_turkce_klasor(tmp.path()) + u"/Kitap.xlsx"_s;
    const QString ad = QString::fromUtf8(zm::sistem::kutuphane_yolu(belge));
    EXPECT_TRUE(ad.startsWith(u"\\\\?\\"_s)) << ad.toStdString();
    EXPECT_TRUE(ad.endsWith(QDir::toNativeSeparators(belge.mid(2)))) << ad.toStdString();
}

#endif

}  // namespace
