#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
// write), committed when it completes and rolled back when it fails, except the queries that a
// caller groups into the shared read transaction.
class Enlace {
public:
    // Attaches; throws Error(conexion) with the library's text when it cannot.
    Enlace(const std::string& base, const std::string& usuario, const std::string& clave);
    ~Enlace();  // detaches; never throws
    Enlace(const Enlace&) = delete;
    Enlace& operator=(const Enlace&) = delete;

    long ejecutar(std::string_view sql, const Parametros& parametros);
    // The rows of a query, and the description of its columns that its statement keeps. With
    // agrupada, a query that does not write runs in the shared read transaction (started on its
    // first use) instead of one of its own.
    void consultar(std::string_view sql, const Parametros& parametros,
                   std::shared_ptr<const Descripcion>& descripcion, Filas& filas,
                   bool agrupada = false);
    // Commits the shared read transaction, if one was started; never throws (it wrote nothing,
    // so a commit that fails is rolled back and nothing is lost).
    void terminar_lectura() noexcept;

    // A read-write read-committed transaction that its caller keeps across statements (a row
    // lock held while a provider answers). With espera_segundos empty a conflict fails at once;
    // otherwise a locked row is waited for that long. The attachment rolls back the ones still
    // open when it is detached.
    Firebird::ITransaction* iniciar(std::optional<unsigned> espera_segundos);
    long ejecutar(Firebird::ITransaction* tra, std::string_view sql, const Parametros& parametros);
    void consultar(Firebird::ITransaction* tra, std::string_view sql, const Parametros& parametros,
                   std::shared_ptr<const Descripcion>& descripcion, Filas& filas);
    // Ends a transaction of iniciar: committed (throws on failure, the transaction then stays
    // open) or rolled back (never throws).
    void confirmar(Firebird::ITransaction* tra);
    void deshacer(Firebird::ITransaction* tra) noexcept;

    long viajes() const { return viajes_; }
    // Nanoseconds spent inside ejecutar and consultar since the attachment was made.
    std::int64_t nanos() const { return nanos_; }

private:
    struct Sentencia;
    class Transaccion;

    void consultar(bool lectura, std::string_view sql, const Parametros& parametros,
                   std::shared_ptr<const Descripcion>& descripcion, Filas& filas);

    // The prepared statement for this text, prepared on first use only.
    Sentencia& preparar(Firebird::ITransaction* tra, std::string_view sql);
    long ejecutar_en(Firebird::ITransaction* tra, std::string_view sql,
                     const Parametros& parametros);
    void consultar_en(Firebird::ITransaction* tra, std::string_view sql,
                      const Parametros& parametros, std::shared_ptr<const Descripcion>& descripcion,
                      Filas& filas);

    Firebird::ThrowStatusWrapper estado_;
    Firebird::IAttachment* adjunto_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Sentencia>> sentencias_;
    std::vector<Firebird::ITransaction*> abiertas_;  // those of iniciar not ended yet
    Firebird::ITransaction* lectura_ = nullptr;      // the shared read transaction, while open
    long viajes_ = 0;
    std::int64_t nanos_ = 0;
};

}  // namespace fe::db::fb
