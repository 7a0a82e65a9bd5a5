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
#include "zm/satinalma/satinalma.h"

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
    QString neden;       // part of every reader's refusal
    bool csv_de = true;  // a CSV list holds no nesting or JSON numbers
    // The sheet plan's refusal where it differs: it takes a number beyond a double's range, as
    // LUMIKAR does, and refuses it where it stands.
    QString levhada = {};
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
     u"\"1e400\" çok büyük"_s, false, u"levha planı değil (biçim levha-plani-1 bekleniyor)"_s},
    {"400 basamaklı tamsayı",
     [](const QString& y) { zm::test::dosya_yaz(y, "{\"bicim\": " + QByteArray(400, '9') + "}"); }, u"çok büyük"_s,
     false, u"levha planı değil (biçim levha-plani-1 bekleniyor)"_s},
    {"sınırdan büyük dosya",
     [](const QString& y) {
         QFile f(y);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(zm::sistem::BELGE_SINIRI + 1));  // sparse: costs no disk
     },
     u"dosya çok büyük: 1025 MB (en çok "_s},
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
            const bool levha = !g.levhada.isEmpty() && o.dosya.endsWith(u".levha.json"_s);
            EXPECT_TRUE(mesaj.contains(levha ? g.levhada : g.neden)) << mesaj.toStdString();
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

// A number our own files take in is written back in a form they take in again: a document saved
// never becomes one that no longer opens. At the limits of the number rule (a text of 300
// characters, an adjusted exponent of ±100), each case either opens, saves and opens again with
// the same value, or is refused at its first opening.
TEST(Okuyucular, KaydedilenSayiYenidenOkunur) {
    using json = nlohmann::ordered_json;
    struct Belge {
        const char* ad;
        QString dosya;
        std::function<json(const std::string&)> yaz;
        json::json_pointer yer;                                // where the number stands in the document
        std::function<zm::Ondalik(const QString&)> ac_kaydet;  // opens, saves over itself, gives the number
    };
    const Belge belgeler[] = {
        {"satın alma adedi", u"liste.satinalma.json"_s,
         [](const std::string& s) {
             return json{{"bicim", "zembra-satinalma-1"}, {"projeler", {{{"dosya", "a.ezl.json"}, {"adet", s}}}}};
         },
         json::json_pointer("/projeler/0/adet"),
         [](const QString& y) {
             auto d = zm::satinalma::SatinAlmaDosyasi::ac(y);
             d.kaydet();
             return d.projeler.at(0).adet;
         }},
        {"katalog fiyatı", u"fiyat.katalog.json"_s,
         [](const std::string& s) {
             return json{{"bicim", "zembra-katalog-1"}, {"kayitlar", {{{"kod", "K"}, {"birim_fiyat", s}}}}};
         },
         json::json_pointer("/kayitlar/0/birim_fiyat"),
         [](const QString& y) {
             auto k = zm::katalog::Katalog::ac(y);
             k.kaydet();
             return *k.kayitlar().at(0)->birim_fiyat;
         }},
        {"maliyet kuru", u"proje.zembra.json"_s,
         [](const std::string& s) {
             return json{
                 {"bicim", "zembra-maliyet-1"}, {"kimlik", "k"}, {"kurlar", {{"EUR", {{"kur", s}, {"tarih", ""}}}}}};
         },
         json::json_pointer("/kurlar/EUR/kur"),
         [](const QString& y) {
             auto d = zm::maliyet::MaliyetDosyasi::ac(y);
             d.kaydet();
             return d.kurlar.at(u"EUR"_s).kur;
         }},
    };
    const auto rakamlar = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char('1' + i % 9);
        return s;
    };
    const struct {
        const char* ad;
        std::string metin;
        bool acilir;
    } sayilar[] = {
        {"olağan", "2.50", true},
        {"üslü", "1E+3", true},
        {"en küçük üs", "1E-100", true},
        {"üs sınırın altında", "1E-101", false},
        {"sıfırın en küçük üssü", "0E-100", true},
        {"300 karakterlik metin", "0." + rakamlar(298), true},
        {"301 karakterlik metin", "0." + rakamlar(299), false},
        {"düz yazılışı 300 karakter", "1." + rakamlar(198) + "E-100", true},
        {"düz yazılışı 301 karakter", "1." + rakamlar(199) + "E-100", false},
        {"eksi, düz yazılışı 300 karakter", "-1." + rakamlar(197) + "E-100", true},
        {"eksi, düz yazılışı 301 karakter", "-1." + rakamlar(198) + "E-100", false},
    };
    for (const Belge& b : belgeler) {
        for (const auto& s : sayilar) {
            SCOPED_TRACE(std::string(b.ad) + " / " + s.ad);
            QTemporaryDir klasor;
            const QString yol = klasor.filePath(b.dosya);
            zm::test::dosya_yaz(yol, QByteArray::fromStdString(b.yaz(s.metin).dump(1)));
            std::optional<zm::Ondalik> ilk;
            try {
                ilk = b.ac_kaydet(yol);
            } catch (const zm::DegerHatasi&) {
            }
            EXPECT_EQ(ilk.has_value(), s.acilir);
            if (!ilk) continue;
            const json kaydedilen = json::parse(zm::test::dosya_oku(yol).toStdString());
            EXPECT_EQ(kaydedilen.at(b.yer), zm::Ondalik(s.metin).duz_metin());
            try {
                EXPECT_EQ(b.ac_kaydet(yol), *ilk);
            } catch (const zm::DegerHatasi& h) {
                ADD_FAILURE() << "kaydedilen dosya açılmadı: " << h.what();
            }
        }
    }
}

}  // namespace
