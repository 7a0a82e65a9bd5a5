#pragma once
// Purchase-list results as text, to compare two calculations exactly.

#include "zm/satinalma/satinalma.h"

#include <QStringList>

namespace zm::test {

// Every field of a result, numbers at their exponents, one entry per warning, project, rate and line.
QStringList butun_alanlar(const satinalma::AlimSonucu& s);

}  // namespace zm::test
