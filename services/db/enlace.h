#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/db/fb.h"
#include "services/db/lectura.h"
#include "services/db/resultset.h"

namespace fe::db::fb {

// One attachment to a database and the statements prepared on it. Every operation runs in its
// own transaction (read committed, record version, wait; read-only for queries that do not
// write), committed when it completes and rolled back when it fails.
class Enlace {
public:
    // Attaches; throws Error(conexion) with the library's text when it cannot.
    Enlace(const std::string& base, const std::string& usuario, const std::string& clave);
    ~Enlace();  // detaches; never throws
    Enlace(const Enlace&) = delete;
    Enlace& operator=(const Enlace&) = delete;

    long ejecutar(std::string_view sql, const Parametros& parametros);
    // The rows of a query, and the description of its columns that its statement keeps.
    void consultar(std::string_view sql, const Parametros& parametros,
                   std::shared_ptr<const Descripcion>& descripcion,
                   std::vector<std::vector<Valor>>& filas);

    long viajes() const { return viajes_; }
    // Nanoseconds spent inside ejecutar and consultar since the attachment was made.
    std::int64_t nanos() const { return nanos_; }

private:
    struct Sentencia;
    class Transaccion;

    void consultar(bool lectura, std::string_view sql, const Parametros& parametros,
                   std::shared_ptr<const Descripcion>& descripcion,
                   std::vector<std::vector<Valor>>& filas);

    // The prepared statement for this text, prepared on first use only.
    Sentencia& preparar(Firebird::ITransaction* tra, std::string_view sql);

    Firebird::ThrowStatusWrapper estado_;
    Firebird::IAttachment* adjunto_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Sentencia>> sentencias_;
    long viajes_ = 0;
    std::int64_t nanos_ = 0;
};

}  // namespace fe::db::fb
