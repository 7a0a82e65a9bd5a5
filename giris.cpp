// The installed program's entry: the smoke test when "--duman" is asked for, else the program.
#include "kurulum/duman.h"
#include "velora_zembra.h"
#include "zm/dosya/sistem_surec.h"
#include "zm/dosya/gunluk.h"

#include <QString>
#include <QtGlobal>
#include <exception>

int main(int argc, char** argv) {
    zm::sistem::konsola_baglan();
    const QStringList& argumanlar = zm::velora_zembra::surec_kur(argc, argv);
    for (qsizetype i = 1; i < argumanlar.size(); ++i) {
        if (argumanlar[i] != QStringLiteral("--duman")) continue;
        if (i + 1 >= argumanlar.size()) {
            zm::sistem::konsola_yaz(
                QStringLiteral("VeloraZembra: --duman bir rapor dosyası bekler (--duman rapor.json).\n"), true);
            return 1;
        }
        const QString kullanici_gunlugu = qEnvironmentVariable("VL_ZEMBRA_GUNLUK");
        try {
            return zm::kurulum::duman(argumanlar[i + 1]);
        } catch (...) {
            const std::exception_ptr hata = std::current_exception();
            zm::sistem::konsola_yaz(QStringLiteral("VeloraZembra: duman testi yarıda kaldı, rapor yazılmadı: ") +
                                        zm::gunluk::istisna_satiri(hata) + u'\n',
                                    true);
            // The trace goes only into the run's own log folder: the user's log is never written.
            if (qEnvironmentVariable("VL_ZEMBRA_GUNLUK") != kullanici_gunlugu) zm::gunluk::beklenmeyen(hata);
            return 1;
        }
    }
    try {
        return zm::velora_zembra::main();
    } catch (...) {
        zm::gunluk::beklenmeyen(std::current_exception());
        return 1;
    }
}
