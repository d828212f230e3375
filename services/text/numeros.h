#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/entero128.h"
#include "services/text/monto.h"
#include "services/text/regional.h"

namespace fe {

// The three number patterns of the documents. Rounding is half away from zero.
enum class Patron {
    dos_decimales,        // "#0.00"
    miles_dos_decimales,  // "#,##0.00"
    cuatro_decimales,     // "#0.0000"
};

std::string formatear(Monto valor, Patron patron, const FormatoRegional& regional);
// The exact ratio rounded once to the pattern's decimals.
std::string formatear(Cociente valor, Patron patron, const FormatoRegional& regional);

// Shortest decimal text: no grouping, no trailing zeros, no separator for a whole value
// (19.00 -> "19", 0.50 -> "0.5", 0 -> "0").
std::string texto_plano(Monto valor, const FormatoRegional& regional);

// Whole number text of an integer column (no leading zeros, "-" for negatives).
std::string texto_entero(long long valor);

// A text of digits with optional sign and blanks around it, as the database would convert it to
// an integer; nullopt when it is not one.
std::optional<long long> a_entero(std::string_view texto);

// A decimal text ("12.5", "-0.0001") to an amount rounded half away from zero to four decimals;
// nullopt when it is not a number.
std::optional<Monto> a_monto(std::string_view texto);

namespace detalle {

// The decimal digits of a value that is not negative ("0" for zero).
std::string digitos(Entero128 v);
// An integer's digits with the thousands separator every three digits from the right.
std::string agrupar_miles(const std::string& entero, char separador);

}  // namespace detalle

}  // namespace fe
