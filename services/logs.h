#pragma once

#include <filesystem>
#include <string_view>

#include "services/reloj.h"
#include "services/text/regional.h"

namespace fe {

// Appends date "," time "," texto CR LF (short date and long time of the regional settings) and
// closes the file. A file that cannot be opened is not written, silently.
void agregar_linea_log(const std::filesystem::path& archivo, std::string_view texto,
                       const FormatoRegional& regional, const Reloj& reloj);

}  // namespace fe
