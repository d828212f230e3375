/*
 * Answers the HTTP requests of a simulated invoicing provider, with a configurable scenario
 * deciding how each answer goes right or wrong. atender records the raw bytes, reads the control,
 * waits, maps the path to a service and asks that service or a fixed table for a Respuesta, which
 * it may then spoil, compress or cut short before handing it to httplib. Requests run on several
 * threads at once and share one mutex, which guards the stop flag and the counters of requests
 * being held. parar wakes the threads that are waiting.
 */
#include "tools/sim/simulador.h"

#include <algorithm>
#include <iostream>
#include <regex>
#include <set>

#include "tools/sim/codificacion.h"
#include "tools/sim/dispapeles.h"
#include "tools/sim/plemsi.h"
#include "tools/sim/servidor_tls.h"

namespace fe::sim {
namespace {

constexpr std::string_view kPrefijoRedirigido = "/redirigido";
// Upper bound of one write in escribir_grande, 65536 bytes, and so of the memory its filler takes
// at a time.
constexpr std::size_t kTrozo = std::size_t{64} * 1024;

// The one writer that passes on r.cabeceras, so answers that depend on a header (Location,
// Content-Encoding) have to go through it.
void escribir(const Respuesta& r, httplib::Response& res) {
    res.status = r.estado;
    for (const auto& [nombre, valor] : r.cabeceras) {
        res.set_header(nombre, valor);
    }
    res.set_content(r.cuerpo, r.tipo);
}

// The headers and half of the body, then the connection is dropped.
void escribir_cortada(const Respuesta& r, httplib::Response& res) {
    res.status = r.estado;
    // The provider runs after the handler has returned, when r no longer exists, so the lambda
    // shares ownership of its own copy of the body.
    auto cuerpo = std::make_shared<std::string>(r.cuerpo);
    res.set_content_provider(cuerpo->size(), r.tipo,
                             [cuerpo](size_t desde, size_t, httplib::DataSink& sumidero) {
                                 // The full size is announced but half is sent: for a 101-byte
                                 // body the client is promised 101 bytes and gets 50.
                                 const std::size_t mitad = cuerpo->size() / 2;
                                 if (desde < mitad) {
                                     sumidero.write(cuerpo->data() + desde, mitad - desde);
                                 }
                                 // Returning false makes httplib give up on the answer instead of
                                 // asking for the rest.
                                 return false;
                             });
}

// A JSON answer of exactly `tamano` bytes, written in pieces so that it is never held whole.
void escribir_grande(long long tamano, httplib::Response& res) {
    const std::string inicio = R"({"relleno":")";
    const std::string fin = R"("})";
    // The opening takes 12 bytes and the closing 2, so any smaller or negative size becomes 14,
    // the shortest body that is still valid JSON. With 20, bytes 0-11 are the opening, 12-17 are
    // six 'x' and 18-19 the closing.
    const auto total = static_cast<std::size_t>(
        std::max<long long>(tamano, static_cast<long long>(inicio.size() + fin.size())));
    res.status = 200;
    res.set_content_provider(
        total, "application/json",
        [inicio, fin, total](size_t desde, size_t, httplib::DataSink& sumidero) {
            std::string trozo;
            // httplib calls again with a larger offset until `total` bytes are out. Each byte is
            // worked out from its absolute position alone, so a piece may start or end anywhere,
            // even inside the opening or the closing.
            for (std::size_t i = desde; i < total && trozo.size() < kTrozo; ++i) {
                if (i < inicio.size()) {
                    trozo += inicio[i];
                } else if (i >= total - fin.size()) {
                    trozo += fin[i - (total - fin.size())];
                } else {
                    trozo += 'x';
                }
            }
            return sumidero.write(trozo.data(), trozo.size());
        });
}

// The accepted answer with its code (96 hexadecimal characters, wherever it appears) spoiled the
// way the scenario says, written raw: a NUL or a line break inside, or 54 characters more.
std::string alterar_codigo(const std::string& cuerpo, const std::string& escenario) {
    static const std::regex codigo("[0-9a-f]{96}");
    std::smatch m;
    // A refusal or any other body without a code goes out unchanged.
    if (!std::regex_search(cuerpo, m, codigo)) {
        return cuerpo;
    }
    const std::string original = m.str();
    std::string alterado = original;
    if (escenario == "cufe-nul") {
        // The count-and-character form is needed: a "\0" literal would be read as an empty C
        // string and insert nothing.
        alterado.insert(40, 1, '\0');
    } else if (escenario == "cufe-salto") {
        alterado.insert(48, "\r\n");
    } else {
        alterado += original.substr(0, 54);
    }
    std::string r = cuerpo;
    // The search resumes after the replacement, not at its start: the lengthened code begins with
    // the original 96 characters, so searching from p would match it again forever.
    for (auto p = r.find(original); p != std::string::npos;
         p = r.find(original, p + alterado.size())) {
        r.replace(p, original.size(), alterado);
    }
    return r;
}

// A new scenario must be added to this set as well as where it is handled, or atender answers it
// with 500.
bool escenario_conocido(const std::string& e) {
    static const std::set<std::string> conocidos = {"acepta",
                                                    "redirige",
                                                    "lento",
                                                    "gzip",
                                                    "cortada",
                                                    "grande",
                                                    "pdf",
                                                    "estado-401",
                                                    "estado-401-binario",
                                                    "estado-422",
                                                    "estado-422-errores",
                                                    "estado-500",
                                                    "error-mensaje",
                                                    "estado-502",
                                                    "estado-502-mensaje",
                                                    "auth-rechazada",
                                                    "sin-token",
                                                    "existente",
                                                    "existente-02",
                                                    "intermitencia",
                                                    "rechazo-99",
                                                    "rechazo-99-sin-descripcion",
                                                    "error-texto",
                                                    "sin-cufe",
                                                    "sin-blancos",
                                                    "rechazo",
                                                    "sin-estado",
                                                    "con-blanco",
                                                    "sin-fecha",
                                                    "cude-vacio",
                                                    "redirige-otro-host",
                                                    "cufe-nul",
                                                    "cufe-salto",
                                                    "cufe-largo",
                                                    "eco-clave"};
    return conocidos.count(e) > 0;
}

}  // namespace

std::string servicio_de(const std::string& ruta) {
    if (ruta == "/authV2") {
        return "auth";
    }
    if (ruta == "/v2/factura") {
        return "factura";
    }
    if (ruta == "/v2/archFACT") {
        return "adjunto";
    }
    if (ruta == "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json") {
        return "dispapeles";
    }
    // The whole path must match, under any leading directories: "/api/billing/invoice" is
    // accepted, "/billing/invoice/7" is not.
    static const std::regex plemsi("(.*/)?billing/invoice");
    return std::regex_match(ruta, plemsi) ? "plemsi" : "";
}

// Members are built in the order the class declares them, so grabacion_ must stay declared before
// factura1_, which receives it here.
Simulador::Simulador(Control base, std::optional<std::filesystem::path> archivo_control,
                     std::optional<std::filesystem::path> carpeta_grabacion)
    : base_(std::move(base)),
      archivo_control_(std::move(archivo_control)),
      grabacion_(std::move(carpeta_grabacion)),
      factura1_(grabacion_) {}

// The flag is set under the lock so that a thread about to wait cannot miss the wake-up. It is
// never cleared: later waits return at once.
void Simulador::parar() {
    std::lock_guard<std::mutex> lock(mutex_);
    parado_ = true;
    despertar_.notify_all();
}

void Simulador::esperar(std::chrono::milliseconds cuanto) {
    if (cuanto.count() <= 0) {
        return;
    }
    // The wait releases the lock: other requests go on meanwhile.
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate keeps a spurious wake-up from shortening the wait.
    despertar_.wait_for(lock, cuanto, [this] { return parado_; });
}

void Simulador::empezar() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a new maximum is recorded: if three requests overlap, 1, 2 and 3 are noted, and a later
    // pair adds nothing. Noting it under the lock keeps the recorded values in rising order.
    if (++en_curso_ > maximo_) {
        maximo_ = en_curso_;
        grabacion_.anotar_simultaneas(maximo_);
    }
}

void Simulador::terminar() {
    std::lock_guard<std::mutex> lock(mutex_);
    --en_curso_;
}

int Simulador::maximo_simultaneas() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maximo_;
}

Respuesta Simulador::responder(const std::string& servicio, const Peticion& p) {
    if (servicio == "auth") {
        return factura1_.autenticar(p);
    }
    if (servicio == "factura") {
        return factura1_.factura(p);
    }
    if (servicio == "adjunto") {
        return factura1_.adjunto(p);
    }
    if (servicio == "dispapeles") {
        return atender_dispapeles(p, grabacion_);
    }
    // Only "plemsi" is left here, because atender has already answered 404 to an empty service.
    return atender_plemsi(p, grabacion_);
}

void Simulador::atender(const httplib::Request& req, httplib::Response& res) {
    // Done before any check or wait, so requests that end in 404, 405 or 500 are recorded too. It
    // must run on the connection's own thread, where the bytes are kept.
    grabacion_.guardar_peticion(ServidorTls::peticion_en_curso());
    empezar();
    // Pairs empezar with terminar on every return and on exceptions. The count drops when the
    // handler returns, before httplib sends the body.
    struct Fin {
        Simulador& s;
        ~Fin() { s.terminar(); }
    } fin{*this};

    Control control;
    try {
        // Read again for each request, so an edited control file takes effect without a restart.
        control = archivo_control_ ? leer_control(base_, *archivo_control_) : base_;
    } catch (const std::exception& e) {
        escribir(Respuesta{500, std::string("simulator control file: ") + e.what(), "text/plain"},
                 res);
        return;
    }

    esperar(control.latencia);

    // True only when the path starts with the prefix: "/redirigido/v2/factura" is then served as
    // "/v2/factura".
    const bool redirigida = req.path.rfind(kPrefijoRedirigido, 0) == 0;
    const std::string ruta = redirigida ? req.path.substr(kPrefijoRedirigido.size()) : req.path;
    const std::string servicio = servicio_de(ruta);
    if (servicio.empty()) {
        escribir(Respuesta{404, R"({"message":"Not found"})"}, res);
        return;
    }
    if (req.method != "POST") {
        escribir(Respuesta{405, R"({"message":"Method not allowed"})"}, res);
        return;
    }
    const std::string escenario = escenario_para(control, servicio);
    if (!escenario_conocido(escenario)) {
        // A misspelt scenario must not pass for an accepted document.
        escribir(Respuesta{500, "simulator: unknown scenario " + escenario, "text/plain"}, res);
        return;
    }
    std::cerr << req.method << ' ' << req.path << " [" << escenario << "]" << std::endl;

    // The redirected request meets the same scenario again; without the prefix test it would be
    // redirected endlessly. A 307 makes the client repeat the method and the body.
    if (escenario == "redirige" && !redirigida) {
        Respuesta r{307, "", "text/plain"};
        r.cabeceras.emplace_back("Location", std::string(kPrefijoRedirigido) + req.path);
        escribir(r, res);
        return;
    }
    if (escenario == "redirige-otro-host" && !redirigida) {
        // The same server under another name, which its certificate also covers: a client that
        // followed would hand it the body and the headers.
        Respuesta r{307, "", "text/plain"};
        r.cabeceras.emplace_back("Location", "https://localhost:" + std::to_string(req.local_port) +
                                                 std::string(kPrefijoRedirigido) + req.path);
        escribir(r, res);
        return;
    }
    if (escenario == "lento") {
        // Comes on top of the latency already waited, and the normal answer follows.
        esperar(control.demora);
    }
    if (escenario == "grande") {
        escribir_grande(control.tamano, res);
        return;
    }
    Respuesta r;
    // A fixed answer takes precedence, and the service's own checks are then not run.
    if (auto fija = respuesta_fija(escenario)) {
        r = std::move(*fija);
    } else {
        r = responder(servicio, Peticion{req, control, escenario});
    }
    // Applied to the finished answer, so the service itself has worked with the unspoiled code.
    if (escenario.rfind("cufe-", 0) == 0) {
        r.cuerpo = alterar_codigo(r.cuerpo, escenario);
    }
    // Compression comes after every change to the body, since the altered text could no longer be
    // found in compressed bytes.
    if (escenario == "gzip") {
        r.cuerpo = comprimir_gzip(r.cuerpo);
        r.cabeceras.emplace_back("Content-Encoding", "gzip");
    }
    if (escenario == "cortada") {
        escribir_cortada(r, res);
        return;
    }
    escribir(r, res);
}

}  // namespace fe::sim
