#pragma once

#include <string>
#include <string_view>

#include "services/text/fecha.h"
#include "services/text/regional.h"

namespace fe {

std::string formatear_fecha(const Fecha& fecha, const FormatoRegional& regional);
std::string formatear_hora(const Hora& hora, const FormatoRegional& regional);
// Every "/" of a date text becomes "-".
std::string barras_a_guiones(std::string_view texto);

}  // namespace fe
