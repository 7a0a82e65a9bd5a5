// A PALMIRON CSV with indented numbering, and the raw-material rules of an ezl-1 list in the cost
// and the purchase list.
#include "kurulum/adim_yardim.h"

#include "zm/maliyet/maliyet.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

const QString PROFIL = u"MARKASIZ|S235JR 40x40x3"_s;

// A frame of four uprights of 2.6 m and two beams of 3.5 m of box profile; the beams have a price
// of their own.
Ek hammadde_listesi() {
    auto kalem = [](const char* anahtar, const char* tip, Ek alanlar) {
        Ek k{{"anahtar", anahtar}, {"tip", tip}};
        k.update(alanlar);
        return k;
    };
    const std::string profil = PROFIL.toStdString();
    return ezl_listesi("2026-11-26T09:00:00+03:00",
                       Ek::array({kalem("K-0", "montaj", {{"kod", "K-0"}, {"tanim", "Şasi"}, {"birim", "C62"}}),
                                  kalem("P-1", "uretim", {{"kod", "P-1"}, {"tanim", "DİKME"}, {"birim", "C62"}}),
                                  kalem("P-2", "uretim", {{"kod", "P-2"}, {"tanim", "KİRİŞ"}, {"birim", "C62"}}),
                                  kalem(profil.c_str(), "hammadde",
                                        {{"uretici", "MARKASIZ"},
                                         {"siparis_no", "S235JR 40x40x3"},
                                         {"tanim", "KUTU PROFİL S235JR 40x40x3"},
                                         {"birim", "MTR"},
                                         {"malzeme", "S235JR"}})}),
                       Ek::array({ezl_kenari("K-0", "P-1", 4), ezl_kenari("K-0", "P-2", 2),
                                  ezl_kenari("P-1", profil, 2.6), ezl_kenari("P-2", profil, 3.5)}));
}

katalog::Katalog hammadde_katalogu() {
    auto profil = std::make_shared<katalog::Kayit>();
    profil->uretici = liste::MARKASIZ;
    profil->siparis_no = u"S235JR 40x40x3"_s;
    profil->birim = u"m"_s;
    profil->paket = Ondalik(6);
    profil->birim_fiyat = Ondalik(150);
    auto kiris = std::make_shared<katalog::Kayit>();
    kiris->kod = u"P-2"_s;
    kiris->birim_fiyat = Ondalik(400);
    return katalog::Katalog({profil, kiris});
}

}  // namespace

Ek csv_ac(Ortam& o) {
    const QString yol = gecici_yol(o, u"parca.csv"_s);
    pencere::AnaPencere& p = yazip_ac(
        o, yol,
        csv_metni({"No;Kod / sipariş kodu;Ad;Malzeme;Adet", "1;M-1;Montaj;;2", "1.1;0012345;   └ Parça;1.0570;3"}));
    const liste::Kalem* k = p.liste->kalem(u"0012345"_s);
    dogrula(k && k->miktar == Ondalik(6), kalem_metni(k));
    return {{"kalem", p.liste->kalemler.size()}};
}

Ek hammadde(Ortam& o) {
    const QString yol = gecici_yol(o, u"şasi_hammadde.ezl.json"_s);
    pencere::AnaPencere& p = yazip_ac(o, yol, QByteArray::fromStdString(hammadde_listesi().dump()));
    const katalog::Katalog kat = hammadde_katalogu();

    const maliyet::Sonuc sonuc = maliyet::hesapla(p.liste, &kat, p.dosya);
    const maliyet::Satir& profil = satir_bul(sonuc, PROFIL);
    const Ondalik malzeme = sonuc.turler.at(maliyet::MALZEME);
    Ek turler = Ek::object();
    for (const auto& [tur, tutar] : sonuc.turler) turler[tur.toStdString()] = tutar;
    dogrula(profil.miktar == Ondalik("10.4") && malzeme == Ondalik("2360.00"), Ek::array({profil.miktar, turler}));

    const satinalma::AlimSonucu alinacak = tek_proje_alimi(yol, kat);
    const satinalma::AlimSatiri& cubuk = alim_satiri(alinacak, u"S235JR 40x40x3"_s);
    dogrula(cubuk.paket_sayisi == Ondalik(2) && cubuk.siparis_miktari == Ondalik(12),
            u"("_s + sayi::metin(cubuk.paket_sayisi).value_or(u"None"_s) + u", "_s + cubuk.bilgi + u")"_s);
    dogrula(std::ranges::find(alinacak.satirlar, u"P-2"_s, &satinalma::AlimSatiri::kod) != alinacak.satirlar.end());
    return {{"profil_m", profil.miktar}, {"boy", sayi::metin(*cubuk.paket_sayisi).toInt()}};
}

}  // namespace zm::kurulum
