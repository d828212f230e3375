#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fe::factura1 {

// The FACTURA1 header lines, request line first, exactly as they go on the wire. longitud is the
// number of bytes of the body as sent (UTF-8).

// What a request after the sign-in carries: the invoice or its attachment.
enum class Operacion { envio, adjunto };

// Invoice or attachment request, with the sign-in's token.
std::vector<std::string> cabeceras_envio(Operacion operacion, const std::string& host,
                                         const std::string& token, std::size_t longitud);
// Authentication request.
std::vector<std::string> cabeceras_autenticacion(const std::string& host, std::size_t longitud);

}  // namespace fe::factura1
