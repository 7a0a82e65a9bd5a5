// Exchange with the sibling programs: price transfers, the material-equivalence module, the cost
// estimate for TERAVIN and a DARVENTO parts list in CSV.
#include "kurulum/adim_yardim.h"

#include "zm/aktarim/aktarim.h"
#include "zm/dosya/dosya.h"
#include "zm/kardes/esdeger_bag.h"
#include "zm/xlsx/excel.h"
#include "zm/temel/paket.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/aktarim/teravin.h"
#include "zm/xlsx/xlsx.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// LUMIKAR's price workbook as LUMIKAR lays it out, with only its headers: "Malzeme" first,
// "Hazır ve Norm" third, "Ayarlar" fourth with the currency TL.
void lumikar_kitabi_yaz(const QString& yol) {
    excel::Kitap kitap;
    kitap.sayfa_ekle(u"Malzeme"_s);
    kitap.sayfa_ekle(u"İşçilik"_s);
    const xlsx::Hucre baslik[] = {u"Kod"_s, u"Birim fiyat"_s, u"Açıklama"_s};
    kitap.sayfa_ekle(u"Hazır ve Norm"_s).satir_ekle(baslik);
    const xlsx::Hucre para[] = {u"Para birimi"_s, u"TL"_s};
    kitap.sayfa_ekle(u"Ayarlar"_s).satir_ekle(para);
    excel::_kaydet(kitap, yol);
}

// Rows below the header of the sheet `sayfa` (the first sheet when empty).
qsizetype veri_satirlari(const QString& yol, const QString& sayfa = {}) {
    const xlsx::Okuyucu kitap(yol);
    const qsizetype sira = sayfa.isEmpty() ? 0 : kitap.sayfa_adlari().indexOf(sayfa);
    if (sira < 0) throw std::out_of_range((dosya::dosya_adi(yol) + u": sayfa yok: "_s + sayfa).toStdString());
    return std::max<qsizetype>(0, qsizetype(kitap.satirlar(sira).size()) - 1);
}

}  // namespace

Ek aktarim(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString lumikar = gecici_yol(o, aktarim::LUMIKAR_DOSYA);
    lumikar_kitabi_yaz(lumikar);
    const QString yedek = p.lumikar_aktar(lumikar);
    dogrula(!yedek.isEmpty() && QFileInfo(yedek).isFile());
    const qsizetype lumikar_kod = veri_satirlari(lumikar, u"Hazır ve Norm"_s);

    const QString dv_katalog = gecici_yol(o, u"firma_katalogu.json"_s);
    dosya_yaz(dv_katalog, R"({"bicim": "dv-katalog-1", "kayitlar": []})");
    // DARVENTO's catalogue holds nothing yet: only records offered as new ones can be written.
    p.pencere_ac = [](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::AktarimPenceresi*>(d)) pencere->yeniler->setChecked(true);
        return true;
    };
    const QString dv = p.darvento_aktar(dv_katalog, gecici_yol(o, u"dv.xlsx"_s));
    dogrula(!dv.isEmpty(), u"DARVENTO dosyası yazılmadı"_s);
    return {{"lumikar_kod", lumikar_kod}, {"darvento_satir", veri_satirlari(dv)}};
}

Ek malzeme_esdeger(Ortam&) {
    const MalzemeEsdeger* modul = esdeger_bag::modul();
    dogrula(modul, u"eşdeğer modülü yok: "_s + esdeger_bag::yol());
    const QString yol = modul->ZEMBRA_YOLU();
    Ek ek{{"yol", yol.toStdString()}};
    if (DERLENMIS) ek["sha"] = kopya_ozeti(yol, u"ESDEGER_KAYNAK.txt"_s, u"malzeme_esdeger"_s).toStdString();
    sozlesme_denetle(yol, esdeger_bag::SOZLESME);
    dogrula(esdeger_bag::esle(u"X5CrNi18-10"_s, {u"S235JR"_s, u"1.4301"_s}) == u"1.4301"_s);
    return ek;
}

Ek teravin(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString hedef = gecici_yol(o, u"ornek.ezt.json"_s);
    p.dosya_sec = [hedef](const QString&, const QString&, bool, const QString&) { return hedef; };
    p.pencere_ac = [](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::TeravinPenceresi*>(d))
            pencere->para->setCurrentIndex(pencere->para->findData(u"EUR"_s));
        return true;
    };
    const bool yazildi = p.teravin_dosyasi() == hedef;
    const Ek iletiler = o.iletiler_eki();
    dogrula(yazildi, iletiler.empty() ? Ek::array() : Ek::array({iletiler.back()}));

    const Ek veri = dosya::json_oku(hedef).first;
    const Ek bicim = veri.is_object() ? veri.value("bicim", Ek()) : Ek();
    dogrula(bicim == "ezt-1" && veri.value("para_birimi", Ek()) == "EUR",
            QString::fromStdString(bicim.is_string() ? bicim.get<std::string>() : bicim.dump()));
    const Ek kaynak = veri.value("kaynak", Ek());
    dogrula(kaynak.is_object() && kaynak.value("kimlik", Ek()) == p.dosya.kimlik.toStdString());
    const QStringList hatalar = teravin::denetle(veri);
    dogrula(hatalar.isEmpty(), u"["_s + hatalar.join(u", "_s) + u"]"_s);
    return {{"satir", veri.value("satirlar", Ek::array()).size()},
            {"toplam_eur", veri.value("toplam", Ek())},
            {"toplam_try", veri.value("toplam_try", Ek())}};
}

Ek darvento_csv(Ortam& o) {
    const QString yol = gecici_yol(o, u"ornek_parca_listesi.csv"_s);
    pencere::AnaPencere& p = yazip_ac(
        o, yol,
        csv_metni({"Miktar;Birim;Malzeme;Üretici;Sipariş no;Tanıtma;Not", "2;adet;ÖRNEK kontaktör;ÖRNEK;K-1;=K1;"}));
    const liste::Kalem& k = ilk_kalem(p);
    dogrula(k.tanim == u"ÖRNEK kontaktör"_s && k.malzeme.isEmpty(), u"("_s + k.tanim + u", "_s + k.malzeme + u")"_s);
    return {{"tanim", k.tanim.toStdString()}};
}

}  // namespace zm::kurulum
