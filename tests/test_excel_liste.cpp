#include "zm/excel_liste.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm::excel;
using zm::Ondalik;
using zm::xlsx::Hucre;

namespace {

zm::liste::Kalem ornek_kalem() {
    zm::liste::Kalem k;
    k.anahtar = u"abc"_s;
    k.tip = u"parca"_s;
    k.kod = u"0012345"_s;
    k.uretici = u"Festo"_s;
    k.siparis_no = u"=1+1"_s;
    k.tanim = u"Mil"_s;
    k.malzeme = u"C45"_s;
    k.revizyon = u"B"_s;
    k.birim = u"adet"_s;
    k.miktar = Ondalik("2.5");
    return k;
}

}  // namespace

TEST(ListeSutunlari, BasliklarBicimlerVeGeriOkumaTablolari) {
    const QStringList beklenen = {
        u"Satır kimliği"_s, u"Anahtar"_s, u"Tip"_s, u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s,
        u"Malzeme"_s, u"Revizyon"_s, u"Birim"_s, u"Toplam miktar"_s, u"Tür"_s, u"Birim fiyat"_s, u"Para"_s,
        u"Kur"_s, u"Tutar (TL)"_s, u"Fiyat kaynağı"_s, u"Tedarikçi"_s, u"Durum"_s, u"Kod denetimi"_s, u"Not"_s};
    QStringList basliklar;
    int metin = 0;
    for (const ListeSutunu& s : LISTE_SUTUNLARI) {
        basliklar << s.baslik;
        metin += s.bicim == METIN;
        EXPECT_EQ(liste_sutunu(s.baslik), &s);
        EXPECT_EQ(s.deger == nullptr, s.baslik == sutun::KOD_DENETIMI) << s.baslik.toStdString();
    }
    EXPECT_EQ(basliklar, beklenen);
    EXPECT_EQ(metin, 17);
    EXPECT_EQ(LISTE_SUTUNLARI[10].bicim, SAYI);
    EXPECT_EQ(LISTE_SUTUNLARI[12].bicim, PARA);
    EXPECT_EQ(LISTE_SUTUNLARI[14].bicim, KUR);
    EXPECT_EQ(LISTE_SUTUNLARI[15].bicim, PARA);
    EXPECT_EQ(LISTE_SUTUNLARI[0].genislik, 14);
    EXPECT_EQ(LISTE_SUTUNLARI[20].genislik, 30);
    EXPECT_EQ(liste_sutunu(u"Malzeme Listesi"_s), nullptr);

    EXPECT_EQ(GERI_ALINAN, (QStringList{u"Birim fiyat"_s, u"Para"_s, u"Tür"_s, u"Not"_s}));
    EXPECT_EQ(GERI_SALT, (QStringList{u"Tip"_s, u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Malzeme"_s,
                                      u"Revizyon"_s, u"Birim"_s, u"Toplam miktar"_s}));
    // Every read-only text column names the item field it shows; the quantity is compared as a number.
    for (const QString& b : GERI_SALT) {
        SCOPED_TRACE(b.toStdString());
        ASSERT_NE(liste_sutunu(b), nullptr);
        EXPECT_EQ(liste_sutunu(b)->kalem_alani != nullptr, b != sutun::TOPLAM_MIKTAR);
    }
}

TEST(ListeSutunlari, SatirDegerleri) {
    const zm::liste::Kalem k = ornek_kalem();
    zm::maliyet::Satir s(k, u"satin_alinan"_s, Ondalik(7));
    s.birim_fiyat = Ondalik("902.85");
    s.para = u"EUR"_s;
    s.kur = Ondalik("35.1234");
    s.tutar_tl = Ondalik("63421.22");
    s.kaynak = u"katalog"_s;
    s.tedarikci = u"Acme"_s;
    s.durum = u"fiyat yok"_s;
    s.bilgi = u"eski fiyat"_s;
    s.not_ = u"acil"_s;
    const std::vector<Hucre> beklenen = {
        Hucre(u"ca9993e3647"_s), Hucre(u"abc"_s), Hucre(u"parca"_s), Hucre(u"0012345"_s), Hucre(u"Festo"_s),
        Hucre(u"=1+1"_s), Hucre(u"Mil"_s), Hucre(u"C45"_s), Hucre(u"B"_s), Hucre(u"adet"_s),
        Hucre(Ondalik("2.5")),  // the item's total, not the row's 7
        Hucre(u"Satın alınan"_s), Hucre(Ondalik("902.85")), Hucre(u"EUR"_s),
        Hucre(Ondalik("35.1234")), Hucre(Ondalik("63421.22")), Hucre(u"katalog"_s),
        Hucre(u"Acme"_s), Hucre(u"fiyat yok · eski fiyat"_s), Hucre(), Hucre(u"acil"_s)};
    for (size_t i = 0; i < LISTE_SUTUNLARI.size(); ++i) {
        const ListeSutunu& c = LISTE_SUTUNLARI[i];
        SCOPED_TRACE(c.baslik.toStdString());
        EXPECT_EQ(c.deger ? c.deger(s) : Hucre(), beklenen[i]);
        if (c.kalem_alani) {
            EXPECT_EQ(Hucre(k.*c.kalem_alani), beklenen[i]);
        }
    }

    // An unknown cost type shows as its code; a row without price leaves its numbers none.
    zm::maliyet::Satir bos(k, u"ozel"_s);
    EXPECT_EQ(liste_sutunu(sutun::TUR)->deger(bos), Hucre(u"ozel"_s));
    EXPECT_EQ(liste_sutunu(sutun::BIRIM_FIYAT)->deger(bos), Hucre());
    EXPECT_EQ(liste_sutunu(sutun::KUR)->deger(bos), Hucre());
    EXPECT_EQ(_deger(liste_sutunu(sutun::PARA)->deger(bos)), Hucre());
    EXPECT_EQ(_deger(liste_sutunu(sutun::DURUM)->deger(bos)), Hucre());
}
