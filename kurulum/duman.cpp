#include "kurulum/duman.h"

#include <cstdio>

namespace zm::kurulum {

int duman(const QString&) {
    std::fputs("Duman sınaması bu sürümde henüz yok.\n", stderr);
    return 1;
}

}  // namespace zm::kurulum
