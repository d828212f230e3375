#pragma once

#include <string>

#include "services/text/monto.h"

namespace fe {

// The amount in Spanish words followed by the currency, the cents and the closing words.
// 0 and negative amounts give the empty text.
std::string numero_a_letras(Monto monto, const std::string& moneda, const std::string& fraccion,
                            const std::string& final_);

}  // namespace fe
