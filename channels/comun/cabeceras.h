#pragma once

#include <cstddef>
#include <string>

namespace fe {

// The agent line that the FACTURA1 and DISPAPELES header sets send.
inline constexpr const char* kAgenteProveedor = "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)";

// "Content-Length: " and the number of bytes of the body as sent.
inline std::string linea_longitud(std::size_t longitud) {
    return "Content-Length: " + std::to_string(longitud);
}

}  // namespace fe
