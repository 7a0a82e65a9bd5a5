// The window's locks when the shared folder misbehaves: a folder gone for a while and back, a lock
// file that cannot be written and then can, a document whose file vanished.
#include "destek/dosya.h"
#include "destek_gui/pencere.h"
#include "zm/dosya/kilit.h"
#include "zm/dosya/sistem.h"
#include "zm/katalog/katalog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace Qt::StringLiterals;
using zm::test::PencereTesti;

namespace {

struct KilitBandi : PencereTesti {
    QString belge;
    QString kilit;

    // A catalogue in the shared folder "ortak", opened and changed: its lock is held.
    void SetUp() override {
        auto& w = kur();
        ASSERT_TRUE(QDir(klasor.path()).mkdir(u"ortak"_s));
        belge = yol(u"ortak/Fiyatlar.katalog.json"_s);
        zm::katalog::Katalog k;
        auto kayit = std::make_shared<zm::katalog::Kayit>();
        kayit->kod = u"A-1"_s;
        k.ekle(kayit);
        k.kaydet(belge);
        ASSERT_TRUE(w.katalog_ac(belge));
        kilit = zm::dosya::kilit_yolu(belge);
        degistir();
        ASSERT_TRUE(tutulan());
    }
    void degistir() {
        p->katalog.degisti = true;
        p->kilit_durumu();
    }
    bool tutulan() const {
        const zm::dosya::Kilit* k = p->ortak_klasor().kilit(u"katalog"_s);
        return k && k->bende && QFileInfo::exists(kilit);
    }
    void klasor_gider() { ASSERT_TRUE(QDir(klasor.path()).rename(u"ortak"_s, u"uzakta"_s)); }
    void klasor_doner() { ASSERT_TRUE(QDir(klasor.path()).rename(u"uzakta"_s, u"ortak"_s)); }
};

// Lock files that cannot be written: the create succeeds, the write does not (disk full, quota).
struct YazilamayanKilit : zm::sistem::Islemler {
    int deneme = 0;
    void yaz(int fd, QByteArrayView b, const QString& y) override {
        if (y.endsWith(u".kilit"_s)) {
            ++deneme;
            throw zm::DosyaHatasi(y, u"diskte yer kalmadı"_s);
        }
        Islemler::yaz(fd, b, y);
    }
};

}  // namespace

TEST_F(KilitBandi, KlasorGidipGelinceKendiKilidiGeriAlinir) {
    klasor_gider();
    p->ortak_klasor().denetle();
    const zm::dosya::Kilit* k = p->ortak_klasor().kilit(u"katalog"_s);
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->bende);
    EXPECT_TRUE(p->bant->text().contains(u"artık yerinde yok"_s)) << p->bant->text().toStdString();
    klasor_doner();

    // The file left there is this window's own: held again, nobody named, saving allowed.
    p->ortak_klasor().denetle();
    EXPECT_TRUE(tutulan());
    EXPECT_TRUE(p->bant->isHidden()) << p->bant->text().toStdString();
    olaylar.clear();
    ASSERT_TRUE(p->katalog_kaydet());
    EXPECT_TRUE(olaylari(u"uyari"_s).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kilit));

    // Gone again with a change pending, back, and closed before the next check: no lock stays.
    degistir();
    ASSERT_TRUE(tutulan());
    klasor_gider();
    p->ortak_klasor().denetle();
    klasor_doner();
    QCloseEvent olay;
    QApplication::sendEvent(p.get(), &olay);
    EXPECT_TRUE(olay.isAccepted());
    EXPECT_FALSE(QFileInfo::exists(kilit));
    EXPECT_TRUE(QDir(klasor.filePath(u"ortak"_s)).entryList(QDir::Files | QDir::Hidden).filter(u"kilit"_s).isEmpty());
}

TEST_F(KilitBandi, YazilamayanKilitBantaCikarSonraAlinir) {
    const QString gunluk_olayi = u"Kilit yazılamadı | Fiyatlar.katalog.json"_s;
    const qsizetype onceki = zm::test::gunluk_metni().count(gunluk_olayi);
    p->katalog_kaydet();
    ASSERT_FALSE(QFileInfo::exists(kilit));
    {
        YazilamayanKilit yazilamayan;
        const zm::sistem::IslemlerYerine yerine(yazilamayan);
        EXPECT_NO_THROW(degistir());
        const zm::dosya::Kilit* k = p->ortak_klasor().kilit(u"katalog"_s);
        ASSERT_NE(k, nullptr);
        EXPECT_FALSE(k->bende);
        EXPECT_EQ(p->bant->text(), u"Katalog (Fiyatlar.katalog.json): kilit yazılamadı ("_s + kilit +
                                       u": diskte yer kalmadı); aynı anda düzenleme denetlenemiyor, kaydederken "
                                       u"\"başkası değiştirdi mi\" denetimi yine yapılır."_s);
        EXPECT_FALSE(QFileInfo::exists(kilit));
        EXPECT_EQ(yazilamayan.deneme, 1);
        // Not tried again at the next edits and recalculations: they never wait for the folder.
        degistir();
        p->hesapla();
        EXPECT_EQ(yazilamayan.deneme, 1);
        EXPECT_FALSE(p->bant->isHidden());
        // The minute check tries once more, in vain while the disk stays full.
        p->ortak_klasor().denetle();
        EXPECT_EQ(yazilamayan.deneme, 2);
        EXPECT_FALSE(p->bant->isHidden());
    }
    // The folder recovered: the minute check takes the lock and the line goes.
    p->ortak_klasor().denetle();
    EXPECT_TRUE(tutulan());
    EXPECT_TRUE(p->bant->isHidden()) << p->bant->text().toStdString();
    EXPECT_EQ(zm::test::gunluk_metni().count(gunluk_olayi), onceki + 1);
}

TEST_F(KilitBandi, SilinenDosyaBantaYerindeYokDiye) {
    ASSERT_TRUE(p->katalog_kaydet());
    ASSERT_TRUE(QFile::remove(belge));
    p->ortak_klasor().denetle();
    EXPECT_EQ(p->bant->text(),
              u"Katalog (Fiyatlar.katalog.json) artık yerinde yok: silinmiş ya da taşınmış. Elinizdeki "
              u"hâlini saklamak için kaydedin."_s);
    degistir();
    p->ortak_klasor().denetle();
    EXPECT_TRUE(
        p->bant->text().startsWith(u"Katalog (Fiyatlar.katalog.json) artık yerinde yok: silinmiş ya da "
                                   u"taşınmış. Kaydederseniz bu adla yeniden yazılır."_s))
        << p->bant->text().toStdString();
    EXPECT_FALSE(p->bant->text().contains(u"başka biri tarafından kaydedildi"_s));
    ASSERT_TRUE(p->katalog_kaydet());
    p->ortak_klasor().denetle();
    EXPECT_TRUE(p->bant->isHidden()) << p->bant->text().toStdString();
}
