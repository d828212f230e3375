#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fe {

// The request line "METHOD TARGET HTTP/x.y" that opens a list of header lines.
struct LineaPeticion {
    std::string metodo;
    std::string destino;  // path and query, as it goes on the wire
    std::string version;  // "HTTP/1.1"
};

// nullopt when the text is not a request line.
std::optional<LineaPeticion> leer_linea_peticion(std::string_view linea);

// Host (with the port when the address names one), path and query of an https address.
struct PartesDireccion {
    std::string esquema;
    std::string host;
    std::string destino;
};
std::optional<PartesDireccion> partir_direccion(const std::string& url);

// The lines a client prepares on its own before the header event: the request line, "Host: ",
// the content type, "Accept: *.*", the agent and the body length. A request without a body
// carries neither content type nor length.
std::vector<std::string> lineas_propias(const std::string& metodo, const PartesDireccion& direccion,
                                        const std::string& tipo_contenido,
                                        const std::string& agente, std::size_t longitud_cuerpo,
                                        bool con_cuerpo);

// The value of the first header line with that name (letter case ignored), without the blanks
// after the colon; the request line (first line) is not searched.
std::optional<std::string> valor_cabecera(const std::vector<std::string>& lineas,
                                          std::string_view nombre);

// The header lines for libcurl: the lines after the request line, in order, followed by an empty
// entry ("Name:") for each header that libcurl would otherwise add by itself, so that what goes on
// the wire is the list and nothing else.
std::vector<std::string> cabeceras_para_curl(const std::vector<std::string>& lineas);

// True for methods that send no body.
bool metodo_sin_cuerpo(std::string_view metodo);

}  // namespace fe
