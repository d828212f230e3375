#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "http/ajustes_http.h"
#include "http/peticion_http.h"
#include "http/respuesta_http.h"
#include "http/vigia_transporte.h"
#include "services/bucle_esperas.h"

namespace fe {

class Transferencia;

// The program's HTTPS transport over libcurl: a request value in, a response value out. Requests
// travel on the run's thread, as many at once as are started, each waiting in the loop of waits
// rather than holding the thread. Each kind of request (Perfil) keeps its own connections between
// requests; TLS sessions are resumed across both. Peer and host names are verified, against the
// system's roots or the CA bundle of the settings; only https is spoken, also after a
// redirection. Redirections are followed here, at most redirecciones_max and only to the same
// scheme, host and port, so that the request log sees each request sent.
class TransporteHttp {
public:
    using AlTerminar = std::function<void(RespuestaHttp)>;

    // The loop must outlive the transport.
    TransporteHttp(BucleEsperas& bucle, AjustesHttp ajustes);
    ~TransporteHttp();
    TransporteHttp(const TransporteHttp&) = delete;
    TransporteHttp& operator=(const TransporteHttp&) = delete;

    // Starts the request. al_terminar gets its answer once it has ended (answered, failed, or
    // refused before it went out), always from a turn of the loop, never inside iniciar.
    void iniciar(PeticionHttp peticion, AlTerminar al_terminar);
    // Sends the request and turns the loop until it has ended.
    RespuestaHttp enviar(PeticionHttp peticion);

    // The request as a task's wait (`RespuestaHttp r = co_await transporte.pedir(peticion);`):
    // started when the task waits, which a turn of the loop resumes with the answer.
    class Espera {
    public:
        Espera(TransporteHttp& transporte, PeticionHttp peticion)
            : transporte_(transporte), peticion_(std::move(peticion)) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> quien) {
            transporte_.iniciar(std::move(peticion_), [this, quien](RespuestaHttp r) {
                respuesta_ = std::move(r);
                quien.resume();
            });
        }
        RespuestaHttp await_resume() { return std::move(*respuesta_); }

    private:
        TransporteHttp& transporte_;
        PeticionHttp peticion_;
        std::optional<RespuestaHttp> respuesta_;
    };
    Espera pedir(PeticionHttp peticion) { return Espera(*this, std::move(peticion)); }

    // Requests started and not yet ended.
    std::size_t en_curso() const;

    // Every request that ends is counted there, so that the run can pass over an address that
    // stopped answering.
    VigiaTransporte& vigia() { return vigia_; }
    const AjustesHttp& ajustes() const { return ajustes_; }

    // Since the transport was made: the requests sent (each redirection is one), in all or of one
    // kind, and the nanoseconds spent inside their transfers. For tests and benchmarks.
    long peticiones() const;
    long peticiones(Perfil perfil) const;
    std::int64_t nanos_en_peticiones() const { return nanos_; }

private:
    class Multi;

    Multi& multi_de(Perfil perfil);
    // The request ended: its answer goes to its caller, from a turn of the loop.
    void terminar(std::unique_ptr<Transferencia> transferencia, RespuestaHttp respuesta);

    BucleEsperas& bucle_;
    AjustesHttp ajustes_;
    VigiaTransporte vigia_;
    std::unique_ptr<Multi> json_;
    std::unique_ptr<Multi> formulario_;
    // Answers on their way to their callers (see terminar).
    std::unordered_set<BucleEsperas::Plazo> diferidos_;
    std::int64_t nanos_ = 0;
};

}  // namespace fe
