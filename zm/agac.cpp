/*
 * Turns a flat parts list, whose items name their parents, into a cost tree. kur() makes one
 * Kurucu, which first indexes the cost rows and the children by item key, then expands each root
 * through dugum(). dugum() asks alt_toplam() for the cost of one unit with everything below it and
 * multiplies that by the node's total quantity. The node counter and the cut flag are shared by
 * all roots of a tree. Nodes point into the list, so the Agac holds on to it.
 */
#include "zm/agac.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace zm::agac {

namespace {

// `fiyatli` tells a cost of zero from no price found at all.
struct AltToplam {
    Ondalik t;
    bool fiyatli = false;
    int eksik = 0;
};

class Kurucu {
public:
    Kurucu(const liste::ParcaListesi& liste, const maliyet::Sonuc* sonuc, int sinir) : sinir_(sinir) {
        if (sonuc)
            for (std::size_t i = 0; i < sonuc->satirlar.size(); ++i)
                satirlar_.insert(sonuc->satirlar[i].kalem->anahtar,
                                 {static_cast<qsizetype>(i), &sonuc->satirlar[i]});
        for (const liste::Kalem& k : liste.kalemler) {
            for (const liste::UstPay& u : k.ustler)
                cocuk_[u.anahtar].append({&k, u.miktar});
            const maliyet::Satir* s = satir(k).second;
            // The price of such an item already holds its raw material, so the hammadde children
            // below it must not be charged again.
            if (k.hammaddeli && s && s->birim_fiyat && !maliyet::HAMMADDE_AYRICA.contains(s->tur))
                dahil_ust_.insert(k.anahtar);
        }
    }

    Dugum dugum(const liste::Kalem& k, const Ondalik& basi, const Ondalik& toplam, bool dahil) {
        ++sayac;
        const AltToplam a = alt_toplam(k);
        Dugum d{&k, basi, toplam};
        if (a.fiyatli && !dahil)
            d.tutar = toplam * a.t;
        d.eksik = dahil ? 0 : a.eksik;
        d.dahil = dahil;
        d.satir = satir(k).first;
        if (dahil)
            d.tutar = SIFIR;
        const auto cocuklar = cocuk_.constFind(k.anahtar);
        if (cocuklar == cocuk_.cend())
            return d;
        yol_.insert(k.anahtar);
        for (const auto& [c, b] : *cocuklar) {
            // Only ancestors on the current path are skipped: a part used in two assemblies
            // appears under both, while a cycle ends here.
            if (yol_.contains(c->anahtar))
                continue;
            // Tested before children only, so roots are added even past the limit.
            if (sayac >= sinir_) {
                kesildi = true;
                break;
            }
            const bool alt_dahil = dahil || (dahil_ust_.contains(k.anahtar) && c->tip == u"hammadde"_s);
            d.cocuklar.push_back(dugum(*c, b, toplam * b, alt_dahil));
        }
        yol_.remove(k.anahtar);
        return d;
    }

    bool ebeveyn_mi(const QString& anahtar) const { return cocuk_.contains(anahtar); }

    int sayac = 0;
    bool kesildi = false;

private:
    std::pair<std::optional<qsizetype>, const maliyet::Satir*> satir(const liste::Kalem& k) const {
        const auto b = satirlar_.constFind(k.anahtar);
        if (b == satirlar_.cend())
            return {std::nullopt, nullptr};
        return {b->first, b->second};
    }

    std::optional<Ondalik> birim_pay(const liste::Kalem& k, const maliyet::Satir* s) const {
        if (!s || !s->tutar_tl)
            return std::nullopt;
        // Quantity used under the parents in dahil_ust_ is taken off first. With miktar 10, one
        // such parent of miktar 2 and toplam 3, and a row of 20 TL, net is 10 - 6 = 4 and the
        // share 5 TL; a net of zero or less gives zero instead of a division.
        Ondalik net = k.miktar;
        for (const liste::UstPay& u : k.ustler)
            if (dahil_ust_.contains(u.anahtar))
                net -= u.miktar * u.toplam;
        return net > SIFIR ? *s->tutar_tl / net : SIFIR;
    }

    AltToplam alt_toplam(const liste::Kalem& k) {
        if (const auto b = alt_.constFind(k.anahtar); b != alt_.cend())
            return *b;
        if (hesapta_.contains(k.anahtar))  // a cycle: the ancestor's own share is counted once
            return {};
        hesapta_.insert(k.anahtar);
        const maliyet::Satir* s = satir(k).second;
        AltToplam a;
        if (const auto pay = birim_pay(k, s)) {
            a.t = *pay;
            a.fiyatli = true;
        }
        // An item without a cost row does not count as missing.
        a.eksik = s && !s->tutar_tl && !s->hesap_disi() ? 1 : 0;
        const bool ust_dahil = dahil_ust_.contains(k.anahtar);
        for (const auto& [c, b] : cocuk_.value(k.anahtar)) {
            // Must agree with the inclusion rule in dugum(), or a parent's amount would not match
            // its children's.
            if (ust_dahil && c->tip == u"hammadde"_s)
                continue;
            const AltToplam ca = alt_toplam(*c);
            a.t += b * ca.t;
            a.fiyatli = a.fiyatli || ca.fiyatli;
            a.eksik += ca.eksik;
        }
        hesapta_.remove(k.anahtar);
        alt_.insert(k.anahtar, a);
        return a;
    }

    int sinir_;
    QHash<QString, std::pair<qsizetype, const maliyet::Satir*>> satirlar_;
    QHash<QString, QList<std::pair<const liste::Kalem*, Ondalik>>> cocuk_;
    QSet<QString> dahil_ust_;
    QHash<QString, AltToplam> alt_;
    QSet<QString> hesapta_;
    QSet<QString> yol_;
};

}  // namespace

bool var_mi(const liste::ParcaListesi* liste) {
    if (!liste)
        return false;
    for (const liste::Kalem& k : liste->kalemler)
        if (!k.ustler.isEmpty())
            return true;
    return false;
}

Agac kur(std::shared_ptr<const liste::ParcaListesi> liste, const maliyet::Sonuc* sonuc, int sinir) {
    Agac agac{{}, 0, false, SIFIR, liste};
    if (!liste)
        return agac;
    Kurucu kurucu(*liste, sonuc, sinir);
    for (const QString& anahtar : liste->kokler)
        if (const liste::Kalem* k = liste->kalem(anahtar))
            agac.kokler.push_back(kurucu.dugum(*k, Ondalik(1), Ondalik(1), false));
    // No listed root was found in the list: items without a parent that have children become
    // roots, at their own quantity.
    if (agac.kokler.empty())
        for (const liste::Kalem& k : liste->kalemler)
            if (k.ustler.isEmpty() && kurucu.ebeveyn_mi(k.anahtar))
                agac.kokler.push_back(kurucu.dugum(k, k.miktar, k.miktar, false));
    agac.dugum = kurucu.sayac;
    agac.kesildi = kurucu.kesildi;
    for (const Dugum& d : agac.kokler)
        if (d.tutar)
            agac.toplam += *d.tutar;
    return agac;
}

}  // namespace zm::agac
