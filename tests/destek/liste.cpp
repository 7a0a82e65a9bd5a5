#include "destek/liste.h"

#include "destek/dosya.h"

namespace zm::test {

QString CsvListesi::yaz(const QByteArray& icerik) {
    const QString yol = klasor.filePath(dosya_adi);
    dosya_yaz(yol, icerik);
    return yol;
}

liste::ParcaListesi CsvListesi::ac(const QByteArray& icerik) { return liste::csv_ac(yaz(icerik)); }

QStringList CsvListesi::reddi(const QByteArray& icerik) {
    try {
        ac(icerik);
    } catch (const AcmaHatasi& h) {
        return h.hatalar();
    }
    return {QStringLiteral("reddedilmedi")};
}

}  // namespace zm::test
