#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fe::dispapeles {

// The DISPAPELES document request's header lines, request line first, exactly as they go on the
// wire. longitud is the number of bytes of the body as sent (UTF-8).
std::vector<std::string> cabeceras_documento(const std::string& host, std::size_t longitud);

}  // namespace fe::dispapeles
