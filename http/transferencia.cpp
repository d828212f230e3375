/*
 * Carries one request from its first sending to its final answer, across the redirections it
 * follows. preparar builds the header lines, checks them and loads the handle; while libcurl
 * works, the static callbacks fill r_ through the pointer preparar left on the handle;
 * terminar_paso then unloads the handle and lets redirigir choose between another round and the
 * end. Each round begins with the fields of the last answer emptied, while the log entry, the
 * redirection count and the transfer time run on. respuesta closes the log and moves r_ out, so it
 * comes last.
 */
#include "http/transferencia.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>

#include "http/fallo_transferencia.h"
#include "http/log_rest.h"
#include "http/redireccion.h"
#include "services/text/blancos.h"
#include "services/text/codigo.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

constexpr auto kIntervaloProgreso = std::chrono::seconds(2);

// The steady clock keeps the measure right when the system time is changed during a transfer.
std::int64_t nanos_desde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                inicio)
        .count();
}

}  // namespace

// The initialisers read peticion_, not the parameter, which is already moved from; this relies on
// peticion_ being declared first. The settings are held by reference and must outlive the
// transfer.
Transferencia::Transferencia(PeticionHttp peticion, const AjustesHttp& ajustes,
                             AlTerminar al_terminar)
    : peticion_(std::move(peticion)),
      ajustes_(ajustes),
      perfil_(ajustes.de(peticion_.perfil)),
      al_terminar_(std::move(al_terminar)),
      metodo_(peticion_.metodo),
      url_(peticion_.url) {
    r_.entrada_log = peticion_.primera_linea_log + "\r\n";
    if (direccion_http()) {
        // Converted once and kept unchanged, since every round sends from this buffer. The log
        // gets the body as the caller gave it, before conversion.
        cuerpo_utf8_ = win1252_a_utf8(peticion_.cuerpo);
        anotar(peticion_.metodo + " " + peticion_.url + "\r\n" + peticion_.cuerpo);
    }
}

bool Transferencia::direccion_http() const {
    return peticion_.url.rfind("http", 0) == 0;
}

void Transferencia::anotar(const std::string& texto) {
    agregar_mensaje_log(r_.entrada_log, texto);
}

// Always returns false, so that a caller can record the failure and end the request in one
// statement. r_.codigo is left alone because respuesta still needs it.
bool Transferencia::fallar(int error, std::string texto) {
    r_.error = error;
    r_.fallo = std::move(texto);
    return false;
}

// Every check comes before the first option is set, so a refused request puts nothing of its own
// on the handle, which can go straight back to the idle ones.
bool Transferencia::preparar(CURL* curl) {
    curl_ = curl;
    r_.cuerpo.clear();
    r_.cabeceras.clear();
    r_.tipo_contenido.clear();
    r_.texto_estado.clear();
    r_.codigo = 0;
    location_.clear();
    excedido_ = false;
    tls_leido_ = false;
    tls_.clear();
    // An empty buffer is how terminar_paso knows that libcurl wrote no message of its own.
    buffer_error_[0] = '\0';

    const std::optional<PartesDireccion> direccion = partir_direccion(url_);
    if (!direccion) {
        return fallar(CURLE_URL_MALFORMAT, "Direcci\xF3n mal formada");
    }
    std::vector<std::string> lineas;
    // Own lines are built again each round from metodo_ and the current address, so they follow a
    // redirection. Without them the caller's list must bring its own request line as its first
    // element.
    if (peticion_.tras_lineas_propias) {
        lineas = lineas_propias(metodo_, *direccion, perfil_.tipo_contenido, ajustes_.agente,
                                cuerpo_utf8_.size(), !metodo_sin_cuerpo(metodo_));
        lineas.insert(lineas.end(), peticion_.cabeceras.begin(), peticion_.cabeceras.end());
    } else {
        lineas = peticion_.cabeceras;
    }
    agregar_cabeceras_log(r_.entrada_log, lineas);

    // The empty list is tested first because front() on it is undefined. From here on the method
    // and target that count are those of this line.
    const auto linea = lineas.empty() ? std::nullopt : leer_linea_peticion(lineas.front());
    if (!linea) {
        return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                      "La lista de cabeceras no tiene l\xEDnea de petici\xF3n");
    }
    // A break inside a line would end it early and make a separate header line of the rest.
    for (const auto& l : lineas) {
        if (l.find_first_of("\r\n") != std::string::npos) {
            return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                          "Una l\xEDnea de cabecera contiene un salto de l\xEDnea");
        }
    }
    // The length is that of the UTF-8 text: a body of one ñ is 1 byte in WIN1252 but 2 here, so a
    // Content-Length of 1 is refused. A method without body counts as 0 bytes. The comparison is
    // between texts, so 02 does not match 2 either.
    const bool con_cuerpo = !metodo_sin_cuerpo(linea->metodo);
    const std::size_t enviados = con_cuerpo ? cuerpo_utf8_.size() : 0;
    if (const auto longitud = valor_cabecera(lineas, "Content-Length");
        longitud && *longitud != std::to_string(enviados)) {
        // A wrong length would desynchronise the connection for every later request.
        return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                      "Content-Length " + *longitud + " no coincide con los " +
                          std::to_string(enviados) + " bytes del cuerpo");
    }
    enviada_ = *linea;

    for (const auto& c : cabeceras_para_curl(lineas)) {
        // libcurl copies the string, so the temporary may go. On failure it returns null and
        // leaves the list as it was; lista_ still holds it then, and the destructor frees it.
        curl_slist* nueva = curl_slist_append(lista_, c.c_str());
        if (nueva == nullptr) {
            throw std::bad_alloc();
        }
        lista_ = nueva;
    }

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, buffer_error_);
    // These pointers are set for every request because the handle outlives the transfer: the
    // callbacks and the transport find the current transfer through them.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
                     linea->version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    // Both branches set the options that an earlier request may have left the other way on a
    // reused handle.
    if (con_cuerpo) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so cuerpo_utf8_ must not change
        // until the transfer ends. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, cuerpo_utf8_.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(cuerpo_utf8_.size()));
    } else {
        // CURLOPT_HTTPGET switches CURLOPT_NOBODY off, so the line for HEAD has to come after it.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOBODY, linea->metodo == "HEAD" ? 1L : 0L);
    }
    // Replaces only the method word that is sent; whether a body goes out and how the answer is
    // read still depend on the options above. A PUT thus travels as a POST under another name.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, linea->metodo.c_str());
    // url_ decides where to connect, and this what the request line asks for; the two may differ.
    curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, enviada_.destino.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista_);

    inicio_ = std::chrono::steady_clock::now();
    ultimo_progreso_ = inicio_;
    return true;
}

bool Transferencia::terminar_paso(CURL* curl, CURLcode codigo) {
    nanos_ += nanos_desde(inicio_);
    // Nothing of this request stays on the handle, which serves other requests next.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // Freed only once the handle no longer points to it. The null keeps the destructor from
    // freeing it again and lets the next round start a new list.
    curl_slist_free_all(lista_);
    lista_ = nullptr;
    // Has to run before curl_ is cleared, as it asks the handle about the transfer just ended.
    informar_conexion();
    curl_ = nullptr;

    if (codigo == CURLE_OK) {
        return redirigir();
    }
    // The limit shows in two ways: libcurl stops by itself when the announced length is too large,
    // while a stop by al_recibir arrives as a write error that only excedido_ tells apart.
    if (excedido_ || codigo == CURLE_FILESIZE_EXCEEDED) {
        // Not kept, and its memory given back at once.
        std::string().swap(r_.cuerpo);
        return fallar(codigo,
                      "Respuesta de m\xE1s de " + std::to_string(perfil_.cuerpo_max) + " bytes");
    }
    return fallar(codigo,
                  describir_fallo(
                      codigo, buffer_error_[0] != '\0' ? buffer_error_ : curl_easy_strerror(codigo),
                      ajustes_.tiempo_max));
}

bool Transferencia::redirigir() {
    // A redirection status without a Location is handed over as an ordinary answer.
    if (!es_redireccion(r_.codigo) || location_.empty()) {
        return false;
    }
    // With a maximum of 3, the fourth redirection fails; with 0, the first one does. The answer
    // then keeps its redirection status, such as 302, together with the error.
    if (redirecciones_ >= ajustes_.redirecciones_max) {
        return fallar(CURLE_TOO_MANY_REDIRECTS, "Se alcanz\xF3 el m\xE1ximo de redirecciones (" +
                                                    std::to_string(ajustes_.redirecciones_max) +
                                                    ")");
    }
    const auto siguiente = resolver_redireccion(url_, enviada_.destino, location_);
    if (!siguiente) {
        return fallar(CURLE_URL_MALFORMAT, "Direcci\xF3n de redirecci\xF3n ilegible");
    }
    // The next request would carry the body and the header lines, credentials included: only the
    // server the address names may have them, and what another one answers is no answer.
    if (!mismo_origen(url_, *siguiente)) {
        return fallar(CURLE_WEIRD_SERVER_REPLY,
                      "Redirecci\xF3n a otro servidor rechazada (" + *siguiente + ")");
    }
    // Starts from the method really sent, which the caller's header list may have set, not from
    // metodo_.
    metodo_ = metodo_tras_redireccion(r_.codigo, enviada_.metodo);
    url_ = *siguiente;
    ++redirecciones_;
    anotar("Redirigido (" + std::to_string(r_.codigo) + ") a " + url_);
    return true;
}

// The end of the log is written while estado is still 0, so it can draw only on the other fields
// of r_.
RespuestaHttp Transferencia::respuesta() {
    agregar_fin_log(r_.entrada_log, r_);
    if (r_.error == 0) {
        r_.estado = r_.codigo;
    } else {
        // A status that came with a failed transfer is not a usable answer.
        r_.estado = r_.codigo == 200 || r_.codigo == 201 ? -1 : r_.codigo;
    }
    return std::move(r_);
}

RespuestaHttp Transferencia::respuesta_sin_envio() {
    r_.estado = -1;
    r_.fallo = "La direcci\xF3n no empieza por http";
    return std::move(r_);
}

// The answer body; capped here because libcurl's own limit ignores chunked and compressed
// answers.
size_t Transferencia::al_recibir(char* datos, size_t, size_t n, void* p) {
    auto& t = *static_cast<Transferencia*>(p);
    const auto maximo = static_cast<std::size_t>(t.perfil_.cuerpo_max);
    // With a maximum of 1000 and 900 bytes held, a block of 100 is taken and one of 101 refused.
    // Returning fewer bytes than were offered makes libcurl abort the transfer.
    if (t.r_.cuerpo.size() + n > maximo) {
        t.excedido_ = true;
        return 0;
    }
    // Waits for the first block because the header lines, and with them the announced length, are
    // in by then.
    if (t.r_.cuerpo.empty()) {
        t.reservar(maximo);
    }
    t.r_.cuerpo.append(datos, n);
    return n;
}

// Room for the whole answer when its length is announced, so that a large answer is not copied
// again at each doubling of the buffer. A compressed answer announces its compressed length: the
// buffer then grows past it as usual.
void Transferencia::reservar(std::size_t maximo) {
    curl_off_t largo = -1;
    if (curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo) == CURLE_OK &&
        largo > 0) {
        // The minimum keeps a huge announced length from reserving more than the profile accepts.
        r_.cuerpo.reserve(std::min(static_cast<std::size_t>(largo), maximo));
    }
}

size_t Transferencia::al_recibir_cabecera(char* datos, size_t, size_t n, void* p) {
    auto& t = *static_cast<Transferencia*>(p);
    t.leer_tls();
    std::string_view linea(datos, n);
    if (linea.rfind("HTTP/", 0) == 0) {
        // A new answer (an interim one may precede the final): its values start afresh.
        t.location_.clear();
        t.r_.tipo_contenido.clear();
        t.r_.texto_estado.clear();
        t.r_.cabeceras.clear();
        t.r_.codigo = 0;
        // For "HTTP/1.1 302 Found" the digits take valor through 3, 30 and 302, and what follows
        // them becomes the reason phrase. Fewer than three digits leave the code at 0.
        const auto primero = linea.find(' ');
        if (primero != std::string_view::npos) {
            const std::string_view resto = linea.substr(primero + 1);
            int valor = 0;
            std::size_t i = 0;
            for (; i < resto.size() && i < 3 && std::isdigit(static_cast<unsigned char>(resto[i]));
                 ++i) {
                valor = valor * 10 + (resto[i] - '0');
            }
            t.r_.codigo = i == 3 ? valor : 0;
            t.r_.texto_estado = std::string(sin_espacios(resto.substr(i)));
        }
        return n;
    }
    // 9 and 13 are the lengths of the names with their colon. When a name is repeated within an
    // answer, the last value stays.
    if (empieza_sin_caso(linea, "location:")) {
        t.location_ = std::string(sin_espacios(linea.substr(9)));
    } else if (empieza_sin_caso(linea, "content-type:")) {
        t.r_.tipo_contenido = std::string(sin_espacios(linea.substr(13)));
    }
    while (!linea.empty() && (linea.back() == '\n' || linea.back() == '\r')) {
        linea.remove_suffix(1);
    }
    // The blank line that closes the header block is empty by now and is not kept.
    if (!linea.empty()) {
        t.r_.cabeceras.emplace_back(linea);
    }
    return n;
}

int Transferencia::al_progresar(void* p, curl_off_t total_bajada, curl_off_t bajado,
                                curl_off_t total_subida, curl_off_t subido) {
    auto& t = *static_cast<Transferencia*>(p);
    const auto ahora = std::chrono::steady_clock::now();
    // libcurl calls this far more often than the log needs. The count starts at inicio_, so a
    // transfer shorter than the interval leaves no progress line.
    if (ahora - t.ultimo_progreso_ >= kIntervaloProgreso) {
        t.ultimo_progreso_ = ahora;
        t.anotar("Progreso: enviados " + std::to_string(subido) + " de " +
                 std::to_string(total_subida) + " bytes, recibidos " + std::to_string(bajado) +
                 " de " + std::to_string(total_bajada) + " bytes");
    }
    return 0;
}

// The TLS version and whether the handshake resumed an earlier session, read once the connection
// is up.
void Transferencia::leer_tls() {
    if (tls_leido_) {
        return;
    }
    // Set before the attempt, so that a plain connection or a failed query is not tried again at
    // each header line.
    tls_leido_ = true;
    curl_tlssessioninfo* info = nullptr;
    if (curl_easy_getinfo(curl_, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || info == nullptr ||
        info->backend != CURLSSLBACKEND_OPENSSL || info->internals == nullptr) {
        return;
    }
    // The pointer is an SSL object only with the OpenSSL backend, hence the check above, and it
    // belongs to the live connection; only the text made from it is kept.
    auto* ssl = static_cast<SSL*>(info->internals);
    tls_ = std::string("TLS ") + SSL_get_version(ssl) +
           (SSL_session_reused(ssl) != 0 ? ", sesi\xF3n reanudada" : ", sesi\xF3n nueva");
}

void Transferencia::informar_conexion() {
    long conexiones = 0;
    curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &conexiones);
    if (conexiones == 0) {
        // No new connection: an earlier one served, unless nothing went out at all.
        if (r_.codigo != 0) {
            anotar("Conexi\xF3n reutilizada");
        }
        return;
    }
    char* ip = nullptr;
    long puerto = 0;
    curl_easy_getinfo(curl_, CURLINFO_PRIMARY_IP, &ip);
    curl_easy_getinfo(curl_, CURLINFO_PRIMARY_PORT, &puerto);
    if (ip != nullptr && *ip != '\0') {
        anotar("Conectado a " + std::string(ip) + " puerto " + std::to_string(puerto));
    }
    // Reached only for a new connection: on a reused one the handshake was another request's.
    if (!tls_.empty()) {
        anotar(tls_);
    }
}

}  // namespace fe
