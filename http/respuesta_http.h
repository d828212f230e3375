#pragma once

#include <string>
#include <vector>

namespace fe {

// What became of one request (its redirections included).
struct RespuestaHttp {
    // The status a channel reads: the HTTP status of the last answer; for a request that failed,
    // that status unless it was 200 or 201 (then -1), or -1 when the address is not an http one.
    // Never 200 nor 201 without a usable answer.
    int estado = 0;
    int codigo = 0;            // the status line of the last answer as received; 0 when none came
    std::string texto_estado;  // its reason phrase
    std::string tipo_contenido;
    std::vector<std::string> cabeceras;  // the last answer's header lines, without their line ends
    std::string cuerpo;                  // the body as received (decoded), normally UTF-8
    int error = 0;                       // libcurl's code for a failed transfer; 0 otherwise
    std::string fallo;  // the cause of a failed request, in WIN1252; empty when an answer came
    // The request-log entry: its first line, the request, the header lines of each request sent,
    // the connection, the redirections and the end. Credentials are not masked yet.
    std::string entrada_log;

    bool aceptada() const { return estado == 200 || estado == 201; }
};

}  // namespace fe
