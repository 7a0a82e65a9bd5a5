// PALMIRON cutting lists, the older and the newer layout: profiles in metres priced per kilogram,
// sheets in kilograms under LUMIKAR's sheet name.
#include "kurulum/adim_yardim.h"

#include "zm/pencere/ana/ana_pencere.h"

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The window's open list priced with the one unbranded record `siparis_no` per kilogram.
maliyet::Sonuc kiloyla_fiyatla(const pencere::AnaPencere& p, const QString& siparis_no, int fiyat) {
    // The catalogue is a local passed by address, so it exists only while the calculation runs.
    const katalog::Katalog kat = kilo_katalogu(siparis_no, fiyat);
    return maliyet::hesapla(p.liste, &kat, p.dosya);
}

}  // namespace

// Writes a cutting list in the older layout, which has no columns for end cuts, bends or
// thickness, opens it in the window and checks first what was read, then what it costs.
Ek kesim_listesi(Ortam& o) {
    const QString yol = gecici_yol(o, u"şasi kesim listesi.csv"_s);
    pencere::AnaPencere& p =
        yazip_ac(o, yol,
                 csv_metni({"ŞASİ İşığı — kesim listesi",
                            "No;Profil;Norm;Malzeme;Kesim boyu (mm);Açı 1 (°);Açı 2 (°);Adet;Birim kütle (kg/m);"
                            "Kütle (kg)",
                            "1;Kutu profil 40 × 40 × 3;EN 10219-2;S235JR;1040,0;45,0;45,0;2;3,300;6,864",
                            ";Toplam;;;;;;2;;6,864"}));
    const liste::Kalem& profil = ilk_kalem(p);
    const auto belge = p.liste->ust.find(u"belge"_s);
    // Quantity comes from cut length times count, 1040 mm × 2 = 2.08 m, not from the mass column.
    // The document name is the title line without its " — kesim listesi" ending.
    dogrula(profil.tanim == u"Kutu profil S235JR 40x40x3"_s && profil.miktar == Ondalik("2.08") &&
                belge != p.liste->ust.end() && belge->second.toString() == u"ŞASİ İşığı"_s,
            kalem_metni(&profil));

    const maliyet::Sonuc sonuc = kiloyla_fiyatla(p, u"S235JR 40x40x3"_s, 30);
    // Calling front() on an empty result would be undefined, so an unpriced list ends the step
    // here with a message.
    if (sonuc.satirlar.empty()) throw std::out_of_range("maliyet satırı yok");
    const maliyet::Satir& satir = sonuc.satirlar.front();
    // The item is in metres but the price is per kilogram, so the mass per metre has to carry over
    // from the file: 2.08 m × 3.3 kg/m = 6.864 kg, × 30 = 205.92. An item without an amount also
    // fails here, which is what allows the dereference in the return value.
    dogrula(satir.tutar_tl == Ondalik("205.92"), satir_metni(satir));
    // One raw-material item in metres, keyed as LUMIKAR keys raw material; the total line makes none.
    dogrula(p.liste->kalemler.size() == 1 && profil.birim == u"MTR"_s && profil.tip == u"hammadde"_s &&
                profil.anahtar == u"MARKASIZ|Kutu profil 40x40x3 S235JR"_s,
            QString::number(p.liste->kalemler.size()) + u" kalem: "_s + kalem_metni(&profil));
    return {{"metre", profil.miktar.ondaliklari_sadelestir()}, {"tutar", *satir.tutar_tl}};
}

// The newer layout adds end cuts, bend and thickness. Sheet rows leave length and mass per metre
// blank and give thickness, count and mass instead.
Ek kesim_levha(Ortam& o) {
    const QString yol = gecici_yol(o, u"köşe kesim listesi.csv"_s);
    pencere::AnaPencere& p =
        yazip_ac(o, yol,
                 csv_metni({"KÖŞE İşığı — kesim listesi",
                            "No;Profil;Norm;Malzeme;Kesim boyu (mm);Açı 1 (°);Açı 2 (°);Uç 1 kesimi;Uç 2 kesimi;"
                            "Büküm;Kalınlık (mm);Adet;Birim kütle (kg/m);Kütle (kg)",
                            "1;Kutu profil 40 × 40 × 3;EN 10219-2;S235JR;820,0;0,0;45,0;Düz;Gönye;;;1;3,300;2,706",
                            "2;Kutu profil 40 × 40 × 3;EN 10219-2;S235JR;620,0;0,0;45,0;Düz;Gönye;R150 · 90°;;1;"
                            "3,300;2,046",
                            "3;Uç kapağı 37 × 37;;S235JR;;;;;;;4,00;2;;0,085",
                            "4;Köşe takviyesi 100 × 100;;S235JR;;;;;;;5,00;1;;0,196", ";Toplam;;;;;;;;;;5;;5,033"}));
    const QList<liste::Kalem>& kalemler = p.liste->kalemler;
    QStringList anahtarlar;
    for (const liste::Kalem& k : kalemler) anahtarlar << k.anahtar;
    // Four rows become three items in file order: both profile rows share a key although one is
    // bent, and a sheet is keyed by material and thickness, its part name dropped and 4,00 written
    // as 4. The match also guarantees the three elements indexed below.
    dogrula(anahtarlar == QStringList{u"MARKASIZ|Kutu profil 40x40x3 S235JR"_s, u"MARKASIZ|S235JR 4 mm"_s,
                                      u"MARKASIZ|S235JR 5 mm"_s},
            u"["_s + anahtarlar.join(u", "_s) + u"]"_s);
    // The merged profile rows add up: 0.82 m + 0.62 m = 1.44 m.
    dogrula(kalemler[0].miktar == Ondalik("1.44"), sayi::metin(kalemler[0].miktar));
    // The mass column already covers the whole row, so the 4 mm sheet stays 0.085 kg despite its
    // count of 2.
    const bool saclar = kalemler[1].birim == u"KGM"_s && kalemler[1].miktar == Ondalik("0.085") &&
                        kalemler[2].birim == u"KGM"_s && kalemler[2].miktar == Ondalik("0.196");
    if (!saclar) {
        QStringList hepsi;
        for (const liste::Kalem& k : kalemler) hepsi << kalem_metni(&k);
        throw DenetimHatasi((u"["_s + hepsi.join(u", "_s) + u"]"_s).toStdString());
    }

    const maliyet::Sonuc sonuc = kiloyla_fiyatla(p, u"S235JR 4 mm"_s, 40);
    const maliyet::Satir& sac = satir_bul(sonuc, u"MARKASIZ|S235JR 4 mm"_s);
    // The sheet is already in kilograms, so the price applies directly: 0.085 × 40 = 3.40.
    dogrula(sac.tutar_tl == Ondalik("3.40"), satir_metni(sac));
    // The profile item is counted in metres, the sheets in kilograms.
    dogrula(kalemler[0].birim == u"MTR"_s, kalem_metni(&kalemler[0]));
    return {{"kalem", kalemler.size()}, {"sac_tutar", *sac.tutar_tl}};
}

}  // namespace zm::kurulum
