#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/text/monto.h"

namespace fe {

// Reads an invoice-level amount column of the impr_factura result by name; nullopt when the
// result has no such column.
using LectorColumna = std::function<std::optional<Monto>(const std::string& columna)>;

// The column's value; throws std::runtime_error naming it when the result has no such column.
Monto leer_columna(const std::string& nombre, const LectorColumna& columna);

// The base and tax sums of a group of VAT rate codes.
struct SumaTarifa {
    Monto base;
    Monto impuesto;
};

// Adds up the column prefijo + code ("SUMA3", "IVA3") over the codes in the order given, skipping
// empty codes. A selected code without its column throws: the invoice's sums cannot be told.
Monto sumar_columnas(const std::string& prefijo, const std::vector<std::string>& codigos,
                     const LectorColumna& columna);

// Base ("SUMA" + code) and tax ("IVA" + code) sums of a group of codes.
SumaTarifa sumar_tarifas(const std::vector<std::string>& codigos, const LectorColumna& columna);

// The exempt base: the base sum over the exempt codes, plus SUMAEX when the rate-0 selection gave
// a non-empty code.
Monto base_exenta(const std::vector<std::string>& exentos,
                  const std::vector<std::string>& tarifa_cero, const LectorColumna& columna);

}  // namespace fe
