#pragma once

#include "services/text/monto.h"

namespace fe {

// The product of two amounts (a column times the invoice's factor) rounded once, half away from
// zero, to whole cents, for the *2d* values of the JSON documents. Rounding first to four decimals
// and then to two could move a half cent the wrong way.
Monto producto_centavos(Monto a, Monto b);

}  // namespace fe
