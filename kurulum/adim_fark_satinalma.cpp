// An older revision of the open list compared with it, and a purchase list of two projects.
#include "kurulum/adim_yardim.h"

#include "zm/dosya/dosya.h"
#include "zm/fark/fark.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include <QFile>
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
    return {{"degisti", f->sayac().at(u"değişti"_s)}, {"maliyet_farki", f->maliyet_farki()}};
}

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
        return satir.kod.isEmpty() ? satir.uretici + u'|' + satir.siparis_no : satir.kod;
    };
    const auto iki_kat = [&](const satinalma::AlimSatiri& satir) { return miktarlar.value(kalem(satir)) * Ondalik(2); };
    const auto yanlis = std::ranges::find_if(sonuc->satirlar, [&](const satinalma::AlimSatiri& satir) {
        return !miktarlar.contains(kalem(satir)) || satir.miktar != iki_kat(satir);
    });
    dogrula(yanlis == sonuc->satirlar.end(),
            yanlis == sonuc->satirlar.end() ? Ek() : Ek::array({kalem(*yanlis), yanlis->miktar, iki_kat(*yanlis)}));
    dogrula(p.satinalma_excel(gecici_yol(o, u"alim.xlsx"_s)));
    sayfa.dosya.degisti = false;  // counts as saved for the rest of the run
    return {{"kalem", sonuc->satirlar.size()}, {"tedarikci", sonuc->gruplar().size()}};
}

}  // namespace zm::kurulum
