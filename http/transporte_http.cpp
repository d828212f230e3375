/*
 * Moves requests over libcurl's multi interface without blocking: libcurl names the sockets and
 * the deadline it waits for, and the loop of waits calls back into actuar when one is due. A
 * request goes from iniciar to the Multi of its kind, which prepares it on an easy handle and adds
 * that to the multi handle. When libcurl reports it done, leer_terminadas either sends it again
 * for a redirection or ends it. The ended transfer passes to TransporteHttp::terminar, which hands
 * the answer to the caller in a later turn of the loop.
 */
#include "http/transporte_http.h"

#include <curl/curl.h>
#include <poll.h>

#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "http/compartido_curl.h"
#include "http/transferencia.h"

namespace fe {

// One kind of request: a multi handle with its connections, the easy handles kept between
// requests, and the transfers on it. libcurl tells which sockets to watch and when to call it
// back; the loop of waits watches them.
class TransporteHttp::Multi {
public:
    Multi(TransporteHttp& transporte, Perfil perfil);
    ~Multi();
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    void iniciar(std::unique_ptr<Transferencia> transferencia);
    std::size_t en_curso() const { return en_curso_.size(); }
    long peticiones() const { return peticiones_; }

private:
    static int al_cambiar_socket(CURL*, curl_socket_t s, int que, void* yo, void*);
    static int al_cambiar_plazo(CURLM*, long milisegundos, void* yo);

    void actuar(curl_socket_t s, int eventos);
    void leer_terminadas();
    void lanzar(Transferencia& transferencia, CURL* curl);
    void terminar(Transferencia* transferencia, CURL* curl);
    CURL* tomar_curl();

    TransporteHttp& transporte_;
    const AjustesPerfil& perfil_;
    CURLM* multi_ = nullptr;
    // Idle handles, already configured and not on the multi handle.
    std::vector<CURL*> libres_;
    struct Activa {
        std::unique_ptr<Transferencia> transferencia;
        CURL* curl = nullptr;  // while a request of it is on the multi handle
    };
    // Owns the transfers. The key is the transfer's address, which is also what libcurl gives back
    // as the handle's private pointer.
    std::unordered_map<Transferencia*, Activa> en_curso_;
    // The sockets watched in the loop for this multi handle, remembered so that the destructor can
    // drop them.
    std::unordered_set<curl_socket_t> sockets_;
    std::optional<BucleEsperas::Plazo> plazo_;
    long peticiones_ = 0;
};

TransporteHttp::Multi::Multi(TransporteHttp& transporte, Perfil perfil)
    : transporte_(transporte), perfil_(transporte.ajustes_.de(perfil)) {
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        throw std::runtime_error("No se pudo crear el cliente HTTPS (libcurl)");
    }
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Multi::al_cambiar_socket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Multi::al_cambiar_plazo);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

// Handles leave the multi handle before they are cleaned up, and transfers go after their handles,
// which still point into them. The loop's entries come last because libcurl may call the socket
// and timer functions during the earlier steps. Transfers still running end without an answer to
// their callers.
TransporteHttp::Multi::~Multi() {
    for (auto& [t, activa] : en_curso_) {
        if (activa.curl != nullptr) {
            curl_multi_remove_handle(multi_, activa.curl);
            curl_easy_cleanup(activa.curl);
        }
    }
    en_curso_.clear();
    for (CURL* c : libres_) {
        curl_easy_cleanup(c);
    }
    curl_multi_cleanup(multi_);
    for (const curl_socket_t s : sockets_) {
        transporte_.bucle_.dejar(s);
    }
    if (plazo_) {
        transporte_.bucle_.cancelar(*plazo_);
    }
}

// The options set here stay the same for the handle's whole life; what changes with each request
// is set by preparar.
CURL* TransporteHttp::Multi::tomar_curl() {
    if (!libres_.empty()) {
        CURL* c = libres_.back();
        libres_.pop_back();
        return c;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        throw std::runtime_error("No se pudo crear el cliente HTTPS (libcurl)");
    }
    const AjustesHttp& a = transporte_.ajustes_;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Lets a handle of either kind resume a TLS session that another one opened.
    curl_easy_setopt(curl, CURLOPT_SHARE, sesiones_tls_compartidas());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // followed by the transfer
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!a.certificados_ca.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, a.certificados_ca.c_str());
        // With a bundle given, clearing the directory leaves the bundle as the source of
        // file-based roots.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // Decode gzip, deflate and br answers; the header lines decide what is advertised.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Each request sent gets this limit afresh, redirections included. The connection shares the
    // same figure, so connecting is never cut off sooner than the whole transfer.
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(a.tiempo_max).count());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(perfil_.cuerpo_max));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transferencia::al_recibir);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transferencia::al_recibir_cabecera);
    // Progress is off by default in libcurl, and without this line the function below would not be
    // called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transferencia::al_progresar);
    return curl;
}

void TransporteHttp::Multi::iniciar(std::unique_ptr<Transferencia> transferencia) {
    // The reference stays valid after the move, since only the ownership changes hands and the
    // object stays where it is.
    Transferencia& t = *transferencia;
    en_curso_.emplace(&t, Activa{std::move(transferencia), nullptr});
    CURL* curl = tomar_curl();
    if (!t.preparar(curl)) {
        // The handle goes back here and null is passed on; giving it to terminar as well would
        // list it twice as idle.
        libres_.push_back(curl);
        terminar(&t, nullptr);
        return;
    }
    lanzar(t, curl);
}

// Needs a successful preparar. Adding the handle only makes libcurl ask for a deadline; the
// transfer itself advances later, from the loop.
void TransporteHttp::Multi::lanzar(Transferencia& transferencia, CURL* curl) {
    ++peticiones_;
    if (const CURLMcode e = curl_multi_add_handle(multi_, curl); e != CURLM_OK) {
        libres_.push_back(curl);
        throw std::runtime_error(std::string("libcurl: ") + curl_multi_strerror(e));
    }
    en_curso_.at(&transferencia).curl = curl;
}

void TransporteHttp::Multi::terminar(Transferencia* transferencia, CURL* curl) {
    if (curl != nullptr) {
        libres_.push_back(curl);
    }
    const auto it = en_curso_.find(transferencia);
    // Taken out before the erase, which would otherwise destroy the transfer while its answer is
    // still to be read.
    std::unique_ptr<Transferencia> propia = std::move(it->second.transferencia);
    en_curso_.erase(it);
    RespuestaHttp respuesta = propia->respuesta();
    transporte_.terminar(std::move(propia), std::move(respuesta));
}

int TransporteHttp::Multi::al_cambiar_socket(CURL*, curl_socket_t s, int que, void* yo, void*) {
    auto& m = *static_cast<Multi*>(yo);
    BucleEsperas& bucle = m.transporte_.bucle_;
    if (que == CURL_POLL_REMOVE) {
        bucle.dejar(s);
        m.sockets_.erase(s);
        return 0;
    }
    short eventos = 0;
    if ((que & CURL_POLL_IN) != 0) {
        eventos |= POLLIN;
    }
    if ((que & CURL_POLL_OUT) != 0) {
        eventos |= POLLOUT;
    }
    // libcurl calls again for the same socket when the events it wants change; the set then stays
    // as it is.
    m.sockets_.insert(s);
    bucle.vigilar(s, eventos, [&m, s](short listos) {
        int banderas = 0;
        // A hang-up counts as readable, so that libcurl reads on and finds the end of the stream
        // itself.
        if ((listos & (POLLIN | POLLHUP)) != 0) {
            banderas |= CURL_CSELECT_IN;
        }
        if ((listos & POLLOUT) != 0) {
            banderas |= CURL_CSELECT_OUT;
        }
        if ((listos & POLLERR) != 0) {
            banderas |= CURL_CSELECT_ERR;
        }
        m.actuar(s, banderas);
    });
    return 0;
}

int TransporteHttp::Multi::al_cambiar_plazo(CURLM*, long milisegundos, void* yo) {
    auto& m = *static_cast<Multi*>(yo);
    BucleEsperas& bucle = m.transporte_.bucle_;
    // There is one deadline per multi handle, so a new one replaces the old. A negative value only
    // cancels; 0 means the next turn, not a direct call, because libcurl must not be entered again
    // from its own callback.
    if (m.plazo_) {
        bucle.cancelar(*m.plazo_);
        m.plazo_.reset();
    }
    if (milisegundos >= 0) {
        m.plazo_ =
            bucle.plazo(BucleEsperas::Reloj::now() + std::chrono::milliseconds(milisegundos), [&m] {
                // Cleared before acting: this deadline has already fired, and actuar may lead
                // libcurl to set the next one, which a later reset would lose.
                m.plazo_.reset();
                m.actuar(CURL_SOCKET_TIMEOUT, 0);
            });
    }
    return 0;
}

void TransporteHttp::Multi::actuar(curl_socket_t s, int eventos) {
    int corriendo = 0;
    curl_multi_socket_action(multi_, s, eventos, &corriendo);
    leer_terminadas();
}

void TransporteHttp::Multi::leer_terminadas() {
    int quedan = 0;
    while (CURLMsg* mensaje = curl_multi_info_read(multi_, &quedan)) {
        if (mensaje->msg != CURLMSG_DONE) {
            continue;
        }
        // The handle and the result are copied first, since the message is no longer valid once
        // the handle is removed.
        CURL* curl = mensaje->easy_handle;
        const CURLcode codigo = mensaje->data.result;
        char* privado = nullptr;
        curl_easy_getinfo(curl, CURLINFO_PRIVATE, &privado);
        auto* t = reinterpret_cast<Transferencia*>(privado);
        curl_multi_remove_handle(multi_, curl);
        // Off the multi handle from here until lanzar puts it back, so the destructor must not try
        // to remove it.
        en_curso_.at(t).curl = nullptr;
        // A redirection reuses the same handle. When preparar refuses it, the failure it recorded
        // becomes the answer.
        if (t->terminar_paso(curl, codigo) && t->preparar(curl)) {
            lanzar(*t, curl);
            continue;
        }
        terminar(t, curl);
    }
}

TransporteHttp::TransporteHttp(BucleEsperas& bucle, AjustesHttp ajustes)
    : bucle_(bucle), ajustes_(std::move(ajustes)) {
    // Made in the body, once bucle_ and ajustes_ are ready, because Multi reads the settings as it
    // is built.
    json_ = std::make_unique<Multi>(*this, Perfil::json);
    formulario_ = std::make_unique<Multi>(*this, Perfil::formulario);
}

TransporteHttp::~TransporteHttp() {
    // The pending turns point to this object, so they are cancelled, and their callers get no
    // answer.
    for (const BucleEsperas::Plazo p : diferidos_) {
        bucle_.cancelar(p);
    }
}

TransporteHttp::Multi& TransporteHttp::multi_de(Perfil perfil) {
    return perfil == Perfil::formulario ? *formulario_ : *json_;
}

void TransporteHttp::iniciar(PeticionHttp peticion, AlTerminar al_terminar) {
    auto t = std::make_unique<Transferencia>(std::move(peticion), ajustes_, std::move(al_terminar));
    if (!t->direccion_http()) {
        RespuestaHttp respuesta = t->respuesta_sin_envio();
        terminar(std::move(t), std::move(respuesta));
        return;
    }
    const Perfil perfil = t->perfil();
    multi_de(perfil).iniciar(std::move(t));
}

void TransporteHttp::terminar(std::unique_ptr<Transferencia> transferencia,
                              RespuestaHttp respuesta) {
    // Counted under the address first asked for, even when redirections led to another one.
    vigia_.registrar(transferencia->peticion().url, respuesta.error);
    nanos_ += transferencia->nanos();
    AlTerminar al_terminar = std::move(transferencia->al_terminar());
    transferencia.reset();
    // Never inside the caller's iniciar nor inside libcurl's work: from a turn of its own.
    auto id = std::make_shared<BucleEsperas::Plazo>(0);
    *id = bucle_.plazo(BucleEsperas::Reloj::now(), [this, id, al_terminar = std::move(al_terminar),
                                                    respuesta = std::move(respuesta)]() mutable {
        // Removed first, so that en_curso no longer counts this request when the caller's function
        // runs.
        diferidos_.erase(*id);
        al_terminar(std::move(respuesta));
    });
    diferidos_.insert(*id);
}

RespuestaHttp TransporteHttp::enviar(PeticionHttp peticion) {
    std::optional<RespuestaHttp> respuesta;
    iniciar(std::move(peticion), [&respuesta](RespuestaHttp r) { respuesta = std::move(r); });
    // Turning the loop also moves on the other requests in progress, whose callers may be called
    // before this returns.
    while (!respuesta) {
        bucle_.girar(std::chrono::seconds(1));
    }
    return std::move(*respuesta);
}

long TransporteHttp::peticiones() const {
    return json_->peticiones() + formulario_->peticiones();
}

long TransporteHttp::peticiones(Perfil perfil) const {
    return perfil == Perfil::formulario ? formulario_->peticiones() : json_->peticiones();
}

// An ended request moves from its Multi to diferidos_, so 0 means that no answer is still waiting
// for delivery.
std::size_t TransporteHttp::en_curso() const {
    return json_->en_curso() + formulario_->en_curso() + diferidos_.size();
}

}  // namespace fe
