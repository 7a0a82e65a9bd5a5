#pragma once
// Inside the catalogue module only: the lazy lookup indexes.

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_paylas.h"

#include <unordered_map>

namespace zm::katalog {

struct Katalog::Dizin {
    std::unordered_map<QString, Kayitlar> kodla;
    std::unordered_map<QString, Kayitlar> eslemeyle;
    // Folded order number → identity (in order of first appearance) → records.
    std::unordered_map<QString, Esdegerler> siparisle;
};

struct Katalog::EsdegerDizini {
    // Folded description → identity → records.
    std::unordered_map<QString, Esdegerler> tanimla;
    // Folded order number of unbranded records → identity → records.
    std::unordered_map<QString, Esdegerler> markasiz;
};

}  // namespace zm::katalog
