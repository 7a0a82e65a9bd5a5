// A sheet plan laid out as LUMIKAR lays out a project: found beside the list's folder by its root
// code, priced by gross sheet mass plus the unplaced parts, and the sheet from stock deducted from
// the order.
#include "kurulum/adim_yardim.h"

#include "zm/maliyet/ornek.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/dosya/sistem.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// A leaf folder that already exists ends the step: its files would not be the step's own.
void yeni_klasor(const QString& yol) {
    if (QFileInfo::exists(yol)) throw DosyaHatasi(yol, u"klasör zaten var"_s);
    sistem::klasor_kur(yol);
}

}  // namespace

Ek levha_plani(Ortam& o) {
    const QString proje = gecici_yol(o, u"Proje Işık/00"_s);
    const QString erp = proje + u"/ERP DOSYALARI"_s;
    const QString xlsx = proje + u"/XLSX DOSYALARI"_s;
    yeni_klasor(erp);
    yeni_klasor(xlsx);
    const QString yol = erp + u"/K-0.ezl.json"_s;
    // Two 1500 × 3000 mm sheets, one from stock; three "P-1" placed, one left out for lack of
    // sheets, and the "P-2" too long for them.
    dosya_yaz(yol, QByteArray::fromStdString(ornek::levhali_liste().dump()));
    dosya_yaz(xlsx + u"/TERZI.levha.json"_s, QByteArray::fromStdString(ornek::levha_plani().dump()));
    // Beside it the plan of another project's root, one sheet and no stock: it belongs elsewhere and
    // must be passed over, not taken nor counted as a second match.
    Ek baska = ornek::levha_plani("105.975", 1, 0);
    baska["kok"] = "K-9";
    dosya_yaz(xlsx + u"/BASKA.levha.json"_s, QByteArray::fromStdString(baska.dump()));

    pencere::AnaPencere& p = o.pencere();
    const bool acildi = p.liste_ac(yol);
    dogrula(acildi && p.dosya.plan, u"["_s + p.levha_notlari.join(u", "_s) + u"]"_s);

    const katalog::Katalog kat = kilo_katalogu(u"S235JR 3 mm"_s, 40);

    const maliyet::Sonuc sonuc = maliyet::hesapla(p.liste, &kat, p.dosya);
    const maliyet::Satir& sac = satir_bul(sonuc, ornek::SAC);
    dogrula(sac.miktar == Ondalik("241.950") && sac.tutar_tl == Ondalik("9678.00") && sonuc.firesiz == Ondalik("8478.00"),
            satir_metni(sac) + u", firesiz="_s + sayi::metin(sonuc.firesiz));
    dogrula(sonuc.levha_uyarilari.size() == 2, u"["_s + sonuc.levha_uyarilari.join(u", "_s) + u"]"_s);

    const satinalma::AlimSonucu alinacak = tek_proje_alimi(yol, kat);
    const satinalma::AlimSatiri& satir = alim_satiri(alinacak, u"S235JR 3 mm"_s);
    dogrula(satir.siparis_miktari == Ondalik("135.975") && satir.bilgi.contains(u"1 levha stoktan"_s),
            u"("_s + sayi::metin(satir.siparis_miktari).value_or(u"None"_s) + u", "_s + satir.bilgi + u")"_s);
    // The two warnings say what the plan says: the one "P-2" that did not fit, the one "P-1" left
    // out for lack of sheets; of the two sheets one is bought.
    const QStringList& uyarilar = sonuc.levha_uyarilari;
    const auto uyari_var = [&uyarilar](const QString& ne, const QString& kod) {
        return std::ranges::any_of(uyarilar, [&](const QString& u) { return u.contains(ne) && u.contains(kod); });
    };
    dogrula(uyari_var(u"levhaya sığmayan 1 parça"_s, u"P-2"_s) && uyari_var(u"levha stoğu yetmedi, 1 parça"_s, u"P-1"_s),
            u"["_s + uyarilar.join(u", "_s) + u"]"_s);
    dogrula(satir.bilgi.contains(u"1500×3000 mm: 1 levha alınır (1 levha stoktan)"_s), satir.bilgi);
    // The plan of the other root was passed over without a note.
    dogrula(p.dosya.plan->ad() == u"TERZI.levha.json"_s && p.levha_notlari.isEmpty(),
            p.dosya.plan->ad() + u": ["_s + p.levha_notlari.join(u", "_s) + u"]"_s);
    return {{"kg", sac.miktar}, {"alinacak_kg", *satir.siparis_miktari}};
}

}  // namespace zm::kurulum
