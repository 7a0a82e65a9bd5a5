/*
 * Writes CSV content into the fixture's folder under dosya_adi and opens it from there with
 * csv_ac. ac, reddi and acilis_orani all go through yaz, so a second call under the same name
 * replaces the first file. The cp857 pair supplies a list that cannot be decoded and the text of
 * its refusal.
 */
#include "destek/liste.h"

#include "destek/dosya.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace zm::test {

QByteArray cp857_listesi() {
    // The literal is split because a hex escape takes in every hex digit that follows: in
    // "\x87ark" it would swallow the a.
    return QByteArray(
        "Kod;Tan\x8D"
        "m;Adet\r\nA-1;Di\x9F"
        "li \x87"
        "ark;2\r\n");
}

QString cp857_reddi(const QString& ad) {
    // "Kod;Tan" fills seven bytes, so 0x8D is the eighth.
    return ad + QStringLiteral(
                    ": metin çözülemedi; dosya ne UTF-8 ne de Windows-1254 (Türkçe) kodlamasında (8. bayt: "
                    "0x8D).");
}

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

namespace {

qint64 en_kisa_acilis(const QString& yol) {
    qint64 en_kisa = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer sure;
        sure.start();
        liste::csv_ac(yol);
        en_kisa = std::min(en_kisa, sure.nsecsElapsed());
    }
    return en_kisa;
}

}  // namespace

double CsvListesi::acilis_orani(const QByteArray& baslik, const std::function<QByteArray(const QByteArray&)>& satir) {
    QByteArray tek = baslik, ayri = baslik;
    for (int i = 0; i < 40'000; ++i) {
        tek += satir({});
        ayri += satir(QByteArray::number(i));
    }
    // Separate names keep both files on disk until they are timed; dosya_adi stays at the second
    // one afterwards.
    dosya_adi = QStringLiteral("tek.csv");
    const QString tek_yol = yaz(tek);
    dosya_adi = QStringLiteral("ayri.csv");
    const QString ayri_yol = yaz(ayri);
    // The floor of 1 ns rules out a division by zero.
    return double(en_kisa_acilis(tek_yol)) / double(std::max<qint64>(en_kisa_acilis(ayri_yol), 1));
}

}  // namespace zm::test
