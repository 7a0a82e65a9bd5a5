#pragma once
// The 5,000-item sample list with its catalogue, a cost file with rates and percentages, and one
// calculation made, shared by the benchmarks that start from a priced list. Needs the ezl-1
// stand-in: build the target kardes_ezl as well.

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/maliyet/ornek.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace zm::olcum {

struct OrnekHesap {
    QTemporaryDir klasor;
    std::shared_ptr<const liste::ParcaListesi> liste;
    std::optional<katalog::Katalog> katalog;
    maliyet::MaliyetDosyasi dosya;

    OrnekHesap() {
        auto [yol, k] = ornek::uret(5000, klasor.path());
        liste = std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
        katalog.emplace(std::move(k));
        dosya.kurlar.emplace(QStringLiteral("EUR"), maliyet::Kur{Ondalik("35.50"), QStringLiteral("2026-11-19")});
        dosya.kurlar.emplace(QStringLiteral("USD"), maliyet::Kur{Ondalik("32.75"), QStringLiteral("2026-11-19")});
        dosya.fire = Ondalik(3);
        dosya.genel_gider = Ondalik(10);
        dosya.kar = Ondalik(20);
        dosya.kaynaga_bagla(*liste);
        maliyet::hesapla(liste, &*katalog, dosya);  // the catalogue's indexes are built once
    }
};

// One sample per benchmark program, made on first use.
inline OrnekHesap& ornek_hesap() {
    static OrnekHesap o;
    return o;
}

// The new revision: every 10th quantity raised, every 50th item gone, 100 items new.
inline std::shared_ptr<const liste::ParcaListesi> yeni_revizyon(const liste::ParcaListesi& eski) {
    auto y = std::make_shared<liste::ParcaListesi>(eski);
    y->sha = QStringLiteral("yeni");
    QList<liste::Kalem> kalemler;
    for (qsizetype i = 0; i < eski.kalemler.size(); ++i) {
        if (i % 50 == 49) continue;
        liste::Kalem k = eski.kalemler[i];
        if (i % 10 == 0) k.miktar += Ondalik(1);
        kalemler.append(k);
    }
    for (qsizetype i = 0; i < 100; ++i) {
        liste::Kalem k = kalemler[i];
        k.anahtar += QStringLiteral("-yeni");
        k.kod += QStringLiteral("-yeni");
        kalemler.append(k);
    }
    y->kalemler = std::move(kalemler);
    return y;
}

}  // namespace zm::olcum
