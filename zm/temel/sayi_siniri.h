#pragma once
// The largest value a reader takes in.

#include "zm/temel/sayi.h"

namespace zm::sayi {

// Whether a price, quantity, rate or size brought in by a document or a table is too large to keep:
// such values are multiplied together and rounded to kuruş, which holds 28 digits, so one from
// 1E+15 on would stop every screen, calculation and workbook that shows it. Readers refuse it.
bool asiri_buyuk(const Ondalik& d);

}  // namespace zm::sayi
