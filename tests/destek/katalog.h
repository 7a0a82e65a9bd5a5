#pragma once
// Catalogues built in memory by the tests.

#include "zm/katalog/katalog.h"

#include <vector>

namespace zm::test {

// A catalogue holding these records in this order, without a file.
katalog::Katalog katalog_yap(std::vector<katalog::Kayit> kayitlar);

}  // namespace zm::test
