// The code-scheme engine stand-in, the firm-profile search and the item-code check.

#include "destek/dosya.h"
#include "destek/ortam.h"
#include "zm/kardes/kod_bag.h"
#include "zm/liste/liste.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using zm::test::OrtamDegiskeni;
namespace kb = zm::kod_bag;

namespace {

// Gives UTF-8 bytes, so results compare directly with the narrow literals in this file, Turkish
// letters included.
std::string s(const QString& metin) { return metin.toStdString(); }

// Writes one "label = path" line per candidate in search order, so a single string comparison
// checks labels, paths, order and count together. No candidates give an empty string.
std::string yaz(const std::vector<kb::Aday>& adaylar) {
    std::string metin;
    for (const auto& [etiket, yol] : adaylar) metin += s(etiket) + " = " + s(yol) + "\n";
    return metin;
}

// The profile search reads these; every test starts with none of them set.
struct TemizOrtam {
    OrtamDegiskeni sinama{"VL_ZEMBRA_PROFIL", std::nullopt};
    OrtamDegiskeni vl{"VL_PROFIL", std::nullopt};
    OrtamDegiskeni veri{"PROGRAMDATA", std::nullopt};
    OrtamDegiskeni motor{"VL_ZEMBRA_KOD", std::nullopt};
};

// Works on a copy of the default scheme and changes the separator alone. The digit groups and
// levels therefore stay the default's, and the engine's own default must stay untouched.
Json varsayilan_ile(const char* ayirici) {
    Json sema = kb::modul().VARSAYILAN_SEMA();
    sema["ayirici"] = ayirici;
    return sema;
}

TEST(KodMotoru, ornekKodlarinSeviyeleri) {
    const auto tire = kb::modul().Sema(varsayilan_ile("-"));
    const auto nokta = kb::modul().Sema(varsayilan_ile("."));  // accepted, reads no sample code
    // The last group that is not zero decides the level: 9999-0001-01-09-000 stops at the fourth
    // group and is a Montaj, while 9999-0001-01-00-001 reaches the fifth and is a Parça. A second
    // group of 0000 gives no level. The remaining rows expect an empty level because the code has
    // one digit too many, a letter, a missing group or the other separator.
    const std::pair<const char*, const char*> durumlar[] = {
        {"9999-0001-00-00-000", "Proje"}, {"9999-0001-01-00-000", "Grup"},
        {"9999-0001-02-00-000", "Grup"},  {"9999-0001-01-09-000", "Montaj"},
        {"9999-0001-01-00-001", "Parça"}, {"9999-0001-01-00-049", "Parça"},
        {"9999-0000-00-00-000", ""},      {"K-0", ""},
        {"9999-0001-01-00-0001", ""},     {"9999-0001-01-00-0a1", ""},
        {"9999-0001-01-00", ""},          {"9999.0001.01.00.001", ""},
    };
    for (const auto& [kod, seviye] : durumlar) {
        SCOPED_TRACE(kod);
        EXPECT_EQ(s(tire->seviye(QString::fromUtf8(kod))), seviye);
        // gecerli and coz have to agree: a code is valid exactly when it splits into a non-empty
        // result.
        EXPECT_EQ(tire->gecerli(QString::fromUtf8(kod)), !tire->coz(QString::fromUtf8(kod)).isEmpty());
        // The dotted row is left out here because the dot scheme does read it; it gets its own
        // check after the loop.
        if (QByteArrayView(kod).contains('-')) {
            EXPECT_EQ(s(nokta->seviye(QString::fromUtf8(kod))), "");
        }
    }
    EXPECT_EQ(s(nokta->seviye(u"9999.0001.01.00.001"_s)), "Parça");
    // A null JSON value selects the default scheme, so the dashed code is read as usual.
    EXPECT_EQ(s(kb::modul().Sema(Json())->seviye(u"9999-0001-01-00-001"_s)), "Parça");
    EXPECT_EQ(kb::modul().VARSAYILAN_SEMA()["ayirici"], "-");  // our copies changed nothing
}

TEST(KodMotoru, GecersizSemalar) {
    // Each definition is paired with the exact message it must raise. Group numbers in the
    // messages start at 1. 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits
    // before the range check, so the row proves the check is made on the full value. In the last
    // row the first group has no level and passes; only the unknown level of the second one is
    // reported.
    const std::pair<const char*, const char*> durumlar[] = {
        {R"([1, 2])", "kod şeması bir nesne değil: [1,2]"},
        {R"({"ayirici": ""})", "\"ayirici\" boş olmayan bir metin olmalı: \"\""},
        {R"({"ayirici": 5})", "\"ayirici\" boş olmayan bir metin olmalı: 5"},
        {R"({"ayirici": "0"})", "\"ayirici\" rakam içeremez: 0"},
        {R"({"gruplar": []})", "\"gruplar\" boş olmayan bir liste olmalı"},
        {R"({"gruplar": [{"basamak": 0}]})", "1. grup: \"basamak\" 1 ile 12 arasında bir tam sayı olmalı"},
        {R"({"gruplar": [{"basamak": 4294967297}]})", "1. grup: \"basamak\" 1 ile 12 arasında bir tam sayı olmalı"},
        {R"({"gruplar": [{"basamak": 2}, {"basamak": 2, "seviye": "Kat"}]})",
         "2. grup: seviye \"Kat\" tanınmıyor (Proje, Grup, Montaj, Parça)"},
    };
    for (const auto& [tanim, mesaj] : durumlar) {
        SCOPED_TRACE(tanim);
        try {
            // Reaching the next statement means the definition was accepted, which fails the row.
            kb::modul().Sema(Json::parse(tanim));
            ADD_FAILURE() << "kabul edildi";
        } catch (const zm::SemaHatasi& h) {
            EXPECT_EQ(s(h.mesaj()), mesaj);
        }
    }
    // Missing keys take the default's values.
    EXPECT_EQ(s(kb::modul().Sema(Json::parse(R"({"ayirici": "/"})"))->seviye(u"9999/0001/01/00/000"_s)), "Grup");
}

TEST(ProfilAdaylari, SinamaProfiliTekAdaydir) {
    // After trimming, a blank value or the exact word "yok" leaves no candidates at all. The
    // comparison is case-sensitive, so "YOK" is taken as a path. Only the outer spaces of a path
    // are removed; the one inside "Profil İşığı" stays.
    const std::pair<std::optional<QByteArray>, std::string> durumlar[] = {
#ifdef Q_OS_WIN
        // Windows keeps no empty variable: set empty, it is gone and the search goes on without it.
        {QByteArray(),
         "seçilen profil = /secilen.json\nVL_PROFIL = /vl/profil.json\n"
         "LUMIKAR bu bilgisayarın profili = /programdata\\VeloraLumikar\\profil.json\n"},
#else
        {QByteArray(), ""},
#endif
        {"yok", ""},
        {" yok ", ""},
        {"   ", ""},
        {"YOK", "sınama profili = YOK\n"},
        {"  /ortak/Profil İşığı/profil.json ", "sınama profili = /ortak/Profil İşığı/profil.json\n"},
    };
    for (const auto& [deger, beklenen] : durumlar) {
        SCOPED_TRACE(deger.value_or("(yok)").toStdString());
        // Built anew for each row, so every variable is unset again before this row's values go
        // in.
        TemizOrtam ortam;
        ortam.sinama.ata(deger);
        // The other sources are filled in for every row. An empty result thus shows that the test
        // profile shut them out, not that there was nothing to find.
        ortam.vl.ata("/vl/profil.json");
        ortam.veri.ata("/programdata");
        EXPECT_EQ(yaz(kb::profil_adaylari(u"/secilen.json"_s)), beklenen);
    }
}

TEST(ProfilAdaylari, SiraVeYerDosyasi) {
    QTemporaryDir klasor;
    const QString veri = klasor.path();
    // The candidates are joined with the platform's separator.
    const std::string ayrac = s(QString(QDir::separator()));
    // The search joins this folder with the platform's separator, so the expected text must do the
    // same. The pointer file's path below is used only for writing, where Qt takes "/" on every
    // platform.
    const QString d = veri + QDir::separator() + u"VeloraLumikar"_s;
    const QString yer = d + u"/profil_yeri.txt"_s;
    const std::string bu = "LUMIKAR bu bilgisayarın profili = " + s(d) + ayrac + "profil.json\n";
    // One pointer file yields two candidates: the shared path it names, then the local cached copy
    // of that profile beside the pointer file.
    const std::string ortak =
        "LUMIKAR ortak profili = //sunucu/ortak/profil.json\n"
        "LUMIKAR ortak profilinin önbelleği = " +
        s(d) + ayrac + "profil_onbellek.json\n";

    TemizOrtam ortam;
    EXPECT_EQ(yaz(kb::profil_adaylari()), "");
    // The chosen path is used as given: its leading space survives, which is why two spaces follow
    // the equals sign. Values from environment variables are trimmed instead.
    EXPECT_EQ(yaz(kb::profil_adaylari(u" secilen.json"_s)), "seçilen profil =  secilen.json\n");

    // The two trailing spaces must not end up inside the joined path.
    ortam.veri.ata(veri.toUtf8() + "  ");
    EXPECT_EQ(yaz(kb::profil_adaylari()), bu);  // no pointer file

    struct Durum {
        const char* ad;
        QByteArray icerik;
        std::string beklenen;
    };
    // Only the first line of the pointer file counts, without its line ending, byte order mark and
    // outer spaces. If that line is empty, the path on the second one is not used. Text that is
    // not UTF-8 drops the shared profile and its cache together. In every row this computer's own
    // profile remains as the last candidate.
    const Durum durumlar[] = {
        {"düz", "//sunucu/ortak/profil.json\r\nikinci satır\r\n", ortak + bu},
        {"bom ve boşluklar", "\xEF\xBB\xBF  //sunucu/ortak/profil.json  \n", ortak + bu},
        {"boş ilk satır", "\n//sunucu/ortak/profil.json\n", bu},
        {"UTF-8 değil", "//sunucu/\xFE\xFF/profil.json\n", bu},
    };
    for (const Durum& dr : durumlar) {
        SCOPED_TRACE(dr.ad);
        zm::test::dosya_yaz(yer, dr.icerik);
        EXPECT_EQ(yaz(kb::profil_adaylari()), dr.beklenen);
    }

    // Now all sources are set and three of them name the same path. Repeats are kept, each under
    // its own label, and the full order shows: chosen, VL_PROFIL, shared, its cache, this
    // computer. The pointer file here also has no line ending.
    ortam.vl.ata(" /vl/profil.json ");
    zm::test::dosya_yaz(yer, "/vl/profil.json");
    EXPECT_EQ(yaz(kb::profil_adaylari(u"/vl/profil.json"_s)),
              "seçilen profil = /vl/profil.json\nVL_PROFIL = /vl/profil.json\n"
              "LUMIKAR ortak profili = /vl/profil.json\n"
              "LUMIKAR ortak profilinin önbelleği = " +
                  s(d) + ayrac + "profil_onbellek.json\n" + bu);
}

TEST(LumikarKlasoru, IlkEslesenKayitKazanir) {
    using zm::sistem::KayitKoku;
    struct Kayit {
        KayitKoku kok;
        QString alt, ad;
        std::optional<QString> klasor;
    };
    // Builds a registry reader over a list of records. Both callbacks capture their own copy, so
    // the reader stays usable after the argument is gone.
    const auto okuyucu = [](std::vector<Kayit> kayitlar) {
        kb::KayitOkuyucu o;
        // The key path is ignored; the records of the asked root are listed in the order given,
        // which is the order the search then meets them.
        o.alt_anahtarlar = [kayitlar](KayitKoku kok, const QString&) -> std::optional<QStringList> {
            QStringList altlar;
            for (const Kayit& k : kayitlar)
                if (k.kok == kok) altlar << k.alt;
            return altlar;
        };
        // Finds the record whose subkey ends the key path. The backslash in the comparison keeps
        // "a" from matching a longer name that merely ends in "a". DisplayName gives the record's
        // name and any other value name gives its folder, where nullopt plays a value that can't
        // be read.
        o.deger = [kayitlar](KayitKoku kok, const QString& anahtar, const QString& ad) -> std::optional<QString> {
            for (const Kayit& k : kayitlar)
                if (k.kok == kok && anahtar.endsWith(u'\\' + k.alt))
                    return ad == u"DisplayName"_s ? std::optional(k.ad) : k.klasor;
            return std::nullopt;
        };
        return o;
    };
    const auto K = KayitKoku::kullanici, M = KayitKoku::makine;
    struct Durum {
        const char* ad;
        std::vector<Kayit> kayitlar;
        const char* beklenen;
    };
    // The user's root is searched before the machine's, even when the machine's record comes first
    // in the list. The display name may carry more text after the expected one, but its letter
    // case must match. An empty folder value still counts as the match and ends the search with an
    // empty result, while an unreadable one passes the turn to the next record.
    const Durum durumlar[] = {
        {"hiç yok", {}, ""},
        {"makinede", {{M, u"a"_s, u"Başka"_s, u"C:\\b"_s}, {M, u"b"_s, u"VELORA LUMIKAR 2"_s, u"C:\\L"_s}}, "C:\\L"},
        {"kullanıcı önce",
         {{M, u"a"_s, u"VELORA LUMIKAR"_s, u"C:\\M"_s}, {K, u"b"_s, u"VELORA LUMIKAR"_s, u"C:\\K"_s}},
         "C:\\K"},
        {"ilki boş klasörle", {{K, u"a"_s, u"VELORA LUMIKAR"_s, u""_s}, {K, u"b"_s, u"VELORA LUMIKAR"_s, u"C:\\K"_s}}, ""},
        {"okunamayan klasör atlanır",
         {{K, u"a"_s, u"VELORA LUMIKAR"_s, std::nullopt}, {K, u"b"_s, u"VELORA LUMIKAR"_s, u"C:\\K"_s}},
         "C:\\K"},
        {"harf büyüklüğü", {{K, u"a"_s, u"Velora Lumikar"_s, u"C:\\K"_s}}, ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(s(kb::lumikar_klasoru(okuyucu(d.kayitlar))), d.beklenen);
    }
    EXPECT_EQ(kb::lumikar_klasoru(), QString());  // no registry here
}

TEST(DosyaVar, YerelVeAgYollari) {
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(u"profil.json"_s);
    zm::test::dosya_yaz(dosya, "{}");
    EXPECT_TRUE(kb::dosya_var(dosya));
    // A folder exists but is not a file, so it counts as missing.
    EXPECT_FALSE(kb::dosya_var(klasor.path()));
    EXPECT_FALSE(kb::dosya_var(klasor.filePath(u"yok.json"_s)));
    EXPECT_FALSE(kb::dosya_var(uR"(\\sunucu\paylasim\profil.json)"_s));

    // A network path is tested on a thread of its own; one that does not answer in time is missing.
    const auto cagiran = std::this_thread::get_id();
    // Set by the probe and read only after dosya_var has returned true, which it can do only once
    // the probe has run.
    std::thread::id sinayan;
    // Captures by reference, which is fine here because both calls wait for the answer.
    const auto hizli = [&](const QString&) {
        sinayan = std::this_thread::get_id();
        return true;
    };
    EXPECT_TRUE(kb::dosya_var(uR"(\\sunucu\p\profil.json)"_s, 3.0, hizli));
    EXPECT_NE(sinayan, cagiran);
    // The spelling decides: with backslashes the probe ran on another thread, with forward slashes
    // it runs on the caller's.
    EXPECT_TRUE(kb::dosya_var(u"//sunucu/p/profil.json"_s, 3.0, hizli));  // tested directly
    EXPECT_EQ(sinayan, cagiran);

    // The flag is shared and captured by value because the waiting thread can outlive this test's
    // stack frame. A reference to a local would then dangle.
    auto birak = std::make_shared<std::atomic<bool>>(false);
    const auto asili = [birak](const QString&) {
        while (!*birak) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    // The probe loops until the flag is set, and that happens only after this call. The call can
    // therefore return only by giving up when the limit of 0.02 runs out.
    EXPECT_FALSE(kb::dosya_var(uR"(\\sunucu\p\profil.json)"_s, 0.02, asili));
    *birak = true;  // the late answer goes nowhere
}

class Kur : public ::testing::Test {
protected:
    QTemporaryDir klasor;
    TemizOrtam ortam;

    // Writes a file under the temporary folder and returns its full path, ready to be passed to
    // kur or put into a variable.
    QString profil(const QString& ad, const QByteArray& icerik) {
        const QString yol = klasor.filePath(ad);
        zm::test::dosya_yaz(yol, icerik);
        return yol;
    }
    // The chosen profile first, then this computer's profile under PROGRAMDATA.
    QString bu_bilgisayar(const QByteArray& icerik) {
        // Without this variable the search has no candidate for this computer, so the file alone
        // would not be found.
        ortam.veri.ata(klasor.path().toUtf8());
        profil(u"VeloraLumikar/profil.json"_s, icerik);
        return klasor.path() + QDir::toNativeSeparators(u"/VeloraLumikar/profil.json"_s);  // as the search joins it
    }
};

TEST_F(Kur, ProfilYoksaDenetimKapali) {
    const kb::Kurulum k = kb::kur();
    // Having no profile at all is a normal state: no checker is made and nothing is warned about.
    EXPECT_FALSE(k.denetci);
    EXPECT_TRUE(k.uyarilar.isEmpty());
}

TEST_F(Kur, GecerliProfil) {
    const QString yol =
        profil(u"Ortak Profil İşığı/profil.json"_s, R"({"firma_adi": "ÖRNEK ŞİRKET", "kod_semasi": {"ayirici": "."}})");
    ortam.sinama.ata(yol.toUtf8());
    // The chosen path does not exist, yet no warning about it is expected, because with a test
    // profile set it is not even looked at.
    const kb::Kurulum k = kb::kur(u"/secilen/yok.json"_s);  // the test profile alone is searched
    ASSERT_TRUE(k.denetci);
    EXPECT_EQ(k.denetci->kaynak(), u"sınama profili ("_s + yol + u')');
    EXPECT_TRUE(k.uyarilar.isEmpty());
    EXPECT_EQ(s(k.denetci->sema().seviye(u"9999.0001.01.00.001"_s)), "Parça");
}

TEST_F(Kur, SecilenProfilYoksaSonrakiAday) {
    const QString yol = bu_bilgisayar(R"({"firma_adi": "ÖRNEK"})");  // no scheme: the default
    const QString secilen = klasor.filePath(u"secilen.json"_s);
    const kb::Kurulum k = kb::kur(secilen);
    ASSERT_TRUE(k.denetci);
    EXPECT_EQ(k.uyarilar, QStringList{u"seçilen profil bulunamadı: "_s + secilen});
    // The warning about the missing profile reaches both the setup result and the checker itself.
    EXPECT_EQ(k.denetci->uyarilar(), k.uyarilar);
    EXPECT_EQ(k.denetci->kaynak(), u"LUMIKAR bu bilgisayarın profili ("_s + yol + u')');
    EXPECT_EQ(s(k.denetci->sema().seviye(u"9999-0001-01-00-001"_s)), "Parça");
}

// The chosen profile comes before this computer's, which is readable too: the first readable one
// gives the scheme, and an unreadable one passes the turn with its warning.
TEST_F(Kur, IlkOkunanProfilKazanir) {
    // A null scheme counts as none given, so this fallback profile reads dashed codes, while the
    // first row's chosen profile reads dotted ones.
    bu_bilgisayar(R"({"kod_semasi": null})");
    struct Durum {
        QByteArray icerik;
        std::string uyari;
        QString kaynak;     // the label the scheme comes from
        const char* parca;  // a part's code in that scheme
    };
    const QString secilen = u"seçilen profil ("_s, bu = u"LUMIKAR bu bilgisayarın profili ("_s;
    // Messages name the file without its folder. The cut-off text {"a":  with its trailing space
    // is six characters long, so its end is reported at column 7.
    const Durum durumlar[] = {
        {R"({"kod_semasi": {"ayirici": "."}})", "", secilen, "9999.0001.01.00.001"},
        {"[1, 2]", "seçilen profil okunamadı (profil.json: profil bir nesne değil)", bu, "9999-0001-01-00-001"},
        {"{\"a\": ", "seçilen profil okunamadı (profil.json: JSON metni yarıda bitiyor (satır 1, sütun 7))", bu,
         "9999-0001-01-00-001"},
        {"{\"a\": \"\xFF\"}", "seçilen profil okunamadı (profil.json: metin UTF-8 değil)", bu, "9999-0001-01-00-001"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.uyari);
        const kb::Kurulum k = kb::kur(profil(u"secilen/profil.json"_s, d.icerik));
        ASSERT_TRUE(k.denetci);
        // Joining the warnings also checks their number: an empty expected text means there may be
        // none.
        EXPECT_EQ(s(k.uyarilar.join(u'\n')), d.uyari);
        EXPECT_TRUE(k.denetci->kaynak().startsWith(d.kaynak)) << s(k.denetci->kaynak());
        EXPECT_EQ(s(k.denetci->sema().seviye(QString::fromLatin1(d.parca))), "Parça");
    }
    // A byte order mark in front of the JSON is accepted without a warning.
    EXPECT_FALSE(kb::kur(profil(u"bom.json"_s, "\xEF\xBB\xBF{}")).uyarilar.size());
}

TEST_F(Kur, GecersizSemaVarsayilanaDoner) {
    // The profile can be read and only its scheme is invalid. The checker is still made, with the
    // default scheme, and the single warning carries the engine's own message in parentheses.
    const kb::Kurulum k = kb::kur(profil(u"profil.json"_s, R"({"kod_semasi": {"ayirici": ""}})"));
    ASSERT_TRUE(k.denetci);
    ASSERT_EQ(k.uyarilar.size(), 1);
    EXPECT_EQ(s(k.uyarilar[0]),
              "profildeki kod şeması geçersiz (\"ayirici\" boş olmayan bir metin olmalı: \"\"); "
              "LUMIKAR'ın varsayılan şeması kullanıldı");
    EXPECT_EQ(s(k.denetci->sema().seviye(u"9999-0001-00-00-000"_s)), "Proje");
}

TEST_F(Kur, MotorYoksaDenetimKapali) {
    const QString motor = klasor.filePath(u"kod.so"_s);
    // Points the engine lookup at a file that does not exist yet. The profile is readable in both
    // halves, so the engine alone is what stops the setup.
    ortam.motor.ata(motor.toUtf8());
    const kb::Kurulum k = kb::kur(profil(u"profil.json"_s, "{}"));
    EXPECT_FALSE(k.denetci);
    EXPECT_EQ(k.uyarilar, QStringList{u"LUMIKAR kod şeması motoru bulunamadı: "_s + motor});

    // Now the file exists but holds plain text, so loading fails instead of finding, and the
    // message differs.
    zm::test::dosya_yaz(motor, "bozuk");
    const kb::Kurulum bozuk = kb::kur(profil(u"profil.json"_s, "{}"));
    EXPECT_FALSE(bozuk.denetci);
    ASSERT_EQ(bozuk.uyarilar.size(), 1);
    EXPECT_TRUE(bozuk.uyarilar[0].startsWith(motor + u": eklenti değil"_s)) << s(bozuk.uyarilar[0]);
}

TEST(Denetci, Bulgular) {
    const kb::Denetci denetci(kb::modul().Sema(Json()), u"sınama"_s);
    struct Durum {
        const char* tip;
        const char* kod;
        kb::Bulgu beklenen;
    };
    // An uretim item needs a Parça code; a montaj item accepts Proje and Grup codes but not a
    // Parça code. With no type, a fitting code is reported with its level and a misfit stays
    // silent, since the code may follow another system. The types hammadde and norm, and a blank
    // code, get an empty finding. Outer spaces and tabs are ignored.
    const Durum durumlar[] = {
        {"uretim", "9999-0001-01-00-001", {u"uygun (Parça)"_s, false}},
        {"montaj", "9999-0001-01-00-001", {u"seviye uyuşmuyor: Parça kodu, montaj"_s, true}},
        {"uretim", "9999-0001-01-02-000", {u"seviye uyuşmuyor: Montaj kodu, üretim parçası"_s, true}},
        {"montaj", "9999-0001-00-00-000", {u"uygun (Proje)"_s, false}},
        {"montaj", "9999-0001-01-00-000", {u"uygun (Grup)"_s, false}},
        {"uretim", "P-1", {u"şemaya uymuyor"_s, true}},
        {"", "9999-0001-01-02-000", {u"uygun (Montaj)"_s, false}},
        {"", "P-1", {}},
        {"hammadde", "9999-0001-01-00-001", {}},
        {"norm", "P-1", {}},
        {"uretim", "   ", {}},
        {"uretim", " 9999-0001-01-00-001\t", {u"uygun (Parça)"_s, false}},
    };
    zm::liste::ParcaListesi pl;
    int n = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.tip) + " / " + d.kod);
        // Keys run from "1" in row order, so the list check below can name a row by its number.
        const zm::liste::Kalem kalem{
            .anahtar = QString::number(++n), .tip = QString::fromUtf8(d.tip), .kod = QString::fromUtf8(d.kod)};
        const kb::Bulgu bulgu = denetci.denetle(kalem);
        EXPECT_EQ(s(bulgu.metin), s(d.beklenen.metin));
        EXPECT_EQ(bulgu.sorunlu, d.beklenen.sorunlu);
        pl.kalemler << kalem;
    }
    const QHash<QString, kb::Bulgu> bulgular = denetci.liste(pl);
    // Only findings with text enter the map: of the twelve rows, 8 to 11 are empty, which leaves
    // eight.
    EXPECT_EQ(bulgular.size(), 8);
    EXPECT_FALSE(bulgular.contains(u"8"_s));
    EXPECT_EQ(bulgular.value(u"2"_s).metin, u"seviye uyuşmuyor: Parça kodu, montaj"_s);
}

}  // namespace
