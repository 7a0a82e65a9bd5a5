// Loading one project of a purchase list: the cost file with its parts list, or a parts list with
// a new cost file. Only reads; what loading changes in the cost file is never saved.

#include "zm/satinalma/satinalma.h"

#include <QDir>
#include <QFileInfo>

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
    const QString kayitli = d != md.kaynak.end() && d->is_string() ? QString::fromStdString(d->get<std::string>()) : QString();
    const QString ad = dosya::dosya_adi(kayitli);
    const QString aday = ad.isEmpty() || ad == u"."_s || ad == u".."_s
                             ? QString()
                             : QFileInfo(dosya::mutlak_yol(yol)).absoluteDir().filePath(ad);
    if (aday.isEmpty() || !QFileInfo(aday).isFile())
        throw ProjeHatasi(u"parça listesi ("_s + (ad.isEmpty() ? u"?"_s : ad) + u") maliyet dosyasıyla aynı klasörde yok"_s);
    return aday;
}

ProjeYuklemesi yukle(const QString& yol) {
    ProjeYuklemesi y;
    if (yol.toLower().endsWith(u".zembra.json"_s)) {
        y.dosya = maliyet::MaliyetDosyasi::ac(yol);
        y.liste = std::make_shared<const liste::ParcaListesi>(liste::ac(liste_yolu(y.dosya, yol)));
        if (y.dosya.kaynak_degisti_mi(*y.liste))
            y.notlar.append(u"parça listesi maliyet kaydedildikten sonra değişmiş (yeni revizyon olabilir)"_s);
        if (const auto tasinan = y.dosya.esdegerleri_tasi(*y.liste); !tasinan.empty())
            y.notlar.append(u"sipariş nosu değişen "_s + QString::number(tasinan.size()) +
                            u" hammaddenin ayarı eşdeğerinden alındı"_s);
    } else {
        y.liste = std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
        y.dosya.kaynaga_bagla(*y.liste);
    }
    y.notlar.append(y.dosya.plan_yukle(y.liste.get()));
    return y;
}

}  // namespace

ProjeYuklemesi proje_yukle(const QString& yol) {
    try {
        return yukle(yol);
    } catch (const AcmaHatasi& h) {
        throw ProjeHatasi(h.hatalar().isEmpty() ? ilk_satir(h.mesaj()) : ilk_satir(h.hatalar().first()));
    } catch (const DegerHatasi& h) {
        throw ProjeHatasi(ilk_satir(h.mesaj()));
    } catch (const DosyaHatasi& h) {
        throw ProjeHatasi(ilk_satir(h.mesaj()));
    }
}

}  // namespace zm::satinalma
