#pragma once

#include <optional>
#include <string_view>

#include "services/text/fecha.h"
#include "services/text/regional.h"

namespace fe::pendientes {

// A date or a time as the program writes it in its logs (the regional short date and long time);
// nullopt when the text does not follow the pattern or is not a real date or time.
std::optional<Fecha> leer_fecha(std::string_view texto, const FormatoRegional& regional);
std::optional<Hora> leer_hora(std::string_view texto, const FormatoRegional& regional);

}  // namespace fe::pendientes
