/*
 * Decimal arithmetic on a sign, a whole coefficient and a power of ten, so 1.50 is 150 with
 * exponent -2. A coefficient that fits 64 bits lies in the number itself; a larger one lies in a
 * reference-counted Buyuk. The operators try machine words first and go over to big integers when
 * a word overflows, and their results pass through sonuclandir, which rounds to 28 digits and
 * checks the exponent. Reading and construction keep all digits given; niceleme rounds to a chosen
 * place instead.
 */
#include "zm/temel/sayi.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace zm {

// Held in every amount of every item and in most of their copies.
static_assert(sizeof(Ondalik) <= 16 && sizeof(std::optional<Ondalik>) <= 24);

using Tamsayi = Ondalik::Tamsayi;
using std::int64_t;
using std::uint64_t;

// A coefficient too large for a machine word, shared between numbers. It never changes after
// construction, so sharing needs no lock; the count starts at 1 for the number that creates it and
// is mutable because the holders see a const object.
struct Ondalik::Buyuk {
    explicit Buyuk(Tamsayi d) noexcept : deger(std::move(d)) {}
    mutable std::atomic<std::size_t> sayac{1};
    const Tamsayi deger;
};

// Relaxed order is enough here: the caller already holds a reference, so the object cannot vanish
// meanwhile.
void Ondalik::paylas(const Buyuk* b) noexcept { b->sayac.fetch_add(1, std::memory_order_relaxed); }

// The release half publishes this holder's last use and the acquire half lets the deleting thread
// see those of the others before the memory goes.
void Ondalik::birak(const Buyuk* b) noexcept {
    if (b->sayac.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
}

// The arithmetic's view of the two forms of the coefficient.
struct OndalikIc {
    // False leaves k untouched and means that the coefficient must be read through buyuk, which in
    // turn may be called only then.
    static bool kucuk(const Ondalik& d, uint64_t& k) noexcept {
        if (d.dolayli_) return false;
        k = d.kucuk_;
        return true;
    }
    static const Tamsayi& buyuk(const Ondalik& d) noexcept { return d.buyuk_->deger; }
    // Builds the number without any range check or rounding; the caller answers for the exponent.
    static Ondalik kucukten(bool negatif, uint64_t k, int us) noexcept {
        Ondalik d;
        d.kucuk_ = k;
        d.us_ = us;
        d.negatif_ = negatif;
        return d;
    }
};

namespace {

using Ic = OndalikIc;

// The default context of the General Decimal Arithmetic (Python's decimal.DefaultContext).
constexpr int64_t HASSASIYET = 28;
constexpr int64_t EMAX = 999999;
constexpr int64_t EMIN = -999999;
// The lowest exponent a computed result may carry: -999999 - 28 + 1 = -1000026.
constexpr int64_t ETINY = EMIN - HASSASIYET + 1;
// The highest exponent a full 28-digit coefficient may carry: 999999 - 28 + 1 = 999972.
constexpr int64_t ETOP = EMAX - HASSASIYET + 1;

// 10^0 to 10^19; 10^19 is the largest power of ten that fits 64 bits, and the index is the
// exponent.
constexpr std::array<uint64_t, 20> ON_KUVVET = [] {
    std::array<uint64_t, 20> k{};
    k[0] = 1;
    for (std::size_t i = 1; i < k.size(); ++i) k[i] = k[i - 1] * 10;
    return k;
}();

// n must not be negative, as it is used as an index. Powers up to 10^19 come from the word table,
// up to 10^79 from a table built once, and larger ones are computed at each call.
Tamsayi on_uzeri(int64_t n) {
    if (n < static_cast<int64_t>(ON_KUVVET.size())) return ON_KUVVET[static_cast<std::size_t>(n)];
    static const std::array<Tamsayi, 80> tablo = [] {
        std::array<Tamsayi, 80> t;
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    if (n < static_cast<int64_t>(tablo.size())) return tablo[static_cast<std::size_t>(n)];
    return boost::multiprecision::pow(Tamsayi(10), static_cast<unsigned>(n));
}

// Tests the number of limbs in use instead of comparing values; `deger` is set only when the
// answer is true.
bool kucuk_mu(const Tamsayi& c, uint64_t& deger) {
    if (c.backend().size() * sizeof(boost::multiprecision::limb_type) <= sizeof(uint64_t)) {
        deger = static_cast<uint64_t>(c);
        return true;
    }
    return false;
}

// Zero counts as one digit. The bound of 20 keeps the index inside ON_KUVVET for the largest
// words, which have 20 digits.
int basamak_u64(uint64_t v) {
    int n = 1;
    while (n < 20 && v >= ON_KUVVET[static_cast<std::size_t>(n)]) ++n;
    return n;
}

int64_t basamak(const Tamsayi& c) {
    uint64_t v;
    if (kucuk_mu(c, v)) return basamak_u64(v);
    // A guess from the bit length, then corrected.
    const auto bit = static_cast<double>(boost::multiprecision::msb(c));
    // The top bit times log10(2) gives a guess that may be one short: for 10^20 the top bit is 66,
    // 66 × 0.30103 is 19.87, so n starts at 20, and the first loop raises it to the true 21.
    auto n = static_cast<int64_t>(bit * 0.30102999566398119521) + 1;
    while (c >= on_uzeri(n)) ++n;
    while (n > 1 && c < on_uzeri(n - 1)) --n;
    return n;
}

int64_t basamak(const Ondalik& d) {
    uint64_t v;
    return Ic::kucuk(d, v) ? basamak_u64(v) : basamak(Ic::buyuk(d));
}

// False when the product leaves the machine word. n ≥ 0.
bool on_ile_carp(uint64_t& c, int64_t n) {
    // Zero stays zero whatever the power. On overflow the builtin leaves the wrapped product in c,
    // so after a false the callers read the coefficient afresh with katsayi().
    if (n == 0 || c == 0) return true;
    return n < static_cast<int64_t>(ON_KUVVET.size()) &&
           !__builtin_mul_overflow(c, ON_KUVVET[static_cast<std::size_t>(n)], &c);
}

void on_ile_carp(Tamsayi& c, int64_t n) {
    if (n <= 0 || c.is_zero()) return;
    if (n < static_cast<int64_t>(ON_KUVVET.size()))
        c *= ON_KUVVET[static_cast<std::size_t>(n)];
    else
        c *= on_uzeri(n);
}

std::string katsayi_metni(const Ondalik& d) {
    uint64_t v;
    if (Ic::kucuk(d, v)) {
        char tampon[24];
        const auto son = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
        return std::string(tampon, son);
    }
    return Ic::buyuk(d).str();
}

[[noreturn]] void tasma() { throw AritmetikHatasi(u"sayı hesap sınırını aşıyor"_s); }

// `c` with its last `k` digits dropped (k ≥ 1, `n` the digits of c), rounded by `kip`.
uint64_t basamak_at(uint64_t v, int64_t k, int64_t n, Yuvarlama kip) {
    // A 20-digit word is at most about 1.8 × 10^19, so dropping 20 digits leaves less than 0.2 and
    // 0 is right there too.
    if (k > n || k >= static_cast<int64_t>(ON_KUVVET.size())) return 0;  // below half a unit of the kept place
    const uint64_t p = ON_KUVVET[static_cast<std::size_t>(k)];
    const uint64_t q = v / p, r = v % p, yarim = p / 2;
    // An exact half goes up under yarim_yukari, otherwise to the even neighbour: 25 without its
    // last digit gives 3 or 2, while 35 gives 4 either way.
    const bool artir = r > yarim || (r == yarim && (kip == Yuvarlama::yarim_yukari || q % 2 == 1));
    return artir ? q + 1 : q;
}

Tamsayi basamak_at(const Tamsayi& c, int64_t k, int64_t n, Yuvarlama kip) {
    if (k > n) return 0;
    uint64_t v;
    // A value in a machine word takes the quicker version; the rest below follows the same rule on
    // big integers.
    if (kucuk_mu(c, v)) return basamak_at(v, k, n, kip);
    const Tamsayi p = on_uzeri(k);
    Tamsayi q, r;
    boost::multiprecision::divide_qr(c, p, q, r);
    const Tamsayi yarim = p / 2;
    if (r > yarim || (r == yarim && (kip == Yuvarlama::yarim_yukari || bit_test(q, 0)))) ++q;
    return q;
}

// The context's rounding and range check of a computed result (Python's _fix).
Ondalik sonuclandir(bool negatif, Tamsayi c, int64_t us) {
    // A zero has no digits to round and cannot overflow, so its exponent is simply brought into
    // range.
    if (c.is_zero()) return Ondalik(negatif, 0, static_cast<int>(std::clamp(us, ETINY, EMAX)));
    const int64_t n = basamak(c);
    // The exponent of the last digit that can be kept. A 30-digit coefficient with exponent -2
    // gives 30 - 2 - 28 = 0, so two digits are dropped.
    int64_t us_alt = n + us - HASSASIYET;
    if (us_alt > ETOP) tasma();
    // Near the lower limit fewer than 28 digits are kept, because the exponent may not go below
    // ETINY.
    us_alt = std::max(us_alt, ETINY);
    if (us < us_alt) {
        c = basamak_at(c, us_alt - us, n, Yuvarlama::yarim_cift);
        // Rounding up 28 nines gives 10^28, which has 29 digits. Its last zero moves into the
        // exponent, and the upper limit must then be tested again.
        if (c == on_uzeri(HASSASIYET)) {
            c /= 10;
            ++us_alt;
        }
        if (us_alt > ETOP) tasma();
        return Ondalik(negatif, std::move(c), static_cast<int>(us_alt));
    }
    return Ondalik(negatif, std::move(c), static_cast<int>(us));
}

// The same for a coefficient of at most 20 digits: only an exponent below the range rounds it.
Ondalik sonuclandir(bool negatif, uint64_t c, int64_t us) {
    if (us >= ETINY && basamak_u64(c) + us - HASSASIYET <= ETOP) return Ic::kucukten(negatif, c, static_cast<int>(us));
    return sonuclandir(negatif, Tamsayi(c), us);
}

// 0 for equal magnitudes.
int buyukluk_karsilastir(const Ondalik& a, const Ondalik& b) {
    // Both values must be nonzero. The place of the leading digit decides first; when it is equal,
    // the exponents differ by no more than the digit counts do, which bounds the scaling. For 5E+2
    // and 499 both lead at 10^2, and then 500 is compared with 499.
    const int64_t na = basamak(a), nb = basamak(b);
    const int64_t ayar_a = a.us() + na - 1, ayar_b = b.us() + nb - 1;
    if (ayar_a != ayar_b) return ayar_a < ayar_b ? -1 : 1;
    uint64_t ka, kb;
    if (Ic::kucuk(a, ka) && Ic::kucuk(b, kb) && on_ile_carp(ka, a.us() - std::min(a.us(), b.us())) &&
        on_ile_carp(kb, b.us() - std::min(a.us(), b.us())))
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    if (a.us() == b.us()) return a.katsayi().compare(b.katsayi());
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

// The magnitude is formed in unsigned arithmetic, so the lowest long long becomes 2^63 without
// signed overflow.
Ondalik::Ondalik(long long tam)
    : kucuk_(tam < 0 ? 0ULL - static_cast<unsigned long long>(tam) : static_cast<uint64_t>(tam)), negatif_(tam < 0) {}

// Takes the coefficient and exponent without rounding. A negative coefficient flips the sign
// given, so the stored one is never negative; one that fits a word is stored inline, which the
// fast paths count on.
Ondalik::Ondalik(bool negatif, Tamsayi katsayi, int us) : us_(us), negatif_(negatif) {
    if (katsayi.sign() < 0) {
        katsayi = -katsayi;
        negatif_ = !negatif_;
    }
    uint64_t k;
    if (kucuk_mu(katsayi, k)) {
        kucuk_ = k;
    } else {
        buyuk_ = new Buyuk(std::move(katsayi));
        dolayli_ = true;
    }
}

Tamsayi Ondalik::katsayi() const { return dolayli_ ? buyuk_->deger : Tamsayi(kucuk_); }

int64_t Ondalik::basamak_sayisi() const { return basamak(*this); }

Ondalik::Ondalik(std::string_view metin) {
    auto d = oku(metin);
    if (!d)
        throw DegerHatasi(u"geçersiz sayı: \""_s +
                          QString::fromUtf8(metin.data(), static_cast<qsizetype>(metin.size())) + u'"');
    *this = std::move(*d);
}

// Accepts an optional sign, digits with at most one point, and an optional exponent; spaces and
// words such as NaN are refused. "1.50e3" collects 150 with two fraction digits, so the exponent
// is 3 - 2 = 1 and the value 150E+1.
std::optional<Ondalik> Ondalik::oku(std::string_view m) {
    std::size_t i = 0;
    bool negatif = false;
    if (i < m.size() && (m[i] == '+' || m[i] == '-')) negatif = m[i++] == '-';

    // Coefficient digits in blocks of 19 into a machine word, then into the big integer.
    Tamsayi katsayi;
    // Nineteen digits are the most that fit a word whatever they are, which keeps big-integer work
    // to one step per block.
    uint64_t blok = 0;
    int blok_n = 0;
    int64_t rakam = 0, anlamli = 0, kesir = 0;
    bool nokta = false;
    bool buyuk = false;
    for (; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '.') {
            if (nokta) return std::nullopt;
            nokta = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++rakam;
        if (nokta) ++kesir;
        // Leading zeros count as digits read and as fraction places but not as significant: "0.05"
        // has a coefficient of 5, while "." is refused for having no digit.
        if (anlamli == 0 && c == '0') continue;
        ++anlamli;
        blok = blok * 10 + static_cast<uint64_t>(c - '0');
        if (++blok_n == 19) {
            if (buyuk) katsayi *= ON_KUVVET[19];
            katsayi += blok;
            buyuk = true;
            blok = 0;
            blok_n = 0;
        }
    }
    if (rakam == 0) return std::nullopt;
    if (buyuk) {
        // The unfinished block is shifted in by its own length: of 21 digits, 19 are already in
        // katsayi, which is multiplied by 10^2 before the last two are added.
        katsayi *= ON_KUVVET[static_cast<std::size_t>(blok_n)];
        katsayi += blok;
    }

    int64_t ustel = 0;
    if (i < m.size() && (m[i] == 'e' || m[i] == 'E')) {
        ++i;
        bool ustel_eksi = false;
        if (i < m.size() && (m[i] == '+' || m[i] == '-')) ustel_eksi = m[i++] == '-';
        const std::size_t bas = i;
        for (; i < m.size() && m[i] >= '0' && m[i] <= '9'; ++i)
            ustel = std::min<int64_t>(ustel * 10 + (m[i] - '0'), int64_t{1} << 40);  // beyond any sane range
        if (i == bas) return std::nullopt;
        if (ustel_eksi) ustel = -ustel;
    }
    if (i != m.size()) return std::nullopt;

    const int64_t us = ustel - kesir;
    // Adjusted exponent as Python counts it (a zero counts one digit).
    const int64_t ayarli = us + std::max<int64_t>(anlamli, 1) - 1;
    // The last test guards the narrowing to int: a very long fraction can have a leading digit
    // within range and still an exponent far below it.
    if (ayarli > EMAX || ayarli < EMIN || us < std::numeric_limits<int>::min()) return std::nullopt;
    if (!buyuk) return Ic::kucukten(negatif, blok, static_cast<int>(us));
    return Ondalik(negatif, std::move(katsayi), static_cast<int>(us));
}

std::optional<Ondalik> Ondalik::oku(const QString& metin) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(metin.size()));
    for (QChar c : metin) {
        // Must come before the narrowing to char, which would keep the low byte and turn ı
        // (U+0131) into the digit 1.
        if (c.unicode() >= 0x80) return std::nullopt;
        ascii += static_cast<char>(c.unicode());
    }
    return oku(ascii);
}

// Flips the sign alone, with no rounding; a zero becomes a negative zero.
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

// The sum takes the lower of the two exponents: 1.5 + 0.25 becomes 150 + 25 = 175 with exponent
// -2. The word path comes first; big integers serve when scaling or adding overflows.
Ondalik operator+(const Ondalik& a, const Ondalik& b) {
    const int64_t us = std::min(a.us_, b.us_);
    uint64_t ka, kb;
    if (Ic::kucuk(a, ka) && Ic::kucuk(b, kb) && on_ile_carp(ka, a.us_ - us) && on_ile_carp(kb, b.us_ - us)) {
        // Both in machine words at the common exponent: nothing is far enough below to be cut.
        uint64_t t;
        // Opposite signs subtract the smaller word from the larger, so the unsigned difference
        // cannot wrap; equal magnitudes give a positive zero.
        if (a.negatif_ != b.negatif_)
            return ka == kb  ? sonuclandir(false, uint64_t{0}, us)
                   : ka > kb ? sonuclandir(a.negatif_, ka - kb, us)
                             : sonuclandir(b.negatif_, kb - ka, us);
        if (!__builtin_add_overflow(ka, kb, &t)) return sonuclandir(a.negatif_, t, us);
    }
    if (a.sifir_mi() && b.sifir_mi()) return sonuclandir(a.negatif_ && b.negatif_, 0, us);
    if (a.sifir_mi() || b.sifir_mi()) {
        const Ondalik& d = a.sifir_mi() ? b : a;
        // The zero may ask for a far lower exponent, but going more than 29 places down would only
        // add zeros that rounding removes. 5 + 0E-100 stops at -29 instead of scaling 5 by 10^100.
        const int64_t hedef = std::max(us, d.us_ - HASSASIYET - 1);
        Tamsayi c = d.katsayi();
        on_ile_carp(c, d.us_ - hedef);
        return sonuclandir(d.negatif_, std::move(c), hedef);
    }

    // An operand far below the other's precision only decides the rounding: a single
    // digit below the last kept place stands in for it.
    const Ondalik& ust = a.us_ < b.us_ ? b : a;
    const Ondalik& alt = a.us_ < b.us_ ? a : b;
    Tamsayi c_alt = alt.katsayi();
    int64_t us_alt = alt.us_;
    // For 1E+50 + 1 this gives 50 + min(-1, 1 - 30) = 21. The 1 lies wholly below that place, so
    // it is replaced by 1E+21, and the larger operand is scaled by 10^29 instead of 10^50.
    const int64_t sinir = ust.us_ + std::min<int64_t>(-1, basamak(ust) - HASSASIYET - 2);
    if (basamak(alt) + us_alt - 1 < sinir) {
        c_alt = 1;
        us_alt = sinir;
    }
    Tamsayi c_ust = ust.katsayi();
    on_ile_carp(c_ust, ust.us_ - us_alt);

    if (ust.negatif_ == alt.negatif_) return sonuclandir(ust.negatif_, c_ust + c_alt, us_alt);
    // ust has the higher exponent but not always the larger magnitude, so the comparison decides
    // the order of subtraction and the sign.
    const int fark = c_ust.compare(c_alt);
    if (fark == 0) return sonuclandir(false, 0, us);
    if (fark > 0) return sonuclandir(ust.negatif_, c_ust - c_alt, us_alt);
    return sonuclandir(alt.negatif_, c_alt - c_ust, us_alt);
}

Ondalik operator-(const Ondalik& a, const Ondalik& b) { return a + (-b); }

Ondalik operator*(const Ondalik& a, const Ondalik& b) {
    const bool negatif = a.negatif_ != b.negatif_;
    // Exponents add, in 64 bits, and trailing zeros stay: 2.5 × 0.4 is 100 with exponent -2, that
    // is 1.00.
    const int64_t us = int64_t{a.us_} + b.us_;
    uint64_t ka, kb, c;
    if (Ic::kucuk(a, ka) && Ic::kucuk(b, kb) && !__builtin_mul_overflow(ka, kb, &c)) return sonuclandir(negatif, c, us);
    if (a.sifir_mi() || b.sifir_mi()) return sonuclandir(negatif, 0, us);
    return sonuclandir(negatif, a.katsayi() * b.katsayi(), us);
}

Ondalik operator/(const Ondalik& a, const Ondalik& b) {
    const bool negatif = a.negatif_ != b.negatif_;
    if (b.sifir_mi()) {
        if (a.sifir_mi()) throw AritmetikHatasi(u"tanımsız bölme: 0 / 0"_s);
        throw AritmetikHatasi(u"sıfıra bölme"_s);
    }
    const int64_t ideal = int64_t{a.us_} - b.us_;
    if (a.sifir_mi()) return sonuclandir(negatif, 0, ideal);

    // Scaled this way the quotient has 29 or 30 digits, so at least one lies beyond the 28 kept
    // and can steer the rounding. A negative shift scales the divisor instead.
    const int64_t kaydir = basamak(b) - basamak(a) + HASSASIYET + 1;
    int64_t us = ideal - kaydir;
    Tamsayi bolunen = a.katsayi(), bolen = b.katsayi(), bolum, kalan;
    if (kaydir >= 0)
        on_ile_carp(bolunen, kaydir);
    else
        on_ile_carp(bolen, -kaydir);
    boost::multiprecision::divide_qr(bolunen, bolen, bolum, kalan);
    if (!kalan.is_zero()) {
        // A last digit of 0 or 5 would look like an exact tie to the rounding.
        if (bolum % 5 == 0) ++bolum;
    } else {
        // Exact: as close to the ideal exponent as the digits allow (15 / 2.5 = 6).
        Tamsayi q, r;
        // For 15 / 2.5 the quotient is 6 × 10^28 with exponent -28 and the ideal is 1; zeros are
        // removed until 6 with exponent 0, where the next division leaves a remainder.
        while (us < ideal) {
            boost::multiprecision::divide_qr(bolum, Tamsayi(10), q, r);
            if (!r.is_zero()) break;
            bolum = std::move(q);
            ++us;
        }
    }
    return sonuclandir(negatif, std::move(bolum), us);
}

// Compares values, not forms: 1.0 equals 1.00, though the two are written differently.
bool operator==(const Ondalik& a, const Ondalik& b) { return (a <=> b) == 0; }

// Zeros and signs are settled first, because buyukluk_karsilastir looks at magnitudes of nonzero
// numbers. Both signs of zero are equal, and for two negatives its answer is reversed.
std::strong_ordering operator<=>(const Ondalik& a, const Ondalik& b) {
    if (a.sifir_mi() && b.sifir_mi()) return std::strong_ordering::equal;
    if (a.sifir_mi()) return b.negatif_ ? std::strong_ordering::greater : std::strong_ordering::less;
    if (b.sifir_mi()) return a.negatif_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.negatif_ != b.negatif_) return a.negatif_ ? std::strong_ordering::less : std::strong_ordering::greater;
    int k = buyukluk_karsilastir(a, b);
    if (a.negatif_) k = -k;
    return k < 0 ? std::strong_ordering::less : k > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// Only the exponent of `kuantum` matters. With 0.01, 2.345 drops one digit from 2345 and becomes
// 2.34 by yarim_cift or 2.35 by yarim_yukari.
Ondalik Ondalik::niceleme(const Ondalik& kuantum, Yuvarlama kip) const {
    const int64_t hedef = kuantum.us_;
    if (hedef < ETINY || hedef > EMAX) throw AritmetikHatasi(u"yuvarlama basamağı hesap sınırının dışında"_s);
    if (sifir_mi()) return Ondalik(negatif_, 0, static_cast<int>(hedef));
    const int64_t n = basamak(*this);
    const int64_t ayarli = us_ + n - 1;
    const auto sigmaz = [] { throw AritmetikHatasi(u"yuvarlanan sayı 28 basamağa sığmıyor"_s); };
    // Counts the digits the result needs before any scaling, so the multiplications below stay
    // within 28 digits.
    if (ayarli > EMAX || ayarli - hedef + 1 > HASSASIYET) sigmaz();
    if (uint64_t k; Ic::kucuk(*this, k)) {
        if (us_ < hedef) {
            // A word has at most 20 digits, so the limit of 28 cannot be broken here; rounding up
            // can still carry the leading digit past EMAX.
            k = basamak_at(k, hedef - us_, n, kip);
            if (k != 0 && hedef + basamak_u64(k) - 1 > EMAX) sigmaz();
            return Ic::kucukten(negatif_, k, static_cast<int>(hedef));
        }
        if (on_ile_carp(k, us_ - hedef)) return Ic::kucukten(negatif_, k, static_cast<int>(hedef));
    }
    Tamsayi c = katsayi();
    if (us_ >= hedef) {
        on_ile_carp(c, us_ - hedef);
        return Ondalik(negatif_, std::move(c), static_cast<int>(hedef));
    }
    c = basamak_at(c, hedef - us_, n, kip);
    // Rounding can add a digit: 28 nines followed by a 5 become 10^28, which no longer fits.
    if (!c.is_zero() && (basamak(c) > HASSASIYET || hedef + basamak(c) - 1 > EMAX)) sigmaz();
    return Ondalik(negatif_, std::move(c), static_cast<int>(hedef));
}

// Removes trailing zeros of the fraction but keeps those of the whole part: 12.500 becomes 12.5,
// 100 stays, and 1E+3 is written out as 1000. A zero keeps its sign and gets exponent 0.
Ondalik Ondalik::ondaliklari_sadelestir() const {
    if (sifir_mi()) return Ondalik(negatif_, 0, 0);
    Tamsayi c = katsayi();
    int us = us_;
    if (us > 0) {
        on_ile_carp(c, us);
        return Ondalik(negatif_, std::move(c), 0);
    }
    // Count the trailing zeros on the digits, then divide once.
    const std::string rakamlar = katsayi_metni(*this);
    const auto sifirlar = static_cast<int64_t>(rakamlar.size() - 1 - rakamlar.find_last_not_of('0'));
    // Never removes more zeros than there are fraction digits: 10.00 is 1000 with exponent -2, so
    // two of its three zeros go and 10 remains.
    const int64_t at = std::min<int64_t>(sifirlar, -static_cast<int64_t>(us));
    if (at > 0) c /= on_uzeri(at);
    return Ondalik(negatif_, std::move(c), static_cast<int>(us + at));
}

// Writes the number without an exponent: 12345 with exponent -2 gives "123.45", and 5 with
// exponent -3 gives "0.005". A zero with a positive exponent stays a single "0".
std::string Ondalik::duz_metin() const {
    const std::string rakamlar = katsayi_metni(*this);
    std::string s = negatif_ ? "-" : "";
    if (us_ >= 0) {
        s += rakamlar;
        if (!sifir_mi()) s.append(static_cast<std::size_t>(us_), '0');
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
    const std::string rakamlar = katsayi_metni(*this);
    const auto n = static_cast<int64_t>(rakamlar.size());
    const int64_t sol = us_ + n;  // digits left of the point
    // The plain form is kept while the exponent is not positive and at most five zeros follow the
    // point: 5 with exponent -6 gives "0.000005", with -7 "5E-7". Otherwise one digit stands
    // before the point, so 123 with exponent 2 gives "1.23E+4".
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
    if (us_ >= -22 && us_ <= 22 && !dolayli_ && kucuk_ < uint64_t{1} << 53) {
        const auto k = static_cast<double>(kucuk_);
        const double x = us_ < 0 ? k / ON_US[-us_] : k * ON_US[us_];
        return negatif_ ? -x : x;
    }
    const std::string s = bilimsel_metin();
    double x = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), x).ec == std::errc::result_out_of_range) {
        // from_chars leaves x unchanged when out of range, so the limit is chosen here: 1E+400 has
        // 400 + 1 > 0 and becomes infinity, 1E-400 becomes zero, each with its sign.
        const bool buyuk = us_ + basamak(*this) > 0;
        x = std::copysign(buyuk ? std::numeric_limits<double>::infinity() : 0.0, negatif_ ? -1.0 : 1.0);
    }
    return x;
}

}  // namespace zm
