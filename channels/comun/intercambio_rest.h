#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "http/clientes_http.h"
#include "services/dm.h"

namespace fe {

// A provider's answer to one request.
struct Respuesta {
    int estado = 0;     // the HTTP status, or a value that is neither 200 nor 201 (0, -1)
    std::string texto;  // the answer body turned from UTF-8 into the code page, so that key
                        // positions count characters
    std::string fallo;  // for a transfer that failed (no connection, certificate refused,
                        // time-out, answer too large, redirections): the client's text naming the
                        // cause; empty when an answer came
    bool aceptada() const { return estado == 200 || estado == 201; }
};

// The most of an answer a message quotes: 64 KiB, as the request log keeps.
inline constexpr std::size_t kMaximoCita = 64 * 1024;

// An answer as a message quotes it: whole up to kMaximoCita characters; a longer one is cut there
// and followed by " <se omitieron N caracteres>", so that a huge answer neither floods the status
// line and the message log nor is copied whole on its way there.
std::string cita(std::string_view respuesta);

// The exchange of one invoice with a REST provider. Each call posts its body, appends its entry
// (credentials masked, the exchange's secrets hidden) to INSTALL "\Facturacion\LOGREST.TXT"
// before the answer is read, and
// returns the answer; each message goes through mensaje_FE with the invoice's secrets hidden,
// since a provider may echo a credential in the answer a message quotes.
class IntercambioRest {
public:
    // secretos: the credentials of this exchange (a password, a token), which no message shows.
    IntercambioRest(ClientesHttp& clientes, Tfdm& fdm, std::vector<std::string> secretos = {});

    Respuesta llamar(TSslHttpRest& cliente, const std::string& url,
                     const std::string& primera_linea, const std::string& cuerpo);

    // A credential learned during the exchange (the sign-in token).
    void agregar_secreto(std::string secreto) { secretos_.push_back(std::move(secreto)); }

    void mensaje(const std::string& texto) const;

    // The text with the exchange's secrets hidden, for an answer written to a file.
    std::string ocultar(std::string texto) const;

    ClientesHttp& clientes() { return clientes_; }

private:
    ClientesHttp& clientes_;
    Tfdm& fdm_;
    std::string instalacion_;
    std::vector<std::string> secretos_;
};

}  // namespace fe
