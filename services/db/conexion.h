#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/db/valor.h"

namespace fe::db {

class ResultSet;

enum class EstadoConexion { cerrada, conectando, abierta };

// A connection to one Firebird database through the client library's OO API.
// Settings: SQL dialect 3, character set WIN1252, read-committed record-version transactions that
// wait on locks; every statement runs in its own transaction, committed when it completes, except
// the reads grouped by a LecturasAgrupadas.
// "Database" is a local path (embedded engine) or host:path (server).
class Conexion {
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Parameters "Database", "User_Name", "password"; names match without regard to case.
    void parametro(std::string_view nombre, std::string valor);
    std::string parametro(std::string_view nombre) const;

    void conectar();     // throws Error; a connected connection is disconnected first
    void desconectar();  // never throws
    EstadoConexion estado() const;
    bool conectada() const { return estado() == EstadoConexion::abierta; }

    // A statement that returns no rows; the number of rows it changed. Like every statement (and
    // ResultSet::abrir), on a closed connection it connects first with the parameters, as the
    // ERP's datasets do. Each text is prepared once per connection and then reused.
    long ejecutar(std::string_view sql, const Parametros& parametros = {});

    // Calls into the database since the connection was made, one for each: transaction start,
    // prepare (first use of a text only), execute or cursor open, rows-affected request, fetch
    // call (one per row plus the end; over a server the client library brings rows in batches,
    // so there this is an upper bound), blob open or create, blob segment read or written, blob
    // close, commit. A one-row query is 6 the first time and 5 after. For benchmarks.
    long viajes() const;
    // Nanoseconds spent inside those calls since the connection was made, measured around each
    // statement (ejecutar, ResultSet::abrir, escribir_blob). For benchmarks.
    std::int64_t nanos_en_base() const;

private:
    friend class ResultSet;
    friend class Transaccion;
    friend class LecturasAgrupadas;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fe::db
