#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "http/ajustes_http.h"
#include "http/lineas_peticion.h"
#include "http/peticion_http.h"
#include "http/respuesta_http.h"

namespace fe {

// One request with its redirections, as the transport carries it: it prepares each request it
// sends on a libcurl easy handle, takes what comes back through libcurl's callbacks, decides
// whether a redirection is followed, and writes the request-log entry as it goes. The transport
// owns the handles and their multi handles; a Transferencia uses a handle only between preparar
// and terminar_paso.
class Transferencia {
public:
    using AlTerminar = std::function<void(RespuestaHttp)>;

    Transferencia(PeticionHttp peticion, const AjustesHttp& ajustes, AlTerminar al_terminar);
    ~Transferencia() { curl_slist_free_all(lista_); }
    Transferencia(const Transferencia&) = delete;
    Transferencia& operator=(const Transferencia&) = delete;

    const PeticionHttp& peticion() const { return peticion_; }
    Perfil perfil() const { return peticion_.perfil; }

    // False when the address does not begin with "http": such a request is not sent, and its
    // entry keeps only its first line.
    bool direccion_http() const;

    // Sets up the handle for the next request (the first one or a redirection). False when that
    // request cannot be sent (an unreadable address, header lines without a request line, a line
    // break inside a line, a Content-Length that does not match the body): the request has then
    // failed.
    bool preparar(CURL* curl);
    // The request prepared ended with libcurl's code: reads what the connection did, and returns
    // true when a redirection is to be followed (it is then prepared with preparar again).
    bool terminar_paso(CURL* curl, CURLcode codigo);

    // The answer, the log entry ended. Called once, when no further request follows.
    RespuestaHttp respuesta();
    // The answer of a request never sent because its address is not an http one.
    RespuestaHttp respuesta_sin_envio();

    AlTerminar& al_terminar() { return al_terminar_; }
    // The transfer time of the requests sent (connection, TLS, sending and receiving).
    std::int64_t nanos() const { return nanos_; }

    // libcurl's callbacks, set once on each handle; their data is the transfer that preparar set.
    static size_t al_recibir(char* datos, size_t, size_t n, void* p);
    static size_t al_recibir_cabecera(char* datos, size_t, size_t n, void* p);
    static int al_progresar(void* p, curl_off_t total_bajada, curl_off_t bajado,
                            curl_off_t total_subida, curl_off_t subido);

private:
    void reservar(std::size_t maximo);
    void leer_tls();
    void informar_conexion();
    void anotar(const std::string& texto);
    bool fallar(int error, std::string texto);
    // After an answer: true when a redirection is to be followed, false when the request ends
    // (with the answer, or with a failure the redirection caused).
    bool redirigir();

    PeticionHttp peticion_;
    const AjustesHttp& ajustes_;
    const AjustesPerfil& perfil_;
    AlTerminar al_terminar_;
    std::string cuerpo_utf8_;

    // The request sent now, and what the redirections made of it.
    CURL* curl_ = nullptr;
    std::string metodo_;
    std::string url_;
    LineaPeticion enviada_;
    int redirecciones_ = 0;
    curl_slist* lista_ = nullptr;
    char buffer_error_[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultimo_progreso_;
    std::int64_t nanos_ = 0;

    // What came back.
    RespuestaHttp r_;
    std::string location_;
    bool excedido_ = false;
    bool tls_leido_ = false;
    std::string tls_;
};

}  // namespace fe
