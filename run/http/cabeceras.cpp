/*
 * Puts together the request line and headers of each provider as plain strings, one element per
 * line with no line ending, and can join such a list into one comma text. The builders keep no
 * state: host, token and body length come from the caller, and the order of the vector is the
 * order of the lines. The length is written as given, so a wrong count ends up in the
 * Content-Length line.
 */
#include "run/http/cabeceras.h"

namespace fe {
namespace {

constexpr const char* kAgenteProveedor = "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)";

std::string largo(std::size_t longitud) {
    return "Content-Length: " + std::to_string(longitud);
}

}  // namespace

std::vector<std::string> cabeceras_factura1(const std::string& operacion, const std::string& host,
                                            const std::string& token, std::size_t longitud) {
    std::vector<std::string> r;
    if (operacion == "Envio") {
        r.push_back("POST /v2/factura HTTP/1.1");
    } else if (operacion == "Adjunto") {
        r.push_back("POST /v2/archFACT HTTP/1.1");
    }
    r.push_back("Host: " + host);
    r.push_back("Content-Type: application/json;charset=utf-8");
    // The token stands here bare, with no "Bearer " before it, unlike in linea_bearer.
    r.push_back("authorization: " + token);
    r.push_back(kAgenteProveedor);
    r.push_back(largo(longitud));
    r.push_back("Connection: Keep-Alive");
    r.push_back("Cache-Control: no-cache");
    return r;
}

std::vector<std::string> cabeceras_factura1_autenticacion(const std::string& host,
                                                          std::size_t longitud) {
    return {
        "POST /authV2 HTTP/1.1",  "Host: " + host, "Content-Type: application/json;charset=utf-8",
        kAgenteProveedor,         largo(longitud), "Connection: Keep-Alive",
        "Cache-Control: no-cache"};
}

std::vector<std::string> cabeceras_dispapeles(const std::string& host, std::size_t longitud) {
    return {"POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1",
            "Host: " + host,
            "Content-Type: application/json",
            "Accept: */*",
            "Accept-Encoding: gzip, deflate, br",
            kAgenteProveedor,
            largo(longitud),
            "Connection: Keep-Alive",
            "Cache-Control: no-cache"};
}

std::string linea_bearer(const std::string& token_api) {
    return "Authorization: Bearer " + token_api;
}

std::string texto_comas(const std::vector<std::string>& lineas) {
    std::string r;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        // The comma goes before each field but the first, so an empty line still keeps its place:
        // "a", "" and "b" give a,,b and an empty list gives an empty text.
        if (i > 0) {
            r += ',';
        }
        const std::string& l = lineas[i];
        if (l.find_first_of(" ,\"") == std::string::npos) {
            r += l;
            continue;
        }
        r += '"';
        for (char c : l) {
            if (c == '"') {
                r += '"';
            }
            r += c;
        }
        r += '"';
    }
    return r;
}

}  // namespace fe
