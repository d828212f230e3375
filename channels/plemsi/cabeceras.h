#pragma once

#include <string>

namespace fe::plemsi {

// The line that PLEMSI adds after the transport's own header lines.
std::string linea_bearer(const std::string& token_api);

}  // namespace fe::plemsi
