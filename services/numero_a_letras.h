#pragma once

#include <string>

#include "services/text/monto.h"

namespace fe {

class Configuracion;

// The amount in Spanish words followed by the currency, the cents and the closing words.
// 0 and negative amounts give the empty text.
std::string numero_a_letras(Monto monto, const std::string& moneda, const std::string& fraccion,
                            const std::string& final_);

// The same with the company's texts: the currency, the closing words and the cents, read from its
// configuration (module and category "GENERAL") in that order, and only for an amount above 0.
std::string numero_a_letras(Configuracion& configuracion, Monto monto);

}  // namespace fe
