// A cutting list: the input follows a fixed profile header, so every run reaches its rows.

#include "fuzz/destek.h"
#include "zm/liste/liste.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    QByteArray bayt =
        "Kesim — kesim listesi\nNo;Profil;Norm;Malzeme;Kesim boyu (mm);Kalınlık (mm);Adet;"
        "Birim kütle (kg/m);Kütle (kg)\n";
    bayt.append(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    const QString yol = zm::fuzz::dosyaya_yaz(reinterpret_cast<const std::uint8_t*>(bayt.constData()),
                                              static_cast<std::size_t>(bayt.size()), u"kesim.csv"_s);
    zm::fuzz::oku([&] { zm::liste::csv_ac(yol); });
    return 0;
}
