// Linked into the program that `cmake --install` places: it runs as the installed product.
#include "zm/paket.h"

namespace zm {

const bool DERLENMIS = true;

}  // namespace zm
