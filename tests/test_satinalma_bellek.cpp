// The purchase list's memory of opened projects, with projects read from their files: after any
// change of a project file, its parts list, the cost file, the catalogue, or a sheet plan looked for
// (found or not) and the folders searched for plans, a calculation that reuses what it can equals a
// fresh one.
//
// The random run takes ZM_SATINALMA_ADIM steps (default 1000) from the seed ZM_SATINALMA_TOHUM
// (default fixed); a longer run by hand: ZM_SATINALMA_ADIM=20000 ./test_satinalma_bellek.

#include "destek/dosya.h"
#include "destek/satinalma.h"
#include "zm/dosya/dosya.h"
#include "zm/katalog/katalog.h"
#include "zm/levha/levha.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/ornek.h"
#include "zm/satinalma/satinalma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::satinalma;

namespace {

QByteArray metni(const nlohmann::ordered_json& belge) { return QByteArray::fromStdString(belge.dump()); }

const QString LISTE = u"00/ERP DOSYALARI/K-0.ezl.json"_s;
const QString XLSX = u"00/XLSX DOSYALARI"_s;
const QString YAN = u"00/ERP DOSYALARI"_s;
const QByteArray PLAN = metni(ornek::levha_plani());
const QByteArray BOZUK_PLAN = R"({"bicim": "levha-plani-1", "gruplar": 7})";

struct Klasor : ::testing::Test {
    QTemporaryDir kok;
    // One record per kilogram of the sheet, one for the CSV lists' codes.
    katalog::Katalog katalog = [] {
        auto sac = std::make_shared<katalog::Kayit>();
        sac->uretici = liste::MARKASIZ;
        sac->siparis_no = u"S235JR 3 mm"_s;
        sac->birim = u"kg"_s;
        sac->birim_fiyat = Ondalik(40);
        auto k1 = std::make_shared<katalog::Kayit>();
        k1->kod = u"K1"_s;
        k1->birim_fiyat = Ondalik(2);
        k1->para = u"EUR"_s;
        k1->tedarikci = u"T"_s;
        return katalog::Katalog({sac, k1});
    }();

    QString yol(const QString& goreli) const { return QDir::cleanPath(kok.filePath(goreli)); }
    void yaz(const QString& goreli, const QByteArray& icerik) const { test::dosya_yaz(yol(goreli), icerik); }
    void sil(const QString& goreli) const { QFile::remove(yol(goreli)); }

    // A cost file beside the list of `proje`, bound to it and to the plan `plan` (written first).
    QString maliyet_dosyasi(const QString& proje, const QString& plan) const {
        maliyet::MaliyetDosyasi md;
        md.kaynaga_bagla(liste::ac(yol(proje + u'/' + LISTE)));
        md.plan_bagla(std::make_shared<const levha::LevhaPlani>(levha::ac(yol(plan))));
        md.kurlar[u"EUR"_s] = maliyet::Kur{Ondalik(35)};
        const QString m = yol(proje + u"/00/ERP DOSYALARI/K-0.zembra.json"_s);
        md.kaydet(m);
        return m;
    }
};

}  // namespace

// Each way a sheet plan comes, goes or mends while the list itself stays: the memory reads the
// project again, through count changes as the purchase tab makes them.
TEST_F(Klasor, LevhaPlaniDegisinceBellekYenidenOkur) {
    const struct {
        const char* ad;
        bool maliyetli;  // the project is a cost file bound to the plan in XLSX DOSYALARI
        std::function<void(const QString&)> once;
        std::vector<std::function<void(const QString&)>> adimlar;
    } durumlar[] = {
        {"bağlı plan açılamıyordu, onarıldı",
         true,
         [&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, BOZUK_PLAN); },
         {[&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, PLAN); }}},
        {"bağlı plan silindi, geri geldi",
         true,
         {},
         {[&](const QString& p) { sil(p + u'/' + XLSX + u"/TERZI.levha.json"_s); },
          [&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, PLAN); }}},
        {"listenin yanına plan yazıldı", false, {}, {[&](const QString& p) {
             yaz(p + u'/' + YAN + u"/TERZI.levha.json"_s, PLAN);
         }}},
        {"yandaki okunamayan plan onarıldı",
         false,
         [&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, BOZUK_PLAN); },
         {[&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, PLAN); }}},
        {"ikinci uyan plan çıktı, seçilmez",
         false,
         [&](const QString& p) { yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, PLAN); },
         {[&](const QString& p) { yaz(p + u'/' + YAN + u"/z.levha.json"_s, PLAN); },
          [&](const QString& p) { sil(p + u'/' + YAN + u"/z.levha.json"_s); }}},
    };
    int n = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString p = u"p"_s + QString::number(n++);
        yaz(p + u'/' + LISTE, metni(ornek::levhali_liste()));
        QString proje = yol(p + u'/' + LISTE);
        if (d.maliyetli) {
            yaz(p + u'/' + XLSX + u"/TERZI.levha.json"_s, PLAN);
            proje = maliyet_dosyasi(p, p + u'/' + XLSX + u"/TERZI.levha.json"_s);
        }
        if (d.once) d.once(p);
        SatinAlmaDosyasi belge({{proje, Ondalik(1)}});
        ProjeBellegi bellek;
        QStringList onceki = test::butun_alanlar(hesapla(belge, &katalog, proje_yukle, &bellek));
        for (size_t i = 0; i < d.adimlar.size(); ++i) {
            SCOPED_TRACE(i);
            d.adimlar[i](p);
            const QStringList taze = test::butun_alanlar(hesapla(belge, &katalog));
            EXPECT_NE(taze, onceki);  // the change shows in the result
            for (const char* adet : {"2", "1"}) {
                belge.adet_yaz(0, Ondalik(adet));
                EXPECT_EQ(test::butun_alanlar(hesapla(belge, &katalog, proje_yukle, &bellek)),
                          test::butun_alanlar(hesapla(belge, &katalog)));
            }
            onceki = taze;
        }
    }
}

namespace {

int ortam_sayisi(const char* ad, int varsayilan) {
    bool tamam = false;
    const int n = qEnvironmentVariableIntValue(ad, &tamam);
    return tamam ? n : varsayilan;
}

// Random changes of everything a purchase list is computed from.
struct Rastgele {
    Klasor& k;
    std::mt19937 uret;
    SatinAlmaDosyasi belge;
    std::vector<QString> havuz;
    QString maliyet;

    int sec(int n) { return std::uniform_int_distribution<int>(0, n - 1)(uret); }
    template <class T>
    const T& birini(const std::vector<T>& v) {
        return v[static_cast<size_t>(sec(static_cast<int>(v.size())))];
    }

    // One change; returns what it did, for the failure message.
    QString degistir() {
        const qsizetype n = static_cast<qsizetype>(belge.projeler.size());
        switch (sec(12)) {
        case 0:
        case 1:
            if (n == 0) break;
            belge.adet_yaz(sec(static_cast<int>(n)), Ondalik(1 + sec(4)));
            return u"adet"_s;
        case 2: {
            const QString tur = birini(KALEM_TURLERI);
            if (!belge.turler.remove(tur)) belge.turler.insert(tur);
            return u"tür "_s + tur;
        }
        case 3: {
            if (n >= 8) break;
            // A list file may name one project twice, each entry with its own recorded digest.
            const QString p = birini(havuz);
            const std::vector<QString> shalar{QString(), u"0000"_s, QFileInfo(p).isFile() ? dosya::sha256(p) : QString()};
            belge.projeler.push_back({p, Ondalik(1 + sec(3)), birini(shalar)});
            return u"ekle "_s + p;
        }
        case 4:
            if (n == 0) break;
            belge.sil({sec(static_cast<int>(n))});
            return u"sil"_s;
        case 5:
            if (n < 2) break;
            std::swap(belge.projeler[static_cast<size_t>(sec(static_cast<int>(n)))],
                      belge.projeler[static_cast<size_t>(sec(static_cast<int>(n)))]);
            return u"sıra"_s;
        case 6: {
            const std::vector<QString> listeler{u"a/"_s + LISTE, u"b/"_s + LISTE,
                                                u"a/00/ERP DOSYALARI/K-0 kopya.ezl.json"_s};
            const QString l = birini(listeler);
            k.yaz(l, metni(ornek::levhali_liste(4 + sec(2), 1 + sec(2))));
            return u"liste "_s + l;
        }
        case 7: {
            const std::vector<QByteArray> csv{"Kod;Adet\nK1;2\nK2;1\n", "Kod;Adet\nK1;3\nK2;1\n", "\xff\xfe\x01"};
            k.yaz(u"c/c.csv"_s, birini(csv));
            return u"csv"_s;
        }
        case 8: {
            maliyet::MaliyetDosyasi md = maliyet::MaliyetDosyasi::ac(maliyet);
            const std::vector<const char*> kurlar{"35", "36", "0"};
            md.kurlar[u"EUR"_s] = maliyet::Kur{Ondalik(birini(kurlar))};
            maliyet::KalemAyari ayar;
            if (sec(2)) ayar.birim_fiyat = Ondalik(30 + sec(3));
            md.ayarla(ornek::SAC, ayar);
            md.kaydet(std::nullopt, true);
            return u"maliyet dosyası"_s;
        }
        case 9: {
            auto kayit = std::make_shared<katalog::Kayit>(*k.katalog.kayitlar().at(0));
            kayit->birim_fiyat = Ondalik(40 + sec(3));
            k.katalog.guncelle(0, kayit);
            return u"katalog"_s;
        }
        default: {
            // Plans beside the lists, in the sibling folder, and the one the cost file is bound to.
            const std::vector<QString> yerler{
                u"a/"_s + YAN + u"/TERZI.levha.json"_s,  u"a/"_s + YAN + u"/z.levha.json"_s,
                u"a/"_s + XLSX + u"/TERZI.levha.json"_s, u"a/"_s + XLSX + u"/z.levha.json"_s,
                u"b/"_s + XLSX + u"/TERZI.levha.json"_s, u"b/"_s + YAN + u"/z.levha.json"_s};
            const QString yer = birini(yerler);
            switch (sec(4)) {
            case 0: k.sil(yer); return u"plan sil "_s + yer;
            case 1: k.yaz(yer, BOZUK_PLAN); return u"plan boz "_s + yer;
            default:
                k.yaz(yer, metni(ornek::levha_plani(sec(2) ? "211.950" : "180.000", 2, sec(2))));
                return u"plan yaz "_s + yer;
            }
        }
        }
        return u"değişiklik yok"_s;
    }
};

}  // namespace

// Random changes, one at a time, each followed by a calculation with the memory and a fresh one
// without it, compared field by field. Files are rewritten within the same second and at the same
// size, so the memory cannot go by time and size alone.
TEST_F(Klasor, BellekRastgeleDegisikliklerdeTazeHesabaEsit) {
    const int adim = ortam_sayisi("ZM_SATINALMA_ADIM", 1000);
    const int tohum = ortam_sayisi("ZM_SATINALMA_TOHUM", 19112026);
    yaz(u"a/"_s + LISTE, metni(ornek::levhali_liste()));
    yaz(u"a/00/ERP DOSYALARI/K-0 kopya.ezl.json"_s, metni(ornek::levhali_liste()));
    yaz(u"a/"_s + XLSX + u"/TERZI.levha.json"_s, PLAN);
    yaz(u"b/"_s + LISTE, metni(ornek::levhali_liste()));
    yaz(u"b/"_s + XLSX + u"/TERZI.levha.json"_s, PLAN);
    yaz(u"c/c.csv"_s, "Kod;Adet\nK1;2\nK2;1\n");
    Rastgele r{*this, std::mt19937(static_cast<std::mt19937::result_type>(tohum)), SatinAlmaDosyasi(), {}, {}};
    r.maliyet = maliyet_dosyasi(u"b"_s, u"b/"_s + XLSX + u"/TERZI.levha.json"_s);
    r.havuz = {yol(u"a/"_s + LISTE), yol(u"a/00/ERP DOSYALARI/K-0 kopya.ezl.json"_s), r.maliyet, yol(u"c/c.csv"_s),
               yol(u"yok.csv"_s)};
    for (const QString& p : r.havuz) r.belge.projeler.push_back({p});

    int bellekle = 0;
    int belleksiz = 0;
    const auto sayan = [](int& sayi) {
        return [&sayi](const QString& p) {
            ++sayi;
            return proje_yukle(p);
        };
    };
    ProjeBellegi bellek;
    QStringList son;
    for (int i = 0; i < adim; ++i) {
        const QString ne = i == 0 ? u"ilk"_s : r.degistir();
        son.append(ne);
        if (son.size() > 8) son.removeFirst();
        const QStringList kalan = test::butun_alanlar(hesapla(r.belge, &katalog, sayan(bellekle), &bellek));
        const QStringList taze = test::butun_alanlar(hesapla(r.belge, &katalog, sayan(belleksiz)));
        ASSERT_EQ(kalan, taze) << "tohum " << tohum << ", adım " << i << ": " << son.join(u" → "_s).toStdString();
    }
    // The memory did spare work: it opened far fewer projects than the fresh calculations did.
    EXPECT_LT(bellekle, belleksiz / 2) << bellekle << " / " << belleksiz;
}
