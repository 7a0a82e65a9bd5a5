// An older revision of the open list compared with it, and a purchase list of two projects.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/dosya/dosya.h"
#include "zm/fark/fark.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/xlsx/xlsx.h"

#include <QFile>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The sample list with the quantity of every hundredth assembly edge raised by 1, on one line.
void eski_revizyon_yaz(const QString& kaynak, const QString& hedef) {
    nlohmann::ordered_json belge = dosya::json_oku(kaynak).first;
    nlohmann::ordered_json& agac = belge.at("agac");
    for (std::size_t i = 0; i < agac.size(); i += 100) {
        nlohmann::ordered_json& miktar = agac.at(i).at("miktar");
        miktar = miktar.is_number_integer() ? nlohmann::ordered_json(miktar.get<long long>() + 1)
                                            : nlohmann::ordered_json(miktar.get<double>() + 1);
    }
    dosya_yaz(hedef, QByteArray::fromStdString(belge.dump()));
}

}  // namespace

Ek revizyon(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString eski = gecici_yol(o, u"r00.ezl.json"_s);
    eski_revizyon_yaz(o.yol, eski);
    const std::shared_ptr<const fark::Fark> f = p.revizyon_farki(eski);
    Ek sayac = nullptr;
    if (f)
        for (const auto& [durum, adet] : f->sayac()) sayac[durum.toStdString()] = adet;
    dogrula(f && f->sayac().at(u"değişti"_s) >= 40, sayac);
    // Exactly the items whose total quantity differs between the two files changed.
    const QHash<QString, Ondalik>& yeni = toplam_miktarlar(o, o.yol);
    const QHash<QString, Ondalik>& eski_miktar = toplam_miktarlar(o, eski);
    dogrula(f->satirlar.size() == std::size_t(yeni.size()), sayac);
    const auto beklenen = [&](const fark::FarkSatiri& satir) {
        return yeni.value(satir.anahtar) == eski_miktar.value(satir.anahtar) ? u"aynı"_s : u"değişti"_s;
    };
    const auto yanlis =
        std::ranges::find_if(f->satirlar, [&](const fark::FarkSatiri& satir) { return satir.durum != beklenen(satir); });
    dogrula(yanlis == f->satirlar.end(),
            yanlis == f->satirlar.end() ? Ek() : Ek::array({yanlis->anahtar, yanlis->durum, beklenen(*yanlis)}));
    // Nothing shown, nothing removed: the window keeps its list and every setting of its cost file.
    dogrula(p.liste && dosya::ayni_dosya(p.liste->yol, o.yol), u"revizyondan sonra açık liste başka"_s);
    girdileri_denetle(p.dosya, o.girdiler);
    // The cost of each revision worked out by hand, under the cost file the window holds.
    const Ornek& ornek = o.ornek_bilgisi();
    const Ondalik farki =
        bekleneni_hesapla(ornek, yeni, o.girdiler).maliyet - bekleneni_hesapla(ornek, eski_miktar, o.girdiler).maliyet;
    dogrula(f->maliyet_farki() == farki,
            u"maliyet farkı "_s + sayi::metin(f->maliyet_farki()) + u" ≠ "_s + sayi::metin(farki));
    return {{"degisti", f->sayac().at(u"değişti"_s)}, {"maliyet_farki", f->maliyet_farki()}};
}

namespace {

// A purchase line per bought item, priced from its record at the rates of the cost file that came
// first, in as many supplier groups as the records name, with one for the items that have none;
// the production parts, which have no raw material, stand apart as such.
void alimi_denetle(const satinalma::AlimSonucu& sonuc, Ortam& o) {
    const Ornek& ornek = o.ornek_bilgisi();
    const QHash<QString, Ondalik>& miktarlar = toplam_miktarlar(o, o.yol);
    KalemSayimi sayim(ornek, u"satın alma listesi"_s);
    QSet<QString> tedarikciler;
    for (const satinalma::AlimSatiri& satir : sonuc.satirlar) {
        const QString anahtar = ornek_anahtari(satir.kod, satir.uretici, satir.siparis_no);
        const OrnekKalem& k = sayim.satir(anahtar);
        dogrula(satin_alinan(k), u"satın alınmayacak: "_s + anahtar);
        const QString tedarikci = k.kayit ? k.kayit->tedarikci : QString();
        tedarikciler.insert(tedarikci);
        // The record's price, else a project price of the saved cost file for the whole line; the one
        // the read-back put into the window was never saved and prices nothing here.
        const auto proje = o.kaydedilen.fiyatlar.find(anahtar);
        std::optional<ProjeFiyati> fiyat;
        if (k.kayit)
            fiyat = ProjeFiyati{*k.kayit->birim_fiyat, k.kayit->para};
        else if (proje != o.kaydedilen.fiyatlar.end())
            fiyat = *proje;
        std::optional<Ondalik> tutar;
        if (const auto kur = fiyat ? yazilan_kur(o.kaydedilen, fiyat->para) : std::nullopt)
            tutar = kurusa(miktarlar.value(anahtar) * Ondalik(2) * fiyat->fiyat * *kur);
        dogrula(satir.tutar_tl == tutar && satir.tedarikci == tedarikci,
                anahtar + u": "_s + sayi::metin(satir.tutar_tl).value_or(u"tutar yok"_s) + u", "_s + satir.tedarikci +
                    u" ≠ "_s + sayi::metin(tutar).value_or(u"tutar yok"_s) + u", "_s + tedarikci);
    }
    KalemSayimi parcalar(ornek, u"hammaddesiz parçalar"_s);
    for (const satinalma::AlimSatiri& satir : sonuc.hammaddesiz)
        dogrula(parcalar.satir(satir.kod).tip == u"uretim"_s, u"hammaddesiz sayılan: "_s + satir.kod);
    qsizetype alinacak = 0, uretilecek = 0;
    for (const OrnekKalem& k : ornek.kalemler) {
        alinacak += satin_alinan(k);
        uretilecek += k.tip == u"uretim"_s;
    }
    sayim.tamam(alinacak);
    parcalar.tamam(uretilecek);
    const qsizetype gruplar = sonuc.gruplar().size();
    dogrula(gruplar == tedarikciler.size(),
            QString::number(gruplar) + u" tedarikçi grubu, örnekte "_s + QString::number(tedarikciler.size()));
}

// Each supplier of the sample has a sheet of its own with a line per item it sells.
void tedarikci_sayfalarini_denetle(const QString& yol, const Ornek& ornek) {
    QHash<QString, int> satirlar;
    for (const OrnekKalem& k : ornek.kalemler)
        if (k.kayit && !k.kayit->tedarikci.isEmpty()) ++satirlar[k.kayit->tedarikci];
    const xlsx::Okuyucu kitap(yol);
    for (auto it = satirlar.cbegin(); it != satirlar.cend(); ++it) {
        const qsizetype sayfa = kitap.sayfa_adlari().indexOf(it.key());
        dogrula(sayfa >= 0, u"alim.xlsx: sayfa yok: "_s + it.key());
        const qsizetype yazilan = qsizetype(kitap.satirlar(sayfa).size()) - 1;  // below the header
        dogrula(yazilan == it.value(), u"alim.xlsx: "_s + it.key() + u": "_s + QString::number(yazilan) +
                                           u" satır, örnekte "_s + QString::number(it.value()));
    }
}

}  // namespace

Ek satinalma(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString ikinci = gecici_yol(o, u"ikinci.ezl.json"_s);
    QFile::remove(ikinci);
    if (!QFile::copy(o.yol, ikinci)) throw DosyaHatasi(ikinci, u"kopyalanamadı"_s);
    dogrula(p.satinalma_proje_ekle({gecici_yol(o, u"ornek.zembra.json"_s), ikinci}) == 2);

    pencere::SatinAlmaSayfasi& sayfa = *p.satinalma_sayfasi;
    const auto& sonuc = sayfa.sonuc;
    dogrula(sonuc && !sonuc->satirlar.empty() &&
            std::all_of(sonuc->projeler.begin(), sonuc->projeler.end(),
                        [](const satinalma::ProjeDurumu& d) { return d.hata.isEmpty(); }));
    // Both projects are the sample at multiplier 1: each item's line buys its quantity twice. The
    // sample keys a part by its code and a bought item by its maker and order number.
    const QHash<QString, Ondalik>& miktarlar = toplam_miktarlar(o, o.yol);
    const auto kalem = [](const satinalma::AlimSatiri& satir) {
        return ornek_anahtari(satir.kod, satir.uretici, satir.siparis_no);
    };
    const auto iki_kat = [&](const satinalma::AlimSatiri& satir) { return miktarlar.value(kalem(satir)) * Ondalik(2); };
    const auto yanlis = std::ranges::find_if(sonuc->satirlar, [&](const satinalma::AlimSatiri& satir) {
        return !miktarlar.contains(kalem(satir)) || satir.miktar != iki_kat(satir);
    });
    dogrula(yanlis == sonuc->satirlar.end(),
            yanlis == sonuc->satirlar.end() ? Ek() : Ek::array({kalem(*yanlis), yanlis->miktar, iki_kat(*yanlis)}));
    alimi_denetle(*sonuc, o);
    const QString kitap = gecici_yol(o, u"alim.xlsx"_s);
    dogrula(p.satinalma_excel(kitap));
    sayfa.dosya.degisti = false;  // counts as saved for the rest of the run
    tedarikci_sayfalarini_denetle(kitap, o.ornek_bilgisi());
    return {{"kalem", sonuc->satirlar.size()}, {"tedarikci", sonuc->gruplar().size()}};
}

}  // namespace zm::kurulum
