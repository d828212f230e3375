#pragma once

// Shared plumbing of the layer over the Firebird client library; not part of the layer's API.

#include <firebird/Interface.h>

#include <optional>
#include <string>
#include <vector>

#include "services/db/error.h"

namespace fe::db::fb {

// WIN1252 in the client library's character set numbering; the connection's code page.
constexpr unsigned kWin1252 = 53;
// Longest VARYING value a message can carry.
constexpr unsigned kMaxVarchar = 32765;

Firebird::IMaster* maestro();
Firebird::IUtil* util();

// The category of one Firebird status code (isc_...); sentencia when it names none.
TipoError tipo_de_codigo(long codigo);

// Every code (isc_...) of a status vector, in order.
std::vector<long> codigos(Firebird::IStatus* estado);

// An Error with the first code of the status: a sentence of the program saying what failed, ": "
// and the library's own message text. When tipo is given it wins over the category of the code
// (an attach that fails is a connection error whatever its code says).
Error error_de(Firebird::IStatus* estado, const std::string& que_fallo,
               std::optional<TipoError> tipo = std::nullopt);
[[noreturn]] void lanzar(const Firebird::FbException& e, const std::string& que_fallo,
                         std::optional<TipoError> tipo = std::nullopt);

}  // namespace fe::db::fb

namespace fe::db::fb {

// What an operation inside one transaction needs from its connection.
struct Contexto {
    Firebird::ThrowStatusWrapper& estado;
    Firebird::IAttachment* adjunto;
    Firebird::ITransaction* transaccion;
    long& viajes;
};

}  // namespace fe::db::fb
