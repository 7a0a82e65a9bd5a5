// An older revision of the open list compared with it, and a purchase list of two projects.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/dosya/dosya.h"
#include "zm/fark/fark.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/pencere/fark/fark_penceresi.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"
#include "zm/xlsx/xlsx.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <memory>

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

// What the difference window showed: the rows as its table lists them (state and item key), its
// summary and whether it offered to remove orphaned settings.
struct FarkGorunumu {
    bool acildi = false;
    std::vector<std::pair<QString, QString>> satirlar;
    QString ozet;
    bool sahipsiz = false;
};

FarkGorunumu fark_penceresini_oku(const pencere::FarkPenceresi& f) {
    FarkGorunumu g;
    g.acildi = true;
    const auto metin = [&f](int r, int s) { return f.model->index(r, s).data().toString(); };
    for (int r = 0; r < f.model->rowCount(); ++r)
        g.satirlar.emplace_back(metin(r, 0), ornek_anahtari(metin(r, 1), metin(r, 2), metin(r, 3)));
    g.ozet = f.ozet->text();
    g.sahipsiz = !f.sahipsiz->isHidden();
    return g;
}

// The window lists exactly the changed items, each as "değişti", and its summary gives the counts
// and both costs with their difference in Turkish figures, worked out here; it offers to remove no
// setting, as every setting names an item of both revisions.
void fark_penceresini_denetle(const FarkGorunumu& g, const QStringList& degisen, qsizetype ayni, const Ondalik& eski,
                              const Ondalik& yeni) {
    dogrula(g.acildi, u"fark penceresi açılmadı"_s);
    QStringList gosterilen;
    for (const auto& [durum, anahtar] : g.satirlar) {
        dogrula(durum == u"değişti"_s, u"fark penceresinde "_s + anahtar + u": "_s + durum);
        gosterilen << anahtar;
    }
    gosterilen.sort();
    dogrula(gosterilen == degisen, u"fark penceresi "_s + QString::number(gosterilen.size()) + u" satır gösterdi, "_s +
                                       QString::number(degisen.size()) + u" kalem değişti"_s);
    const Ondalik farki = yeni - eski;
    const QString sayilar = u"0 eklendi · 0 çıktı · "_s + QString::number(degisen.size()) + u" değişti · "_s +
                            QString::number(ayni) + u" aynı"_s;
    const QString maliyet = u"Maliyet "_s + tl_metni(eski) + u" → "_s + tl_metni(yeni) + u" TL (<b>"_s +
                            (farki > Ondalik() ? u"+"_s : QString()) + tl_metni(farki) + u" TL</b>)"_s;
    dogrula(g.ozet.contains(sayilar) && g.ozet.contains(maliyet), u"fark penceresinin özeti: "_s + g.ozet);
    dogrula(!g.sahipsiz, u"fark penceresi sahipsiz ayar silmeyi önerdi"_s);
}

}  // namespace

Ek revizyon(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString eski = gecici_yol(o, u"r00.ezl.json"_s);
    eski_revizyon_yaz(o.yol, eski);
    // The window is read as it would show, then counts as accepted as before, also when this fails.
    const auto gorunum = std::make_shared<FarkGorunumu>();
    std::shared_ptr<const fark::Fark> f;
    const std::size_t ileti = ileti_sayisi(o);
    {
        const auto onceki = p.pencere_ac;
        const KancaYerine yerine(p.pencere_ac, [gorunum, onceki](QDialog* d) {
            if (const auto* pencere = qobject_cast<pencere::FarkPenceresi*>(d))
                *gorunum = fark_penceresini_oku(*pencere);
            return onceki(d);
        });
        f = p.revizyon_farki(eski);
    }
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
    // No message, nothing removed: the window keeps its list and every setting of its cost file.
    yeni_ileti_yok(o, ileti, u"revizyon farkı"_s);
    dogrula(p.liste && dosya::ayni_dosya(p.liste->yol, o.yol), u"revizyondan sonra açık liste başka"_s);
    girdileri_denetle(p.dosya, o.girdiler);
    // The cost of each revision worked out by hand, under the cost file the window holds.
    const Ornek& ornek = o.ornek_bilgisi();
    const Ondalik yeni_maliyet = bekleneni_hesapla(ornek, yeni, o.girdiler).maliyet;
    const Ondalik eski_maliyet = bekleneni_hesapla(ornek, eski_miktar, o.girdiler).maliyet;
    const Ondalik farki = yeni_maliyet - eski_maliyet;
    dogrula(f->maliyet_farki() == farki,
            u"maliyet farkı "_s + sayi::metin(f->maliyet_farki()) + u" ≠ "_s + sayi::metin(farki));
    QStringList degisen;
    for (auto m = yeni.cbegin(); m != yeni.cend(); ++m)
        if (eski_miktar.value(m.key()) != *m) degisen << m.key();
    degisen.sort();
    fark_penceresini_denetle(*gorunum, degisen, yeni.size() - degisen.size(), eski_maliyet, yeni_maliyet);
    return {{"degisti", f->sayac().at(u"değişti"_s)}, {"maliyet_farki", f->maliyet_farki()}};
}

namespace {

// The purchase line a bought item of the sample should get: both projects' quantity, the
// record's price, else a project price of the saved cost file for the whole line (the one the
// read-back put into the window was never saved and prices nothing here), at the saved rates, and
// the record's supplier.
struct BeklenenAlim {
    Ondalik miktar;
    std::optional<ProjeFiyati> fiyat;
    std::optional<Ondalik> tutar;
    QString tedarikci;
};

BeklenenAlim beklenen_alim(Ortam& o, const OrnekKalem& k, const QString& anahtar) {
    BeklenenAlim b;
    b.miktar = toplam_miktarlar(o, o.yol).value(anahtar) * Ondalik(2);
    const auto proje = o.kaydedilen.fiyatlar.find(anahtar);
    if (k.kayit)
        b.fiyat = ProjeFiyati{*k.kayit->birim_fiyat, k.kayit->para};
    else if (proje != o.kaydedilen.fiyatlar.end())
        b.fiyat = *proje;
    if (const auto kur = b.fiyat ? yazilan_kur(o.kaydedilen, b.fiyat->para) : std::nullopt)
        b.tutar = kurusa(b.miktar * b.fiyat->fiyat * *kur);
    b.tedarikci = k.kayit ? k.kayit->tedarikci : QString();
    return b;
}

// A purchase line per bought item as worked out, in as many supplier groups as the records name,
// with one for the items that have none; the production parts, which have no raw material, stand
// apart as such.
void alimi_denetle(const satinalma::AlimSonucu& sonuc, Ortam& o) {
    const Ornek& ornek = o.ornek_bilgisi();
    KalemSayimi sayim(ornek, u"satın alma listesi"_s);
    QSet<QString> tedarikciler;
    for (const satinalma::AlimSatiri& satir : sonuc.satirlar) {
        const QString anahtar = ornek_anahtari(satir.kod, satir.uretici, satir.siparis_no);
        const OrnekKalem& k = sayim.satir(anahtar);
        dogrula(satin_alinan(k), u"satın alınmayacak: "_s + anahtar);
        const BeklenenAlim b = beklenen_alim(o, k, anahtar);
        tedarikciler.insert(b.tedarikci);
        tutar_denetle(u"satın alma listesi"_s, anahtar, satir.tutar_tl, b.tutar);
        dogrula(satir.tedarikci == b.tedarikci, anahtar + u": tedarikçi "_s + satir.tedarikci + u" ≠ "_s + b.tedarikci);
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

// The columns of a supplier's sheet, written down here.
const QStringList ALIM_BASLIKLARI = {
    u"Kod"_s,           u"Üretici"_s,         u"Sipariş no"_s,    u"Tanım"_s,    u"Birim"_s,
    u"Toplam miktar"_s, u"Sipariş miktarı"_s, u"Boy / paket"_s,   u"Tür"_s,      u"Birim fiyat"_s,
    u"Para"_s,          u"Tutar (TL)"_s,      u"Fiyat kaynağı"_s, u"Projeler"_s, u"Durum"_s};

// Each supplier of the sample has a sheet of its own with its header and a line per item it sells:
// the item with its description and unit, both projects' quantity, the record's price and currency,
// and the amount worked out.
void tedarikci_sayfalarini_denetle(const QString& yol, Ortam& o) {
    const Ornek& ornek = o.ornek_bilgisi();
    QHash<QString, int> satirlar;
    for (const OrnekKalem& k : ornek.kalemler)
        if (k.kayit && !k.kayit->tedarikci.isEmpty()) ++satirlar[k.kayit->tedarikci];
    const xlsx::Okuyucu kitap(yol);
    for (auto it = satirlar.cbegin(); it != satirlar.cend(); ++it) {
        const qsizetype sayfa = kitap.sayfa_adlari().indexOf(it.key());
        dogrula(sayfa >= 0, u"alim.xlsx: sayfa yok: "_s + it.key());
        const std::vector<xlsx::Satir> sayfa_satirlari = kitap.satirlar(sayfa).yogun();
        QStringList baslik;
        if (!sayfa_satirlari.empty())
            for (const xlsx::Hucre& h : sayfa_satirlari.front()) baslik << hucre_metni(h);
        dogrula(baslik == ALIM_BASLIKLARI, u"alim.xlsx: "_s + it.key() + u" başlığı: "_s + baslik.join(u", "_s));
        const auto sutun = [&baslik = sayfa_satirlari.front()](const QString& ad) { return sutun_bul(baslik, ad); };
        KalemSayimi sayim(ornek, u"alim.xlsx: "_s + it.key());
        for (std::size_t r = 1; r < sayfa_satirlari.size(); ++r) {
            const auto metin = [&](const QString& ad) {
                return hucre_metni(sayfa_hucresi(sayfa_satirlari[r], sutun(ad)));
            };
            const QString anahtar = ornek_anahtari(metin(u"Kod"_s), metin(u"Üretici"_s), metin(u"Sipariş no"_s));
            const OrnekKalem& k = sayim.satir(anahtar);
            const BeklenenAlim b = beklenen_alim(o, k, anahtar);
            const QStringList bulunan{metin(u"Tanım"_s),       metin(u"Birim"_s), metin(u"Toplam miktar"_s),
                                      metin(u"Birim fiyat"_s), metin(u"Para"_s),  metin(u"Tutar (TL)"_s)};
            const QStringList olmali{k.tanim,
                                     k.birim,
                                     sade(b.miktar),
                                     b.fiyat ? sade(b.fiyat->fiyat) : QString(),
                                     b.fiyat ? b.fiyat->para : QString(),
                                     sade(b.tutar)};
            dogrula(b.tedarikci == it.key() && bulunan == olmali,
                    u"alim.xlsx: "_s + it.key() + u": "_s + anahtar + u": ["_s + bulunan.join(u", "_s) + u"] ≠ ["_s +
                        olmali.join(u", "_s) + u"] ("_s + b.tedarikci + u')');
        }
        sayim.tamam(it.value());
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
    tedarikci_sayfalarini_denetle(kitap, o);
    return {{"kalem", sonuc->satirlar.size()}, {"tedarikci", sonuc->gruplar().size()}};
}

}  // namespace zm::kurulum
