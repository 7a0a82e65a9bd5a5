// Finding an item's records: by code, by maker + order-number key, by a unique order number, and
// the equivalents of an unbranded raw material.

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_dizin.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/liste/liste.h"
#include "zm/temel/metin.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::katalog {

// Fills three maps in one pass, each list in catalogue order. The work goes into a local object
// that is stored last, so an exception leaves `dizin_` empty and the next lookup starts again.
void Katalog::dizinle() const {
    // Fails before anything is kept when the validator cannot be loaded, even with no records.
    eslesme_anahtari({}, {});
    auto d = std::make_unique<Dizin>();
    for (const KayitP& r : kayitlar_) {
        if (!r->kod.isEmpty()) d->kodla[r->kod].push_back(r);
        const QString anahtar = eslesme_anahtari(r->uretici, r->siparis_no);
        if (!anahtar.isEmpty()) d->eslemeyle[anahtar].push_back(r);
        if (r->siparis_no.isEmpty()) continue;
        // Example: order number "10" under code A from two suppliers keeps both records, since
        // both are "k:A". A third record with "10" under code B brings "k:B", so the entry is
        // marked ambiguous, emptied and skipped from then on.
        Dizin::TekKimlik& t = d->siparisle[metin::katla(r->siparis_no)];
        if (t.birden_cok) continue;
        QString kimlik = r->kimlik();
        if (!t.kayitlar.empty() && kimlik != t.kimlik) {
            t.birden_cok = true;
            // Swapping with a temporary releases the memory, which clear() would keep.
            Kayitlar().swap(t.kayitlar);
        } else {
            t.kimlik = std::move(kimlik);
            t.kayitlar.push_back(r);
        }
    }
    for (auto& [siparis_no, t] : d->siparisle) t.kimlik = QString();
    dizin_ = std::move(d);
}

// Goes from the strongest evidence to the weakest and falls through on each miss, so an unknown
// code does not end the search while a maker or an order number is given.
std::pair<Kayitlar, QString> Katalog::adaylar(const QString& kod, const QString& uretici,
                                              const QString& siparis_no) const {
    if (!dizin_) dizinle();
    if (!kod.isEmpty())
        if (auto it = dizin_->kodla.find(kod); it != dizin_->kodla.end()) return {it->second, u"kod"_s};
    const QString anahtar = eslesme_anahtari(uretici, siparis_no);
    if (!anahtar.isEmpty())
        if (auto it = dizin_->eslemeyle.find(anahtar); it != dizin_->eslemeyle.end())
            return {it->second, u"üretici + sipariş no"_s};
    // The code is tried as an order number too, after the real one, for lists that carry order
    // numbers in the code column. An ambiguous number is passed over, not answered with a guess.
    for (const QString* aday : {&siparis_no, &kod}) {
        if (aday->isEmpty()) continue;
        auto it = dizin_->siparisle.find(metin::katla(*aday));
        if (it != dizin_->siparisle.end() && !it->second.birden_cok) return {it->second.kayitlar, u"sipariş no"_s};
    }
    return {};
}

// A single record needs no choice, so its reason is just the kind of match. From two records on,
// `sec` picks one using `kurlar`, and the reason adds its explanation and the number of
// candidates.
std::pair<KayitP, QString> Katalog::bul(const QString& kod, const QString& uretici, const QString& siparis_no,
                                        const Kurlar& kurlar) const {
    auto [liste, tur] = adaylar(kod, uretici, siparis_no);
    if (liste.empty()) return {nullptr, {}};
    if (liste.size() == 1) return {liste.front(), tur};
    auto [secilen, neden] = sec(liste, kurlar);
    return {secilen, tur + u" · "_s + neden + u", "_s + QString::number(liste.size()) + u" tedarikçi"_s};
}

Gruplar Katalog::gruplar() const {
    Gruplar g;
    for (qsizetype i = 0; i < qsizetype(kayitlar_.size()); ++i) g[kayitlar_[i]->kimlik()].push_back(i);
    return g;
}

// Uses an index of its own, built on the first call and dropped with the other one by `bozuldu`.
// Matches by description come first, and those by material tail are added to them.
Esdegerler Katalog::esdeger_adaylari(const QString& tanim, const QString& malzeme) const {
    if (!esdeger_dizini_) {
        auto d = std::make_unique<EsdegerDizini>();
        const QString markasiz = metin::katla(liste::MARKASIZ);
        for (const KayitP& r : kayitlar_) {
            // A description of blanks folds to nothing and must not answer an empty one.
            if (const QString t = metin::katla(r->tanim); !t.isEmpty()) d->tanimla[t][r->kimlik()].push_back(r);
            if (!r->siparis_no.isEmpty() && metin::katla(r->uretici) == markasiz)
                d->markasiz[metin::katla(r->siparis_no)][r->kimlik()].push_back(r);
        }
        esdeger_dizini_ = std::move(d);
    }

    Esdegerler sonuc;
    const QString t = metin::katla(tanim);
    // This is a copy, so the additions below do not reach the index.
    if (auto it = esdeger_dizini_->tanimla.find(t); it != esdeger_dizini_->tanimla.end()) sonuc = it->second;
    const QString m = metin::katla(malzeme);
    // For a description "Mil C45 20x100" and material "C45", the tail from "C45" to the end is
    // looked up, in folded form, among unbranded order numbers. An empty material must give -1
    // here: indexOf would find it at 0 and take the whole description as the tail.
    const qsizetype bas = m.isEmpty() ? -1 : t.indexOf(m);
    if (bas < 0) return sonuc;
    auto it = esdeger_dizini_->markasiz.find(t.mid(bas));
    if (it == esdeger_dizini_->markasiz.end()) return sonuc;
    for (const auto& [kimlik, kayitlari] : it->second) {
        Kayitlar& hedef = sonuc[kimlik];
        for (const KayitP& r : kayitlari)
            if (std::none_of(hedef.begin(), hedef.end(), [&](const KayitP& h) { return *h == *r; })) hedef.push_back(r);
    }
    return sonuc;
}

}  // namespace zm::katalog
