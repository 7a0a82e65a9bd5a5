#pragma once
// Inside the catalogue module only: the lazy lookup indexes.

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_paylas.h"

#include <unordered_map>

namespace zm::katalog {

struct Katalog::Dizin {
    // The records of the one identity that holds an order number; none once a second one does, for
    // such a number matches nothing. `kimlik` tells the two apart only while the index is built.
    struct TekKimlik {
        QString kimlik;
        Kayitlar kayitlar;
        bool birden_cok = false;
    };

    std::unordered_map<QString, Kayitlar> kodla;
    std::unordered_map<QString, Kayitlar> eslemeyle;
    // Folded order number → its identity's records: a map of identities for each number would
    // hold several hundred bytes per record even where, as almost always, there is one.
    std::unordered_map<QString, TekKimlik> siparisle;
};

struct Katalog::EsdegerDizini {
    // Folded description → identity → records.
    std::unordered_map<QString, Esdegerler> tanimla;
    // Folded order number of unbranded records → identity → records.
    std::unordered_map<QString, Esdegerler> markasiz;
};

}  // namespace zm::katalog
