#pragma once
// Turkish text keys: the folds by which texts are compared and filtered, and the sort key.

#include <QString>
#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace zm::metin {

// The sort key of a text: one element per token, in text order. A run of decimal digits counts
// as the number it denotes (of any length); a letter of the Turkish alphabet counts by its place
// in it; any other character by its code point. At the first element where two keys differ, any
// other character sorts before any number, any number before any letter; a key that is a prefix
// of another sorts first.
//
// Underneath, the elements are bytes whose plain byte order is that order, kept inline up to 44
// bytes: a long column's keys then sort without chasing a pointer per comparison.
class SiraAnahtari {
public:
    SiraAnahtari() = default;
    SiraAnahtari(const SiraAnahtari& o) : SiraAnahtari(o.veri(), o.boy_) {}
    SiraAnahtari(SiraAnahtari&& o) noexcept : boy_(o.boy_), ic_(o.ic_), dis_(std::move(o.dis_)) { o.boy_ = 0; }
    SiraAnahtari& operator=(const SiraAnahtari& o) {
        if (this != &o) *this = SiraAnahtari(o);
        return *this;
    }
    SiraAnahtari& operator=(SiraAnahtari&& o) noexcept {
        boy_ = o.boy_;
        ic_ = o.ic_;
        dis_ = std::move(o.dis_);
        o.boy_ = 0;
        return *this;
    }
    ~SiraAnahtari() = default;

    friend std::strong_ordering operator<=>(const SiraAnahtari& a, const SiraAnahtari& b) {
        const std::uint32_t n = std::min(a.boy_, b.boy_);
        if (n > 0) {
            if (const int f = std::memcmp(a.veri(), b.veri(), n); f != 0) return f <=> 0;
        }
        return a.boy_ <=> b.boy_;
    }
    friend bool operator==(const SiraAnahtari& a, const SiraAnahtari& b) {
        return a.boy_ == b.boy_ && (a.boy_ == 0 || std::memcmp(a.veri(), b.veri(), a.boy_) == 0);
    }

private:
    static constexpr std::uint32_t IC = 44;
    friend class AnahtarYazici;
    SiraAnahtari(const std::uint8_t* veri, std::uint32_t boy) : boy_(boy) {
        if (boy > IC) dis_ = std::make_unique<std::uint8_t[]>(boy);
        if (boy > 0) std::memcpy(boy > IC ? dis_.get() : ic_.data(), veri, boy);
    }
    const std::uint8_t* veri() const { return boy_ > IC ? dis_.get() : ic_.data(); }

    std::uint32_t boy_ = 0;
    std::array<std::uint8_t, IC> ic_{};
    std::unique_ptr<std::uint8_t[]> dis_;
};

QString kucuk(const QString& metin);
QString katla(const QString& metin);
QString katla(const std::optional<QString>& metin);
QString arama(const QString& metin);
QString arama(const std::optional<QString>& metin);
// Cached (thread-safe, least recently used of at least 65536 texts dropped first).
SiraAnahtari tr_anahtar(const QString& metin);

}  // namespace zm::metin
