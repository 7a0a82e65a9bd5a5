/*
 * Moves each record into its own shared pointer, in the given order, and builds the catalogue from
 * them.
 */
#include "destek/katalog.h"

#include <memory>

namespace zm::test {

katalog::Katalog katalog_yap(std::vector<katalog::Kayit> kayitlar) {
    katalog::Kayitlar k;
    for (katalog::Kayit& r : kayitlar) k.push_back(std::make_shared<katalog::Kayit>(std::move(r)));
    return katalog::Katalog(std::move(k));
}

}  // namespace zm::test
