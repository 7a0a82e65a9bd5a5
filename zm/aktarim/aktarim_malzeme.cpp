// Material prices per kilogram for LUMIKAR's "Malzeme" sheet, from the list's raw-material items
// and the catalogue. Names are matched the way LUMIKAR matches them: by full Unicode case folding,
// then through its material-equivalence module.

#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "zm/temel/birim.h"
#include "zm/kardes/esdeger_bag.h"
#include "zm/xlsx/excel.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_bulgu.h"

#include <QHash>
#include <map>

using namespace Qt::StringLiterals;

namespace zm::aktarim {
namespace {

// Matches the list's raw-material items against the rows of the workbook's material sheet and adds
// the outcome to an Onizleme the caller has begun. Items are first priced per kilogram through the
// catalogue and gathered by folded material name; each group is then reduced to its highest price
// and compared with the rows of that name. The currency in on.para must be set beforehand, since
// prices are converted to it. Nothing is written to the workbook here: planned writes collect in
// malzeme_yazilacak with the row numbers read now, so they hold only for an unchanged workbook.
const QString KG = u"kg"_s;

// `satir` is the 1-based worksheet row. A row without a price never compares equal below, so it is
// listed as a change.
struct MevcutSatir {
    int satir = 0;
    std::optional<Ondalik> fiyat;
};

struct Grup {
    QString ad;                                        // as written in the group's first item
    std::vector<std::pair<QString, Ondalik>> olculer;  // (size text, price), in the order first met
};

// The record whose price is the item's price per kilogram, or none and the reason.
std::pair<katalog::KayitP, QString> kilo_fiyati(const katalog::Katalog& katalog, const liste::Kalem& kalem,
                                                const katalog::Kurlar& kurlar) {
    if (birim::ortak(kalem.birim) == KG) {
        const maliyet::Bulgu b = maliyet::katalogdan(&katalog, maliyet::Aranan::kalemden(kalem), kurlar);
        if (b.kayit && b.kayit->birim_fiyat) return {b.kayit, QString()};
        // The reason falls back from durum to bilgi to a fixed sentence, so the user is not shown
        // an empty one.
        return {nullptr, !b.durum.isEmpty() ? b.durum : !b.bilgi.isEmpty() ? b.bilgi : u"katalogda fiyatı yok"_s};
    }
    // An item counted in another unit cannot lend its own price, so only catalogue candidates that
    // are both priced and sold by the kilogram are considered.
    katalog::Kayitlar kilolu;
    for (const katalog::KayitP& k : katalog.adaylar(kalem.kod, kalem.uretici, kalem.siparis_no).first)
        if (birim::ortak(k->birim) == KG && k->birim_fiyat) kilolu.push_back(k);
    if (kilolu.empty())
        return {nullptr, u"kilo fiyatı yok (%1 birimli kalem, katalogda kilo kaydı yok)"_s.arg(birim::adi(kalem.birim))};
    if (kilolu.size() == 1) return {kilolu.front(), QString()};
    return {katalog::sec(kilolu, kurlar).first, QString()};
}

}  // namespace

namespace ic {

void malzeme_onizle(Onizleme& on, const xlsx::Okuyucu& wb, const katalog::Katalog& katalog,
                    const liste::ParcaListesi& liste, const katalog::Kurlar& kurlar) {
    const auto sira = sayfa_bul(wb.sayfa_adlari(), LUMIKAR_MALZEME, 0);
    // A missing sheet becomes one entry among the untransferred items instead of an error, so what
    // the preview already holds is kept.
    if (!sira) {
        on.aktarilmayan.push_back({u"Malzeme sayfası"_s, u"dosyada yok"_s});
        return;
    }
    // Several rows may carry the same folded name, and each is kept. The names as written go to
    // `sayfadaki`, which the equivalence match needs.
    QHash<QString, std::vector<MevcutSatir>> mevcut;
    QStringList sayfadaki;
    const xlsx::Satirlar satirlar = wb.satirlar(*sira, xlsx::Okuma::formuller);
    // Index 0 is the heading row; index 1 is worksheet row 2, hence the i + 1 below.
    for (qsizetype i = 1; i < satirlar.size(); ++i) {
        const xlsx::SatirGorunumu s = satirlar[i];
        const QString ad = hucre_metni(s[0]);
        if (ad.isEmpty()) continue;
        mevcut[excel::unicode_katla(ad)].push_back({static_cast<int>(i + 1), eski_fiyat(s[1])});
        sayfadaki << ad;
    }

    // Keyed by the folded name's UTF-8 bytes, whose order is the code-point order.
    std::map<std::string, Grup> gruplar;
    for (const liste::Kalem& k : liste.kalemler) {
        if (k.tip != u"hammadde"_s) continue;
        const QString gosterilen =
            u"Malzeme: %1 (%2)"_s.arg(k.malzeme.isEmpty() ? u"?"_s : k.malzeme, k.tanim.isEmpty() ? k.anahtar : k.tanim);
        if (k.malzeme.isEmpty()) {
            on.aktarilmayan.push_back({gosterilen, u"kalemde malzeme yok"_s});
            continue;
        }
        const auto [kayit, neden] = kilo_fiyati(katalog, k, kurlar);
        if (!kayit) {
            on.aktarilmayan.push_back({gosterilen, neden});
            continue;
        }
        // Relies on kilo_fiyati handing back only records that hold a price; letting an unpriced
        // one through there would break this dereference.
        const auto fiyat = cevir(*kayit->birim_fiyat, kayit->para, on.para, kurlar);
        if (!fiyat) {
            on.aktarilmayan.push_back(
                {gosterilen, kayit->para + u" → "_s + on.para + u" kuru yok (Maliyet sayfasında girin)"_s});
            continue;
        }
        // The group is created only once a converted price is in hand, so no group is ever without
        // a size; front() below depends on that.
        Grup& g = gruplar[excel::unicode_katla(k.malzeme).toStdString()];
        if (g.ad.isEmpty()) g.ad = k.malzeme;
        const QString olcu = k.tanim.isEmpty() ? k.siparis_no : k.tanim;
        // The same size at the same price is noted once, while the same size at two prices stays
        // as two entries and marks the group as differing.
        const bool var = std::any_of(g.olculer.begin(), g.olculer.end(),
                                     [&](const auto& o) { return o.first == olcu && o.second == *fiyat; });
        if (!var) g.olculer.emplace_back(olcu, *fiyat);
    }

    for (const auto& [katli, g] : gruplar) {
        // One row can hold one price, so the highest wins. Sizes at 40, 45 and 40 give fiyat 45
        // and fiyatlar {40, 45}, and farkli is true.
        Ondalik fiyat = g.olculer.front().second;
        std::vector<Ondalik> fiyatlar;
        for (const auto& [olcu, f] : g.olculer) {
            fiyat = std::max(fiyat, f);
            if (std::find(fiyatlar.begin(), fiyatlar.end(), f) == fiyatlar.end()) fiyatlar.push_back(f);
        }
        const bool farkli = fiyatlar.size() > 1;

        QString bulunan_ad = g.ad;
        QString gosterilen = u"Malzeme: "_s + g.ad;
        std::vector<MevcutSatir> satirlari = mevcut.value(QString::fromStdString(katli));
        // Equivalence is tried only when no row has the folded name itself, so an exact row takes
        // precedence over an equivalent one.
        if (satirlari.empty()) {
            if (const auto es = esdeger_bag::esle(g.ad, sayfadaki)) {
                satirlari = mevcut.value(excel::unicode_katla(*es));
                bulunan_ad = *es;
                if (excel::unicode_katla(*es).toStdString() != katli) gosterilen += u" (tabloda %1)"_s.arg(*es);
            }
        }
        // gosterilen must be final by now: it is the key of both the set and the note, and the
        // preview entries below carry the same text.
        if (farkli) {
            QStringList olculer;
            for (const auto& [olcu, f] : g.olculer) olculer << olcu + u' ' + sayi::fiyat_yaz(f);
            on.malzeme_farkli.insert(gosterilen);
            on.malzeme_aciklama[gosterilen] = u"ölçüleri farklı fiyatlı, en yüksek yazılır: "_s + olculer.join(u"; "_s);
        }
        if (satirlari.empty()) {
            const auto aciklama = on.malzeme_aciklama.find(gosterilen);
            on.eklenecek.push_back({gosterilen, fiyat, on.para,
                                    aciklama != on.malzeme_aciklama.end()
                                        ? aciklama->second
                                        : u"yeni satır; yoğunluk LUMIKAR'ın malzeme kartından"_s,
                                    u"malzeme"_s});
            // No row number means the apply step appends the row, under the list's own name for
            // the material.
            on.malzeme_yazilacak.push_back({std::nullopt, g.ad, fiyat, farkli});
            continue;
        }
        // Rows sharing the name are judged separately. With a price of 45 and rows holding 45 and
        // 40, the first only raises `ayni` and the second is listed and written.
        for (const MevcutSatir& s : satirlari) {
            if (s.fiyat && *s.fiyat == fiyat) {
                ++on.ayni;
                continue;
            }
            on.degisecek.push_back({gosterilen, s.fiyat, fiyat, on.para, s.satir});
            on.malzeme_yazilacak.push_back({s.satir, bulunan_ad, fiyat, farkli});
        }
    }
}

}  // namespace ic

}  // namespace zm::aktarim
