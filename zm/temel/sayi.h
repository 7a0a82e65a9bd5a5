#pragma once
// Exact decimal numbers: the one rule set for reading, rounding and writing every price, quantity,
// rate and total. No floating-point value ever carries an amount.

#include "zm/temel/hata.h"

#include <QString>
#include <boost/multiprecision/cpp_int.hpp>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zm {

enum class Yuvarlama { yarim_yukari, yarim_cift };

// GCC takes a copy of an std::optional's empty payload for a read of uninitialised fields (its bug
// 80635): the copies of Ondalik would warn wherever a list of optional amounts is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sign, integer coefficient and power-of-ten exponent, as in the General Decimal Arithmetic
// standard. Arithmetic uses its default context: 28 significant digits, inexact results
// rounded half-even, exact quotients at their ideal exponent. Errors of the context (division by
// zero, a result too large) raise AritmetikHatasi. No implicit conversion from double.
class Ondalik {
public:
    using Tamsayi = boost::multiprecision::cpp_int;

    Ondalik() = default;  // 0
    Ondalik(const Ondalik& d) noexcept {
        alanlari_al(d);
        if (dolayli_) paylas(buyuk_);
    }
    Ondalik(Ondalik&& d) noexcept {
        alanlari_al(d);
        d.birakildi();
    }
    Ondalik& operator=(const Ondalik& d) noexcept {
        if (d.dolayli_) paylas(d.buyuk_);
        if (dolayli_) birak(buyuk_);
        alanlari_al(d);
        return *this;
    }
    Ondalik& operator=(Ondalik&& d) noexcept {
        if (this != &d) {
            if (dolayli_) birak(buyuk_);
            alanlari_al(d);
            d.birakildi();
        }
        return *this;
    }
    ~Ondalik() {
        if (dolayli_) birak(buyuk_);
    }

    explicit Ondalik(long long tam);
    Ondalik(bool negatif, Tamsayi katsayi, int us);
    // A numeric string; throws DegerHatasi when it is none. For constants and tests.
    explicit Ondalik(std::string_view metin);

    // A numeric string of the General Decimal Arithmetic standard (sign, digits with at most
    // one point, optional exponent); none for anything else, for infinities and NaN, and for a
    // value whose adjusted exponent lies outside a sane range.
    static std::optional<Ondalik> oku(std::string_view metin);
    static std::optional<Ondalik> oku(const QString& metin);

    bool negatif() const noexcept { return negatif_; }
    bool sifir_mi() const noexcept { return !dolayli_ && kucuk_ == 0; }
    Tamsayi katsayi() const;
    int us() const noexcept { return us_; }
    // Digits of the coefficient (1 for zero).
    std::int64_t basamak_sayisi() const;
    // Digits after the point as written (12.50 → 2, 1E+3 → 0).
    int ondalik_basamak() const noexcept { return us_ < 0 ? -us_ : 0; }

    Ondalik operator-() const;
    Ondalik mutlak() const;
    friend Ondalik operator+(const Ondalik& a, const Ondalik& b);
    friend Ondalik operator-(const Ondalik& a, const Ondalik& b);
    friend Ondalik operator*(const Ondalik& a, const Ondalik& b);
    friend Ondalik operator/(const Ondalik& a, const Ondalik& b);
    Ondalik& operator+=(const Ondalik& b) { return *this = *this + b; }
    Ondalik& operator-=(const Ondalik& b) { return *this = *this - b; }
    Ondalik& operator*=(const Ondalik& b) { return *this = *this * b; }
    Ondalik& operator/=(const Ondalik& b) { return *this = *this / b; }

    // By value: 12.5 == 12.50, -0 == 0.
    friend bool operator==(const Ondalik& a, const Ondalik& b);
    friend std::strong_ordering operator<=>(const Ondalik& a, const Ondalik& b);

    // Python's quantize: the value at the exponent of `kuantum`, rounded by `kip`.
    Ondalik niceleme(const Ondalik& kuantum, Yuvarlama kip) const;
    // Trailing zeros of the decimals removed; the integer part keeps its digits (16.000 → 16, 1E+3 → 1000).
    Ondalik ondaliklari_sadelestir() const;

    // Plain positional notation with "." as the point, the exponent's decimals kept, never
    // exponent notation: "1234.50", "1000" for 1E+3, "0.0000001".
    std::string duz_metin() const;
    // Python's str() of a Decimal (scientific where it uses it): "1E+3", "12.50".
    std::string bilimsel_metin() const;
    // For spreadsheet cells only; never for arithmetic.
    double double_degeri() const;

private:
    friend struct OndalikIc;
    struct Buyuk;
    static void paylas(const Buyuk* b) noexcept;
    static void birak(const Buyuk* b) noexcept;
    // Without counting: the callers count.
    void alanlari_al(const Ondalik& d) noexcept {
        if (d.dolayli_)
            buyuk_ = d.buyuk_;
        else
            kucuk_ = d.kucuk_;
        us_ = d.us_;
        negatif_ = d.negatif_;
        dolayli_ = d.dolayli_;
    }
    // Moved from: 0, owning nothing.
    void birakildi() noexcept {
        kucuk_ = 0;
        dolayli_ = false;
    }

    // A decimal is held in every amount of every item: the coefficient sits in a machine word
    // when it fits, as nearly every stored amount does. A larger one (a 28-digit quotient) is
    // kept once on the heap, never changed and shared by its copies; copies live on several
    // threads, so the count is atomic. One form per value: a coefficient that fits is never
    // held on the heap.
    union {
        std::uint64_t kucuk_ = 0;
        const Buyuk* buyuk_;
    };
    int us_ = 0;
    bool negatif_ = false;
    bool dolayli_ = false;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace sayi {

enum class Kip { elle, dosya };

inline const Ondalik SIFIR{};
inline const Ondalik KURUS{false, 1, -2};

// Largest adjusted exponent, either sign, of a number read from a user or a file. No price,
// quantity or rate needs more; beyond it a value would be written out in up to a million digits.
inline constexpr int US_SINIRI = 100;
// Ondalik::oku for a value from outside: also none beyond US_SINIRI, and for a text or a file
// form (`metin`) longer than 300 characters, so that whatever it takes in is saved in a text it
// takes in again.
std::optional<Ondalik> disaridan_oku(std::string_view metin);
std::optional<Ondalik> disaridan_oku(const QString& metin);

namespace detay {
std::optional<Ondalik> coz_dogruluk(bool deger);
std::optional<Ondalik> coz_tam(long long deger);
std::optional<Ondalik> coz_tam_isaretsiz(unsigned long long deger);
std::optional<Ondalik> coz_kesirli(double deger);
}  // namespace detay

// Reads a number from what a user typed or a file holds; none for empty text. Raises SayiHatasi.
std::optional<Ondalik> coz(const QString& metin, Kip kip = Kip::elle);
std::optional<Ondalik> coz(const std::optional<QString>& metin, Kip kip = Kip::elle);
std::optional<Ondalik> coz(const Ondalik& deger, Kip kip = Kip::elle);
template <std::same_as<bool> T>
std::optional<Ondalik> coz(T deger, Kip = Kip::elle) {
    return detay::coz_dogruluk(deger);
}
template <std::integral T>
requires(!std::same_as<T, bool>) std::optional<Ondalik> coz(T deger, Kip = Kip::elle) {
    if constexpr (std::is_signed_v<T>)
        return detay::coz_tam(static_cast<long long>(deger));
    else
        return detay::coz_tam_isaretsiz(static_cast<unsigned long long>(deger));
}
template <std::floating_point T>
std::optional<Ondalik> coz(T deger, Kip = Kip::elle) {
    return detay::coz_kesirli(static_cast<double>(deger));
}

// Money to whole kuruş, half up; always two decimals.
Ondalik kurus(const Ondalik& d);
// Turkish screen form with `basamak` decimals (half up), or the free form when `basamak` is none.
QString yaz(const std::optional<Ondalik>& d, std::optional<int> basamak = 2, const QString& bos = {});
QString fiyat_yaz(const std::optional<Ondalik>& d);
QString miktar_yaz(const std::optional<Ondalik>& d);
// File form "1234.50".
QString metin(const Ondalik& d);
std::optional<QString> metin(const std::optional<Ondalik>& d);

}  // namespace sayi
}  // namespace zm
