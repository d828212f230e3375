/*
 * Sends HTTPS requests through one libcurl easy handle that lives as long as the client.
 * RestRequest converts the body to UTF-8 and calls enviar once for each hop of a redirection
 * chain. enviar has the header lines built, lets the handler rewrite them, checks them and runs
 * the blocking transfer, during which libcurl calls back static functions that fill the answer
 * fields of Impl. The loop then reads codigo and location to decide whether to go on. The
 * accessors show what the last hop left, so they must be read before another request clears it.
 */
#include "http/tsslhttprest.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "http/compartido_curl.h"
#include "http/fallo_transferencia.h"
#include "http/lineas_peticion.h"
#include "http/redireccion.h"
#include "services/text/blancos.h"
#include "services/text/codigo.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

// The clock starts just before each transfer, so one that ends sooner than this gives no progress
// message.
constexpr auto kIntervaloProgreso = std::chrono::seconds(2);

// Frees the whole chain from the node it is given, so the owning pointer must hold the head of the
// list.
struct LiberarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The comparison is exact: "get" counts as kPeticionOtra. RestRequest passes the method it was
// called with, not the one a redirection turned it into.
int tipo_de(const std::string& metodo) {
    if (metodo == "GET") {
        return TSslHttpRest::kPeticionGet;
    }
    return metodo == "POST" ? TSslHttpRest::kPeticionPost : TSslHttpRest::kPeticionOtra;
}

}  // namespace

// libcurl keeps bare pointers to this object and to buffer_error, so it must stay at one address
// for as long as the handle lives; hence no copies.
struct TSslHttpRest::Impl {
    Impl(TSslHttpRest& cliente, AjustesHttp a) : yo(cliente), ajustes(std::move(a)) {
        // Obtained before the easy handle, so that an exception here could not leak one: the
        // destructor does not run when the constructor throws.
        CURLSH* compartido = sesiones_tls_compartidas();
        curl = curl_easy_init();
        if (curl == nullptr) {
            throw std::runtime_error("No se pudo crear el cliente HTTPS (libcurl)");
        }
        configurar_fijo(compartido);
    }
    ~Impl() { curl_easy_cleanup(curl); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TSslHttpRest& yo;
    AjustesHttp ajustes;
    CURL* curl = nullptr;
    // libcurl writes its detailed message here. enviar empties it before each transfer, so an
    // empty buffer means that only the general text of the code is to be had.
    char buffer_error[CURL_ERROR_SIZE] = {};

    // The answer of the last request.
    std::string respuesta;
    std::string tipo_contenido;
    std::string texto_estado;
    std::string texto_error;
    // 0 until a status line with a three-digit code has been read.
    int codigo = 0;

    // State of the transfer under way.
    std::size_t longitud_cuerpo = 0;
    std::string location;
    bool excedido = false;
    bool tls_leido = false;
    std::string tls;
    std::chrono::steady_clock::time_point ultimo_progreso;

    // The last address parsed.
    std::optional<std::string> url_partida;
    std::optional<PartesDireccion> partes;

    // Counters for benchmarks.
    long peticiones = 0;
    std::int64_t nanos = 0;

    void avisar(int tipo, const std::string& texto) {
        if (yo.OnHttpRestProg) {
            yo.OnHttpRestProg(tipo, texto);
        }
    }

    // Options that hold for every request of this client.
    void configurar_fijo(CURLSH* compartido) {
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_SHARE, compartido);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, buffer_error);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, see RestRequest
        // The two checks complement each other: this one verifies the certificate chain, the next
        // one, with the value 2, that the certificate names the host asked for.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // The directory is cleared too; otherwise roots from libcurl's default directory would
        // still be accepted beside the given bundle.
        if (!ajustes.certificados_ca.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, ajustes.certificados_ca.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        }
        // Decode gzip, deflate and br answers; the header lists decide what is advertised.
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        // The default of 30 s becomes 30000. The limit holds for each hop by itself, so a chain of
        // redirections may take several times as long.
        const long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(ajustes.tiempo_max).count());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
        // Makes an answer that announces too great a length fail before its body is read; enviar
        // reports it with the same text as one stopped by al_recibir.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(ajustes.cuerpo_max));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::al_recibir);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::al_recibir_cabecera);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        // libcurl switches progress calls off by default; without this line al_progresar would not
        // run.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::al_progresar);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }

    // The answer body; capped here because libcurl's own limit ignores chunked and compressed
    // answers.
    static size_t al_recibir(char* datos, size_t, size_t n, void* p) {
        auto& d = *static_cast<Impl*>(p);
        const auto maximo = static_cast<std::size_t>(d.ajustes.cuerpo_max);
        // Checked before appending, so respuesta never grows past the limit. With a limit of 100
        // and 90 bytes held, a block of 10 is kept and one of 11 is refused. Returning 0 for a
        // block that has bytes makes libcurl abort with a general write error, and excedido lets
        // enviar tell the reason.
        if (d.respuesta.size() + n > maximo) {
            d.excedido = true;
            return 0;
        }
        // By the first block the headers have been read, so an announced length is known.
        if (d.respuesta.empty()) {
            d.reservar(maximo);
        }
        d.respuesta.append(datos, n);
        return n;
    }

    // Room for the whole answer when its length is announced, so that a large answer is not
    // copied again at each doubling of the buffer. A compressed answer announces its compressed
    // length: the buffer then grows past it as usual.
    void reservar(std::size_t maximo) {
        // Stays negative when no length was announced, as in a chunked answer; nothing is reserved
        // then.
        curl_off_t largo = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo) == CURLE_OK &&
            largo > 0) {
            respuesta.reserve(std::min(static_cast<std::size_t>(largo), maximo));
        }
    }

    // libcurl calls this once for each complete header line, which has no terminating null, hence
    // the view with an explicit length. A header that comes twice leaves its last value. Returning
    // anything but n would abort the transfer.
    static size_t al_recibir_cabecera(char* datos, size_t, size_t n, void* p) {
        auto& d = *static_cast<Impl*>(p);
        // Done here because libcurl gives out the SSL object only while the transfer is under way;
        // after curl_easy_perform it would be too late.
        d.leer_tls();
        const std::string_view linea(datos, n);
        if (linea.rfind("HTTP/", 0) == 0) {
            // A new answer (an interim one may precede the final): start its values afresh.
            d.location.clear();
            d.tipo_contenido.clear();
            d.texto_estado.clear();
            d.codigo = 0;
            const auto primero = linea.find(' ');
            if (primero != std::string_view::npos) {
                // For "HTTP/1.1 404 Not Found" resto starts at "404": valor goes 4, 40, 404, i
                // ends at 3 and the reason phrase is taken from there. With fewer than three
                // digits codigo stays 0. i never passes the end of resto, so substr cannot throw.
                const std::string_view resto = linea.substr(primero + 1);
                int valor = 0;
                std::size_t i = 0;
                for (; i < resto.size() && i < 3 &&
                       std::isdigit(static_cast<unsigned char>(resto[i]));
                     ++i) {
                    valor = valor * 10 + (resto[i] - '0');
                }
                d.codigo = i == 3 ? valor : 0;
                d.texto_estado = std::string(sin_espacios(resto.substr(i)));
            }
        } else if (empieza_sin_caso(linea, "location:")) {
            // 9 is the length of "location:", as 13 below is that of "content-type:".
            d.location = std::string(sin_espacios(linea.substr(9)));
        } else if (empieza_sin_caso(linea, "content-type:")) {
            d.tipo_contenido = std::string(sin_espacios(linea.substr(13)));
        }
        return n;
    }

    // Runs inside curl_easy_perform, so a handler of OnHttpRestProg must not start another request
    // on this client. The totals are 0 while libcurl does not know them. A return value of 0 lets
    // the transfer go on.
    static int al_progresar(void* p, curl_off_t total_bajada, curl_off_t bajado,
                            curl_off_t total_subida, curl_off_t subido) {
        auto& d = *static_cast<Impl*>(p);
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - d.ultimo_progreso >= kIntervaloProgreso) {
            d.ultimo_progreso = ahora;
            d.avisar(kMensajeProgreso, "Progreso: enviados " + std::to_string(subido) + " de " +
                                           std::to_string(total_subida) + " bytes, recibidos " +
                                           std::to_string(bajado) + " de " +
                                           std::to_string(total_bajada) + " bytes");
        }
        return 0;
    }

    // The TLS version and whether the handshake resumed an earlier session, read once the
    // connection is up.
    void leer_tls() {
        if (tls_leido) {
            return;
        }
        // Set before the lookup, so that a failed one is not repeated at each header line.
        tls_leido = true;
        curl_tlssessioninfo* info = nullptr;
        // The pointer is an SSL object only when libcurl runs on OpenSSL; with another backend tls
        // stays empty and informar_conexion leaves it out.
        if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || info == nullptr ||
            info->backend != CURLSSLBACKEND_OPENSSL || info->internals == nullptr) {
            return;
        }
        auto* ssl = static_cast<SSL*>(info->internals);
        tls = std::string("TLS ") + SSL_get_version(ssl) +
              (SSL_session_reused(ssl) != 0 ? ", sesi\xF3n reanudada" : ", sesi\xF3n nueva");
    }

    // Must follow curl_easy_perform directly, since the values asked for describe the handle's
    // last transfer.
    void informar_conexion() {
        long conexiones = 0;
        curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &conexiones);
        if (conexiones == 0) {
            // No new connection: an earlier one served, unless nothing went out at all.
            if (codigo != 0) {
                avisar(kMensajeDiagnostico, "Conexi\xF3n reutilizada");
            }
            return;
        }
        char* ip = nullptr;
        long puerto = 0;
        // The text belongs to the handle and is not freed here.
        curl_easy_getinfo(curl, CURLINFO_PRIMARY_IP, &ip);
        curl_easy_getinfo(curl, CURLINFO_PRIMARY_PORT, &puerto);
        if (ip != nullptr && *ip != '\0') {
            avisar(kMensajeDiagnostico,
                   "Conectado a " + std::string(ip) + " puerto " + std::to_string(puerto));
        }
        if (!tls.empty()) {
            avisar(kMensajeDiagnostico, tls);
        }
    }

    // The parts of the address, parsed again only when it changes: a run sends every request of
    // a provider to the same address.
    const std::optional<PartesDireccion>& partes_de(const std::string& url) {
        // A failed parse is remembered as well, so a malformed address is not parsed again. The
        // reference returned shows the new parts once another address is asked for.
        if (!url_partida || *url_partida != url) {
            partes = partir_direccion(url);
            url_partida = url;
        }
        return partes;
    }

    // Hands the code back unchanged, so that a caller can record the text and return in one
    // statement.
    int fallar(int error, std::string texto) {
        texto_error = std::move(texto);
        return error;
    }

    // One request of the exchange (the first one or a redirection). Returns 0 or the error code;
    // the request line that went out is left in enviada.
    int enviar(const std::string& metodo, const std::string& url, const std::string& cuerpo,
               LineaPeticion& enviada) {
        // Each hop starts afresh, or values of a redirection answer could pass for those of the
        // final one. Without resetting tls_leido the TLS data of a new connection would not be
        // read. texto_error is left to RestRequest, since an error ends its loop.
        respuesta.clear();
        tipo_contenido.clear();
        texto_estado.clear();
        location.clear();
        codigo = 0;
        excedido = false;
        tls_leido = false;
        tls.clear();
        buffer_error[0] = '\0';

        const std::optional<PartesDireccion>& direccion = partes_de(url);
        if (!direccion) {
            return fallar(CURLE_URL_MALFORMAT, "Direcci\xF3n mal formada");
        }
        std::vector<std::string> lineas =
            lineas_propias(metodo, *direccion, ajustes.tipo_contenido, ajustes.agente,
                           cuerpo.size(), !metodo_sin_cuerpo(metodo));
        if (yo.OnBeforeHeaderSend) {
            yo.OnBeforeHeaderSend(metodo, lineas);
        }

        // From here on the handler's request line rules, not metodo: its method decides whether a
        // body goes out and its target is what is sent. url still decides which server is
        // contacted.
        const auto linea = lineas.empty() ? std::nullopt : leer_linea_peticion(lineas.front());
        if (!linea) {
            return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                          "La lista de cabeceras no tiene l\xEDnea de petici\xF3n");
        }
        // A break inside a line would split it into further header lines or end the header block
        // early.
        for (const auto& l : lineas) {
            if (l.find_first_of("\r\n") != std::string::npos) {
                return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                              "Una l\xEDnea de cabecera contiene un salto de l\xEDnea");
            }
        }
        const bool con_cuerpo = !metodo_sin_cuerpo(linea->metodo);
        const std::size_t enviados = con_cuerpo ? cuerpo.size() : 0;
        // The length must be that of the UTF-8 bytes: "ñ" is 1 byte in WIN1252 but 2 as sent, so a
        // handler that wrote 1 would be refused. For a method without body only "0" passes. The
        // texts are compared, so "05" does not match 5.
        if (const auto longitud = valor_cabecera(lineas, "Content-Length");
            longitud && *longitud != std::to_string(enviados)) {
            // A wrong length would desynchronise the connection for every later request.
            return fallar(CURLE_BAD_FUNCTION_ARGUMENT,
                          "Content-Length " + *longitud + " no coincide con los " +
                              std::to_string(enviados) + " bytes del cuerpo");
        }
        // Filled only after the checks; RestRequest reads it only when the transfer succeeded.
        enviada = *linea;

        std::unique_ptr<curl_slist, LiberarLista> cabeceras;
        for (const auto& c : cabeceras_para_curl(lineas)) {
            // libcurl copies the string. On failure it returns null and leaves the list as it was,
            // so the owner still frees it when the exception leaves.
            curl_slist* nueva = curl_slist_append(cabeceras.get(), c.c_str());
            if (nueva == nullptr) {
                throw std::bad_alloc();
            }
            // The head of the list changes only when it was empty.
            if (!cabeceras) {
                cabeceras.reset(nueva);
            }
        }

        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Any version text other than "HTTP/1.0" is sent as HTTP/1.1.
        curl_easy_setopt(
            curl, CURLOPT_HTTP_VERSION,
            linea->version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
        // The handle remembers the options of the request before, so both branches set the kind of
        // transfer anew. A PUT with a body runs as a POST transfer whose method word is replaced
        // by CURLOPT_CUSTOMREQUEST below.
        if (con_cuerpo) {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // Not copied by libcurl: cuerpo must outlive the transfer. The explicit size lets a
            // body contain null bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, cuerpo.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(cuerpo.size()));
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            // Without this libcurl would wait for the body whose length a HEAD answer may announce
            // but does not carry.
            curl_easy_setopt(curl, CURLOPT_NOBODY, linea->metodo == "HEAD" ? 1L : 0L);
        }
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, linea->metodo.c_str());
        curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, linea->destino.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras.get());

        ultimo_progreso = std::chrono::steady_clock::now();
        const auto inicio = ultimo_progreso;
        // Requests refused by the checks above are not counted.
        ++peticiones;
        const CURLcode rc = curl_easy_perform(curl);
        nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now() - inicio)
                     .count();
        // The handle outlives the list and the body and holds bare pointers to both, so these are
        // taken out before the memory goes. The connection is reported before rc is looked at, so
        // that failed transfers are covered too.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
        informar_conexion();

        if (rc == CURLE_OK) {
            return 0;
        }
        if (excedido || rc == CURLE_FILESIZE_EXCEEDED) {
            // Not kept, and its memory given back at once.
            std::string().swap(respuesta);
            return fallar(
                rc, "Respuesta de m\xE1s de " + std::to_string(ajustes.cuerpo_max) + " bytes");
        }
        // After other failures a partial respuesta and its codigo stay readable.
        return fallar(
            rc, describir_fallo(rc, buffer_error[0] != '\0' ? buffer_error : curl_easy_strerror(rc),
                                ajustes.tiempo_max));
    }
};

// Impl keeps a reference to this object and looks up the handlers when an event occurs, so they
// may be assigned after construction.
TSslHttpRest::TSslHttpRest(AjustesHttp ajustes)
    : impl_(std::make_unique<Impl>(*this, std::move(ajustes))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
TSslHttpRest::~TSslHttpRest() = default;

int TSslHttpRest::RestRequest(const std::string& metodo, const std::string& url, bool sincrono,
                              const std::string& cuerpo) {
    (void)sincrono;  // every request waits for its answer
    Impl& d = *impl_;
    // Cleared ahead of the address check, so that a call refused at once does not leave the
    // earlier answer in the accessors.
    d.respuesta.clear();
    d.tipo_contenido.clear();
    d.texto_estado.clear();
    d.texto_error.clear();
    d.codigo = 0;
    if (url.rfind("http", 0) != 0) {
        d.texto_error = "La direcci\xF3n no empieza por http";
        return -1;
    }

    // Converted once, as each hop starts from the same bytes. The length must be stored before
    // enviar runs, because handlers of OnBeforeHeaderSend read it. The message carries the text as
    // it was given.
    const std::string cuerpo_utf8 = win1252_a_utf8(cuerpo);
    d.longitud_cuerpo = cuerpo_utf8.size();
    d.avisar(kMensajeDiagnostico, metodo + " " + url + "\r\n" + cuerpo);

    std::string metodo_actual = metodo;
    std::string url_actual = url;
    int error = 0;
    // redirecciones counts the hops already followed. With a maximum of 5, six requests may go
    // out, and a redirection in the sixth answer is the error.
    for (int redirecciones = 0;; ++redirecciones) {
        LineaPeticion enviada;
        error = d.enviar(metodo_actual, url_actual, cuerpo_utf8, enviada);
        // A redirection status without a location is taken as the final answer.
        if (error != 0 || !es_redireccion(d.codigo) || d.location.empty()) {
            break;
        }
        if (redirecciones >= d.ajustes.redirecciones_max) {
            error = d.fallar(CURLE_TOO_MANY_REDIRECTS,
                             "Se alcanz\xF3 el m\xE1ximo de redirecciones (" +
                                 std::to_string(d.ajustes.redirecciones_max) + ")");
            break;
        }
        const auto siguiente = resolver_redireccion(url_actual, enviada.destino, d.location);
        if (!siguiente) {
            error = d.fallar(CURLE_URL_MALFORMAT, "Direcci\xF3n de redirecci\xF3n ilegible");
            break;
        }
        // The next request would carry the body and the header lines, credentials included: only
        // the server the address names may have them, and what another one answers is no answer.
        if (!mismo_origen(url_actual, *siguiente)) {
            error = d.fallar(CURLE_WEIRD_SERVER_REPLY,
                             "Redirecci\xF3n a otro servidor rechazada (" + *siguiente + ")");
            break;
        }
        // Starts from the method that really went out, so a change made by the handler carries
        // over. The body is passed again at each hop; enviar leaves it out when the method takes
        // none.
        metodo_actual = metodo_tras_redireccion(d.codigo, enviada.metodo);
        url_actual = *siguiente;
        d.avisar(kMensajeDiagnostico,
                 "Redirigido (" + std::to_string(d.codigo) + ") a " + url_actual);
    }

    // Each way out of the loop leads here. error tells of the transfer only: a 404 answer that
    // arrived whole gives 0.
    if (OnRequestDone) {
        OnRequestDone(tipo_de(metodo), error);
    }
    // After an error only 200 and 201 are turned into -1; a refused redirection with status 302
    // still returns 302, and a request that got no answer returns 0.
    if (error == 0) {
        return d.codigo;
    }
    // A status that came with a failed transfer is not a usable answer.
    return d.codigo == 200 || d.codigo == 201 ? -1 : d.codigo;
}

std::size_t TSslHttpRest::longitud_cuerpo() const {
    return impl_->longitud_cuerpo;
}
// Refers to the client's own buffer, which the next request empties.
const std::string& TSslHttpRest::respuesta() const {
    return impl_->respuesta;
}
std::string TSslHttpRest::tomar_respuesta() {
    std::string r = std::move(impl_->respuesta);
    // A moved-from string has no guaranteed content; clearing it makes sure that respuesta() is
    // empty afterwards.
    impl_->respuesta.clear();
    return r;
}
const std::string& TSslHttpRest::tipo_contenido_respuesta() const {
    return impl_->tipo_contenido;
}
int TSslHttpRest::codigo_estado() const {
    return impl_->codigo;
}
const std::string& TSslHttpRest::texto_estado() const {
    return impl_->texto_estado;
}
const std::string& TSslHttpRest::texto_error() const {
    return impl_->texto_error;
}
long TSslHttpRest::peticiones() const {
    return impl_->peticiones;
}
std::int64_t TSslHttpRest::nanos_en_peticiones() const {
    return impl_->nanos;
}

}  // namespace fe
