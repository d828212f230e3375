#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace fe {

// The client's text (WIN1252) for a transfer that libcurl ended with the code given, naming its
// cause the way a user can act on it: no connection, certificate refused, time-out after the
// client's limit, connection cut. libcurl's own detail (English) follows in parentheses when it
// adds something; a time-out says only how long the client waited.
std::string describir_fallo(int codigo_curl, std::string_view detalle,
                            std::chrono::seconds tiempo_max);

}  // namespace fe
