#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fe {

// The header sets of the providers, request line first, exactly as they go on the wire. longitud
// is the number of bytes of the body as sent (UTF-8).

// FACTURA1 invoice ("Envio") or attachment ("Adjunto") request; with any other operacion the
// request line is left out.
std::vector<std::string> cabeceras_factura1(const std::string& operacion, const std::string& host,
                                            const std::string& token, std::size_t longitud);
// FACTURA1 authentication request.
std::vector<std::string> cabeceras_factura1_autenticacion(const std::string& host,
                                                          std::size_t longitud);
// DISPAPELES document request.
std::vector<std::string> cabeceras_dispapeles(const std::string& host, std::size_t longitud);
// The line that the PLEMSI set adds after the client's own lines.
std::string linea_bearer(const std::string& token_api);

// The lines as one comma text: separated by commas, each line that holds a blank, a comma or a
// double quote enclosed in double quotes with its inner double quotes doubled.
std::string texto_comas(const std::vector<std::string>& lineas);

}  // namespace fe
