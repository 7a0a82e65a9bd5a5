#pragma once
// The assembly tree of a parts list, unfolded (an item under two assemblies is two nodes), with the
// share of the cost rows' amounts on every node. Scrap, labour, overhead and extra lines are not in
// it, and nothing is rounded.

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/sayi.h"

#include <memory>
#include <optional>
#include <vector>

namespace zm::agac {

inline constexpr int SINIR = 100000;
inline const Ondalik SIFIR{};

struct Dugum;

// The children of a node; freed without recursion, however deep the tree a file describes.
class DugumListesi : public std::vector<Dugum> {
public:
    using std::vector<Dugum>::vector;
    DugumListesi() = default;
    DugumListesi(const DugumListesi&) = default;
    DugumListesi(DugumListesi&&) noexcept = default;
    DugumListesi& operator=(const DugumListesi&) = default;
    DugumListesi& operator=(DugumListesi&&) noexcept = default;
    ~DugumListesi();
};

// One occurrence of an item.
struct Dugum {
    const liste::Kalem* kalem;
    Ondalik basi;
    Ondalik toplam;
    std::optional<Ondalik> tutar{};
    int eksik = 0;
    bool dahil = false;
    std::optional<qsizetype> satir{};
    DugumListesi cocuklar{};
};

struct Agac {
    DugumListesi kokler;
    int dugum = 0;
    bool kesildi = false;
    Ondalik toplam;
    // What the nodes point into.
    std::shared_ptr<const liste::ParcaListesi> liste;
};

// The list has at least one parent entry.
bool var_mi(const liste::ParcaListesi* liste);

// `sonuc` is the result computed for this list, or null. A parent entry that would make an item its
// own ancestor is not followed.
Agac kur(std::shared_ptr<const liste::ParcaListesi> liste, const maliyet::Sonuc* sonuc, int sinir = SINIR);

}  // namespace zm::agac
