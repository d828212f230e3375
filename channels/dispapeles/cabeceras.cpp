/*
 * Builds the request line and headers for sending a document, with the request line first.
 */
#include "channels/dispapeles/cabeceras.h"

#include "channels/comun/cabeceras.h"

namespace fe::dispapeles {

std::vector<std::string> cabeceras_documento(const std::string& host, std::size_t longitud) {
    // Accept-Encoding permits a compressed answer, so gzip, deflate or br must be decoded before
    // the body is read.
    return {"POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1",
            "Host: " + host,
            "Content-Type: application/json",
            "Accept: */*",
            "Accept-Encoding: gzip, deflate, br",
            kAgenteProveedor,
            linea_longitud(longitud),
            "Connection: Keep-Alive",
            "Cache-Control: no-cache"};
}

}  // namespace fe::dispapeles
