/*
 * Runs the JSON file layer on real files in a temporary directory: saving, reading back, telling
 * whether someone else changed a file, and taking paths apart. json_yaz returns an Iz, a
 * fingerprint of the saved file; handing it to the next json_yaz makes that save refuse to
 * overwrite another's change. json_oku returns the value with the same kind of Iz. Failures are
 * staged by putting a subclass of Islemler in place for one scope, and the directory listing then
 * shows what a failed save left. File times are set by hand wherever the result depends on them.
 */
#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"

#include "destek/dosya.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using zm::test::dosya_oku;
using zm::test::dosya_yaz;
using zm::test::zaman_ayarla;

namespace {

// Each test gets a fresh directory of its own, which goes with the fixture.
class Klasor : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString yol(const QString& ad) const { return tmp.filePath(ad); }
    // Hidden files are listed too, because the temporary files of a save begin with a dot and
    // would otherwise be missed. Sorting by name lets the tests compare with a fixed list;
    // directories do not appear.
    QStringList icindekiler() const {
        return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

// Fails one writing step the way a full disk or a refusing server does.
class BozukIslemler : public zm::sistem::Islemler {
public:
    // Called with the name of the step; it fails the step by throwing. It must be set before the
    // first save, since calling an empty std::function throws an exception of its own.
    std::function<void(const QString& adim)> bozuk;
    // The hook runs before the real write, so a failing step puts no bytes into the file.
    void yaz(int fd, QByteArrayView b, const QString& y) override { bozuk(u"yaz"_s), Islemler::yaz(fd, b, y); }
    void diske_yaz(int fd, const QString& y) override { bozuk(u"diske_yaz"_s), Islemler::diske_yaz(fd, y); }
    // A failed close still releases the file, as close() does; Windows keeps the name of a file
    // left open.
    void kapat(int fd, const QString& y) override { Islemler::kapat(fd, y), bozuk(u"kapat"_s); }
    void uzerine_tasi(const QString& k, const QString& h) override {
        bozuk(u"uzerine_tasi"_s), Islemler::uzerine_tasi(k, h);
    }
};

}  // namespace

TEST_F(Klasor, JsonMetniGirintiBirVeTurkceHarflerOlduguGibi) {
    struct Durum {
        const char* ad;
        ordered_json veri;
        const char* beklenen;
    } durumlar[] = {
        {"iki üyeli nesne", ordered_json{{"ad", "Şığ İ"}, {"sayilar", {1, 2}}},
         "{\n \"ad\": \"Şığ İ\",\n \"sayilar\": [\n  1,\n  2\n ]\n}\n"},
        {"boş nesne", ordered_json::object(), "{}\n"},
        {"boş dizi", ordered_json::array(), "[]\n"},
        {"iç içe ve boş kaplar", ordered_json{{"a", {{"b", ordered_json::object()}, {"c", ordered_json::array()}}}},
         "{\n \"a\": {\n  \"b\": {},\n  \"c\": []\n }\n}\n"},
        {"kaçışlar ve değişmezler", ordered_json{{"s", "\"\\\n\t\x01/"}, {"d", true}, {"y", false}, {"n", nullptr}},
         "{\n \"s\": \"\\\"\\\\\\n\\t\\u0001/\",\n \"d\": true,\n \"y\": false,\n \"n\": null\n}\n"},
        {"anahtarlar ekleme sırasında", ordered_json{{"z", 1}, {"a", -2}}, "{\n \"z\": 1,\n \"a\": -2\n}\n"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        zm::dosya::json_yaz(yol(u"belge.json"_s), d.veri);
        EXPECT_EQ(dosya_oku(yol(u"belge.json"_s)), QByteArray(d.beklenen));
    }
}

TEST_F(Klasor, DegismisDosyaninUzerineYazilmaz) {
    const QString hedef = yol(u"fiyat.katalog.json"_s);
    const zm::dosya::Iz iz = zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}});
    // Stands for another program's save made after iz was taken; both the size and the bytes
    // differ.
    dosya_yaz(hedef, "{\"baskasi\": 2}\n");
    const QStringList once = icindekiler();

    try {
        // With iz given the save is conditional. The refusal must name the file, keep the other
        // program's bytes and leave no temporary file.
        zm::dosya::json_yaz(hedef, ordered_json{{"a", 3}}, iz);
        FAIL() << "DegistiHatasi bekleniyordu";
    } catch (const zm::DegistiHatasi& h) {
        EXPECT_EQ(h.mesaj(), hedef);
    }
    EXPECT_EQ(dosya_oku(hedef), QByteArray("{\"baskasi\": 2}\n"));
    EXPECT_EQ(icindekiler(), once);

    // The last argument forces the save although iz is out of date. The returned Iz describes the
    // new file, so the next save can go on from it.
    const zm::dosya::Iz yeni = zm::dosya::json_yaz(hedef, ordered_json{{"a", 3}}, iz, true);
    EXPECT_EQ(dosya_oku(hedef), QByteArray("{\n \"a\": 3\n}\n"));
    EXPECT_EQ(yeni, zm::dosya::Iz(hedef));
}

// A different status alone does not block a save. A missing file has no content to lose, and a
// file with a new time but the old bytes holds nothing new.
TEST_F(Klasor, SilinmisYaDaYalnizcaDokunulmusDosyaYazilir) {
    struct Durum {
        const char* ad;
        std::function<void(const QString&)> baskasi;
    } durumlar[] = {
        {"silinmiş", [](const QString& y) { QFile::remove(y); }},
        {"dokunulmuş", [](const QString& y) { zaman_ayarla(y, QDateTime::currentDateTime().addSecs(-100)); }},
        {"aynı baytlarla yeniden yazılmış", [](const QString& y) { dosya_yaz(y, dosya_oku(y)); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString hedef = yol(u"maliyet.zembra.json"_s);
        // Saved without an Iz, so whatever the previous case left is overwritten unconditionally.
        const zm::dosya::Iz iz = zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}});
        d.baskasi(hedef);
        EXPECT_NO_THROW(zm::dosya::json_yaz(hedef, ordered_json{{"a", 2}}, iz));
        EXPECT_EQ(dosya_oku(hedef), QByteArray("{\n \"a\": 2\n}\n"));
    }
}

TEST_F(Klasor, EksikKlasorlerKurulurVeOkuGeriVerir) {
    // None of the three directories exists yet; the save creates the whole chain.
    const QString hedef = yol(u"a/b ş/c/belge.json"_s);
    const ordered_json veri{{"ad", "Çığ"}, {"n", {1, 2.5}}};
    const zm::dosya::Iz yazilan = zm::dosya::json_yaz(hedef, veri);
    const auto [okunan, iz] = zm::dosya::json_oku(hedef);
    EXPECT_EQ(okunan, veri);
    // Reading gives the same fingerprint as the save did, so a document opened later can be saved
    // again without a false report of change.
    EXPECT_EQ(iz, yazilan);
    EXPECT_EQ(iz.sha, zm::dosya::sha256(hedef));
    EXPECT_EQ(iz.boy, QFileInfo(hedef).size());
}

TEST_F(Klasor, KlasorKurulamazsaHicbirSeyYazilmaz) {
    // A plain file with the name of the wanted directory makes creating that directory impossible.
    dosya_yaz(yol(u"engel"_s), "dosya");
    EXPECT_THROW(zm::dosya::json_yaz(yol(u"engel/belge.json"_s), ordered_json::object()), zm::DosyaHatasi);
    EXPECT_EQ(icindekiler(), QStringList{u"engel"_s});
}

TEST_F(Klasor, YazilamayanDegerDosyayaDokunmaz) {
    const QString hedef = yol(u"yeni/belge.json"_s);
    // The byte FF is not valid UTF-8, so the text cannot be turned into JSON. This must fail
    // before the directory is created, hence the check that "yeni" does not exist.
    EXPECT_THROW(zm::dosya::json_yaz(hedef, ordered_json{{"a", "\xFF"}}), zm::DegerHatasi);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(u"yeni"_s)));
}

// What is saved opens again: a document as long as the bound is written and read back, one a
// byte longer is refused before the file is touched.
TEST_F(Klasor, SinirdekiBelgeYazilipAcilirOtesindekiYazilmaz) {
    const QString hedef = yol(u"fiyat.katalog.json"_s);
    const ordered_json veri{{"kayitlar", {"Çığ", "ş"}}};
    // The first save measures the document; its length in bytes then serves as the bound.
    zm::dosya::json_yaz(hedef, veri);
    const qint64 boy = QFileInfo(hedef).size();
    // Other content goes in between, so that the next save has to prove it really wrote.
    dosya_yaz(hedef, "eski");
    {
        // The changed bound holds for this block. A length equal to the bound must pass in both
        // directions, writing and reading.
        const zm::dosya::BelgeSiniriYerine sinir(boy);
        zm::dosya::json_yaz(hedef, veri);
        EXPECT_EQ(zm::dosya::json_oku(hedef).first, veri);
    }
    dosya_yaz(hedef, "eski");
    const zm::dosya::BelgeSiniriYerine sinir(boy - 1);
    try {
        zm::dosya::json_yaz(hedef, veri);
        ADD_FAILURE() << "yazıldı";
    } catch (const zm::DosyaHatasi& h) {
        EXPECT_EQ(h.yol(), hedef);
        // The document is a few dozen bytes long, yet both sizes read 1 MB: small sizes are not
        // rounded down to 0 in the message.
        EXPECT_EQ(h.neden(), u"kaydedilecek belge çok büyük: 1 MB (en çok 1 MB); diskteki dosyaya dokunulmadı"_s);
    }
    EXPECT_EQ(dosya_oku(hedef), QByteArray("eski"));
    EXPECT_EQ(icindekiler(), QStringList{u"fiyat.katalog.json"_s});
}

TEST_F(Klasor, BasarisizYazmaEskiIcerigiVeKlasoruBirakir) {
    const QString hedef = yol(u"fiyat.katalog.json"_s);
    dosya_yaz(hedef, "eski");
    struct Durum {
        const char* adim;
        // True throws the layer's own DosyaHatasi, false a foreign std::runtime_error. The foreign
        // one must reach the caller unchanged and with the same cleanup, which is why "yaz"
        // appears twice in the table.
        bool isletim_hatasi;
    } durumlar[] = {{"yaz", true}, {"diske_yaz", true}, {"kapat", true}, {"uzerine_tasi", true}, {"yaz", false}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adim);
        BozukIslemler bozuk;
        bozuk.bozuk = [&](const QString& adim) {
            if (adim != QLatin1StringView(d.adim)) return;
            if (d.isletim_hatasi) throw zm::DosyaHatasi(hedef, u"diskte yer kalmadı"_s);
            throw std::runtime_error("kesildi");
        };
        // Declared after bozuk, so it is destroyed first and the usual operations are back before
        // the replacement object goes away.
        const zm::sistem::IslemlerYerine yerine(bozuk);
        if (d.isletim_hatasi) {
            try {
                zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}});
                ADD_FAILURE() << "hata bekleniyordu";
            } catch (const zm::DosyaHatasi& h) {
                EXPECT_EQ(h.neden(), u"diskte yer kalmadı"_s);
            }
        } else {
            EXPECT_THROW(zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}}), std::runtime_error);
        }
        EXPECT_EQ(dosya_oku(hedef), QByteArray("eski"));
        EXPECT_EQ(icindekiler(), QStringList{u"fiyat.katalog.json"_s});
    }
}

TEST_F(Klasor, KaydedilenBelgeMeslektaslarcaOkunabilirKalir) {
    // Same rights as any new file under the umask: the temporary file must not narrow them.
    QFile ornek(yol(u"ornek"_s));
    // An ordinary file created next to the document supplies the expected rights, so the test
    // holds under whatever umask it runs with.
    ASSERT_TRUE(ornek.open(QIODevice::WriteOnly));
    ornek.close();
    zm::dosya::json_yaz(yol(u"ortak.json"_s), ordered_json::object());
    EXPECT_EQ(QFile::permissions(yol(u"ortak.json"_s)), QFile::permissions(yol(u"ornek"_s)));
}

TEST_F(Klasor, DegistiMiDurumaVeIcerigeBakar) {
    const QString hedef = yol(u"belge.json"_s);
    // A time far in the past. The fingerprint is then taken long after the file's own time, so
    // equal size and time are enough to call the file unchanged.
    const QDateTime sabit = QDateTime::fromString(u"2024-03-05T14:07:09.000+03:00"_s, Qt::ISODate);
    dosya_yaz(hedef, "aaaa");
    zaman_ayarla(hedef, sabit);
    const zm::dosya::Iz iz(hedef);

    // When size or time differs there are two ways on. "aaaa" five seconds later has the same
    // size, is read and found equal; "aaab" has the same size but the current time, is read and
    // found different. A missing file counts as changed.
    struct Durum {
        const char* ad;
        std::function<void()> degistir;
        bool beklenen;
    } durumlar[] = {
        {"dokunulmamış", [] {}, false},
        // Same size and nanosecond time: the file is not read, so even altered bytes go unseen.
        {"aynı boy ve zamanla başka baytlar", [&] { dosya_yaz(hedef, "bbbb"), zaman_ayarla(hedef, sabit); }, false},
        {"yalnızca zamanı değişmiş", [&] { dosya_yaz(hedef, "aaaa"), zaman_ayarla(hedef, sabit.addSecs(5)); }, false},
        {"içeriği değişmiş", [&] { dosya_yaz(hedef, "aaab"); }, true},
        {"boyu değişmiş", [&] { dosya_yaz(hedef, "aaaa\n"), zaman_ayarla(hedef, sabit); }, true},
        {"silinmiş", [&] { QFile::remove(hedef); }, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Puts back the bytes and the time from which iz was taken, so that each case starts from
        // an unchanged file.
        dosya_yaz(hedef, "aaaa");
        zaman_ayarla(hedef, sabit);
        d.degistir();
        EXPECT_EQ(iz.degisti_mi(hedef), d.beklenen);
    }
}

TEST_F(Klasor, ParmakIziyleAyniSaatAdimindakiDegisiklikIcerikleAnlasilir) {
    // One-second file times (FAT, some shares): the fingerprint is taken in the second the file was
    // written, and a same-size change within that second keeps size and time.
    const QString hedef = yol(u"belge.json"_s);
    // Cut to a whole second, which makes the file look as if it lay on a disk with one-second
    // times.
    const QDateTime saniye = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    dosya_yaz(hedef, "aaaa");
    zaman_ayarla(hedef, saniye);
    const zm::dosya::Iz iz(hedef);
    dosya_yaz(hedef, "bbbb");
    zaman_ayarla(hedef, saniye);
    // Size and time equal the fingerprint, yet the change is found: the file's time is too close
    // to the moment of fingerprinting to prove anything, so the content is read.
    EXPECT_TRUE(iz.degisti_mi(hedef));
    dosya_yaz(hedef, "aaaa");
    zaman_ayarla(hedef, saniye);
    EXPECT_FALSE(iz.degisti_mi(hedef));
}

// A fingerprint kept for many checks: a check that had to read the file to find it the same takes
// the file's present status and its own time, and later checks go by size and time alone, as for a
// fingerprint taken a clock step after its file.
TEST_F(Klasor, HalaAyniMiIcerigeBakincaKendiniYeniler) {
    const QString hedef = yol(u"belge.json"_s);
    const QDateTime saniye = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    dosya_yaz(hedef, "aaaa");
    zaman_ayarla(hedef, saniye);
    // Not const, unlike in the tests above, because hala_ayni_mi may renew the fingerprint.
    zm::dosya::Iz iz(hedef);
    dosya_yaz(hedef, "bbbb");
    zaman_ayarla(hedef, saniye);
    EXPECT_FALSE(iz.hala_ayni_mi(hedef));
    // Ten seconds back, so that the file's time is clearly older than the check that renews the
    // fingerprint.
    const QDateTime eski = saniye.addSecs(-10);
    dosya_yaz(hedef, "aaaa");
    zaman_ayarla(hedef, eski);
    // Keeps the state before the renewal, for the comparison with degisti_mi below.
    const zm::dosya::Iz yenilenmemis = iz;
    EXPECT_TRUE(iz.hala_ayni_mi(hedef));
    EXPECT_EQ(iz, zm::dosya::Iz(hedef));
    dosya_yaz(hedef, "bbbb");
    zaman_ayarla(hedef, eski);
    // The bytes are different, but size and time match the renewed fingerprint, so the file is not
    // read and the change goes unseen. This is the price of cheap repeated checks.
    EXPECT_TRUE(iz.hala_ayni_mi(hedef));
    EXPECT_TRUE(yenilenmemis.degisti_mi(hedef));  // degisti_mi renews nothing: it still reads
    QFile::remove(hedef);
    EXPECT_FALSE(iz.hala_ayni_mi(hedef));
}

TEST_F(Klasor, KayitHatasiBelgeyiAdlandirirTerkEdilmisGeciciDosyalarSilinir) {
    const QString hedef = yol(u"fiyat.katalog.json"_s);
    {
        struct DoluDisk : zm::sistem::Islemler {
            void yaz(int, QByteArrayView, const QString& y) override {
                // Reports whatever path the layer hands down, so the check on h.yol() shows that
                // the user's document is named and not the temporary file.
                throw zm::DosyaHatasi(y, u"diskte yer kalmadı"_s);
            }
        } disk;
        const zm::sistem::IslemlerYerine yerine(disk);
        try {
            zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}});
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::DosyaHatasi& h) {
            EXPECT_EQ(h.yol(), zm::dosya::mutlak_yol(hedef));
            EXPECT_EQ(h.neden(), u"diskte yer kalmadı"_s);
        }
    }
    // Left by saves that were killed: the old one goes at the next save, the fresh one may be
    // someone's save still running. Other hidden files are not ours.
    const QString eski = yol(u".zembra_00000000000000aa.tmp"_s), taze = yol(u".zembra_00000000000000bb.tmp"_s),
                  baska = yol(u".baska.tmp"_s);
    for (const QString& y : {eski, taze, baska}) dosya_yaz(y, "yarım");
    // 3700 seconds is a little over an hour, old enough for a leftover to count as abandoned.
    // "taze" keeps its current time and "baska", made just as old, must be spared for its name.
    zaman_ayarla(eski, QDateTime::currentDateTime().addSecs(-3700));
    zaman_ayarla(baska, QDateTime::currentDateTime().addSecs(-3700));
    zm::dosya::json_yaz(hedef, ordered_json{{"a", 1}});
    EXPECT_EQ(icindekiler(), (QStringList{u".baska.tmp"_s, u".zembra_00000000000000bb.tmp"_s, u"fiyat.katalog.json"_s}));
}

TEST_F(Klasor, JsonOkuHatalariTurkceCumleyle) {
    struct Durum {
        const char* ad;
        QByteArray icerik;  // empty name: no file at all
        bool dosya_var;
    } durumlar[] = {
        {"boş dosya", "", true},
        {"UTF-16", QByteArray("\xFF\xFE{\0}\0", 6), true},
        {"yarıda kesilmiş", "{\"a\": [1, 2", true},
        {"geçersiz UTF-8 dizgi", "{\"a\": \"\xC3\x28\"}", true},
        {"JSON değil", "a=1", true},
        {"dosya yok", "", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString hedef = yol(u"bozuk.json"_s);
        // Without this, the case that has no file would find the one written by the case before
        // it.
        QFile::remove(hedef);
        if (d.dosya_var) dosya_yaz(hedef, d.icerik);
        try {
            zm::dosya::json_oku(hedef);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const zm::DegerHatasi& h) {
            EXPECT_TRUE(h.mesaj().startsWith(u"Dosya okunamadı (bozuk.json): "_s)) << h.what();
            // Some reason must follow the fixed opening; its wording is left free.
            EXPECT_GT(h.mesaj().size(), QStringView(u"Dosya okunamadı (bozuk.json): ").size()) << h.what();
        }
    }
    // A directory in place of a file is refused with the same type of error.
    EXPECT_THROW(zm::dosya::json_oku(tmp.path()), zm::DegerHatasi);
}

TEST_F(Klasor, JsonOkuBomuVeHerTurDegeriKabulEder) {
    struct Durum {
        const char* ad;
        // A UTF-8 byte order mark is skipped, and the top level may be an array as well as an
        // object.
        QByteArray icerik;
        ordered_json beklenen;
    } durumlar[] = {
        {"BOM ile", "\xEF\xBB\xBF{\"ş\": 1}", ordered_json{{"ş", 1}}},
        {"dizi", " [1, 2.0, 1e2]\n", ordered_json{1, 2.0, 100.0}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(yol(u"b.json"_s), d.icerik);
        const auto [deger, iz] = zm::dosya::json_oku(yol(u"b.json"_s));
        EXPECT_EQ(deger, d.beklenen);
        EXPECT_EQ(iz, zm::dosya::Iz(yol(u"b.json"_s)));
    }
    // b.json still holds the array of the last case. The comparison with == takes 2 and 2.0 as
    // equal, so the kinds of number are checked separately here.
    const auto [sayilar, iz] = zm::dosya::json_oku(yol(u"b.json"_s));
    EXPECT_TRUE(sayilar[0].is_number_integer());
    EXPECT_TRUE(sayilar[1].is_number_float());
}

TEST_F(Klasor, Sha256ParcaSinirlarindaTumIcerik) {
    const qsizetype mib = 1 << 20;
    const qsizetype parca = 1 << 14;
    // Lengths just below, at and just above 16 KiB and 1 MiB would show a mistake at the edge of a
    // read block; length 0 covers the empty file.
    for (const qsizetype boy : {qsizetype(0), parca - 1, parca, parca + 1, mib - 1, mib, mib + 1}) {
        SCOPED_TRACE(boy);
        QByteArray icerik(boy, Qt::Uninitialized);
        // The pattern repeats after 251 bytes, which does not divide a power of two, so a block
        // skipped or read twice would change the hash.
        for (qsizetype i = 0; i < boy; ++i) icerik[i] = static_cast<char>(i * 7 % 251);
        dosya_yaz(yol(u"veri"_s), icerik);
        EXPECT_EQ(zm::dosya::sha256(yol(u"veri"_s)),
                  QString::fromLatin1(QCryptographicHash::hash(icerik, QCryptographicHash::Sha256).toHex()));
    }
    EXPECT_THROW(zm::dosya::sha256(yol(u"yok"_s)), zm::DosyaYokHatasi);
    EXPECT_THROW(zm::dosya::Iz(yol(u"yok"_s)), zm::DosyaYokHatasi);
}

TEST(MutlakYol, GoreliVeNoktaliYollarCozulur) {
    const QString cwd = QDir::currentPath();
    // The dots are resolved although a and b need not exist in the working directory.
    EXPECT_EQ(zm::dosya::mutlak_yol(u"a/./b/../Ç.json"_s), QDir::toNativeSeparators(cwd + u"/a/Ç.json"_s));
#ifdef Q_OS_WIN
    const QString kok = u"C:"_s;  // an absolute path names its drive
#else
    const QString kok;
#endif
    EXPECT_EQ(zm::dosya::mutlak_yol(kok + u"/x/y/../z"_s), QDir::toNativeSeparators(kok + u"/x/z"_s));
}

TEST(DosyaAdi, PaylasimYollariOlsaDaAdKalir) {
    // Both kinds of slash separate on each system, and so does the colon of a drive without a
    // slash. A path written on Windows therefore still gives its file name elsewhere.
    const std::pair<QString, QString> durumlar[] = {
        {u"/srv/pay/Proje.zembra.json"_s, u"Proje.zembra.json"_s},
        {u"\\\\sunucu\\pay\\liste.csv"_s, u"liste.csv"_s},
        {u"C:\\a/b\\c.ezl.json"_s, u"c.ezl.json"_s},
        {u"C:katalog.json"_s, u"katalog.json"_s},
        {u"yalniz.json"_s, u"yalniz.json"_s},
        {u""_s, u""_s},
    };
    for (const auto& [yol, ad] : durumlar) EXPECT_EQ(zm::dosya::dosya_adi(yol), ad) << yol.toStdString();
}
