// A catalogue file, opened, every record's item looked up, saved and opened again. Lookups are held
// against the matching rule written out plainly: the code, else the maker + order-number key, else
// an order number (then the code as one) that belongs to exactly one item identity.

#include "fuzz/destek.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_paylas.h"
#include "zm/temel/metin.h"

#include <QSet>

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using zm::katalog::Katalog;
using zm::katalog::Kayitlar;

// Beyond this many records the plain rule, one pass per lookup, would cost more than the input is worth.
constexpr std::size_t EN_COK_KAYIT = 400;

std::pair<Kayitlar, QString> kurala_gore(const Katalog& k, const QString& kod, const QString& uretici,
                                         const QString& siparis_no) {
    Kayitlar bulunan;
    if (!kod.isEmpty()) {
        for (const auto& r : k.kayitlar())
            if (r->kod == kod) bulunan.push_back(r);
        if (!bulunan.empty()) return {bulunan, u"kod"_s};
    }
    if (const QString anahtar = zm::katalog::eslesme_anahtari(uretici, siparis_no); !anahtar.isEmpty()) {
        for (const auto& r : k.kayitlar())
            if (zm::katalog::eslesme_anahtari(r->uretici, r->siparis_no) == anahtar) bulunan.push_back(r);
        if (!bulunan.empty()) return {bulunan, u"üretici + sipariş no"_s};
    }
    for (const QString* aday : {&siparis_no, &kod}) {
        if (aday->isEmpty()) continue;
        const QString katli = zm::metin::katla(*aday);
        QSet<QString> kimlikler;
        for (const auto& r : k.kayitlar())
            if (!r->siparis_no.isEmpty() && zm::metin::katla(r->siparis_no) == katli) {
                bulunan.push_back(r);
                kimlikler.insert(r->kimlik());
            }
        if (kimlikler.size() == 1) return {bulunan, u"sipariş no"_s};
        bulunan.clear();
    }
    return {};
}

QString kayit_metni(const Kayitlar& kayitlar) {
    QStringList s;
    for (const auto& r : kayitlar) s << r->tam_kimlik();
    return s.join(u", "_s);
}

// Every record's item asked as a list would ask it: whole, without its code, by its order number
// alone, and with the order number given as the code in another case.
void ara(const Katalog& k) {
    if (k.kayitlar().size() > EN_COK_KAYIT) return;
    for (const auto& r : k.kayitlar()) {
        const std::vector<std::array<QString, 3>> sorular = {
            {r->kod, r->uretici, r->siparis_no},
            {QString(), r->uretici, r->siparis_no},
            {QString(), QString(), r->siparis_no},
            {r->siparis_no.toUpper(), QString(), QString()},
        };
        for (const auto& [kod, uretici, siparis_no] : sorular) {
            const auto [liste, tur] = k.adaylar(kod, uretici, siparis_no);
            const auto [beklenen, beklenen_tur] = kurala_gore(k, kod, uretici, siparis_no);
            if (liste != beklenen || tur != beklenen_tur)
                throw std::runtime_error(
                    (u"adaylar(%1, %2, %3) = %4 [%5], kural %6 [%7]"_s.arg(kod, uretici, siparis_no, kayit_metni(liste),
                                                                           tur, kayit_metni(beklenen), beklenen_tur))
                        .toStdString());
            const auto [secilen, neden] = k.bul(kod, uretici, siparis_no);
            const bool icinde = std::find(liste.begin(), liste.end(), secilen) != liste.end();
            if (liste.empty() ? (secilen || !neden.isEmpty()) : (!icinde || !neden.startsWith(tur)))
                throw std::runtime_error((u"bul(%1, %2, %3): %4"_s.arg(kod, uretici, siparis_no, neden)).toStdString());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    zm::fuzz::dogrulayici_gerekli();
    const QString yol = zm::fuzz::dosyaya_yaz(veri, boy, u"fiyat.katalog.json"_s);
    zm::fuzz::oku([&] {
        auto katalog = zm::katalog::Katalog::ac(yol);
        ara(katalog);
        const QString kopya = katalog.kaydet(zm::fuzz::gecici_yol(u"kopya.katalog.json"_s));
        zm::fuzz::yeniden_ac([&] { ara(zm::katalog::Katalog::ac(kopya)); });
    });
    return 0;
}
