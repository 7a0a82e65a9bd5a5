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

// Three uprights "P-1" of 3.5 m and eight braces "P-3" of 2.4 m of the same profile; no part has a
// price of its own.
Ek boy_listesi() {
    const std::string profil = PROFIL.toStdString();
    const auto uretim = [](const char* kod, const char* tanim) {
        return Ek{{"anahtar", kod}, {"tip", "uretim"}, {"kod", kod}, {"tanim", tanim}, {"birim", "C62"}};
    };
    return ezl_listesi(
        "2026-11-26T09:00:00+03:00",
        Ek::array({{{"anahtar", "K-0"}, {"tip", "montaj"}, {"kod", "K-0"}, {"tanim", "Şasi"}, {"birim", "C62"}},
                   uretim("P-1", "DİKME"),
                   uretim("P-3", "ÇAPRAZ"),
                   {{"anahtar", profil},
                    {"tip", "hammadde"},
                    {"uretici", "MARKASIZ"},
                    {"siparis_no", "S235JR 40x40x3"},
                    {"tanim", "KUTU PROFİL S235JR 40x40x3"},
                    {"birim", "MTR"}}}),
        Ek::array({ezl_kenari("K-0", "P-1", 3), ezl_kenari("K-0", "P-3", 8), ezl_kenari("P-1", profil, 3.5),
                   ezl_kenari("P-3", profil, 2.4)}));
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
    // "Kod / sipariş kodu" is the code column, "Ad" the name column with its indentation taken
    // off, and the material number stays text.
    dogrula(k->kod == u"0012345"_s && k->tanim == u"Parça"_s && k->malzeme == u"1.0570"_s, kalem_metni(k));
    // Two levels cannot tell the parent's total from its own quantity: a third level can. The
    // grandchild's 4 per parent, whose total is 3 × 2, make 24 (12 if counted per parent's own 3).
    const QString uc_seviye = gecici_yol(o, u"parca_uc_seviye.csv"_s);
    dosya_yaz(uc_seviye, csv_metni({"No;Kod / sipariş kodu;Ad;Malzeme;Adet", "1;M-1;Montaj;;2",
                                    "1.1;M-2;   └ Alt montaj;;3", "1.1.1;0054321;      └ Vida;;4"}));
    const liste::ParcaListesi uc = liste::ac(uc_seviye);
    const liste::Kalem* vida = uc.kalem(u"0054321"_s);
    dogrula(vida && vida->miktar == Ondalik(24), kalem_metni(vida));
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
    // Four 2.6 m in 6 m bars make 2 bars whether fitted or not, and fill them. Three 3.5 m and eight
    // 2.4 m pieces tell the rules apart: one 3.5 m to a bar leaves 2.5 m, where one 2.4 m each fits;
    // the other five go two to a bar, the last one alone: 6 bars, where 29.7 m over 6 m bars would
    // make 5, a last bar left out 5, and no piece put into a bar already cut 7.
    const QString uc_parca = gecici_yol(o, u"şasi_boylar.ezl.json"_s);
    dosya_yaz(uc_parca, QByteArray::fromStdString(boy_listesi().dump()));
    const satinalma::AlimSonucu boylu = tek_proje_alimi(uc_parca, kat);
    const satinalma::AlimSatiri& uc_cubuk = alim_satiri(boylu, u"S235JR 40x40x3"_s);
    dogrula(uc_cubuk.paket_sayisi == Ondalik(6) && uc_cubuk.siparis_miktari == Ondalik(36),
            u"("_s + sayi::metin(uc_cubuk.paket_sayisi).value_or(u"None"_s) + u", "_s + uc_cubuk.bilgi + u")"_s);
    return {{"profil_m", profil.miktar}, {"boy", sayi::metin(*cubuk.paket_sayisi).toInt()}};
}

}  // namespace zm::kurulum
