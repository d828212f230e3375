#pragma once

#include <cstdint>
#include <initializer_list>

#include "services/text/monto.h"

namespace fe {

// The exact product of the amounts over a whole divisor (not zero), rounded once, half away from
// zero, to whole cents: the value a document writes with two decimals ("#0.00"). Rounding each
// product to four decimals first could move a half cent the wrong way. Throws std::overflow_error
// when the product does not fit.
Monto producto_centavos(std::initializer_list<Monto> factores, std::int64_t divisor = 1);

}  // namespace fe
