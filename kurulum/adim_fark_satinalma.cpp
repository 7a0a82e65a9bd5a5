// An older revision of the open list compared with it, and a purchase list of two projects.
#include "kurulum/adimlar.h"

#include "zm/dosya.h"
#include "zm/fark.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <QFile>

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
    const std::string metin = belge.dump();
    QFile dosya(hedef);
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        dosya.write(metin.data(), qint64(metin.size())) != qint64(metin.size()))
        throw DosyaHatasi(hedef, dosya.errorString());
}

}  // namespace

Ek revizyon(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString eski = o.dosya(u"r00.ezl.json"_s);
    eski_revizyon_yaz(o.yol, eski);
    const std::shared_ptr<const fark::Fark> f = p.revizyon_farki(eski);
    Ek sayac = nullptr;
    if (f)
        for (const auto& [durum, adet] : f->sayac()) sayac[durum.toStdString()] = adet;
    dogrula(f && f->sayac().at(u"değişti"_s) >= 40, sayac);
    return {{"degisti", f->sayac().at(u"değişti"_s)}, {"maliyet_farki", f->maliyet_farki()}};
}

Ek satinalma(Ortam&) { throw DenetimHatasi("adım henüz yazılmadı"); }

}  // namespace zm::kurulum
