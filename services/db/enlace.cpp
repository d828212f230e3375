#include "services/db/enlace.h"

#include <iberror.h>

#include <algorithm>
#include <chrono>

#include "services/db/mensaje_entrada.h"

namespace fe::db::fb {
namespace {

using Firebird::FbException;
using Firebird::IStatus;

// Read committed, record version, wait. Queries run read-only: a read-write transaction costs a
// write of the transaction pages at its commit, a synchronous disk write on a database with
// forced writes (about 4 ms here against 25 us for the whole read-only query).
const unsigned char kTpbEscritura[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_wait};
const unsigned char kTpbLectura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_wait};

// Runs a cleanup call whose failure must not hide the error being handled.
template <typename F>
bool sin_fallar(F f) {
    IStatus* s = maestro()->getStatus();
    Firebird::CheckStatusWrapper estado(s);
    f(&estado);
    bool bien = !(estado.getState() & IStatus::STATE_ERRORS);
    s->dispose();
    return bien;
}

// A query that writes (a selectable procedure that updates a table) is refused in a read-only
// transaction before it changes anything; it is then run again in a read-write one.
bool es_solo_lectura(const FbException& e) {
    std::vector<long> c = codigos(e.getStatus());
    return std::find(c.begin(), c.end(), isc_read_only_trans) != c.end();
}

const char* const kFalloSentencia = "Fall\xF3 una sentencia en la base de datos";

// Pages of the engine's cache for a database this process opens itself (embedded engine). The
// engine's default (2048 pages, 16 MiB with the ERP's 8 KiB pages) sits in this process and fills
// as a long run walks new invoices, though each invoice reads a few dozen pages once; the system's
// file cache serves a page read again in microseconds. 256 pages (2 MiB) hold the indexes and the
// configuration tables the run keeps using: a run of 10 000 invoices was as fast as with 512. The
// embedded engine sizes the cache from its configuration entry, passed with the attachment
// (isc_dpb_num_buffers alone leaves it at the default). A server keeps its own cache for every
// user: nothing is sent there, where the first attachment would impose it on the others.
constexpr int kPaginasCache = 256;

// A database name the server part of which is given ("host:/path", "host/port:path",
// "inet://...", "\\\\host\\path") is opened by a server; a plain path by this process.
bool es_local(const std::string& base) {
    if (base.rfind("\\\\", 0) == 0) {
        return false;
    }
    const std::size_t dos_puntos = base.find(':');
    // "C:\\..." is a Windows drive, not a host.
    return dos_puntos == std::string::npos || dos_puntos == 1;
}

bool es_consulta(unsigned tipo) {
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

// Adds the time of one operation to the attachment's total (two clock reads per statement).
class Cronometro {
public:
    explicit Cronometro(std::int64_t& total)
        : total_(total), inicio_(std::chrono::steady_clock::now()) {}
    ~Cronometro() {
        total_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - inicio_)
                      .count();
    }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

private:
    std::int64_t& total_;
    std::chrono::steady_clock::time_point inicio_;
};

}  // namespace

struct Enlace::Sentencia {
    Firebird::IStatement* sentencia = nullptr;
    Firebird::IMessageMetadata* salida = nullptr;  // null when the statement returns nothing
    unsigned tipo = 0;
    bool escribe = false;  // a query that needs a read-write transaction
    std::shared_ptr<const Descripcion> descripcion;
    std::vector<Disposicion> disposicion;
    std::vector<unsigned char> mensaje;

    ~Sentencia() {
        if (salida != nullptr) {
            salida->release();
        }
        if (sentencia != nullptr &&
            !sin_fallar([this](Firebird::CheckStatusWrapper* s) { sentencia->free(s); })) {
            sentencia->release();
        }
    }
};

// The transaction of one operation: committed by confirmar(), rolled back otherwise.
class Enlace::Transaccion {
public:
    Transaccion(Enlace& e, bool lectura) : enlace_(e) {
        ++e.viajes_;
        tra_ = lectura
                   ? e.adjunto_->startTransaction(&e.estado_, sizeof kTpbLectura, kTpbLectura)
                   : e.adjunto_->startTransaction(&e.estado_, sizeof kTpbEscritura, kTpbEscritura);
    }
    ~Transaccion() {
        if (tra_ != nullptr &&
            !sin_fallar([this](Firebird::CheckStatusWrapper* s) { tra_->rollback(s); })) {
            tra_->release();
        }
    }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    Firebird::ITransaction* get() const { return tra_; }

    void confirmar() {
        ++enlace_.viajes_;
        tra_->commit(&enlace_.estado_);
        tra_ = nullptr;
    }

private:
    Enlace& enlace_;
    Firebird::ITransaction* tra_ = nullptr;
};

Enlace::Enlace(const std::string& base, const std::string& usuario, const std::string& clave)
    : estado_(maestro()->getStatus()) {
    Firebird::IXpbBuilder* dpb = nullptr;
    Firebird::IProvider* proveedor = nullptr;
    try {
        dpb = util()->getXpbBuilder(&estado_, Firebird::IXpbBuilder::DPB, nullptr, 0);
        if (!usuario.empty()) {
            dpb->insertString(&estado_, isc_dpb_user_name, usuario.c_str());
        }
        if (!clave.empty()) {
            dpb->insertString(&estado_, isc_dpb_password, clave.c_str());
        }
        dpb->insertString(&estado_, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(&estado_, isc_dpb_sql_dialect, 3);
        if (es_local(base)) {
            const std::string cache = "DefaultDbCachePages = " + std::to_string(kPaginasCache);
            dpb->insertString(&estado_, isc_dpb_config, cache.c_str());
        }
        proveedor = maestro()->getDispatcher();
        adjunto_ = proveedor->attachDatabase(&estado_, base.c_str(), dpb->getBufferLength(&estado_),
                                             dpb->getBuffer(&estado_));
    } catch (const FbException& e) {
        if (proveedor != nullptr) {
            proveedor->release();
        }
        if (dpb != nullptr) {
            dpb->dispose();
        }
        estado_.dispose();
        lanzar(e, "No se pudo conectar a la base de datos " + base, TipoError::conexion);
    }
    proveedor->release();
    dpb->dispose();
}

Enlace::~Enlace() {
    // A transaction still held would keep the detach from happening.
    while (!abiertas_.empty()) {
        deshacer(abiertas_.back());
    }
    sentencias_.clear();
    if (adjunto_ != nullptr &&
        !sin_fallar([this](Firebird::CheckStatusWrapper* s) { adjunto_->detach(s); })) {
        adjunto_->release();
    }
    estado_.dispose();
}

Enlace::Sentencia& Enlace::preparar(Firebird::ITransaction* tra, std::string_view sql) {
    std::string texto(sql);
    auto it = sentencias_.find(texto);
    if (it != sentencias_.end()) {
        return *it->second;
    }
    auto s = std::make_unique<Sentencia>();
    ++viajes_;
    s->sentencia = adjunto_->prepare(&estado_, tra, 0, texto.c_str(), SQL_DIALECT_V6,
                                     Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    s->tipo = s->sentencia->getType(&estado_);
    Firebird::IMessageMetadata* salida = s->sentencia->getOutputMetadata(&estado_);
    if (salida->getCount(&estado_) == 0) {
        salida->release();
    } else {
        s->salida = salida;
        std::vector<Columna> columnas;
        describir(estado_, salida, columnas, s->disposicion);
        s->descripcion = std::make_shared<const Descripcion>(std::move(columnas));
        s->mensaje.assign(salida->getMessageLength(&estado_), 0);
    }
    return *sentencias_.emplace(std::move(texto), std::move(s)).first->second;
}

long Enlace::ejecutar(std::string_view sql, const Parametros& parametros) {
    Cronometro cronometro(nanos_);
    try {
        Transaccion tra(*this, false);
        const long filas = ejecutar_en(tra.get(), sql, parametros);
        tra.confirmar();
        return filas;
    } catch (const FbException& e) {
        lanzar(e, kFalloSentencia);
    }
}

long Enlace::ejecutar_en(Firebird::ITransaction* tra, std::string_view sql,
                         const Parametros& parametros) {
    Sentencia& s = preparar(tra, sql);
    if (es_consulta(s.tipo)) {
        throw Error(TipoError::uso, "La sentencia devuelve filas: debe abrirse como consulta");
    }
    Contexto c{estado_, adjunto_, tra, viajes_};
    MensajeEntrada entrada(c, parametros);
    ++viajes_;
    s.sentencia->execute(&estado_, tra, entrada.metadatos(), entrada.datos(), s.salida,
                         s.salida != nullptr ? s.mensaje.data() : nullptr);
    ++viajes_;
    return static_cast<long>(s.sentencia->getAffectedRecords(&estado_));
}

void Enlace::consultar(std::string_view sql, const Parametros& parametros,
                       std::shared_ptr<const Descripcion>& descripcion, Filas& filas,
                       bool agrupada) {
    Cronometro cronometro(nanos_);
    try {
        auto it = sentencias_.find(std::string(sql));
        bool lectura = it == sentencias_.end() || !it->second->escribe;
        try {
            if (lectura && agrupada) {
                if (lectura_ == nullptr) {
                    ++viajes_;
                    lectura_ =
                        adjunto_->startTransaction(&estado_, sizeof kTpbLectura, kTpbLectura);
                    abiertas_.push_back(lectura_);
                }
                // A failed statement leaves the transaction usable: only its own work is undone.
                consultar_en(lectura_, sql, parametros, descripcion, filas);
                return;
            }
            consultar(lectura, sql, parametros, descripcion, filas);
        } catch (const FbException& e) {
            if (!lectura || !es_solo_lectura(e)) {
                throw;
            }
            if (auto s = sentencias_.find(std::string(sql)); s != sentencias_.end()) {
                s->second->escribe = true;
            }
            consultar(false, sql, parametros, descripcion, filas);
        }
    } catch (const FbException& e) {
        lanzar(e, kFalloSentencia);
    }
}

void Enlace::consultar(bool lectura, std::string_view sql, const Parametros& parametros,
                       std::shared_ptr<const Descripcion>& descripcion, Filas& filas) {
    Transaccion tra(*this, lectura);
    consultar_en(tra.get(), sql, parametros, descripcion, filas);
    tra.confirmar();
}

void Enlace::consultar_en(Firebird::ITransaction* tra, std::string_view sql,
                          const Parametros& parametros,
                          std::shared_ptr<const Descripcion>& descripcion, Filas& filas) {
    Sentencia& s = preparar(tra, sql);
    Contexto c{estado_, adjunto_, tra, viajes_};
    MensajeEntrada entrada(c, parametros);
    Filas leidas(s.disposicion.size());
    if (es_consulta(s.tipo)) {
        ++viajes_;
        Firebird::IResultSet* cursor = s.sentencia->openCursor(&estado_, tra, entrada.metadatos(),
                                                               entrada.datos(), s.salida, 0);
        try {
            for (;;) {
                ++viajes_;
                if (cursor->fetchNext(&estado_, s.mensaje.data()) != IStatus::RESULT_OK) {
                    break;
                }
                leer_fila(c, s.disposicion, s.mensaje.data(), leidas);
            }
            cursor->close(&estado_);
        } catch (...) {
            if (!sin_fallar([cursor](Firebird::CheckStatusWrapper* st) { cursor->close(st); })) {
                cursor->release();
            }
            throw;
        }
    } else if (s.salida != nullptr) {
        // EXECUTE PROCEDURE with outputs: its one row.
        ++viajes_;
        s.sentencia->execute(&estado_, tra, entrada.metadatos(), entrada.datos(), s.salida,
                             s.mensaje.data());
        leer_fila(c, s.disposicion, s.mensaje.data(), leidas);
    } else {
        throw Error(TipoError::uso, "La sentencia no devuelve filas");
    }
    descripcion = s.descripcion;
    filas = std::move(leidas);
}

Firebird::ITransaction* Enlace::iniciar(std::optional<unsigned> espera_segundos) {
    Firebird::IXpbBuilder* tpb = nullptr;
    try {
        // The builder writes the version byte itself.
        tpb = util()->getXpbBuilder(&estado_, Firebird::IXpbBuilder::TPB, nullptr, 0);
        for (unsigned char etiqueta :
             {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version}) {
            tpb->insertTag(&estado_, etiqueta);
        }
        if (espera_segundos) {
            tpb->insertTag(&estado_, isc_tpb_wait);
            tpb->insertInt(&estado_, isc_tpb_lock_timeout, static_cast<int>(*espera_segundos));
        } else {
            tpb->insertTag(&estado_, isc_tpb_nowait);
        }
        ++viajes_;
        Firebird::ITransaction* tra = adjunto_->startTransaction(
            &estado_, tpb->getBufferLength(&estado_), tpb->getBuffer(&estado_));
        tpb->dispose();
        abiertas_.push_back(tra);
        return tra;
    } catch (const FbException& e) {
        if (tpb != nullptr) {
            tpb->dispose();
        }
        lanzar(e, "No se pudo iniciar una transacci\xF3n");
    }
}

long Enlace::ejecutar(Firebird::ITransaction* tra, std::string_view sql,
                      const Parametros& parametros) {
    Cronometro cronometro(nanos_);
    try {
        return ejecutar_en(tra, sql, parametros);
    } catch (const FbException& e) {
        lanzar(e, kFalloSentencia);
    }
}

void Enlace::consultar(Firebird::ITransaction* tra, std::string_view sql,
                       const Parametros& parametros,
                       std::shared_ptr<const Descripcion>& descripcion, Filas& filas) {
    Cronometro cronometro(nanos_);
    try {
        consultar_en(tra, sql, parametros, descripcion, filas);
    } catch (const FbException& e) {
        lanzar(e, kFalloSentencia);
    }
}

void Enlace::confirmar(Firebird::ITransaction* tra) {
    try {
        ++viajes_;
        tra->commit(&estado_);
    } catch (const FbException& e) {
        lanzar(e, "No se pudo confirmar la transacci\xF3n");
    }
    // commit releases the object on success.
    abiertas_.erase(std::remove(abiertas_.begin(), abiertas_.end(), tra), abiertas_.end());
}

void Enlace::terminar_lectura() noexcept {
    Firebird::ITransaction* tra = lectura_;
    if (tra == nullptr) {
        return;
    }
    lectura_ = nullptr;
    abiertas_.erase(std::remove(abiertas_.begin(), abiertas_.end(), tra), abiertas_.end());
    ++viajes_;
    if (!sin_fallar([tra](Firebird::CheckStatusWrapper* s) { tra->commit(s); })) {
        abiertas_.push_back(tra);
        deshacer(tra);
    }
}

void Enlace::deshacer(Firebird::ITransaction* tra) noexcept {
    if (tra == lectura_) {
        lectura_ = nullptr;
    }
    abiertas_.erase(std::remove(abiertas_.begin(), abiertas_.end(), tra), abiertas_.end());
    ++viajes_;
    if (!sin_fallar([tra](Firebird::CheckStatusWrapper* s) { tra->rollback(s); })) {
        tra->release();
    }
}

}  // namespace fe::db::fb
