#pragma once

// Conversions of cell values that follow the database's own rules, kept apart from the client
// library so that they can be checked on their own.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/db/valor.h"

namespace fe::db {

// Text to integer as the database converts it: blanks around the number, an optional sign, a
// decimal fraction (rounded half away from zero), an exponent, or 0x hexadecimal digits.
// Throws Error(conversion) with the database's wording otherwise.
std::int64_t entero_de_texto(std::string_view texto);

// Text to ten-thousandths (rounded half away from zero). Blank text counts as 0.
std::int64_t diezmilesimas_de_texto(std::string_view texto);

// Text to a floating-point number; blanks around are allowed and blank text counts as 0.
double doble_de_texto(std::string_view texto);

// Exact rescaling of a scaled integer to ten-thousandths; finer scales round half away from zero.
std::int64_t diezmilesimas_de_escalado(Escalado e);

// A floating-point value rounded half away from zero to four decimals, from its exact binary value.
std::int64_t diezmilesimas_de_doble(double d);

// Integer part of a scaled integer, rounded half away from zero as the database casts it.
std::int64_t entero_de_escalado(Escalado e);

// Plain shortest decimal text with ".": {1900,-2} -> "19", {50,-2} -> "0.5", {-5,-2} -> "-0.05".
std::string texto_escalado(Escalado e);

// Floating-point value with fifteen significant digits, trailing zeros dropped.
std::string texto_doble(double d);

// The value of a scaled integer as a double (for Campo::flotante).
double doble_de_escalado(Escalado e);

}  // namespace fe::db
