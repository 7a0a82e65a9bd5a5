#pragma once
// One spreadsheet cell's value, and a row of them held whole.

#include "zm/temel/sayi.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <variant>
#include <vector>

namespace zm::xlsx {

// One cell value with its type. A reader yields text, whole and floating-point numbers, truth
// values, date-times and times of day; a writer also gives exact decimals and dates. A sheet holds
// millions of them, so a cell takes 32 bytes: a decimal, rare in what is read, lives on the heap.
class Hucre {
public:
    // The order of the alternatives of Deger.
    enum class Tur : std::uint8_t { bos, metin, tamsayi, kesirli, ondalik, dogruluk, tarih, tarih_saat, saat };
    using Deger = std::variant<std::monostate, QString, long long, double, Ondalik, bool, QDate, QDateTime, QTime>;

    Hucre() noexcept {}
    Hucre(std::nullopt_t) noexcept {}
    Hucre(QString metin) : tur_(Tur::metin) { new (&metin_) QString(std::move(metin)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) Hucre(T tam)
    noexcept : tam_(static_cast<long long>(tam)), tur_(Tur::tamsayi) {}
    template <std::floating_point T>
    Hucre(T kesirli) noexcept : kesirli_(static_cast<double>(kesirli)), tur_(Tur::kesirli) {}
    template <std::same_as<bool> T>
    Hucre(T dogruluk) noexcept : dogruluk_(dogruluk), tur_(Tur::dogruluk) {}
    Hucre(Ondalik ondalik);
    Hucre(QDate tarih) noexcept : tarih_(tarih), tur_(Tur::tarih) {}
    Hucre(QDateTime tarih_saat) : tur_(Tur::tarih_saat) { new (&tarih_saat_) QDateTime(std::move(tarih_saat)); }
    Hucre(QTime saat) noexcept : saat_(saat), tur_(Tur::saat) {}
    // None gives an empty cell.
    template <typename T>
    Hucre(const std::optional<T>& belki) : Hucre(belki ? Hucre(*belki) : Hucre()) {}

    Hucre(const Hucre& b);
    Hucre(Hucre&& b) noexcept { al(std::move(b)); }
    Hucre& operator=(const Hucre& b);
    Hucre& operator=(Hucre&& b) noexcept;
    ~Hucre() { birak(); }

    Tur tur() const noexcept { return tur_; }
    bool bos_mu() const noexcept { return tur_ == Tur::bos; }
    // The value as a variant, made on request.
    Deger deger() const;

    // The value when the cell holds that type, else none.
    std::optional<QString> metin() const { return tur_ == Tur::metin ? std::optional(metin_) : std::nullopt; }
    std::optional<long long> tamsayi() const { return tur_ == Tur::tamsayi ? std::optional(tam_) : std::nullopt; }
    std::optional<double> kesirli() const { return tur_ == Tur::kesirli ? std::optional(kesirli_) : std::nullopt; }
    std::optional<Ondalik> ondalik() const { return tur_ == Tur::ondalik ? std::optional(*ondalik_) : std::nullopt; }
    std::optional<bool> dogruluk() const { return tur_ == Tur::dogruluk ? std::optional(dogruluk_) : std::nullopt; }
    std::optional<QDate> tarih() const { return tur_ == Tur::tarih ? std::optional(tarih_) : std::nullopt; }
    std::optional<QDateTime> tarih_saat() const {
        return tur_ == Tur::tarih_saat ? std::optional(tarih_saat_) : std::nullopt;
    }
    std::optional<QTime> saat() const { return tur_ == Tur::saat ? std::optional(saat_) : std::nullopt; }

    // Same type and same value (decimals by value: 12.5 == 12.50).
    friend bool operator==(const Hucre& a, const Hucre& b);

private:
    void birak() noexcept;
    void al(Hucre&& b) noexcept;  // into a cell holding nothing

    union {
        QString metin_;
        long long tam_;
        double kesirli_;
        bool dogruluk_;
        std::shared_ptr<const Ondalik> ondalik_;  // shared: a cell's value never changes
        QDate tarih_;
        QDateTime tarih_saat_;
        QTime saat_;
    };
    Tur tur_ = Tur::bos;
};

// A row held whole, from column A on: tables made in memory. A sheet read is Satirlar.
using Satir = std::vector<Hucre>;

}  // namespace zm::xlsx
