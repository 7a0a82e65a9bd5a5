// Loading one project of a purchase list: the cost file with its parts list, or a parts list with
// a new cost file. Only reads; what loading changes in the cost file is never saved.

#include "zm/satinalma/satinalma.h"

#include "zm/levha/levha.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::satinalma {

namespace {

QString ilk_satir(const QString& metin) {
    const QString s = metin.section(u'\n', 0, 0).trimmed();
    return s.isEmpty() ? u"proje açılamadı"_s : s;
}

// The parts list of a cost file. The recorded name is outside input: only its last component is
// looked for, and only beside the cost file.
QString liste_yolu(const maliyet::MaliyetDosyasi& md, const QString& yol) {
    const auto d = md.kaynak.is_object() ? md.kaynak.find("dosya") : md.kaynak.end();
    const QString kayitli =
        d != md.kaynak.end() && d->is_string() ? QString::fromStdString(d->get<std::string>()) : QString();
    const QString ad = dosya::dosya_adi(kayitli);
    const QString aday = ad.isEmpty() || ad == u"."_s || ad == u".."_s
                             ? QString()
                             : QFileInfo(dosya::mutlak_yol(yol)).absoluteDir().filePath(ad);
    if (aday.isEmpty() || !QFileInfo(aday).isFile())
        throw ProjeHatasi(u"parça listesi ("_s + (ad.isEmpty() ? u"?"_s : ad) +
                          u") maliyet dosyasıyla aynı klasörde yok"_s);
    return aday;
}

ProjeYuklemesi yukle(const QString& yol) {
    ProjeYuklemesi y;
    if (yol.toLower().endsWith(u".zembra.json"_s)) {
        y.dosya = maliyet::MaliyetDosyasi::ac(yol);
        const QString liste_ = liste_yolu(y.dosya, yol);
        y.girdiler.dosya_ekle(liste_);
        y.liste = std::make_shared<const liste::ParcaListesi>(liste::ac(liste_));
        if (y.dosya.kaynak_degisti_mi(*y.liste))
            y.notlar.append(u"parça listesi maliyet kaydedildikten sonra değişmiş (yeni revizyon olabilir)"_s);
        if (const auto tasinan = y.dosya.esdegerleri_tasi(*y.liste); !tasinan.empty())
            y.notlar.append(u"sipariş nosu değişen "_s + QString::number(tasinan.size()) +
                            u" hammaddenin ayarı eşdeğerinden alındı"_s);
    } else {
        y.liste = std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
        y.dosya.kaynaga_bagla(*y.liste);
    }
    const maliyet::MaliyetDosyasi::PlanYerleri yerler = y.dosya.plan_yerleri(y.liste.get());
    for (const QString& plan : yerler.dosyalar) y.girdiler.dosya_ekle(plan);
    for (const QString& klasor : yerler.klasorler) y.girdiler.klasor_ekle(klasor);
    y.notlar.append(y.dosya.plan_yukle(y.liste.get()));
    return y;
}

}  // namespace

std::optional<dosya::Iz> dosya_izi(const QString& yol) {
    if (!QFileInfo(yol).isFile()) return std::nullopt;
    try {
        return dosya::Iz(yol);
    } catch (const DosyaHatasi&) {
        return std::nullopt;
    }
}

bool hala_ayni_mi(std::optional<dosya::Iz>& iz, const QString& yol) {
    if (!QFileInfo(yol).isFile()) return !iz;
    try {
        return iz && iz->hala_ayni_mi(yol);
    } catch (const DosyaHatasi&) {
        return false;
    }
}

void Girdiler::dosya_ekle(const QString& yol) { dosyalar.emplace_back(yol, dosya_izi(yol)); }

void Girdiler::klasor_ekle(const QString& klasor) {
    const QStringList adlar = levha::plan_adlari(klasor);
    klasorler.emplace_back(klasor, adlar);
    for (const QString& ad : adlar) dosya_ekle(klasor + u'/' + ad);
}

bool Girdiler::hala_ayni_mi() {
    return std::ranges::all_of(klasorler, [](const auto& k) { return levha::plan_adlari(k.first) == k.second; }) &&
           std::ranges::all_of(dosyalar, [](auto& d) { return satinalma::hala_ayni_mi(d.second, d.first); });
}

ProjeYuklemesi proje_yukle(const QString& yol) {
    try {
        return yukle(yol);
    } catch (const ProjeHatasi&) {
        throw;
    } catch (const AcmaHatasi& h) {
        throw ProjeHatasi(h.hatalar().isEmpty() ? ilk_satir(h.mesaj()) : ilk_satir(h.hatalar().first()));
    } catch (const Hata& h) {
        // Any other refusal of a file (an undecodable list, a value or file error) skips only this
        // project.
        throw ProjeHatasi(ilk_satir(h.mesaj()));
    }
}

}  // namespace zm::satinalma
