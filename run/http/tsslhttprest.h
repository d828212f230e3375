#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fe {

// Settings of one HTTPS client (one libcurl easy handle, kept with its connection and TLS session
// between requests).
struct AjustesHttp {
    std::string agente = "Mozilla/4.0";
    std::string tipo_contenido;             // content type of bodies
    int redirecciones_max = 5;
    std::chrono::seconds tiempo_max{30};
    long long cuerpo_max = 100000000;       // largest answer body in bytes
    std::string certificados_ca;            // CA bundle file; empty: the system's trusted roots
};

// An HTTPS client with the events of the request operation. All events run on the calling thread
// before RestRequest returns.
class TSslHttpRest {
public:
    // Before the header lines of each request (redirects included) are sent: the method and the
    // prepared header lines, request line first; the handler may replace them.
    using BeforeHeaderSend = std::function<void(const std::string& metodo, std::vector<std::string>& lineas)>;
    // A progress or diagnostic message of the client.
    using HttpRestProg = std::function<void(int tipo, const std::string& texto)>;
    // End of the request: error code 0 for success.
    using RequestDone = std::function<void(int tipo_peticion, int error)>;

    explicit TSslHttpRest(AjustesHttp ajustes);
    ~TSslHttpRest();
    TSslHttpRest(const TSslHttpRest&) = delete;
    TSslHttpRest& operator=(const TSslHttpRest&) = delete;

    BeforeHeaderSend OnBeforeHeaderSend;
    HttpRestProg OnHttpRestProg;
    RequestDone OnRequestDone;

    // Sends the body (text in the code page WIN1252; sent UTF-8 encoded) and returns the HTTP
    // status, or a value that is neither 200 nor 201 when no usable answer came (0 or -1). An
    // address that does not begin with "http" returns -1 at once.
    int RestRequest(const std::string& metodo, const std::string& url, bool sincrono,
                    const std::string& cuerpo);

    // The answer of the last request: raw body bytes and content type.
    const std::string& respuesta() const;
    const std::string& tipo_contenido_respuesta() const;
    int codigo_estado() const;
    const std::string& texto_estado() const;  // reason phrase
    const std::string& texto_error() const;   // the client's text for the last error

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fe
