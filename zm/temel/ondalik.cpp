#include "zm/temel/sayi.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace zm {

namespace {

using Tamsayi = Ondalik::Tamsayi;
using std::int64_t;
using std::uint64_t;

// The default context of the General Decimal Arithmetic (Python's decimal.DefaultContext).
constexpr int64_t HASSASIYET = 28;
constexpr int64_t EMAX = 999999;
constexpr int64_t EMIN = -999999;
constexpr int64_t ETINY = EMIN - HASSASIYET + 1;
constexpr int64_t ETOP = EMAX - HASSASIYET + 1;

constexpr std::array<uint64_t, 20> ON_KUVVET = [] {
    std::array<uint64_t, 20> k{};
    k[0] = 1;
    for (std::size_t i = 1; i < k.size(); ++i)
        k[i] = k[i - 1] * 10;
    return k;
}();

Tamsayi on_uzeri(int64_t n) {
    if (n < static_cast<int64_t>(ON_KUVVET.size()))
        return ON_KUVVET[static_cast<std::size_t>(n)];
    static const std::array<Tamsayi, 80> tablo = [] {
        std::array<Tamsayi, 80> t;
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    if (n < static_cast<int64_t>(tablo.size()))
        return tablo[static_cast<std::size_t>(n)];
    return boost::multiprecision::pow(Tamsayi(10), static_cast<unsigned>(n));
}

bool kucuk_mu(const Tamsayi& c, uint64_t& deger) {
    if (c.backend().size() * sizeof(boost::multiprecision::limb_type) <= sizeof(uint64_t)) {
        deger = static_cast<uint64_t>(c);
        return true;
    }
    return false;
}

int basamak_u64(uint64_t v) {
    int n = 1;
    while (n < 20 && v >= ON_KUVVET[static_cast<std::size_t>(n)])
        ++n;
    return n;
}

int64_t basamak(const Tamsayi& c) {
    uint64_t v;
    if (kucuk_mu(c, v))
        return basamak_u64(v);
    // A guess from the bit length, then corrected.
    const auto bit = static_cast<double>(boost::multiprecision::msb(c));
    auto n = static_cast<int64_t>(bit * 0.30102999566398119521) + 1;
    while (c >= on_uzeri(n))
        ++n;
    while (n > 1 && c < on_uzeri(n - 1))
        --n;
    return n;
}

void on_ile_carp(Tamsayi& c, int64_t n) {
    if (n <= 0 || c.is_zero())
        return;
    if (n < static_cast<int64_t>(ON_KUVVET.size()))
        c *= ON_KUVVET[static_cast<std::size_t>(n)];
    else
        c *= on_uzeri(n);
}

std::string katsayi_metni(const Tamsayi& c) {
    uint64_t v;
    if (kucuk_mu(c, v)) {
        char tampon[24];
        const auto son = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
        return std::string(tampon, son);
    }
    return c.str();
}

[[noreturn]] void tasma() { throw AritmetikHatasi(u"sayı hesap sınırını aşıyor"_s); }

// `c` with its last `k` digits dropped (k ≥ 1, `n` the digits of c), rounded by `kip`.
Tamsayi basamak_at(const Tamsayi& c, int64_t k, int64_t n, Yuvarlama kip) {
    if (k > n)
        return 0;  // below half a unit of the kept place
    Tamsayi q;
    bool artir;
    uint64_t v;
    if (k < static_cast<int64_t>(ON_KUVVET.size()) && kucuk_mu(c, v)) {
        const uint64_t p = ON_KUVVET[static_cast<std::size_t>(k)];
        const uint64_t r = v % p;
        const uint64_t yarim = p / 2;
        q = v / p;
        artir = r > yarim || (r == yarim && (kip == Yuvarlama::yarim_yukari || (v / p) % 2 == 1));
    } else {
        const Tamsayi p = on_uzeri(k);
        Tamsayi r;
        boost::multiprecision::divide_qr(c, p, q, r);
        const Tamsayi yarim = p / 2;
        artir = r > yarim || (r == yarim && (kip == Yuvarlama::yarim_yukari || bit_test(q, 0)));
    }
    if (artir)
        ++q;
    return q;
}

// The context's rounding and range check of a computed result (Python's _fix).
Ondalik sonuclandir(bool negatif, Tamsayi c, int64_t us) {
    if (c.is_zero())
        return Ondalik(negatif, 0, static_cast<int>(std::clamp(us, ETINY, EMAX)));
    const int64_t n = basamak(c);
    int64_t us_alt = n + us - HASSASIYET;
    if (us_alt > ETOP)
        tasma();
    us_alt = std::max(us_alt, ETINY);
    if (us < us_alt) {
        c = basamak_at(c, us_alt - us, n, Yuvarlama::yarim_cift);
        if (c == on_uzeri(HASSASIYET)) {
            c /= 10;
            ++us_alt;
        }
        if (us_alt > ETOP)
            tasma();
        return Ondalik(negatif, std::move(c), static_cast<int>(us_alt));
    }
    return Ondalik(negatif, std::move(c), static_cast<int>(us));
}

// 0 for equal magnitudes.
int buyukluk_karsilastir(const Ondalik& a, const Ondalik& b) {
    const int64_t na = basamak(a.katsayi()), nb = basamak(b.katsayi());
    const int64_t ayar_a = a.us() + na - 1, ayar_b = b.us() + nb - 1;
    if (ayar_a != ayar_b)
        return ayar_a < ayar_b ? -1 : 1;
    if (a.us() == b.us())
        return a.katsayi().compare(b.katsayi());
    if (a.us() > b.us()) {
        Tamsayi ca = a.katsayi();
        on_ile_carp(ca, a.us() - b.us());
        return ca.compare(b.katsayi());
    }
    Tamsayi cb = b.katsayi();
    on_ile_carp(cb, b.us() - a.us());
    return a.katsayi().compare(cb);
}

}  // namespace

Ondalik::Ondalik(long long tam)
    : katsayi_(tam < 0 ? Tamsayi(0ULL - static_cast<unsigned long long>(tam)) : Tamsayi(tam)), negatif_(tam < 0) {}

Ondalik::Ondalik(bool negatif, Tamsayi katsayi, int us) : katsayi_(std::move(katsayi)), us_(us), negatif_(negatif) {
    if (katsayi_.sign() < 0) {
        katsayi_ = -katsayi_;
        negatif_ = !negatif_;
    }
}

Ondalik::Ondalik(std::string_view metin) {
    auto d = oku(metin);
    if (!d)
        throw DegerHatasi(u"geçersiz sayı: \""_s + QString::fromUtf8(metin.data(), static_cast<qsizetype>(metin.size())) + u'"');
    *this = std::move(*d);
}

std::optional<Ondalik> Ondalik::oku(std::string_view m) {
    std::size_t i = 0;
    bool negatif = false;
    if (i < m.size() && (m[i] == '+' || m[i] == '-'))
        negatif = m[i++] == '-';

    // Coefficient digits in blocks of 19 into a machine word, then into the big integer.
    Tamsayi katsayi;
    uint64_t blok = 0;
    int blok_n = 0;
    int64_t rakam = 0, anlamli = 0, kesir = 0;
    bool nokta = false;
    bool buyuk = false;
    for (; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '.') {
            if (nokta)
                return std::nullopt;
            nokta = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++rakam;
        if (nokta)
            ++kesir;
        if (anlamli == 0 && c == '0')
            continue;
        ++anlamli;
        blok = blok * 10 + static_cast<uint64_t>(c - '0');
        if (++blok_n == 19) {
            if (buyuk)
                katsayi *= ON_KUVVET[19];
            katsayi += blok;
            buyuk = true;
            blok = 0;
            blok_n = 0;
        }
    }
    if (rakam == 0)
        return std::nullopt;
    if (buyuk) {
        katsayi *= ON_KUVVET[static_cast<std::size_t>(blok_n)];
        katsayi += blok;
    } else {
        katsayi = blok;
    }

    int64_t ustel = 0;
    if (i < m.size() && (m[i] == 'e' || m[i] == 'E')) {
        ++i;
        bool ustel_eksi = false;
        if (i < m.size() && (m[i] == '+' || m[i] == '-'))
            ustel_eksi = m[i++] == '-';
        const std::size_t bas = i;
        for (; i < m.size() && m[i] >= '0' && m[i] <= '9'; ++i)
            ustel = std::min<int64_t>(ustel * 10 + (m[i] - '0'), int64_t{1} << 40);  // beyond any sane range
        if (i == bas)
            return std::nullopt;
        if (ustel_eksi)
            ustel = -ustel;
    }
    if (i != m.size())
        return std::nullopt;

    const int64_t us = ustel - kesir;
    // Adjusted exponent as Python counts it (a zero counts one digit).
    const int64_t ayarli = us + std::max<int64_t>(anlamli, 1) - 1;
    if (ayarli > EMAX || ayarli < EMIN || us < std::numeric_limits<int>::min())
        return std::nullopt;
    return Ondalik(negatif, std::move(katsayi), static_cast<int>(us));
}

std::optional<Ondalik> Ondalik::oku(const QString& metin) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(metin.size()));
    for (QChar c : metin) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        ascii += static_cast<char>(c.unicode());
    }
    return oku(ascii);
}

Ondalik Ondalik::operator-() const {
    Ondalik d = *this;
    d.negatif_ = !d.negatif_;
    return d;
}

Ondalik Ondalik::mutlak() const {
    Ondalik d = *this;
    d.negatif_ = false;
    return d;
}

Ondalik operator+(const Ondalik& a, const Ondalik& b) {
    const int64_t us = std::min(a.us_, b.us_);
    if (a.sifir_mi() && b.sifir_mi())
        return sonuclandir(a.negatif_ && b.negatif_, 0, us);
    if (a.sifir_mi() || b.sifir_mi()) {
        const Ondalik& d = a.sifir_mi() ? b : a;
        const int64_t hedef = std::max(us, d.us_ - HASSASIYET - 1);
        Tamsayi c = d.katsayi_;
        on_ile_carp(c, d.us_ - hedef);
        return sonuclandir(d.negatif_, std::move(c), hedef);
    }

    // An operand far below the other's precision only decides the rounding: a single
    // digit below the last kept place stands in for it.
    const Ondalik& ust = a.us_ < b.us_ ? b : a;
    const Ondalik& alt = a.us_ < b.us_ ? a : b;
    Tamsayi c_alt = alt.katsayi_;
    int64_t us_alt = alt.us_;
    const int64_t sinir = ust.us_ + std::min<int64_t>(-1, basamak(ust.katsayi_) - HASSASIYET - 2);
    if (basamak(c_alt) + us_alt - 1 < sinir) {
        c_alt = 1;
        us_alt = sinir;
    }
    Tamsayi c_ust = ust.katsayi_;
    on_ile_carp(c_ust, ust.us_ - us_alt);

    if (ust.negatif_ == alt.negatif_)
        return sonuclandir(ust.negatif_, c_ust + c_alt, us_alt);
    const int fark = c_ust.compare(c_alt);
    if (fark == 0)
        return sonuclandir(false, 0, us);
    if (fark > 0)
        return sonuclandir(ust.negatif_, c_ust - c_alt, us_alt);
    return sonuclandir(alt.negatif_, c_alt - c_ust, us_alt);
}

Ondalik operator-(const Ondalik& a, const Ondalik& b) { return a + (-b); }

Ondalik operator*(const Ondalik& a, const Ondalik& b) {
    const bool negatif = a.negatif_ != b.negatif_;
    const int64_t us = int64_t{a.us_} + b.us_;
    if (a.sifir_mi() || b.sifir_mi())
        return sonuclandir(negatif, 0, us);
    return sonuclandir(negatif, a.katsayi_ * b.katsayi_, us);
}

Ondalik operator/(const Ondalik& a, const Ondalik& b) {
    const bool negatif = a.negatif_ != b.negatif_;
    if (b.sifir_mi()) {
        if (a.sifir_mi())
            throw AritmetikHatasi(u"tanımsız bölme: 0 / 0"_s);
        throw AritmetikHatasi(u"sıfıra bölme"_s);
    }
    const int64_t ideal = int64_t{a.us_} - b.us_;
    if (a.sifir_mi())
        return sonuclandir(negatif, 0, ideal);

    const int64_t kaydir = basamak(b.katsayi_) - basamak(a.katsayi_) + HASSASIYET + 1;
    int64_t us = ideal - kaydir;
    Tamsayi bolunen = a.katsayi_, bolen = b.katsayi_, bolum, kalan;
    if (kaydir >= 0)
        on_ile_carp(bolunen, kaydir);
    else
        on_ile_carp(bolen, -kaydir);
    boost::multiprecision::divide_qr(bolunen, bolen, bolum, kalan);
    if (!kalan.is_zero()) {
        // A last digit of 0 or 5 would look like an exact tie to the rounding.
        if (bolum % 5 == 0)
            ++bolum;
    } else {
        // Exact: as close to the ideal exponent as the digits allow (15 / 2.5 = 6).
        Tamsayi q, r;
        while (us < ideal) {
            boost::multiprecision::divide_qr(bolum, Tamsayi(10), q, r);
            if (!r.is_zero())
                break;
            bolum = std::move(q);
            ++us;
        }
    }
    return sonuclandir(negatif, std::move(bolum), us);
}

bool operator==(const Ondalik& a, const Ondalik& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Ondalik& a, const Ondalik& b) {
    if (a.sifir_mi() && b.sifir_mi())
        return std::strong_ordering::equal;
    if (a.sifir_mi())
        return b.negatif_ ? std::strong_ordering::greater : std::strong_ordering::less;
    if (b.sifir_mi())
        return a.negatif_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.negatif_ != b.negatif_)
        return a.negatif_ ? std::strong_ordering::less : std::strong_ordering::greater;
    int k = buyukluk_karsilastir(a, b);
    if (a.negatif_)
        k = -k;
    return k < 0 ? std::strong_ordering::less : k > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

Ondalik Ondalik::niceleme(const Ondalik& kuantum, Yuvarlama kip) const {
    const int64_t hedef = kuantum.us_;
    if (hedef < ETINY || hedef > EMAX)
        throw AritmetikHatasi(u"yuvarlama basamağı hesap sınırının dışında"_s);
    if (sifir_mi())
        return Ondalik(negatif_, 0, static_cast<int>(hedef));
    const int64_t n = basamak(katsayi_);
    const int64_t ayarli = us_ + n - 1;
    const auto sigmaz = [] { throw AritmetikHatasi(u"yuvarlanan sayı 28 basamağa sığmıyor"_s); };
    if (ayarli > EMAX || ayarli - hedef + 1 > HASSASIYET)
        sigmaz();
    Tamsayi c = katsayi_;
    if (us_ >= hedef) {
        on_ile_carp(c, us_ - hedef);
        return Ondalik(negatif_, std::move(c), static_cast<int>(hedef));
    }
    c = basamak_at(c, hedef - us_, n, kip);
    if (!c.is_zero() && (basamak(c) > HASSASIYET || hedef + basamak(c) - 1 > EMAX))
        sigmaz();
    return Ondalik(negatif_, std::move(c), static_cast<int>(hedef));
}

Ondalik Ondalik::ondaliklari_sadelestir() const {
    if (sifir_mi())
        return Ondalik(negatif_, 0, 0);
    Tamsayi c = katsayi_;
    int us = us_;
    if (us > 0) {
        on_ile_carp(c, us);
        return Ondalik(negatif_, std::move(c), 0);
    }
    // Count the trailing zeros on the digits, then divide once.
    const std::string rakamlar = katsayi_metni(c);
    const auto sifirlar = static_cast<int64_t>(rakamlar.size() - 1 - rakamlar.find_last_not_of('0'));
    const int64_t at = std::min<int64_t>(sifirlar, -static_cast<int64_t>(us));
    if (at > 0)
        c /= on_uzeri(at);
    return Ondalik(negatif_, std::move(c), static_cast<int>(us + at));
}

std::string Ondalik::duz_metin() const {
    const std::string rakamlar = katsayi_metni(katsayi_);
    std::string s = negatif_ ? "-" : "";
    if (us_ >= 0) {
        s += rakamlar;
        if (!sifir_mi())
            s.append(static_cast<std::size_t>(us_), '0');
        return s;
    }
    const auto kesir = static_cast<std::size_t>(-static_cast<int64_t>(us_));
    if (rakamlar.size() > kesir) {
        s.append(rakamlar, 0, rakamlar.size() - kesir);
        s += '.';
        s.append(rakamlar, rakamlar.size() - kesir);
    } else {
        s += "0.";
        s.append(kesir - rakamlar.size(), '0');
        s += rakamlar;
    }
    return s;
}

std::string Ondalik::bilimsel_metin() const {
    const std::string rakamlar = katsayi_metni(katsayi_);
    const auto n = static_cast<int64_t>(rakamlar.size());
    const int64_t sol = us_ + n;  // digits left of the point
    const int64_t nokta = (us_ <= 0 && sol > -6) ? sol : 1;
    std::string s = negatif_ ? "-" : "";
    if (nokta <= 0) {
        s += "0.";
        s.append(static_cast<std::size_t>(-nokta), '0');
        s += rakamlar;
    } else if (nokta >= n) {
        s += rakamlar;
        s.append(static_cast<std::size_t>(nokta - n), '0');
    } else {
        s.append(rakamlar, 0, static_cast<std::size_t>(nokta));
        s += '.';
        s.append(rakamlar, static_cast<std::size_t>(nokta));
    }
    if (sol != nokta) {
        const int64_t ustel = sol - nokta;
        s += ustel < 0 ? "E-" : "E+";
        s += std::to_string(ustel < 0 ? -ustel : ustel);
    }
    return s;
}

double Ondalik::double_degeri() const {
    // Both the coefficient below 2^53 and a power of ten up to 10^22 are exact doubles, and one
    // division or multiplication of exact doubles rounds correctly: the same result as parsing the
    // text, without making it. Workbook writers convert every amount this way.
    static constexpr double ON_US[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static const Tamsayi KESIN_SINIR = Tamsayi(1) << 53;
    if (us_ >= -22 && us_ <= 22 && katsayi_ < KESIN_SINIR) {
        const auto k = static_cast<double>(katsayi_.convert_to<std::uint64_t>());
        const double x = us_ < 0 ? k / ON_US[-us_] : k * ON_US[us_];
        return negatif_ ? -x : x;
    }
    const std::string s = bilimsel_metin();
    double x = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), x).ec == std::errc::result_out_of_range) {
        const bool buyuk = us_ + basamak(katsayi_) > 0;
        x = std::copysign(buyuk ? std::numeric_limits<double>::infinity() : 0.0, negatif_ ? -1.0 : 1.0);
    }
    return x;
}

}  // namespace zm
