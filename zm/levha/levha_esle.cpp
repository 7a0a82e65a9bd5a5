// Binding a plan's groups to the raw-material items of a parts list. A group binds only while the
// plan still describes the list; masses are never compared, since the plan's come from the DXF
// outlines and the list's from the CAD model.

#include "zm/levha/levha.h"

#include "zm/temel/birim.h"
#include "zm/liste/liste.h"
#include "zm/temel/metin.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::levha {
namespace {

using Miktarlar = tsl::ordered_map<QString, Ondalik>;

// Cuts a long list to the first GOSTERILEN entries and adds how many were left out: seven entries
// give five followed by " … (+2)". The list is taken by value because it is shortened here.
QString kisalt(QStringList satirlar, const QString& ayrac) {
    const qsizetype fazla = satirlar.size() - GOSTERILEN;
    if (fazla <= 0) return satirlar.join(ayrac);
    satirlar.resize(GOSTERILEN);
    return satirlar.join(ayrac) + u" … (+"_s + QString::number(fazla) + u')';
}

template <typename T>
std::vector<std::pair<QString, T>> tr_sirali(const tsl::ordered_map<QString, T>& harita) {
    std::vector<std::pair<QString, T>> sirali(harita.begin(), harita.end());
    // The sort is stable, so codes with equal sort keys keep the order they had in the map.
    std::ranges::stable_sort(sirali, {}, [](const auto& e) { return metin::tr_anahtar(e.first); });
    return sirali;
}

QString _liste_metni(const ParcaSayilari& sayilar) {
    QStringList satirlar;
    for (const auto& [kod, adet] : tr_sirali(sayilar)) satirlar << kod + u" ×"_s + sayi::miktar_yaz(Ondalik(adet));
    return kisalt(satirlar, u", "_s);
}

long long toplam(const ParcaSayilari& sayilar) {
    long long t = 0;
    for (const auto& [kod, adet] : sayilar) t += adet;
    return t;
}

// Both maps are keyed by part code and filled together, so they hold the same codes. When
// kodsuz_ust is set they are incomplete and must not be compared with a plan.
struct Beklenen {
    Miktarlar sayilar;
    Miktarlar parca_basina;
    std::optional<QString> kodsuz_ust;  // the first parent without a code
};

// The part set the list expects of a raw material: every parent's code with its total count, and
// the raw-material quantity of one piece of it (the first link of a code wins).
Beklenen _beklenen(const liste::Kalem& kalem, const liste::ParcaListesi& liste) {
    Beklenen b;
    for (const auto& [ust_anahtar, parca_basina, ust_toplam] : kalem.ustler) {
        const auto ust = liste.kalem(ust_anahtar);
        // A parent that is not in the list and one with an empty code are treated alike: either
        // ends the collection.
        const QString kod = ust ? ust->kod : QString();
        if (kod.isEmpty()) {
            b.kodsuz_ust = ust_anahtar;
            return b;
        }
        // Parents sharing a code are added up, so totals of 4 and 6 become 10.
        b.sayilar[kod] += ust_toplam;
        b.parca_basina.try_emplace(kod, parca_basina);
    }
    return b;
}

QStringList fark_satirlari(const Miktarlar& plan, const Miktarlar& liste) {
    // Gathers the codes of both sides; the counts copied here are not used, only the keys. For a
    // plan with A 4, B 2 and a list with A 4, C 1, A is skipped, B is reported as "yok" in the
    // list and C as "yok" in the plan.
    Miktarlar hepsi = plan;
    for (const auto& [kod, adet] : liste) hepsi.try_emplace(kod, adet);
    const auto yaz = [](const Miktarlar& m, const QString& kod) {
        const auto it = m.find(kod);
        return it == m.end() ? u"yok"_s : sayi::miktar_yaz(it->second);
    };
    QStringList satirlar;
    for (const auto& [kod, _] : tr_sirali(hepsi)) {
        const auto p = plan.find(kod);
        const auto l = liste.find(kod);
        if (p != plan.end() && l != liste.end() && p->second == l->second) continue;
        satirlar << kod + u": planda "_s + yaz(plan, kod) + u", listede "_s + yaz(liste, kod);
    }
    return satirlar;
}

// Why the group cannot price its item, or none when it can.
std::optional<QString> engel(const Grup& g, const liste::ParcaListesi& liste, Beklenen& beklenen) {
    // The checks run from cheap to detailed and the first failure is the one reported. `beklenen`
    // is complete only when no reason is returned, so the caller may use it only then.
    const auto kalem = liste.kalem(g.hammadde);
    if (!kalem)
        return g.ad() + u": levha planının hammaddesi ("_s + g.hammadde + u") parça listesinde yok; plan uygulanmadı"_s;
    // The plan's gross mass later stands as the item's quantity in kg, so an item counted in
    // another unit cannot take it.
    if (kalem->tip != u"hammadde"_s || birim::ortak(kalem->birim) != u"kg"_s)
        return g.ad() + u": "_s + g.hammadde + u" kilo birimli bir hammadde değil ("_s + kalem->tip + u", "_s +
               kalem->birim + u"); plan uygulanmadı"_s;
    beklenen = _beklenen(*kalem, liste);
    if (beklenen.kodsuz_ust)
        return g.ad() + u": hammaddeyi kullanan bir parçanın kodu yok ("_s + *beklenen.kodsuz_ust +
               u"); plan eşlenemedi, uygulanmadı"_s;
    Miktarlar plan_sayilari;
    // Parts that did not fit or ran out of stock are counted too, since the list expects them
    // whether or not they were placed on a sheet.
    for (const auto& [kod, adet] : g.tum_parcalar()) plan_sayilari[kod] = Ondalik(adet);
    const QStringList farklar = fark_satirlari(plan_sayilari, beklenen.sayilar);
    if (!farklar.isEmpty())
        return g.ad() + u": levha planı parça listesiyle uyuşmuyor (plan eski olabilir; "_s + kisalt(farklar, u"; "_s) +
               u"); plan uygulanmadı, net kütle + genel fireyle hesaplandı"_s;
    return std::nullopt;
}

}  // namespace

// Gross mass of the planned sheets plus the net mass of the pieces left out of them; without the
// second part those pieces would drop out of the quantity.
Ondalik Uygulama::miktar() const { return grup->brut + kalan_net; }

QString Uygulama::bilgi() const {
    QString metin_ = u"levha planı: "_s + grup->levha_metni() + u"; brüt "_s + sayi::miktar_yaz(grup->brut) + u" kg"_s;
    // The remainder is left out when the group has no gross mass. A fraction of 0,2 is shown as 20
    // percent.
    if (const auto oran = grup->artik_orani())
        metin_ += u" (levha artığı %"_s + sayi::yaz(*oran * Ondalik(100), 1) + u')';
    if (!kalan_net.sifir_mi()) metin_ += u" + plana girmeyen parçalar net "_s + sayi::miktar_yaz(kalan_net) + u" kg"_s;
    return metin_;
}

Eslesme eslestir(const LevhaPlani* plan, const liste::ParcaListesi* liste) {
    Eslesme sonuc;
    if (!plan || !liste) return sonuc;
    for (const std::shared_ptr<const Grup>& g : plan->gruplar) {
        Beklenen beklenen;
        // A refusal affects this group alone; the following groups are still tried.
        if (const auto neden = engel(*g, *liste, beklenen)) {
            sonuc.uyarilar << *neden;
            continue;
        }
        Ondalik kalan_net;
        ParcaSayilari girmeyen = g->sigmayan;
        for (const auto& [kod, adet] : g->yetmeyen) girmeyen[kod] += adet;
        // Three left-out pieces at 2,5 kg each add 7,5 kg. The lookup finds each code because
        // engel has already shown that the plan's codes, these included, are the same as the
        // list's.
        for (const auto& [kod, adet] : girmeyen) kalan_net += Ondalik(adet) * beklenen.parca_basina.at(kod);
        // Results are keyed by raw material, so a later group with the same hammadde replaces the
        // earlier one.
        sonuc.gruplar.insert_or_assign(g->hammadde, Uygulama{g, kalan_net});

        const QString ad = g->ad();
        // From here on the group is already bound; these warnings tell the user about its limits
        // and do not undo it.
        if (!g->sigmayan.empty())
            sonuc.uyarilar << ad + u": levhaya sığmayan "_s + QString::number(toplam(g->sigmayan)) + u" parça ("_s +
                                  _liste_metni(g->sigmayan) +
                                  u"): bölünmesi gerekiyor; net kütle + genel fireyle hesaplandı"_s;
        if (!g->yetmeyen.empty())
            sonuc.uyarilar << ad + u": levha stoğu yetmedi, "_s + QString::number(toplam(g->yetmeyen)) +
                                  u" parça plana girmedi ("_s + _liste_metni(g->yetmeyen) +
                                  u"); plan eksik, bu parçalar net kütle + genel fireyle"_s;
        if (g->yogunluk_varsayilan)
            sonuc.uyarilar << ad + u": malzemenin yoğunluğu LUMIKAR'ın malzeme tablosunda yok; levha kütlesi tahminle "
                                   u"hesaplandı (çelik 7850, paslanmaz 7900, alüminyum 2700 kg/m³), denetleyin"_s;
    }
    return sonuc;
}

}  // namespace zm::levha
