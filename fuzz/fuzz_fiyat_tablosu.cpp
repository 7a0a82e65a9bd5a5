// A supplier's price table as the catalogue import reads it: the sheet, its header, the preview
// against a catalogue made from the table itself, and the preview applied. Of the readable rows the
// catalogue holds every third as it is, every third at another price (every fourth of those without
// its supplier), and for the rest its item from another, preferred supplier: a preview reaches
// unchanged rows, updates and further suppliers that take the preference.

#include "fuzz/destek.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"

#include <QHash>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using zm::katalog::Katalog;
using zm::katalog::Kayit;

[[noreturn]] void bulgu(const QString& metin) { throw std::runtime_error(metin.toStdString()); }

Katalog tablodan_katalog(const zm::xlsx::Satirlar& satirlar, qsizetype baslik, const zm::katalog::Eslesme& eslesme) {
    zm::katalog::Kayitlar kayitlar;
    for (qsizetype i = baslik + 1; i < satirlar.size(); ++i) {
        if (satirlar[i].hepsi([](const zm::xlsx::Hucre& h) { return h.bos_mu(); })) continue;
        Kayit k;
        try {
            k = zm::katalog::satir_kaydi(satirlar[i], eslesme);
        } catch (const zm::DegerHatasi&) {
            continue;
        }
        switch (i % 3) {
        case 0: break;
        case 1:
            k.birim_fiyat = *k.birim_fiyat + zm::Ondalik(1);
            if (i % 4 == 1) k.tedarikci.clear();
            break;
        default: k.tedarikci += u" (eski)"_s; k.tercih = true;
        }
        kayitlar.push_back(std::make_shared<Kayit>(std::move(k)));
    }
    return Katalog(std::move(kayitlar));
}

// What applying the preview must leave: the counts it returns, every row accounted for once, and
// among the imported records of one item the first preferred one (updates first, then additions)
// as that item's only preferred record.
void denetle(Katalog& katalog, const zm::katalog::Onizleme& on, qsizetype veri_satiri) {
    const qsizetype sayilan =
        qsizetype(on.eklenecek.size() + on.guncellenecek.size() + on.hatali.size()) + on.ayni + on.bos;
    if (sayilan != veri_satiri)
        bulgu(u"önizleme %1 satır saydı, tabloda %2 veri satırı var"_s.arg(sayilan).arg(veri_satiri));
    const qsizetype once = qsizetype(katalog.kayitlar().size());
    const auto [eklenen, guncellenen] = zm::katalog::uygula(katalog, on);
    if (eklenen != qsizetype(on.eklenecek.size()) || guncellenen != qsizetype(on.guncellenecek.size()) ||
        qsizetype(katalog.kayitlar().size()) != once + eklenen)
        bulgu(u"uygula (%1, %2) döndürdü, önizleme (%3, %4)"_s.arg(eklenen)
                  .arg(guncellenen)
                  .arg(on.eklenecek.size())
                  .arg(on.guncellenecek.size()));

    std::vector<zm::katalog::KayitP> yazilan;
    for (const auto& g : on.guncellenecek) yazilan.push_back(katalog.kayitlar()[std::size_t(g.konum)]);
    for (qsizetype i = once; i < qsizetype(katalog.kayitlar().size()); ++i)
        yazilan.push_back(katalog.kayitlar()[std::size_t(i)]);
    QHash<QString, const Kayit*> ilk_tercih;
    for (std::size_t i = 0; i < yazilan.size(); ++i) {
        const bool istendi = i < on.guncellenecek.size() ? on.guncellenecek[i].yeni.tercih
                                                         : on.eklenecek[i - on.guncellenecek.size()].second.tercih;
        if (istendi && !ilk_tercih.contains(yazilan[i]->kimlik()))
            ilk_tercih.insert(yazilan[i]->kimlik(), yazilan[i].get());
    }
    QHash<QString, int> tercihli;
    for (const auto& r : katalog.kayitlar())
        if (r->tercih) ++tercihli[r->kimlik()];
    for (auto it = ilk_tercih.cbegin(); it != ilk_tercih.cend(); ++it)
        if (!it.value()->tercih || tercihli.value(it.key()) != 1)
            bulgu(u"%1: içe alınan ilk tercihli kayıt kalemin tek tercihlisi değil (%2 tercihli)"_s.arg(it.key()).arg(
                tercihli.value(it.key())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    zm::fuzz::dogrulayici_gerekli();
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"fiyatlar.xlsx"_s);
    zm::fuzz::oku([&] {
        const zm::excel::Tablo tablo = zm::excel::tablo_oku(yol);
        const qsizetype baslik = zm::katalog::baslik_satiri_bul(tablo.satirlar);
        if (tablo.satirlar.empty()) return;
        const auto eslesme = zm::katalog::baslik_eslesmesi(tablo.satirlar[baslik]);
        Katalog katalog = tablodan_katalog(tablo.satirlar, baslik, eslesme);
        const auto on = zm::katalog::onizle(katalog, tablo.satirlar, baslik, eslesme, u"TRY"_s, u"2026-01-01"_s);
        on.ozet();
        denetle(katalog, on, tablo.satirlar.size() - baslik - 1);
    });
    return 0;
}
