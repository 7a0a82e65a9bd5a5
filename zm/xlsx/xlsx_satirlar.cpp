// A sheet's rows kept as the runs of neighbouring cells the file holds, in blocks of cells.

#include "zm/xlsx/xlsx_satirlar.h"

#include "zm/dosya/sistem.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace zm::xlsx {
namespace {

// Gaps between runs have no stored cell, so lookups return a reference to this one, which lives as
// long as the program.
const Hucre BOS;

}  // namespace

// The storage shared by copies of a Satirlar. The runs point into the blocks, so both must live
// together, and a copied store would point into the blocks of another.
struct Satirlar::Depo {
    std::vector<Yapici::Blok> bloklar;
    std::vector<SatirParcasi> parcalar;     // by row, then column
    std::vector<std::uint32_t> uzunluklar;  // of each row, when they differ
    bool baska_is_parcaciginda = false;     // blocks made on another thread

    Depo() = default;
    Depo(const Depo&) = delete;
    Depo& operator=(const Depo&) = delete;
    ~Depo() {
        if (!baska_is_parcaciginda) return;
        // Emptied by hand because members are destroyed only after this body, which would be too
        // late for the release below.
        std::vector<SatirParcasi>().swap(parcalar);
        std::vector<Yapici::Blok>().swap(bloklar);
        // The thread that lets the cells go does not draw on the pool they came from, which
        // would otherwise keep their memory from the system for as long as the program runs.
        sistem::bos_bellegi_birak();
    }
};

const Hucre& SatirGorunumu::operator[](qsizetype sutun) const {
    if (sutun < 0 || sutun >= genislik_) return BOS;
    if (yogun_) return yogun_[sutun];
    const auto c = static_cast<std::uint32_t>(sutun);
    const SatirParcasi* const son = parcalar_ + parca_sayisi_;
    // Finds the first run that starts after the column; only the run before it can hold the cell.
    // With runs at columns 0–2 and 5–6, column 3 leads to the first run, where 3 - 0 is not below
    // 3, so it is a gap. Column 5 leads to the second and its first cell.
    const SatirParcasi* p =
        std::upper_bound(parcalar_, son, c, [](std::uint32_t s, const SatirParcasi& a) { return s < a.sutun; });
    if (p == parcalar_) return BOS;
    --p;
    return c - p->sutun < p->adet ? p->hucre[c - p->sutun] : BOS;
}

const Hucre& SatirGorunumu::at(qsizetype sutun) const {
    if (sutun < 0 || sutun >= genislik_) throw std::out_of_range("SatirGorunumu::at");
    return (*this)[sutun];
}

Satir SatirGorunumu::satir() const {
    Satir s(static_cast<std::size_t>(genislik_));
    dolu([&](qsizetype c, const Hucre& h) { s[static_cast<std::size_t>(c)] = h; });
    return s;
}

// Compared cell by cell, so it does not matter how the cells are divided into runs.
bool operator==(const SatirGorunumu& a, const SatirGorunumu& b) {
    if (a.genislik_ != b.genislik_) return false;
    for (qsizetype c = 0; c < a.genislik_; ++c)
        if (!(a[c] == b[c])) return false;
    return true;
}

Satirlar::Satirlar(const std::vector<Satir>& satirlar) {
    Yapici y;
    for (std::size_t r = 0; r < satirlar.size(); ++r) {
        const auto satir = static_cast<std::uint32_t>(r + 1);
        // Recorded for empty rows too, so that rows of different lengths come back as they were
        // given. The builder counts rows and columns from 1.
        y.uzunluk(satir, static_cast<std::uint32_t>(satirlar[r].size()));
        for (std::size_t c = 0; c < satirlar[r].size(); ++c)
            if (!satirlar[r][c].bos_mu()) y.koy(satir, static_cast<std::uint32_t>(c + 1), Hucre(satirlar[r][c]));
    }
    *this = y.bitir();
}

// Builds a view of the runs [ilk, son) for one row. Its width is the row's own when lengths were
// recorded and otherwise that of the sheet. The view only points into the store, which must
// outlive it.
SatirGorunumu Satirlar::gorunum(qsizetype satir, std::size_t ilk, std::size_t son) const {
    SatirGorunumu g;
    g.genislik_ = genislik_;
    if (depo_ && !depo_->uzunluklar.empty()) {
        const auto& u = depo_->uzunluklar;
        g.genislik_ = satir >= 0 && satir < qsizetype(u.size()) ? u[std::size_t(satir)] : 0;
    }
    if (son > ilk) {
        g.parcalar_ = depo_->parcalar.data() + ilk;
        g.parca_sayisi_ = static_cast<std::uint32_t>(son - ilk);
    }
    return g;
}

SatirGorunumu Satirlar::operator[](qsizetype satir) const {
    if (!depo_ || satir < 0 || satir >= satir_) return gorunum(satir, 0, 0);
    const auto& p = depo_->parcalar;
    // Only rows are compared, so the result is the span of the row's runs; the column in the
    // search key is irrelevant.
    const auto [ilk, son] =
        std::equal_range(p.begin(), p.end(), SatirParcasi{nullptr, std::uint32_t(satir), 0, 0},
                         [](const SatirParcasi& a, const SatirParcasi& b) { return a.satir < b.satir; });
    return gorunum(satir, std::size_t(ilk - p.begin()), std::size_t(son - p.begin()));
}

SatirGorunumu Satirlar::at(qsizetype satir) const {
    if (satir < 0 || satir >= satir_) throw std::out_of_range("Satirlar::at");
    return (*this)[satir];
}

std::vector<Satir> Satirlar::yogun() const {
    std::vector<Satir> satirlar;
    satirlar.reserve(static_cast<std::size_t>(satir_));
    for (const SatirGorunumu r : *this) satirlar.push_back(r.satir());
    return satirlar;
}

SatirGorunumu Satirlar::const_iterator::operator*() const {
    if (!s_->depo_) return s_->gorunum(satir_, 0, 0);
    const auto& p = s_->depo_->parcalar;
    const auto r = static_cast<std::uint32_t>(satir_);
    // parca_ is at or before the first run of this row, so the search moves on from there, and a
    // walk over all rows passes along the runs without searching from the start.
    std::size_t ilk = parca_;
    while (ilk < p.size() && p[ilk].satir < r) ++ilk;
    std::size_t son = ilk;
    while (son < p.size() && p[son].satir == r) ++son;
    return s_->gorunum(satir_, ilk, son);
}

Satirlar::const_iterator& Satirlar::const_iterator::operator++() {
    if (s_->depo_) {
        const auto& p = s_->depo_->parcalar;
        while (parca_ < p.size() && p[parca_].satir <= static_cast<std::uint32_t>(satir_)) ++parca_;
    }
    ++satir_;
    return *this;
}

bool operator==(const Satirlar& a, const Satirlar& b) {
    return a.satir_ == b.satir_ && a.genislik_ == b.genislik_ && std::equal(a.begin(), a.end(), b.begin());
}

// A supplier of blocks means that they are made on another thread, and the store notes this for
// its destructor. Without one the builder allocates them itself.
Satirlar::Yapici::Yapici(std::function<Blok()> blok_ver)
    : blok_ver_(std::move(blok_ver)), depo_(std::make_unique<Depo>()) {
    depo_->baska_is_parcaciginda = bool(blok_ver_);
}

Satirlar::Yapici::~Yapici() = default;

void Satirlar::Yapici::uzat(std::uint32_t satir, std::uint32_t sutun) {
    satir_ = std::max(satir_, satir);
    genislik_ = std::max(genislik_, sutun);
}

void Satirlar::Yapici::uzunluk(std::uint32_t satir, std::uint32_t uzunluk) {
    auto& u = depo_->uzunluklar;
    // satir counts from 1 and must not be 0. Rows passed over by the resize get length 0.
    if (u.size() < satir) u.resize(satir);
    u[satir - 1] = uzunluk;
    uzat(satir, uzunluk);
}

void Satirlar::Yapici::koy(std::uint32_t satir, std::uint32_t sutun, Hucre&& deger) {
    const std::uint32_t r = satir - 1, c = sutun - 1;
    auto& parcalar = depo_->parcalar;
    if (dolu_ == BLOK) {
        depo_->bloklar.push_back(blok_ver_ ? blok_ver_() : Blok(new Hucre[BLOK]));
        dolu_ = 0;
    }
    // The last cell placed ends the last run: a neighbour in the same block lengthens it.
    bool bitisik = false;
    if (!parcalar.empty()) {
        const SatirParcasi& son = parcalar.back();
        // Blocks do not adjoin in memory, so a run must stay within one: the first cell of a new
        // block starts a new run even when it is the neighbour of the last.
        bitisik = dolu_ > 0 && r == son.satir && c == son.sutun + son.adet;
        // Going back, or placing a cell again, is allowed but noted. After columns 0–2 a second
        // cell at column 1 gives 1 < 3, and bitir() will sort.
        if (r < son.satir || (r == son.satir && c < son.sutun + son.adet)) sirasiz_ = true;
    }
    Hucre* const yer = depo_->bloklar.back().get() + dolu_;
    if (bitisik)
        ++parcalar.back().adet;
    else
        parcalar.push_back({yer, r, c, 1});
    *yer = std::move(deger);
    ++dolu_;
    uzat(satir, sutun);
}

void Satirlar::Yapici::sirala() {
    struct Yer {
        std::uint32_t satir, sutun;
        Hucre* hucre;
    };
    std::vector<Yer> yerler;
    for (const SatirParcasi& p : depo_->parcalar)
        for (std::uint32_t i = 0; i < p.adet; ++i)
            // The builder owns the blocks; the runs only show them read-only.
            yerler.push_back({p.satir, p.sutun + i, const_cast<Hucre*>(p.hucre + i)});
    // A stable sort keeps cells with the same position in the order they were placed, on which the
    // choice of the last one below relies.
    std::stable_sort(yerler.begin(), yerler.end(),
                     [](const Yer& a, const Yer& b) { return std::tie(a.satir, a.sutun) < std::tie(b.satir, b.sutun); });
    Yapici yeni;
    // The new builder has no supplier, so its flag would be false. The swap carries the flag over
    // and clears it in the old store.
    std::swap(yeni.depo_->baska_is_parcaciginda, depo_->baska_is_parcaciginda);
    yeni.depo_->uzunluklar = std::move(depo_->uzunluklar);
    for (std::size_t i = 0; i < yerler.size(); ++i) {
        const Yer& y = yerler[i];
        // If B1 was placed twice, the first entry has an equal successor and is dropped; the
        // second is kept.
        const bool son = i + 1 == yerler.size() || yerler[i + 1].satir != y.satir || yerler[i + 1].sutun != y.sutun;
        if (son) yeni.koy(y.satir + 1, y.sutun + 1, std::move(*y.hucre));
    }
    // Only the store and its fill level are taken over. satir_ and genislik_ stay, as they also
    // count empty cells, which the new builder never saw.
    depo_ = std::move(yeni.depo_);
    dolu_ = yeni.dolu_;
}

// Must be the last call on a builder: the store moves into the result and becomes read-only.
Satirlar Satirlar::Yapici::bitir() {
    if (sirasiz_) sirala();
    sirasiz_ = false;
    Satirlar s;
    s.satir_ = satir_;
    s.genislik_ = genislik_;
    s.depo_ = std::shared_ptr<const Depo>(std::move(depo_));
    return s;
}

}  // namespace zm::xlsx
