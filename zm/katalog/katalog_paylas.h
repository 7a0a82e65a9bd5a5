#pragma once
// A catalogue read from several threads at once: its lazy lookup indexes are built without a
// lock, so they must exist before it is shared.

#include "zm/katalog/katalog.h"

namespace zm::katalog {

// Builds every lazy lookup index of `katalog` now. Lookups from several threads are then safe until
// the next change. Raises what the first lookup would (a validator that cannot be loaded).
inline void hazirla(const Katalog& katalog) {
    katalog.adaylar();
    katalog.esdeger_adaylari();
}

}  // namespace zm::katalog
