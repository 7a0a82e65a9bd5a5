/*
 * Builds the cost tree of a parts list in which items name their parents. The builder first turns
 * those links round into child lists, then unfolds every root into nodes, repeating an item
 * wherever it is used. A node's amount comes from a subtotal per unit that is computed once per
 * item and cached, not from adding up its unfolded children, so amounts stay whole even where the
 * node limit cuts the tree. Both walks use explicit stacks and guard against cycles.
 */
#include "zm/maliyet/agac.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace zm::agac {

namespace {

// Figures for one unit of an item with everything below it: the cost `t`, whether any part of it
// has a price, and how many priceless entries were met.
struct AltToplam {
    Ondalik t;
    bool fiyatli = false;
    int eksik = 0;
};

class Kurucu {
public:
    // `satirlar_` must be filled first, as the loop over the items looks rows up in it. Pointers
    // into `liste` and `sonuc` are kept, so both must outlive the builder.
    Kurucu(const liste::ParcaListesi& liste, const maliyet::Sonuc* sonuc, int sinir) : sinir_(sinir) {
        if (sonuc)
            for (std::size_t i = 0; i < sonuc->satirlar.size(); ++i)
                satirlar_.insert(sonuc->satirlar[i].kalem->anahtar, {static_cast<qsizetype>(i), &sonuc->satirlar[i]});
        for (const liste::Kalem& k : liste.kalemler) {
            for (const liste::UstPay& u : k.ustler) cocuk_[u.anahtar].append({&k, u.miktar});
            const maliyet::Satir* s = satir(k).second;
            // Such a parent's own price already covers its raw material, so raw-material children
            // below it must not be charged again.
            if (k.hammaddeli && s && s->birim_fiyat && !maliyet::HAMMADDE_AYRICA.contains(s->tur))
                dahil_ust_.insert(k.anahtar);
        }
    }

    // The unfolded subtree under `k`, depth first with a stack of our own: a list may nest as deep
    // as its file says.
    Dugum dugum(const liste::Kalem& k, const Ondalik& basi, const Ondalik& toplam, bool dahil) {
        std::vector<Acik> yigin;
        yigin.push_back(ac(k, basi, toplam, dahil));
        for (;;) {
            Acik& a = yigin.back();
            if (a.cocuklar && a.sira < a.cocuklar->size()) {
                const auto& [c, b] = (*a.cocuklar)[a.sira++];
                // An item already on the path from the root is its own ancestor; skipping it ends
                // the cycle.
                if (yol_.contains(c->anahtar)) continue;
                if (sayac >= sinir_) {
                    kesildi = true;
                    // The remaining siblings are dropped at once. The counter never falls, so
                    // ancestors with children left stop the same way and the stack unwinds.
                    a.sira = a.cocuklar->size();
                    continue;
                }
                // Once a node is included, everything below it is too. Both values are worked out
                // before the push, which may move the stack and leave `a` dangling.
                const bool alt_dahil = a.d.dahil || (dahil_ust_.contains(a.d.kalem->anahtar) && c->tip == u"hammadde"_s);
                const Ondalik alt_toplami = a.d.toplam * b;
                yigin.push_back(ac(*c, b, alt_toplami, alt_dahil));
                continue;
            }
            // Leaves were never put on the path, so only nodes with children are taken off it.
            if (a.cocuklar) yol_.remove(a.d.kalem->anahtar);
            Dugum d = std::move(a.d);
            yigin.pop_back();
            if (yigin.empty()) return d;
            yigin.back().d.cocuklar.push_back(std::move(d));
        }
    }

    bool ebeveyn_mi(const QString& anahtar) const { return cocuk_.contains(anahtar); }

    int sayac = 0;
    bool kesildi = false;

private:
    using Cocuklar = QList<std::pair<const liste::Kalem*, Ondalik>>;

    // A node whose children are being unfolded.
    struct Acik {
        Dugum d;
        const Cocuklar* cocuklar;  // none for a leaf
        qsizetype sira = 0;
    };

    Acik ac(const liste::Kalem& k, const Ondalik& basi, const Ondalik& toplam, bool dahil) {
        ++sayac;
        const AltToplam a = alt_toplam(k);
        Dugum d{&k, basi, toplam};
        // Without any price in the subtree the amount stays empty, which differs from the zero an
        // included node gets further down.
        if (a.fiyatli && !dahil) d.tutar = toplam * a.t;
        d.eksik = dahil ? 0 : a.eksik;
        d.dahil = dahil;
        d.satir = satir(k).first;
        if (dahil) d.tutar = SIFIR;
        const auto cocuklar = cocuk_.constFind(k.anahtar);
        if (cocuklar == cocuk_.cend()) return {std::move(d), nullptr};
        yol_.insert(k.anahtar);
        // The pointer into `cocuk_` stays good because the hash is not changed after construction.
        return {std::move(d), &*cocuklar};
    }

    std::pair<std::optional<qsizetype>, const maliyet::Satir*> satir(const liste::Kalem& k) const {
        const auto b = satirlar_.constFind(k.anahtar);
        if (b == satirlar_.cend()) return {std::nullopt, nullptr};
        return {b->first, b->second};
    }

    std::optional<Ondalik> birim_pay(const liste::Kalem& k, const maliyet::Satir* s) const {
        if (!s || !s->tutar_tl) return std::nullopt;
        // The row's cost is spread over the quantity not covered by included parents: with 10 kg
        // in all, 4 kg of it under such a parent and a cost of 60, each remaining kilogram carries
        // 60 / 6 = 10.
        Ondalik net = k.miktar;
        for (const liste::UstPay& u : k.ustler)
            if (dahil_ust_.contains(u.anahtar)) net -= u.miktar * u.toplam;
        // If nothing remains the share is zero, which also avoids dividing by zero; the item still
        // counts as priced.
        return net > SIFIR ? *s->tutar_tl / net : SIFIR;
    }

    // The item's own share plus its children's, each item computed once; depth first with a
    // stack of our own.
    AltToplam alt_toplam(const liste::Kalem& kok) {
        if (const auto b = alt_.constFind(kok.anahtar); b != alt_.cend()) return *b;
        struct Hesap {
            const liste::Kalem* k;
            AltToplam a;
            const Cocuklar* cocuklar;
            qsizetype sira = 0;
            bool ust_dahil = false;
        };
        std::vector<Hesap> yigin;
        const auto basla = [&](const liste::Kalem& k) {
            hesapta_.insert(k.anahtar);
            const maliyet::Satir* s = satir(k).second;
            AltToplam a;
            if (const auto pay = birim_pay(k, s)) {
                a.t = *pay;
                a.fiyatli = true;
            }
            // An item without a result row, or one left out of the calculation, is not counted as
            // missing.
            a.eksik = s && !s->tutar_tl && !s->hesap_disi() ? 1 : 0;
            const auto c = cocuk_.constFind(k.anahtar);
            yigin.push_back({&k, a, c == cocuk_.cend() ? nullptr : &*c, 0, dahil_ust_.contains(k.anahtar)});
        };
        basla(kok);
        while (!yigin.empty()) {
            Hesap& h = yigin.back();
            if (h.cocuklar && h.sira < h.cocuklar->size()) {
                const auto& [c, b] = (*h.cocuklar)[h.sira];
                if (h.ust_dahil && c->tip == u"hammadde"_s) {
                    ++h.sira;
                    continue;
                }
                AltToplam ca;  // a cycle: the ancestor's own share is counted once
                if (const auto bulunan = alt_.constFind(c->anahtar); bulunan != alt_.cend()) {
                    ca = *bulunan;
                } else if (!hesapta_.contains(c->anahtar)) {
                    // `sira` is not advanced, so the same child is looked up again and then found
                    // in the cache. The push may move the stack, so `h` must not be used after
                    // this call.
                    basla(*c);  // taken up again once the child's total is known
                    continue;
                }
                // A child costing 5 per unit and used 3 times adds 15. The missing count below is
                // added once per link, not multiplied by quantity.
                h.a.t += b * ca.t;
                h.a.fiyatli = h.a.fiyatli || ca.fiyatli;
                h.a.eksik += ca.eksik;
                ++h.sira;
                continue;
            }
            hesapta_.remove(h.k->anahtar);
            // Stored before the pop, since `h` lives on the stack.
            alt_.insert(h.k->anahtar, h.a);
            yigin.pop_back();
        }
        return alt_.value(kok.anahtar);
    }

    int sinir_;
    QHash<QString, std::pair<qsizetype, const maliyet::Satir*>> satirlar_;
    QHash<QString, Cocuklar> cocuk_;
    QSet<QString> dahil_ust_;
    QHash<QString, AltToplam> alt_;
    QSet<QString> hesapta_;
    QSet<QString> yol_;
};

}  // namespace

DugumListesi::~DugumListesi() {
    // Children are taken out before their parent goes, so no destructor calls another one.
    std::vector<Dugum> bekleyen;
    for (Dugum& d : *this) bekleyen.push_back(std::move(d));
    while (!bekleyen.empty()) {
        Dugum d = std::move(bekleyen.back());
        bekleyen.pop_back();
        // Moving the children to the waiting list keeps the call depth flat, however deeply the
        // tree is nested.
        for (Dugum& c : d.cocuklar) bekleyen.push_back(std::move(c));
        d.cocuklar.clear();
    }
}

bool var_mi(const liste::ParcaListesi* liste) {
    if (!liste) return false;
    for (const liste::Kalem& k : liste->kalemler)
        if (!k.ustler.isEmpty()) return true;
    return false;
}

Agac kur(std::shared_ptr<const liste::ParcaListesi> liste, const maliyet::Sonuc* sonuc, int sinir) {
    // The tree keeps a share in the list because its nodes hold plain pointers to the list's
    // items.
    Agac agac{{}, 0, false, SIFIR, liste};
    if (!liste) return agac;
    // One builder serves all roots, so they share the cached subtotals, and the node limit applies
    // to them together.
    Kurucu kurucu(*liste, sonuc, sinir);
    for (const QString& anahtar : liste->kokler)
        if (const liste::Kalem* k = liste->kalem(anahtar))
            agac.kokler.push_back(kurucu.dugum(*k, Ondalik(1), Ondalik(1), false));
    // If the named roots yield nothing, items that have children but no parent take their place,
    // each with its own quantity instead of 1. Items with neither are left out.
    if (agac.kokler.empty())
        for (const liste::Kalem& k : liste->kalemler)
            if (k.ustler.isEmpty() && kurucu.ebeveyn_mi(k.anahtar))
                agac.kokler.push_back(kurucu.dugum(k, k.miktar, k.miktar, false));
    agac.dugum = kurucu.sayac;
    agac.kesildi = kurucu.kesildi;
    // Only roots are added up, as each root's amount already contains its subtree.
    for (const Dugum& d : agac.kokler)
        if (d.tutar) agac.toplam += *d.tutar;
    return agac;
}

}  // namespace zm::agac
