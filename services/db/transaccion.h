#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "services/db/valor.h"

namespace fe::db {

class Conexion;
class ResultSet;

// A read-write, read-committed transaction that the caller holds across several statements, such
// as a row lock kept while a provider answers. Statements of the connection itself keep running
// in their own transactions meanwhile. Rolled back when destroyed unconfirmed; when the
// connection is disconnected first, the attachment has already rolled it back and any further
// use throws Error(conexion).
class Transaccion {
public:
    // espera: how long a statement waits for a row another transaction holds; nullopt fails at
    // once with a conflict (TipoError::bloqueo). Connects a closed connection first.
    Transaccion(Conexion& conexion, std::optional<std::chrono::seconds> espera);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // A failed statement leaves the transaction open and usable (its own changes are undone).
    long ejecutar(std::string_view sql, const Parametros& parametros = {});
    void abrir(ResultSet& destino, std::string_view sql, const Parametros& parametros = {});

    // Commits (the locks are released); throws on failure, the transaction then stays open.
    void confirmar();
    // Rolls back; never throws. Does nothing when it has ended already.
    void deshacer() noexcept;
    bool activa() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fe::db
