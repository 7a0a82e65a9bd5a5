#include "kurulum/ortam.h"

namespace zm::kurulum {

pencere::AnaPencere& Ortam::pencere() const {
    if (!p) throw std::out_of_range("KeyError: 'p'");
    return *p;
}

}  // namespace zm::kurulum
