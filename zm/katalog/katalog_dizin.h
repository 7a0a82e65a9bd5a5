#pragma once
// Inside the catalogue module only: the lazy lookup indexes and the match-key call.

#include "zm/katalog/katalog.h"

#include <unordered_map>

namespace zm::katalog {

// The ezl-1 validator's maker + order-number key; empty when the pair gives none.
QString eslesme_anahtari(const QString& uretici, const QString& siparis_no);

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
