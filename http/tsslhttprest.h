#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fe {

// Settings of one HTTPS client (one libcurl easy handle, kept with its connection and TLS session
// between requests).
struct AjustesHttp {
    std::string agente = "Mozilla/4.0";
    std::string tipo_contenido;  // content type of bodies
    int redirecciones_max = 5;
    std::chrono::seconds tiempo_max{30};  // longest time of each request sent, connection included
    long long cuerpo_max = 100000000;     // largest answer body in bytes (decoded); a longer
                                          // answer fails the request and is not kept
    std::string certificados_ca;  // CA bundle file used instead of the system's trusted roots;
                                  // empty: the system's trusted roots
};

// An HTTPS client with the events of the request operation. All events run on the calling thread
// before RestRequest returns.
class TSslHttpRest {
public:
    // Before the header lines of each request (redirects included) are sent: the method and the
    // prepared header lines, request line first; the handler may replace them.
    using BeforeHeaderSend =
        std::function<void(const std::string& metodo, std::vector<std::string>& lineas)>;
    // A progress or diagnostic message of the client.
    using HttpRestProg = std::function<void(int tipo, const std::string& texto)>;
    // End of the request: error code 0 for success.
    using RequestDone = std::function<void(int tipo_peticion, int error)>;

    // Kinds of HttpRestProg messages: diagnostics (the request line with its body, connection and
    // TLS events, redirections) and the progress report given every 2 seconds of a transfer.
    static constexpr int kMensajeDiagnostico = 0;
    static constexpr int kMensajeProgreso = 1;
    // Kinds of request given to RequestDone.
    static constexpr int kPeticionGet = 0;
    static constexpr int kPeticionPost = 1;
    static constexpr int kPeticionOtra = 2;

    explicit TSslHttpRest(AjustesHttp ajustes);
    ~TSslHttpRest();
    TSslHttpRest(const TSslHttpRest&) = delete;
    TSslHttpRest& operator=(const TSslHttpRest&) = delete;

    BeforeHeaderSend OnBeforeHeaderSend;
    HttpRestProg OnHttpRestProg;
    RequestDone OnRequestDone;

    // Sends the body (text in the code page WIN1252; sent UTF-8 encoded) and returns the HTTP
    // status, or a value that is neither 200 nor 201 when no usable answer came (0 or -1). An
    // address that does not begin with "http" returns -1 at once, without events. Only https is
    // spoken: an http address fails like a refused connection. The request always waits for its
    // answer (sincrono is accepted for the callers' sake). Redirections are followed here, at most
    // redirecciones_max and only to the same scheme, host and port (a redirection elsewhere fails
    // the request), each one going through OnBeforeHeaderSend again; the request line and
    // header lines that OnBeforeHeaderSend leaves are exactly what is sent (libcurl adds only a
    // Content-Length when the list has none and a body goes out).
    int RestRequest(const std::string& metodo, const std::string& url, bool sincrono,
                    const std::string& cuerpo);

    // The number of bytes of the body of the request under way as it is sent (UTF-8); the header
    // builders write it into their Content-Length lines.
    std::size_t longitud_cuerpo() const;

    // The answer of the last request: raw body bytes and content type.
    const std::string& respuesta() const;
    // The body of the last answer, moved out of the client (which is left without it), so that
    // a large answer is not held twice.
    std::string tomar_respuesta();
    const std::string& tipo_contenido_respuesta() const;
    int codigo_estado() const;
    const std::string& texto_estado() const;  // reason phrase
    const std::string& texto_error() const;   // the client's text for the last error

    // Since the client was made: the requests sent (each redirection is one) and the nanoseconds
    // spent inside their transfers (connection, TLS, sending and receiving). For benchmarks.
    long peticiones() const;
    std::int64_t nanos_en_peticiones() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fe
