// Every reader of outside files against hostile input: nesting deeper than a small stack can walk,
// numbers beyond range, files too large, and things that are no file. Run on a thread with the
// 1 MiB stack Windows gives a program's main thread.

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/dosya/kilit.h"
#include "zm/levha/levha.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/dosya/sistem.h"

#include "destek/dosya.h"
#include "fuzz/destek.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct Okuyucu {
    const char* ad;
    QString dosya;
    std::function<void(const QString&)> ac;
};

const Okuyucu OKUYUCULAR[] = {
    {"JSON belgesi", u"belge.json"_s, [](const QString& y) { zm::dosya::json_oku(y); }},
    {"katalog", u"fiyat.katalog.json"_s, [](const QString& y) { zm::katalog::Katalog::ac(y); }},
    {"maliyet dosyası", u"proje.zembra.json"_s, [](const QString& y) { zm::maliyet::MaliyetDosyasi::ac(y); }},
    {"levha planı", u"liste.levha.json"_s, [](const QString& y) { zm::levha::ac(y); }},
    {"ezl-1 listesi", u"liste.ezl.json"_s, [](const QString& y) { zm::liste::ezl_ac(y); }},
    {"CSV listesi", u"liste.csv"_s, [](const QString& y) { zm::liste::csv_ac(y); }},
};

struct Girdi {
    const char* ad;
    std::function<void(const QString&)> yaz;
    QString neden;  // part of every reader's refusal
    bool csv_de = true;  // a CSV list holds no nesting or JSON numbers
};

const Girdi GIRDILER[] = {
    {"60.000 düzey iç içe dizi", [](const QString& y) { zm::test::dosya_yaz(y, QByteArray(60000, '[')); },
     u"100 düzeyden derin iç içe"_s, false},
    {"iç içe nesneler, sonu kapalı",
     [](const QString& y) {
         QByteArray b;
         for (int i = 0; i < 20000; ++i) b += "{\"a\":";
         b += "1" + QByteArray(20000, '}');
         zm::test::dosya_yaz(y, b);
     },
     u"100 düzeyden derin iç içe"_s, false},
    {"double sınırını aşan sayı", [](const QString& y) { zm::test::dosya_yaz(y, R"({"bicim": 1e400})"); },
     u"\"1e400\" çok büyük"_s, false},
    {"400 basamaklı tamsayı",
     [](const QString& y) { zm::test::dosya_yaz(y, "{\"bicim\": " + QByteArray(400, '9') + "}"); },
     u"çok büyük"_s, false},
    {"sınırdan büyük dosya",
     [](const QString& y) {
         QFile f(y);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(zm::sistem::BELGE_SINIRI + 1));  // sparse: costs no disk
     },
     u"dosya çok büyük: 65 MB (en çok "_s},
#ifndef Q_OS_WIN  // a named pipe is no file in a folder there
    {"dosya yerine boru", [](const QString& y) { ASSERT_EQ(::mkfifo(QFile::encodeName(y).constData(), 0600), 0); },
     u"sıradan bir dosya değil"_s},
#endif
};

TEST(Okuyucular, DusmancaGirdiyiKendiSozleriyleReddeder) {
    for (const Okuyucu& o : OKUYUCULAR) {
        for (const Girdi& g : GIRDILER) {
            if (!g.csv_de && o.dosya.endsWith(u".csv"_s)) continue;
            SCOPED_TRACE(std::string(o.ad) + " / " + g.ad);
            QTemporaryDir klasor;
            const QString yol = klasor.filePath(o.dosya);
            g.yaz(yol);
            QString mesaj;
            zm::fuzz::kucuk_yiginda([&] {
                try {
                    o.ac(yol);
                    mesaj = u"reddedilmedi"_s;
                } catch (const zm::AcmaHatasi& h) {
                    mesaj = h.mesaj();
                } catch (const zm::Hata& h) {
                    mesaj = h.mesaj();
                }
            });
            EXPECT_TRUE(mesaj.contains(g.neden)) << mesaj.toStdString();
        }
    }
}

TEST(Okuyucular, KilitDosyasiYerineTuhafBirSeyBilinmeyenSahiptir) {
    struct Durum {
        const char* ad;
        std::function<void(const QString&)> yaz;
    } durumlar[] = {
        {"60.000 düzey", [](const QString& y) { zm::test::dosya_yaz(y, "{\"kullanici\": " + QByteArray(60000, '[')); }},
        {"büyük sayı", [](const QString& y) { zm::test::dosya_yaz(y, R"({"kullanici": "ali", "pid": 1e400})"); }},
        {"64 KiB'tan büyük",
         [](const QString& y) {
             zm::test::dosya_yaz(y, R"({"kullanici": "ali", "x": ")" + QByteArray(70000, 'x') + "\"}");
         }},
#ifndef Q_OS_WIN
        {"boru", [](const QString& y) { ASSERT_EQ(::mkfifo(QFile::encodeName(y).constData(), 0600), 0); }},
#endif
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QTemporaryDir klasor;
        const QString belge = klasor.filePath(u"belge.katalog.json"_s);
        d.yaz(zm::dosya::kilit_yolu(belge));
        std::optional<zm::dosya::Sahip> sahip;
        zm::fuzz::kucuk_yiginda([&] { sahip = zm::dosya::Kilit(belge).oku(); });
        ASSERT_TRUE(sahip);
        EXPECT_EQ(sahip->kullanici, u"?"_s);
        EXPECT_EQ(sahip->pid, 0);
    }
}

}  // namespace
