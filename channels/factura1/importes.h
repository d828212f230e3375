#pragma once

#include "services/text/monto.h"

namespace fe::factura1 {

// The product of two amounts rounded once, half away from zero, to whole cents. Written with
// "#0.00" it gives the exact product's text; rounding first to four decimals and then to two could
// move a half cent the wrong way.
Monto producto_a_centavos(Monto a, Monto b);

}  // namespace fe::factura1
