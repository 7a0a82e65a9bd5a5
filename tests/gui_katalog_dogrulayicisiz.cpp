// The catalogue dialogs when the ezl-1 validator cannot be loaded. A suite of its own: the
// validator, once loaded, stays loaded for the whole process.

#include "destek/ortam.h"
#include "zm/pencere/katalog/karsilastirma_penceresi.h"
#include "zm/pencere/katalog/kayit_penceresi.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DogrulayicisizKatalog, HataKullaniciyaGosterilir) {
    zm::test::OrtamDegiskeni ortam("VL_ZEMBRA_EZL", QByteArray("/yok/ezl-dogrulayici"));

    // A record without a code needs the validator for its identity: the editor says why it stays open.
    zm::pencere::KayitPenceresi p(nullptr, zm::katalog::Kayit{}, u"t"_s);
    qobject_cast<QLineEdit*>(p.kutular.value(u"siparis_no"_s))->setText(u"SN-1"_s);
    p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(p.sonuc);
    EXPECT_TRUE(p.hata->text().startsWith(u"ezl-1 doğrulayıcısı bulunamadı: "_s)) << p.hata->text().toStdString();

    // The comparison groups every record by identity: it shows the reason instead of failing.
    auto kayit = std::make_shared<zm::katalog::Kayit>();
    kayit->siparis_no = u"SN-1"_s;
    zm::katalog::Katalog katalog({kayit});
    QStringList uyarilar;
    zm::pencere::KarsilastirmaPenceresi k(nullptr, katalog, u"s:sn-1"_s, {},
                                          [&](const QString& b, const QString& m) { uyarilar << b + u": "_s + m; });
    EXPECT_EQ(k.tablo->rowCount(), 0);
    EXPECT_TRUE(k.ozet->text().contains(u"ezl-1 doğrulayıcısı bulunamadı: "_s)) << k.ozet->text().toStdString();
    k.tercih(true);
    EXPECT_FALSE(k.degisti);
    EXPECT_FALSE(katalog.degisti);
}
