// Alone in its file, so that an executable's own definition (kurulu.cpp) keeps this one out.
#include "zm/temel/paket.h"

namespace zm {

#ifdef ZM_DERLENMIS
const bool DERLENMIS = true;
#else
const bool DERLENMIS = false;
#endif

}  // namespace zm
