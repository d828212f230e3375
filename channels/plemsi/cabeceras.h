#pragma once

#include <string>

#include "http/cabeceras_proveedor.h"

namespace fe::plemsi {

// The line that PLEMSI adds after the client's own header lines.
std::string linea_bearer(const std::string& token_api);

// The set for the clients' table: the client's own lines and the bearer line of token_api.
CabecerasProveedor cabeceras();

}  // namespace fe::plemsi
