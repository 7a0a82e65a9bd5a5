#pragma once
// Spreadsheet cells as the program reads and writes them, and our own xlsx reader and in-place
// patcher (libzip + pugixml). New workbooks are written by zm/excel through libxlsxwriter.

#include "zm/sayi.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace zm::xlsx {

// One cell value with its type. A reader yields text, whole and floating-point numbers, truth
// values, date-times and times of day; a writer also gives exact decimals and dates.
class Hucre {
public:
    // The order of the alternatives of Deger.
    enum class Tur : std::uint8_t { bos, metin, tamsayi, kesirli, ondalik, dogruluk, tarih, tarih_saat, saat };
    using Deger = std::variant<std::monostate, QString, long long, double, Ondalik, bool, QDate, QDateTime, QTime>;

    Hucre() = default;
    Hucre(std::nullopt_t) {}
    Hucre(QString metin) : deger_(std::move(metin)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Hucre(T tam) : deger_(static_cast<long long>(tam)) {}
    template <std::floating_point T>
    Hucre(T kesirli) : deger_(static_cast<double>(kesirli)) {}
    template <std::same_as<bool> T>
    Hucre(T dogruluk) : deger_(dogruluk) {}
    Hucre(Ondalik ondalik) : deger_(std::move(ondalik)) {}
    Hucre(QDate tarih) : deger_(tarih) {}
    Hucre(QDateTime tarih_saat) : deger_(std::move(tarih_saat)) {}
    Hucre(QTime saat) : deger_(saat) {}
    // None gives an empty cell.
    template <typename T>
    Hucre(const std::optional<T>& belki) : Hucre(belki ? Hucre(*belki) : Hucre()) {}

    Tur tur() const noexcept { return static_cast<Tur>(deger_.index()); }
    bool bos_mu() const noexcept { return deger_.index() == 0; }
    const Deger& deger() const noexcept { return deger_; }

    // The value when the cell holds that type, else none.
    std::optional<QString> metin() const { return al<QString>(); }
    std::optional<long long> tamsayi() const { return al<long long>(); }
    std::optional<double> kesirli() const { return al<double>(); }
    std::optional<Ondalik> ondalik() const { return al<Ondalik>(); }
    std::optional<bool> dogruluk() const { return al<bool>(); }
    std::optional<QDate> tarih() const { return al<QDate>(); }
    std::optional<QDateTime> tarih_saat() const { return al<QDateTime>(); }
    std::optional<QTime> saat() const { return al<QTime>(); }

    // Same type and same value (decimals by value: 12.5 == 12.50).
    friend bool operator==(const Hucre& a, const Hucre& b) = default;

private:
    template <typename T>
    std::optional<T> al() const {
        if (const T* p = std::get_if<T>(&deger_)) return *p;
        return std::nullopt;
    }

    Deger deger_;
};

// A sheet row from column A on.
using Satir = std::vector<Hucre>;

}  // namespace zm::xlsx
