// The smoke test's exchange, list, lock, code-check and sheet-plan steps on an offscreen window:
// the extra data each reports, the code check's environment and the sibling copies' digest check.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "kurulum/adim_yardim.h"
#include "kurulum/adimlar.h"
#include "kurulum/ornek_bilgi.h"
#include "zm/aktarim/aktarim.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"
#include "zm/xlsx/excel.h"
#include "zm/maliyet/ornek.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/temel/paket.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using zm::kurulum::Ek;
using zm::test::dosya_yaz;

namespace {

struct AdimTesti : zm::test::PencereTesti {
    zm::kurulum::Ortam o;

    AdimTesti() {
        kur();
        o.gecici = klasor.path().toStdU16String();
        o.p = p.get();
    }
};

struct Beklenen {
    const char* ad;
    std::function<Ek(zm::kurulum::Ortam&)> adim;
    Ek ek;
};

TEST_F(AdimTesti, AdimlarBeklenenEkiVerir) {
    const Beklenen durumlar[] = {
        {"malzeme eşdeğeri", zm::kurulum::malzeme_esdeger, nullptr},
        {"DARVENTO CSV", zm::kurulum::darvento_csv, {{"tanim", "ÖRNEK kontaktör"}}},
        {"CSV aç", zm::kurulum::csv_ac, {{"kalem", 2}}},
        {"hammadde", zm::kurulum::hammadde, {{"profil_m", "10.4"}, {"boy", 2}}},
        {"kesim listesi", zm::kurulum::kesim_listesi, {{"metre", "2.08"}, {"tutar", "205.92"}}},
        {"ortak kilit", zm::kurulum::ortak_kilit, nullptr},
        {"levha planı", zm::kurulum::levha_plani, {{"kg", "241.950"}, {"alinacak_kg", "135.975"}}},
        {"kesim + levha", zm::kurulum::kesim_levha, {{"kalem", 3}, {"sac_tutar", "3.40"}}},
    };
    for (const Beklenen& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Ek ek = d.adim(o);
        if (!d.ek.is_null()) {
            EXPECT_EQ(ek, d.ek) << ek.dump();
        }
    }
}

// A sample of 200 items written into the test's folder and known to the steps; returns its catalogue.
zm::katalog::Katalog ornek_uret(AdimTesti& t) {
    auto [liste, katalog] = zm::ornek::uret(200, t.klasor.path());
    t.o.ornek =
        std::make_unique<const zm::kurulum::Ornek>(zm::kurulum::ornek_oku(liste, zm::kurulum::kayit_kopyalari(katalog)));
    t.o.yol = liste;
    return std::move(katalog);
}

// The window as the earlier steps leave it: a priced sample list with its catalogue, and a saved cost
// file with EUR and USD rates and an unsaved change.
void ornek_pencere(AdimTesti& t) {
    zm::katalog::Katalog katalog = ornek_uret(t);
    const QString liste = t.o.yol;
    t.o.girdiler = zm::kurulum::yazilan_girdiler();
    t.p->katalog = std::move(katalog);
    ASSERT_TRUE(t.p->liste_ac(liste));
    for (const auto& [para, kur] : t.o.girdiler.kurlar)
        t.p->dosya.kurlar.insert_or_assign(para, zm::maliyet::Kur{kur, u"2026-12-01"_s});
    t.p->dosya.kar = t.o.girdiler.kar;
    t.p->dosya.fire = t.o.girdiler.fire;
    t.secimler.push_back(t.yol(u"ornek.zembra.json"_s));
    ASSERT_TRUE(t.p->maliyet_kaydet());
    t.p->dosya.degisti = true;
    t.p->hesapla();
    t.p->pencere_ac = [](QDialog*) { return true; };
    zm::kurulum::iletileri_topla(t.o, *t.p);  // as the runner's window does: the steps read them
}

TEST_F(AdimTesti, AktarimVeMaliyetTahmini) {
    ornek_pencere(*this);
    const Ek aktarim = zm::kurulum::aktarim(o);
    EXPECT_GT(aktarim["lumikar_kod"].get<int>(), 0) << aktarim.dump();
    EXPECT_GT(aktarim["darvento_satir"].get<int>(), 0) << aktarim.dump();
    EXPECT_TRUE(QFileInfo::exists(yol(u"dv.xlsx"_s)));

    Ek tahmin;
    try {
        tahmin = zm::kurulum::teravin(o);
    } catch (const std::exception& h) {
        FAIL() << h.what() << " · " << o.iletiler_eki().dump();
    }
    EXPECT_GT(tahmin["satir"].get<int>(), 0) << tahmin.dump();
    EXPECT_TRUE(tahmin["toplam_eur"].is_string() && tahmin["toplam_try"].is_string()) << tahmin.dump();
    EXPECT_EQ(ayarlar->value(u"teravin/para"_s).toString(), u"EUR"_s);
    EXPECT_FALSE(p->dosya.degisti);
}

// The steps check prices against the rate the run typed, not against what the previews offered: a
// cost file whose EUR rate is another fails the LUMIKAR transfer and the cost estimate alike.
TEST_F(AdimTesti, AktarimVeTahminYazilanKuraBakar) {
    ornek_pencere(*this);
    p->dosya.kurlar[u"EUR"_s].kur = zm::Ondalik("50.00");
    p->hesapla();
    try {
        zm::kurulum::aktarim(o);
        ADD_FAILURE() << "aktarım geçmemeliydi";
    } catch (const zm::kurulum::DenetimHatasi& h) {
        EXPECT_TRUE(QString::fromUtf8(h.what()).startsWith(u"LUMIKAR: "_s)) << h.what();
    }
    EXPECT_THROW(zm::kurulum::teravin(o), zm::kurulum::DenetimHatasi);
}

namespace {

// Drops the last rename of a workbook save onto a file of this name, as if the new content never
// arrived, while the operation reports success; `reddet` refuses it as a held file does instead.
struct YazilmayanHedef : zm::sistem::Islemler {
    QString ad;
    bool reddet = false;
    void uzerine_tasi(const QString& kaynak, const QString& hedef) override {
        if (QFileInfo(hedef).fileName() != ad || !kaynak.endsWith(u".yaziliyor"_s))
            return Islemler::uzerine_tasi(kaynak, hedef);
        if (reddet) throw zm::DosyaHatasi(hedef, u"erişim izni yok"_s, zm::DosyaHatasi::Tur::izin_reddi);
        sil(kaynak);
    }
};

QString adim_hatasi(const std::function<void()>& adim) {
    try {
        adim();
    } catch (const zm::kurulum::DenetimHatasi& h) {
        return QString::fromUtf8(h.what());
    }
    return u"geçti"_s;
}

}  // namespace

// The exchange step checks what the transfers wrote: a workbook that kept its old content fails it.
TEST_F(AdimTesti, AktarimYazilmayanIcerigiGorur) {
    ornek_pencere(*this);
    YazilmayanHedef lumikar;
    lumikar.ad = u"Maliyet Fiyatları.xlsx"_s;
    {
        const zm::sistem::IslemlerYerine yerine(lumikar);
        const QString hata = adim_hatasi([&] { zm::kurulum::aktarim(o); });
        EXPECT_TRUE(hata.startsWith(u"LUMIKAR: 0 satır yazılmış, "_s)) << hata.toStdString();
    }
    // A DARVENTO workbook left from before, with its header only.
    zm::excel::Kitap eski;
    zm::excel::baslik_yaz(eski.sayfa_ekle(u"Fiyatlar"_s), zm::aktarim::DV_BASLIKLAR, {24, 26, 16, 14, 10});
    zm::excel::kaydet(eski, yol(u"dv.xlsx"_s));
    YazilmayanHedef dv;
    dv.ad = u"dv.xlsx"_s;
    const zm::sistem::IslemlerYerine yerine(dv);
    const QString hata = adim_hatasi([&] { zm::kurulum::aktarim(o); });
    EXPECT_TRUE(hata.startsWith(u"DARVENTO: 0 satır yazılmış, "_s)) << hata.toStdString();
}

// The steps compare with values of their own, not with what the program offered: state the step
// reads, changed through the window, fails it with the check's message.
TEST_F(AdimTesti, AdimlarKendiDegerleriyleKarsilastirir) {
    struct Durum {
        const char* ad;
        std::function<void(AdimTesti&)> boz;
        std::function<Ek(zm::kurulum::Ortam&)> adim;
        QString mesaj;  // how the step's failure begins
    };
    const Durum durumlar[] = {
        {"LUMIKAR önizlemesinden bir satır çıkar",
         [](AdimTesti& t) {
             ornek_pencere(t);
             t.p->pencere_ac = [](QDialog* d) {
                 if (auto* a = qobject_cast<zm::pencere::AktarimPenceresi*>(d)) a->on.yazilacak.pop_back();
                 return true;
             };
         },
         zm::kurulum::aktarim, u"LUMIKAR: "_s},
        {"maliyetin proje kodu başka",
         [](AdimTesti& t) {
             ornek_pencere(t);
             t.p->dosya.proje_kodu = u"1111-0001"_s;
         },
         zm::kurulum::teravin, u"TERAVIN: önerilen ad 1111-0001.ezt.json"_s},
        {"pencerenin kataloğundan kodlu bir kayıt çıktı",
         [](AdimTesti& t) {
             ornek_pencere(t);
             const auto& kayitlar = t.p->katalog.kayitlar();
             const auto kodlu = std::ranges::find_if(kayitlar, [](const auto& k) { return !k->kod.isEmpty(); });
             t.p->katalog.sil({kodlu - kayitlar.begin()});
         },
         zm::kurulum::aktarim, u"LUMIKAR: "_s},
        {"klasörde başka belgenin kilidi", [](AdimTesti& t) { dosya_yaz(t.yol(u"~$Başka.katalog.json.kilit"_s), "{}"); },
         zm::kurulum::ortak_kilit, u"kilit dosyaları: "_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.boz(*this);
        const QString hata = adim_hatasi([&] { d.adim(o); });
        EXPECT_TRUE(hata.startsWith(d.mesaj)) << hata.toStdString();
    }
}

// The catalogue step fails when the workbook was not written, even over one left from before.
TEST_F(AdimTesti, KatalogAdimiYazilamayanKitabiGorur) {
    ornek_pencere(*this);
    EXPECT_EQ(zm::kurulum::katalog_gidis_donus(o)["ayni"], p->katalog.kayitlar().size());
    YazilmayanHedef tutulan;
    tutulan.ad = u"katalog.xlsx"_s;
    tutulan.reddet = true;
    const zm::sistem::IslemlerYerine yerine(tutulan);
    EXPECT_NE(adim_hatasi([&] { zm::kurulum::katalog_gidis_donus(o); }), u"geçti"_s);
}

TEST_F(AdimTesti, EsdegerModuluYolunuVerir) {
    const Ek ek = zm::kurulum::malzeme_esdeger(o);
    ASSERT_TRUE(ek.contains("yol")) << ek.dump();
    EXPECT_EQ(ek.contains("sha"), zm::DERLENMIS);
}

TEST_F(AdimTesti, EsdegerModuluYoksaYoluSoyler) {
    const QByteArray eski = qgetenv("VL_ZEMBRA_ESDEGER");
    const QString yok = yol(u"yok/malzeme_esdeger.so"_s);
    qputenv("VL_ZEMBRA_ESDEGER", yok.toUtf8());
    try {
        zm::kurulum::malzeme_esdeger(o);
        ADD_FAILURE() << "geçmemeliydi";
    } catch (const zm::kurulum::DenetimHatasi& h) {
        EXPECT_EQ(QString::fromUtf8(h.what()), u"eşdeğer modülü yok: "_s + yok);
    }
    qputenv("VL_ZEMBRA_ESDEGER", eski);
}

TEST_F(AdimTesti, OrtakKilitSahibiBuSuregiAdlandirir) {
    const Ek ek = zm::kurulum::ortak_kilit(o);
    EXPECT_TRUE(QString::fromStdString(ek["sahip"].get<std::string>()).contains(u"başlangıç"_s)) << ek.dump();
    EXPECT_TRUE(QDir(klasor.path()).entryList({u"~$*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

// Off Windows no version can be read: the address carries no "windows" field and both readings are null.
TEST_F(AdimTesti, DestekTalebiAdresiVeSurumler) {
    const Ek ek = zm::kurulum::destek_talebi(o);
    EXPECT_EQ(QString::fromStdString(ek["adres"].get<std::string>()),
              u"https://destek.velora.example/talep/?urun=zembra&surum="_s + zm::SURUM + u"&kaynak=program"_s);
    EXPECT_TRUE(ek["kayit"].is_null());
    EXPECT_TRUE(ek["getwindowsversion"].is_null());
    // The replaced browser hook stays in force: no browser and no clipboard afterwards either.
    EXPECT_TRUE(olaylari(u"tarayici"_s).isEmpty());
    p->destek_talebi();
    EXPECT_TRUE(olaylari(u"uyari"_s).isEmpty());
}

TEST_F(AdimTesti, KodDenetimiIkiSemaVeDegiskeniGeriKoyar) {
    ornek_uret(*this);
    for (const std::optional<QByteArray>& once : {std::optional<QByteArray>(), std::optional<QByteArray>("yok")}) {
        SCOPED_TRACE(once ? "değişken vardı" : "değişken yoktu");
        if (once)
            qputenv("VL_ZEMBRA_PROFIL", *once);
        else
            qunsetenv("VL_ZEMBRA_PROFIL");
        const Ek ek = zm::kurulum::kod_denetimi(o);
        EXPECT_GT(ek["denetlenen"].get<int>(), 0);
        EXPECT_EQ(ek["ayirici ."]["sorunlu"], ek["denetlenen"]) << ek.dump();
        EXPECT_EQ(ek["ayirici -"]["sorunlu"], 0) << ek.dump();
        EXPECT_EQ(ek.contains("kod_sha"), zm::DERLENMIS);
        EXPECT_EQ(qEnvironmentVariableIsSet("VL_ZEMBRA_PROFIL"), once.has_value());
        if (once) {
            EXPECT_EQ(qgetenv("VL_ZEMBRA_PROFIL"), *once);
        }
    }
}

TEST_F(AdimTesti, KodDenetimiListeAcilmazsaDegiskeneDokunmaz) {
    qputenv("VL_ZEMBRA_PROFIL", "yok");
    o.yol = yol(u"olmayan.ezl.json"_s);
    EXPECT_THROW(zm::kurulum::kod_denetimi(o), zm::kurulum::DenetimHatasi);
    EXPECT_EQ(qgetenv("VL_ZEMBRA_PROFIL"), "yok");
}

TEST_F(AdimTesti, LevhaKlasoruZatenVarsaAdimDurur) {
    ASSERT_TRUE(QDir(klasor.path()).mkpath(u"Proje Işık/00/ERP DOSYALARI"_s));
    EXPECT_THROW(zm::kurulum::levha_plani(o), zm::DosyaHatasi);
}

TEST(KopyaOzeti, KayitliOzetleKarsilastirir) {
    QTemporaryDir klasor;
    const QString modul = klasor.filePath(u"ezl.so"_s);
    dosya_yaz(modul, "modül");
    const QString ozet = zm::dosya::sha256(modul);
    struct Durum {
        const char* ad;
        QString kayit;
        QString hata;  // empty: passes
    };
    const Durum durumlar[] = {
        {"eşit", u"kaynak: x\nsha256 "_s + ozet + u"\n"_s, {}},
        {"ilk geçen sayılır", u"sha256 "_s + ozet + u" sha256 0000"_s, {}},
        {"büyük harf", u"sha256 "_s + ozet.toUpper(),
         u"ezl kopyası bozuk: "_s + ozet.left(12) + u" ≠ "_s + ozet.toUpper().left(12)},
        {"özet yok", u"sha256 "_s, u"özet yok"_s},
        {"işaret yok", u"kaynak"_s, u"özet yok"_s},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(klasor.filePath(u"EZL_KAYNAK.txt"_s), d.kayit.toUtf8());
        try {
            EXPECT_EQ(zm::kurulum::kopya_ozeti(modul, u"EZL_KAYNAK.txt"_s, u"ezl"_s), ozet.left(12));
            EXPECT_TRUE(d.hata.isEmpty());
        } catch (const std::exception& h) {
            EXPECT_TRUE(!d.hata.isEmpty() && QString::fromUtf8(h.what()).endsWith(d.hata)) << h.what();
        }
    }
    EXPECT_THROW(zm::kurulum::kopya_ozeti(modul, u"YOK.txt"_s, u"ezl"_s), zm::DosyaHatasi);
}

}  // namespace

namespace {

// Replaces the sample list, once written, with a JSON object that is no ezl-1 list.
struct BozukOrnek : zm::sistem::Islemler {
    void uzerine_tasi(const QString& kaynak, const QString& hedef) override {
        Islemler::uzerine_tasi(kaynak, hedef);
        if (hedef.endsWith(u"ornek_5000.ezl.json"_s)) dosya_yaz(hedef, "{}");
    }
};

}  // namespace

// A sample list the window refuses fails the first window step with what the window said, and the
// next window step at once on the missing window.
TEST(PencereAdimi, ReddedilenListeUyarisiylaDurur) {
    QTemporaryDir klasor;
    zm::kurulum::Ortam o;
    o.gecici = klasor.path().toStdU16String();
    BozukOrnek bozuk;
    const zm::sistem::IslemlerYerine yerine(bozuk);
    QString hata;
    try {
        zm::kurulum::pencere(o);
    } catch (const zm::kurulum::DenetimHatasi& h) {
        hata = QString::fromUtf8(h.what());
    }
    EXPECT_TRUE(hata.startsWith(u"[['Parça listesi açılamadı', "_s) && hata.size() > 40) << hata.toStdString();
    EXPECT_THROW(zm::kurulum::sirala_suz(o), zm::kurulum::AnahtarHatasi);
}
