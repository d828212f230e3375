#pragma once

#include <string>
#include <vector>

#include "http/ajustes_http.h"

namespace fe {

// One request, as a channel builds it: where it goes, what it carries, its header lines and the
// first line of its request-log entry. Texts in WIN1252; the body is sent UTF-8 encoded. Every
// member has its default, so that a request names only what it sets.
struct PeticionHttp {
    Perfil perfil = Perfil::json;
    std::string metodo = "POST";
    std::string url{};
    std::string cuerpo{};
    // The header lines, request line first, exactly as they go on the wire, for the request and
    // for each redirection. With tras_lineas_propias they follow instead the lines the transport
    // writes itself for each address: the request line, "Host: ", the content type,
    // "Accept: *.*", the agent and the body length.
    std::vector<std::string> cabeceras{};
    bool tras_lineas_propias = false;
    std::string primera_linea_log{};
};

}  // namespace fe
