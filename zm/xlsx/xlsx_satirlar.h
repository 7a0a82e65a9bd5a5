#pragma once
// The rows of a sheet as read: row 1 to the last row of the used range, each from column A to the
// last column of the used range. Only the cells that hold something are stored, so memory follows
// what the file holds, never the rectangle: one value at XFD1048576 costs a few bytes.

#include "zm/xlsx/xlsx_hucre.h"

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace zm::xlsx {

// Cells side by side in one row: `adet` of them from column `sutun` (from 0) on.
struct SatirParcasi {
    const Hucre* hucre = nullptr;
    std::uint32_t satir = 0;  // from 0
    std::uint32_t sutun = 0;
    std::uint32_t adet = 0;
};

// One row: size() cells from column A; a cell the file does not hold reads as empty. Valid while
// the Satirlar it came from (or a copy of it) lives.
class SatirGorunumu {
public:
    SatirGorunumu() = default;
    // A row held whole.
    SatirGorunumu(const Satir& satir) : yogun_(satir.data()), genislik_(qsizetype(satir.size())) {}

    qsizetype size() const { return genislik_; }
    bool empty() const { return genislik_ == 0; }
    const Hucre& operator[](qsizetype sutun) const;
    // std::out_of_range beyond size().
    const Hucre& at(qsizetype sutun) const;

    // Calls f(sutun, hucre) for each cell held, in column order: the way to look at a whole row,
    // which may be 16,384 columns wide.
    template <typename F>
    void dolu(F&& f) const {
        if (yogun_) {
            for (qsizetype i = 0; i < genislik_; ++i) f(i, yogun_[i]);
            return;
        }
        for (const SatirParcasi* p = parcalar_; p != parcalar_ + parca_sayisi_; ++p)
            for (std::uint32_t i = 0; i < p->adet; ++i) f(qsizetype(p->sutun + i), p->hucre[i]);
    }
    // Whether every cell held meets `kosul`.
    template <typename F>
    bool hepsi(F&& kosul) const {
        bool evet = true;
        dolu([&](qsizetype, const Hucre& h) { evet = evet && kosul(h); });
        return evet;
    }

    // The row as a whole list of size() cells.
    Satir satir() const;

    friend bool operator==(const SatirGorunumu& a, const SatirGorunumu& b);

private:
    friend class Satirlar;
    const SatirParcasi* parcalar_ = nullptr;
    std::uint32_t parca_sayisi_ = 0;
    const Hucre* yogun_ = nullptr;
    qsizetype genislik_ = 0;
};

class Satirlar {
public:
    class Yapici;

    Satirlar() = default;
    // A table held whole, each row as long as it is.
    Satirlar(const std::vector<Satir>& satirlar);

    qsizetype size() const { return satir_; }
    bool empty() const { return satir_ == 0; }
    // Columns of the widest row; of every row of a sheet.
    qsizetype genislik() const { return genislik_; }
    // Row `satir` from 0.
    SatirGorunumu operator[](qsizetype satir) const;
    // std::out_of_range beyond size().
    SatirGorunumu at(qsizetype satir) const;
    SatirGorunumu front() const { return (*this)[0]; }
    SatirGorunumu back() const { return (*this)[satir_ - 1]; }
    // Drops the last row; the width stays.
    void pop_back() { --satir_; }
    // Every row held whole: for tables known to be small (a sheet may span 17 billion cells).
    std::vector<Satir> yogun() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SatirGorunumu;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SatirGorunumu;

        const_iterator() = default;
        SatirGorunumu operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator eski = *this;
            ++*this;
            return eski;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.satir_ == b.satir_; }

    private:
        friend class Satirlar;
        const_iterator(const Satirlar* s, qsizetype satir, std::size_t parca) : s_(s), satir_(satir), parca_(parca) {}
        const Satirlar* s_ = nullptr;
        qsizetype satir_ = 0;
        std::size_t parca_ = 0;  // the first piece of this row or a later one
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, satir_, 0}; }

    friend bool operator==(const Satirlar& a, const Satirlar& b);

private:
    struct Depo;
    SatirGorunumu gorunum(qsizetype satir, std::size_t ilk, std::size_t son) const;
    std::shared_ptr<const Depo> depo_;  // never changed once made: copies share it
    qsizetype satir_ = 0, genislik_ = 0;
};

// Gathers cells in any order, usually row by row and left to right, into Satirlar. A cell placed
// twice keeps its last value.
class Satirlar::Yapici {
public:
    // Room for so many cells at a time.
    static constexpr std::size_t BLOK = 4096;
    using Blok = std::unique_ptr<Hucre[]>;

    // `blok_ver`, when given, supplies blocks of BLOK empty cells made on another thread: the
    // memory the system keeps for that thread is given back once the rows are let go.
    explicit Yapici(std::function<Blok()> blok_ver = {});
    ~Yapici();
    Yapici(const Yapici&) = delete;
    Yapici& operator=(const Yapici&) = delete;

    // Row and column from 1.
    void koy(std::uint32_t satir, std::uint32_t sutun, Hucre&& deger);
    // The rows reach at least row `satir` and column `sutun` (a cell without a value).
    void uzat(std::uint32_t satir, std::uint32_t sutun);
    // Row `satir` is `uzunluk` cells long, whatever the others: a table whose rows differ in
    // length, as a CSV file's. Once given for one row, a row given none is empty.
    void uzunluk(std::uint32_t satir, std::uint32_t uzunluk);
    Satirlar bitir();

private:
    void sirala();
    std::function<Blok()> blok_ver_;
    std::unique_ptr<Depo> depo_;
    std::size_t dolu_ = BLOK;  // cells used of the last block
    bool sirasiz_ = false;
    std::uint32_t satir_ = 0, genislik_ = 0;
};

}  // namespace zm::xlsx
