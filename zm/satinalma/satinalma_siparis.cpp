// Order quantities: sheets under a sheet plan, pieces placed on whole stock bars, else whole
// packages. Placement and rounding work on exact integers at one common decimal scale.

#include "zm/temel/birim.h"
#include "zm/levha/levha.h"
#include "zm/maliyet/maliyet.h"
#include "zm/satinalma/satinalma.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace zm::satinalma {

namespace {

using Tamsayi = Ondalik::Tamsayi;

// n must not be negative: the cast to unsigned would turn it into a huge exponent. Callers keep it
// at zero or above through their choice of scale or by testing the sign first.
Tamsayi on_uzeri(int n) { return boost::multiprecision::pow(Tamsayi(10), static_cast<unsigned>(n)); }

// Digits after the point that the value needs (2.50 → 1, 6 → 0, 1E+3 → 0).
int basamak(const Ondalik& d) { return d.ondaliklari_sadelestir().ondalik_basamak(); }

// The value × 10^olcek as an integer; `olcek` is at least basamak(d).
Tamsayi olcekli(const Ondalik& d, int olcek) {
    const Ondalik s = d.ondaliklari_sadelestir();
    // With trailing zeros gone, 2.50 is 25 × 10^-1, so at scale 2 it becomes 25 × 10^1 = 250. A
    // scale below basamak(d) would make the exponent negative.
    Tamsayi t = s.katsayi() * on_uzeri(s.us() + olcek);
    return s.negatif() ? Tamsayi(-t) : t;
}

Ondalik tam(const Tamsayi& t) { return t < 0 ? Ondalik(true, -t, 0) : Ondalik(false, t, 0); }

// The integer part, cut toward zero.
Tamsayi tam_kismi(const Ondalik& d) {
    // The coefficient carries no sign, so the division cuts the magnitude and the sign goes back
    // on afterwards: -7.9 gives 79 / 10 = 7, then -7.
    Tamsayi t = d.us() >= 0 ? Tamsayi(d.katsayi() * on_uzeri(d.us())) : Tamsayi(d.katsayi() / on_uzeri(-d.us()));
    return d.negatif() ? Tamsayi(-t) : t;
}

bool tam_mi(const Ondalik& d) { return d.ondaliklari_sadelestir().us() >= 0; }

// ⌈a ÷ b⌉ for a, b > 0.
Tamsayi yukari_bol(const Ondalik& a, const Ondalik& b) {
    // Both values share one scale, so the scale cancels out in the quotient. For 10.1 ÷ 2.5 the
    // scale is 1 and (101 + 25 - 1) / 25 = 5.
    const int olcek = std::max(basamak(a), basamak(b));
    const Tamsayi x = olcekli(a, olcek);
    const Tamsayi y = olcekli(b, olcek);
    return (x + y - 1) / y;
}

// A stretch of bars opened one after the other, each with the same free length.
struct Boylar {
    // Free length left on each bar, in scaled units.
    Tamsayi bos;
    Tamsayi adet;
};

QString tam_metin(const Ondalik& d) { return QString::fromStdString(d.duz_metin()); }

void bilgi_ekle(AlimSatiri& a, const QString& metin) { a.bilgi = maliyet::birlestir(a.bilgi, metin); }

}  // namespace

// First fit with the longest pieces first. For 6 m bars, three 4 m and five 2 m pieces: the 4s
// open three bars with 2 free, three of the 2s fill those, and the other two open a fourth bar.
// The second result is the longest piece that exceeds a bar, if there is one.
std::pair<Ondalik, std::optional<Ondalik>> boy_sayisi(const std::vector<Parca>& parcalar, const Ondalik& boy) {
    int olcek = basamak(boy);
    for (const auto& [uzunluk, adet] : parcalar)
        if (uzunluk > Ondalik() && adet > Ondalik()) olcek = std::max(olcek, basamak(uzunluk));
    // Scaled length → (its value as first met, pieces).
    std::map<Tamsayi, std::pair<Ondalik, Tamsayi>, std::greater<>> sayim;
    for (const auto& [uzunluk, adet] : parcalar) {
        if (!(uzunluk > Ondalik()) || !(adet > Ondalik())) continue;
        // Keys are scaled integers, so 2.5 and 2.50 land in one entry, which keeps the spelling
        // met first.
        auto [yer, yeni] = sayim.try_emplace(olcekli(uzunluk, olcek), uzunluk, Tamsayi(0));
        yer->second.second += tam_kismi(adet);
    }
    const Tamsayi cubuk = olcekli(boy, olcek);
    std::optional<Ondalik> en_uzun;
    for (const auto& [l, deger] : sayim)
        if (l > cubuk) {
            en_uzun = deger.first;
            break;
        }

    std::vector<Boylar> acik;
    for (const auto& [l, deger] : sayim) {
        Tamsayi n = deger.second;
        if (n <= 0) continue;
        if (l > cubuk) {  // joined from bar pieces: one bar each, nothing else on it
            // Zero free length makes sigan 0 for every later piece, which keeps these bars closed.
            acik.push_back({0, n});
            continue;
        }
        // First fit: each bar of a stretch takes as many as fit before the next bar is tried.
        for (size_t i = 0; i < acik.size() && n > 0; ++i) {
            const Tamsayi sigan = acik[i].bos / l;
            if (sigan == 0) continue;
            // The pieces fill the whole stretch equally, so it stays one entry with less free
            // length and the rest move on.
            if (n >= sigan * acik[i].adet) {
                n -= sigan * acik[i].adet;
                acik[i].bos -= sigan * l;
                continue;
            }
            // The remaining pieces end inside this stretch, which splits into full, partly used
            // and untouched bars. Seven pieces at 3 per bar over 5 bars give 2 full, 1 holding one
            // piece and 2 untouched.
            const Tamsayi dolu = n / sigan;
            const Tamsayi kalan = n % sigan;
            const Boylar eski = acik[i];
            std::vector<Boylar> yerine;
            if (dolu > 0) yerine.push_back({eski.bos - sigan * l, dolu});
            if (kalan > 0) yerine.push_back({eski.bos - kalan * l, 1});
            const Tamsayi dokunulmayan = eski.adet - dolu - (kalan > 0 ? 1 : 0);
            if (dokunulmayan > 0) yerine.push_back({eski.bos, dokunulmayan});
            // The parts go back in the same place because first fit depends on the opening order.
            acik.erase(acik.begin() + static_cast<std::ptrdiff_t>(i));
            acik.insert(acik.begin() + static_cast<std::ptrdiff_t>(i), yerine.begin(), yerine.end());
            n = 0;
        }
        if (n == 0) continue;
        // At least 1, since longer pieces were handled above; the division by boyda relies on
        // that.
        const Tamsayi boyda = cubuk / l;
        const Tamsayi dolu = n / boyda;
        const Tamsayi kalan = n % boyda;
        if (dolu > 0) acik.push_back({cubuk - boyda * l, dolu});
        if (kalan > 0) acik.push_back({cubuk - kalan * l, 1});
    }
    Tamsayi toplam = 0;
    for (const Boylar& b : acik) toplam += b.adet;
    return {tam(toplam), en_uzun};
}

void siparis(AlimSatiri& a) {
    // This stands as the result when no usable package size is given: the plain need, with no
    // package count.
    a.siparis_miktari = a.miktar;
    a.paket_sayisi.reset();

    if (!a.levhalar.empty()) {
        // Stock is deducted by weight and the order never drops below zero.
        a.siparis_miktari = std::max(a.miktar - a.stok_kg, Ondalik());
        QStringList parcalar_;
        for (const auto& [olcu, sayi_] : a.levhalar) {
            QString p = levha::Levha{olcu.first, olcu.second}.olcu() + u" mm: "_s +
                        sayi::miktar_yaz(sayi_.adet - sayi_.stoktan) + u" levha alınır"_s;
            if (!sayi_.stoktan.sifir_mi()) p += u" ("_s + sayi::miktar_yaz(sayi_.stoktan) + u" levha stoktan)"_s;
            parcalar_.append(p);
        }
        bilgi_ekle(a, u"levha planı: "_s + parcalar_.join(u"; "_s));
        return;
    }
    // yukari_bol needs both operands above zero.
    if (!a.paket || *a.paket <= Ondalik() || a.miktar <= Ondalik()) return;
    const Ondalik paket = *a.paket;

    Ondalik parca_sayisi;
    Ondalik uzunluk_toplami;
    bool hepsi_tam = true;
    for (const auto& [uzunluk, adet] : a.parcalar) {
        parca_sayisi += adet;
        uzunluk_toplami += uzunluk * adet;
        hepsi_tam = hepsi_tam && tam_mi(adet);
    }
    const std::optional<QString> birim = birim::ortak(a.birim);
    const bool uzunluk_birimi = birim == u"m"_s || birim == u"cm"_s || birim == u"mm"_s;

    Ondalik sayi_;
    QString not_;
    // Placement needs whole piece counts and lengths that add up exactly to the quantity;
    // otherwise the pieces do not describe the need. It can ask for more than division does: four
    // 4 m pieces total 16 m, which is 3 bars of 6 m by division but 4 by placement.
    if (uzunluk_birimi && !a.parcalar.empty() && hepsi_tam && parca_sayisi <= Ondalik(YERLESIM_SINIRI) &&
        uzunluk_toplami == a.miktar) {
        const auto [boylar, en_uzun] = boy_sayisi(a.parcalar, paket);
        sayi_ = boylar;
        not_ = tam_metin(boylar) + u" boy × "_s + sayi::miktar_yaz(paket) + u' ' + *birim +
               u" (parça boylarıyla yerleşim, testere payı yok)"_s;
        // A status set earlier is kept.
        if (en_uzun && a.durum.isEmpty())
            a.durum = u"parça boydan uzun ("_s + sayi::miktar_yaz(*en_uzun) + u" > "_s + sayi::miktar_yaz(paket) +
                      u' ' + *birim + u')';
    } else {
        sayi_ = tam(yukari_bol(a.miktar, paket));
        not_ = tam_metin(sayi_) + u" × "_s + sayi::miktar_yaz(paket) + u' ' + birim::adi(a.birim);
        if (birim == u"kg"_s || birim == u"g"_s || birim == u"t"_s) not_ += u" (yaklaşık: yerleşim yapılmadı)"_s;
    }
    a.paket_sayisi = sayi_;
    a.siparis_miktari = paket * sayi_;
    bilgi_ekle(a, not_);
}

}  // namespace zm::satinalma
