// The priced parts-list export of the main window, inline and on its worker thread, offscreen.
// The worker is held at its final rename by a file-operations stand-in, so every "while it runs"
// case is decided by the test, never by timing.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/temel/hata.h"
#include "zm/pencere/ana/excel_cikisi.h"
#include "zm/dosya/sistem.h"
#include "zm/xlsx/xlsx.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <future>

using namespace Qt::StringLiterals;
using namespace zm;
using zm::test::PencereTesti;

namespace {

// Holds the workbook's last step (".yaziliyor" renamed over the target) until released, or makes
// it fail as a target held open by another program would.
struct TutanIslemler : sistem::Islemler {
    std::promise<void> geldi;  // the first export has reached its last step
    std::atomic<bool> geldi_bildirildi{false};
    std::promise<void> birak;
    std::shared_future<void> birakildi = birak.get_future().share();
    bool birakildi_mi = false;

    void serbest() {
        if (!std::exchange(birakildi_mi, true)) birak.set_value();
    }
    bool reddet = false;

    void uzerine_tasi(const QString& kaynak, const QString& hedef) override {
        if (kaynak.endsWith(u".yaziliyor"_s)) {
            if (!geldi_bildirildi.exchange(true)) geldi.set_value();
            birakildi.wait();
            if (reddet) throw DosyaHatasi(hedef, u"başka bir program dosyayı açık tutuyor"_s);
        }
        sistem::Islemler::uzerine_tasi(kaynak, hedef);
    }
};

struct ExcelCikisi : PencereTesti {
    std::optional<TutanIslemler> tutucu;
    std::optional<sistem::IslemlerYerine> tutucu_yerine;

    ~ExcelCikisi() override {
        // A held worker goes on before the stand-in goes; the window waits for it.
        if (tutucu) tutucu->serbest();
        p.reset();
    }
    // Starts an export to `hedef` and returns once its worker is held at its last step.
    TutanIslemler& tutulan_cikis(pencere::AnaPencere& w, const QString& hedef) {
        tutucu.emplace();
        tutucu_yerine.emplace(*tutucu);
        EXPECT_TRUE(w.excel_cikar(hedef));
        tutucu->geldi.get_future().wait();
        return *tutucu;
    }
    pencere::AnaPencere& acik() {
        auto& w = kur();
        EXPECT_TRUE(w.liste_ac(csv_listesi()));
        olaylar.clear();
        return w;
    }
    // Lets the timer drive the poll until the export has been reported.
    static bool rapor_bekle(pencere::AnaPencere& w) {
        return QTest::qWaitFor([&] { return w.cikis()->raporlandi(); }, 30000);
    }
    static QStringList sayfalar(const QString& yol) { return xlsx::Okuyucu(yol).sayfa_adlari(); }
};

const QStringList SAYFALAR{u"Parça Listesi"_s, u"Maliyet"_s};

}  // namespace

TEST_F(ExcelCikisi, ListeYokkenYalnizBilgi) {
    auto& w = kur();
    EXPECT_FALSE(w.excel_cikar(yol(u"x.xlsx"_s)));
    EXPECT_EQ(olaylar, QStringList{u"bilgi|Excel'e çıkar|Önce bir parça listesi açın."_s});
    EXPECT_FALSE(w.cikis());
}

TEST_F(ExcelCikisi, OnerilenAdProjeKoduYaDaListeninIkiUzantisizAdi) {
    struct Durum {
        QString liste;
        QString proje;
        QString ad;
    } const durumlar[] = {
        {u"ornek.ezl.json"_s, {}, u"ornek Parça Listesi.xlsx"_s},
        {u"Proje 1.2.csv"_s, {}, u"Proje 1 Parça Listesi.xlsx"_s},
        {u"liste.csv"_s, {}, u"liste Parça Listesi.xlsx"_s},
        {u"ornek.ezl.json"_s, u"P-100"_s, u"P-100 Parça Listesi.xlsx"_s},
    };
    auto& w = kur();
    QStringList sorulan;
    w.dosya_sec = [&](const QString& baslik, const QString& suzgec, bool kaydet, const QString& ad) {
        EXPECT_EQ(baslik, u"Excel'e çıkar"_s);
        EXPECT_EQ(suzgec, u"Excel (*.xlsx)"_s);
        EXPECT_TRUE(kaydet);
        sorulan << ad;
        return QString();  // cancelled: nothing else happens
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.liste.toStdString());
        auto l = std::make_shared<liste::ParcaListesi>();
        l->yol = yol(d.liste);
        w.liste = l;
        w.dosya.proje_kodu = d.proje;
        w.hesapla();
        sorulan.clear();
        EXPECT_FALSE(w.excel_cikar({}));
        EXPECT_EQ(sorulan, QStringList{d.ad});
    }
    EXPECT_FALSE(w.cikis());
    EXPECT_TRUE(olaylar.isEmpty());
}

TEST_F(ExcelCikisi, SatirIcindeDonunceYazilmisOlur) {
    auto& w = acik();
    w.arka_plan = false;
    const QString hedef = yol(u"cikis.xlsx"_s);
    ASSERT_TRUE(w.excel_cikar(hedef));
    EXPECT_FALSE(w.cikis());
    EXPECT_EQ(sayfalar(hedef), SAYFALAR);
    EXPECT_TRUE(test::gunluk_metni().contains(u"Excel'e çıkarıldı | cikis.xlsx · 2 satır"_s));
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(olaylar.isEmpty());

    // Inline, a failure reaches the caller as it is.
    EXPECT_THROW(w.excel_cikar(yol(u"yok/cikis.xlsx"_s)), DosyaHatasi);
}

TEST_F(ExcelCikisi, ArkaPlandaYazilirVeZamanlayiciRaporlar) {
    auto& w = acik();
    const QString hedef = yol(u"arka.xlsx"_s);
    ASSERT_TRUE(w.excel_cikar(hedef));
    ASSERT_TRUE(w.cikis());
    // The worker writes from copies: what the window does meanwhile never reaches it.
    EXPECT_NE(w.cikis()->girdi.dosya.get(), &w.dosya);
    EXPECT_NE(w.cikis()->girdi.sonuc.get(), &*w.sonuc);
    EXPECT_EQ(w.cikis()->girdi.liste, w.liste);

    QProgressDialog* d = w.cikis()->ilerleme;
    EXPECT_EQ(d->windowTitle(), u"Excel'e çıkar"_s);
    EXPECT_EQ(d->labelText(), u"Excel dosyası yazılıyor…"_s);
    EXPECT_EQ(d->minimum(), 0);
    EXPECT_EQ(d->maximum(), 100);
    EXPECT_EQ(d->minimumDuration(), 300);
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(d->autoClose());
    EXPECT_FALSE(d->autoReset());
    EXPECT_TRUE(d->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(d->parent(), &w);
    EXPECT_EQ(w.cikis()->zaman->interval(), 100);

    ASSERT_TRUE(rapor_bekle(w));
    EXPECT_FALSE(w.cikis()->zaman->isActive());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(sayfalar(hedef), SAYFALAR);
    EXPECT_TRUE(test::gecici_kitaplar(hedef).isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Excel dosyası yazıldı: "_s + hedef);
    EXPECT_TRUE(test::gunluk_metni().contains(u"Excel'e çıkarıldı | arka.xlsx · 2 satır"_s));
    EXPECT_TRUE(olaylar.isEmpty());

    // Reported once: later ticks change nothing.
    w.statusBar()->clearMessage();
    w.cikis()->bak();
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
}

TEST_F(ExcelCikisi, IlerlemeYuzdesiKesilirIkinciCikisReddedilir) {
    auto& w = acik();
    const QString hedef = yol(u"tut.xlsx"_s);
    TutanIslemler& tutan = tutulan_cikis(w, hedef);

    // Only the poll reads the record; the worker waits before its 1.0.
    const auto oran = [&](double o) {
        w.cikis()->durum->oran = o;
        w.cikis()->bak();
        return w.cikis()->ilerleme->value();
    };
    EXPECT_EQ(oran(0.456), 45);
    EXPECT_EQ(oran(0.999), 99);
    EXPECT_EQ(oran(1.0), 100);
    EXPECT_FALSE(w.cikis()->raporlandi());

    // A second export while one runs would share its temporary file: refused before any chooser.
    EXPECT_FALSE(w.excel_cikar(hedef));
    EXPECT_FALSE(w.excel_cikar({}));
    w.arka_plan = false;
    EXPECT_FALSE(w.excel_cikar(hedef));
    w.arka_plan = true;
    EXPECT_EQ(olaylar,
              QStringList(3, u"bilgi|Excel'e çıkar|Önceki Excel dosyası hâlâ yazılıyor. Bitince yeniden deneyin."_s));

    tutan.serbest();
    ASSERT_TRUE(rapor_bekle(w));
    EXPECT_EQ(sayfalar(hedef), SAYFALAR);
    // Once reported, the next export starts.
    ASSERT_TRUE(w.excel_cikar(yol(u"sonra.xlsx"_s)));
    ASSERT_TRUE(rapor_bekle(w));
    EXPECT_EQ(sayfalar(yol(u"sonra.xlsx"_s)), SAYFALAR);
}

TEST_F(ExcelCikisi, HataPencereKapandiktanSonraUyarilirVeGunluge) {
    auto& w = acik();
    const QString hedef = yol(u"acik.xlsx"_s);
    test::dosya_yaz(hedef, "eski");
    TutanIslemler tutan;
    tutan.reddet = true;
    tutan.serbest();
    sistem::IslemlerYerine yerine(tutan);
    bool kapaliydi = false;
    w.uyari = [&](const QString& baslik, const QString& metin) {
        olaylar << u"uyari|"_s + baslik + u'|' + metin;
        kapaliydi = !w.cikis()->ilerleme->isVisible() && !w.cikis()->zaman->isActive();
    };
    ASSERT_TRUE(w.excel_cikar(hedef));
    ASSERT_TRUE(rapor_bekle(w));

    ASSERT_EQ(olaylar.size(), 1);
    EXPECT_TRUE(olaylar[0].startsWith(u"uyari|Excel'e çıkarılamadı|"_s));
    EXPECT_TRUE(olaylar[0].contains(u"başka bir program dosyayı açık tutuyor"_s)) << olaylar[0].toStdString();
    EXPECT_TRUE(kapaliydi);
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(test::dosya_oku(hedef), QByteArray("eski"));
    const QString gunluk = test::gunluk_metni();
    EXPECT_TRUE(gunluk.contains(u"HATA | Excel'e çıkarılamadı"_s));
    EXPECT_FALSE(gunluk.contains(u"Excel'e çıkarıldı | acik.xlsx"_s));
}

TEST_F(ExcelCikisi, PencereKapanirkenCalisanCikisBeklenir) {
    auto& w = acik();
    const QString hedef = yol(u"kapanis.xlsx"_s);
    TutanIslemler& tutan = tutulan_cikis(w, hedef);

    // The close question comes while the worker is held: the window closes during the export.
    w.dosya.degisti = true;
    bool calisiyordu = false;
    w.kapanis_sorusu = [&](const QString&) {
        calisiyordu = !w.cikis()->raporlandi() && test::gecici_kitaplar(hedef).size() == 1 && !QFileInfo::exists(hedef);
        tutan.serbest();
        return u"kaydetme"_s;
    };
    QCloseEvent olay;
    QApplication::sendEvent(&w, &olay);
    EXPECT_TRUE(olay.isAccepted());
    EXPECT_TRUE(calisiyordu);

    // Joined before the window went: the whole workbook, no temporary file, reported in the log.
    EXPECT_TRUE(w.cikis()->raporlandi());
    EXPECT_FALSE(w.cikis()->zaman->isActive());
    EXPECT_EQ(sayfalar(hedef), SAYFALAR);
    EXPECT_TRUE(test::gecici_kitaplar(hedef).isEmpty());
    EXPECT_TRUE(test::gunluk_metni().contains(u"Excel'e çıkarıldı | kapanis.xlsx · 2 satır"_s));
    EXPECT_TRUE(olaylar.isEmpty());
    p.reset();
}

TEST_F(ExcelCikisi, KodDenetimiOlmadanDaYazilir) {
    auto& w = acik();
    ASSERT_FALSE(w.kod_denetci);
    ASSERT_TRUE(w.excel_cikar(yol(u"kodsuz.xlsx"_s)));
    EXPECT_TRUE(w.cikis()->girdi.kod_denetimi->isEmpty());
    ASSERT_TRUE(rapor_bekle(w));
    EXPECT_EQ(sayfalar(yol(u"kodsuz.xlsx"_s)), SAYFALAR);
}

TEST_F(ExcelCikisi, MenudenCikarIleGeriAlVeFarkUlasir) {
    kur();
    EXPECT_TRUE(menuden(u"Excel'e çıkar (Parça Listesi + Maliyet)…"_s));
    EXPECT_TRUE(menuden(u"Excel'den geri al (fiyat, tür, not)…"_s));
    EXPECT_TRUE(menuden(u"Revizyon farkı… (eski ve yeni parça listesi)"_s));
    EXPECT_EQ(olaylar, (QStringList{u"bilgi|Excel'e çıkar|Önce bir parça listesi açın."_s,
                                    u"bilgi|Excel'den geri al|Önce parça listesini (ya da maliyet dosyasını) açın."_s,
                                    u"sec|Revizyon farkı: YENİ parça listesi"_s}));
}
