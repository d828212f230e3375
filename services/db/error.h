#pragma once

#include <stdexcept>
#include <string>

namespace fe::db {

enum class TipoError {
    conexion,     // could not attach, or the connection was lost
    sentencia,    // the statement was refused (syntax, unknown column, no right)
    conversion,   // a value could not be converted (e.g. text to integer)
    restriccion,  // a constraint refused the write
    bloqueo,      // another transaction holds the row (lock conflict, update conflict, time-out)
    uso,          // the program used the layer wrongly (no such column, closed result)
    otro,
};

// Errors of the database layer are Spanish sentences. An error of the client library says what
// failed and then gives the library's own message text, so the standard error box shows what the
// database said.
class Error : public std::runtime_error {
public:
    Error(TipoError tipo, const std::string& mensaje, long codigo = 0)
        : std::runtime_error(mensaje), tipo_(tipo), codigo_(codigo) {}
    TipoError tipo() const { return tipo_; }
    // The first Firebird status code (isc_...), 0 when the error is the layer's own.
    long codigo() const { return codigo_; }

private:
    TipoError tipo_;
    long codigo_;
};

}  // namespace fe::db
