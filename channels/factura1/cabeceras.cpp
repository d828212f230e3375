/*
 * Builds the request header lines for the sign-in and for the two requests that follow it. The
 * sign-in goes to its own path and carries no authorization line, since the token only comes from
 * it; otherwise both lists hold the same lines in the same order.
 */
#include "channels/factura1/cabeceras.h"

#include "channels/comun/cabeceras.h"

namespace fe::factura1 {

std::vector<std::string> cabeceras_envio(Operacion operacion, const std::string& host,
                                         const std::string& token, std::size_t longitud) {
    std::vector<std::string> r;
    // Any value other than envio takes the attachment path.
    r.push_back(operacion == Operacion::envio ? "POST /v2/factura HTTP/1.1"
                                              : "POST /v2/archFACT HTTP/1.1");
    r.push_back("Host: " + host);
    r.push_back("Content-Type: application/json;charset=utf-8");
    r.push_back("authorization: " + token);
    r.push_back(kAgenteProveedor);
    r.push_back(linea_longitud(longitud));
    r.push_back("Connection: Keep-Alive");
    r.push_back("Cache-Control: no-cache");
    return r;
}

std::vector<std::string> cabeceras_autenticacion(const std::string& host, std::size_t longitud) {
    return {"POST /authV2 HTTP/1.1",
            "Host: " + host,
            "Content-Type: application/json;charset=utf-8",
            kAgenteProveedor,
            linea_longitud(longitud),
            "Connection: Keep-Alive",
            "Cache-Control: no-cache"};
}

}  // namespace fe::factura1
