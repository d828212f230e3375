#pragma once

#include <optional>
#include <string>

namespace fe {

// True for the statuses that send the client elsewhere (301, 302, 303, 307, 308).
bool es_redireccion(int estado);

// The method of the next request: 303, and 301 or 302 after a POST, turn it into GET; 307 and 308
// keep it, body included.
std::string metodo_tras_redireccion(int estado, const std::string& metodo);

// The address a Location value leads to. A relative Location resolves against the request that
// was sent: the scheme and host of the address with the target of the request line (not the
// address's own path, which the header list may have replaced). nullopt when it cannot be read.
std::optional<std::string> resolver_redireccion(const std::string& url, const std::string& destino,
                                                const std::string& location);

// True when both addresses name the same scheme, host (letter case ignored) and port (the
// scheme's default when none is written). A redirection is followed only then: the next request
// carries the same body and header lines, the credentials of the exchange among them.
bool mismo_origen(const std::string& a, const std::string& b);

}  // namespace fe
