#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "http/cabeceras_proveedor.h"
#include "services/ajustes.h"

namespace fe::factura1 {

// The FACTURA1 header sets, request line first, exactly as they go on the wire. longitud is the
// number of bytes of the body as sent (UTF-8).

// Invoice ("Envio") or attachment ("Adjunto") request; with any other operacion the request line
// is left out.
std::vector<std::string> cabeceras_envio(const std::string& operacion, const std::string& host,
                                         const std::string& token, std::size_t longitud);
// Authentication request.
std::vector<std::string> cabeceras_autenticacion(const std::string& host, std::size_t longitud);

// Both sets, with the FACTURA1 host of the program's settings, for the clients' table.
CabecerasProveedor cabeceras(const Ajustes& ajustes);

}  // namespace fe::factura1
