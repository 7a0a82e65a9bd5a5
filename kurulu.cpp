// Linked into the program that `cmake --install` places: it runs as the installed product.
#include "zm/temel/paket.h"

namespace zm {

const bool DERLENMIS = true;

}  // namespace zm
