#pragma once

#include <curl/curl.h>

namespace fe {

// The process-wide libcurl state: the library initialised once, and one share object through
// which every client's easy handle resumes the TLS sessions of earlier handshakes with the same
// server. Lives until the program ends.
CURLSH* sesiones_tls_compartidas();

}  // namespace fe
