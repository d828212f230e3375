/*
 * Runs statements in one transaction held by the caller. Each use goes through Impl, which gives
 * the attachment only while the transaction is open and the connection is still on the one where
 * it began; otherwise ejecutar, abrir and confirmar throw, while deshacer leaves the database
 * alone.
 */
#include "services/db/transaccion.h"

#include <algorithm>

#include "services/db/conexion.h"
#include "services/db/conexion_impl.h"
#include "services/db/error.h"
#include "services/db/resultset.h"

namespace fe::db {

struct Transaccion::Impl {
    Conexion& conexion;
    unsigned long generacion = 0;
    Firebird::ITransaction* tra = nullptr;

    // The attachment the transaction was started on, while it is still the connection's.
    fb::Enlace* enlace() const {
        Conexion::Impl& c = *conexion.impl_;
        // A connection may have an enlace again after reconnecting; a different generacion shows
        // that tra belongs to an earlier one.
        if (tra == nullptr || !c.enlace || c.generacion != generacion) {
            return nullptr;
        }
        return c.enlace.get();
    }

    fb::Enlace& vigente() const {
        fb::Enlace* e = enlace();
        if (e == nullptr) {
            throw Error(tra == nullptr ? TipoError::uso : TipoError::conexion,
                        tra == nullptr ? "La transacci\xF3n ya termin\xF3"
                                       : "Se cerr\xF3 la conexi\xF3n de la transacci\xF3n");
        }
        return *e;
    }
};

Transaccion::Transaccion(Conexion& conexion, std::optional<std::chrono::seconds> espera)
    : impl_(std::make_unique<Impl>(Impl{conexion})) {
    fb::Enlace& enlace = conexion.impl_->abierto(conexion);
    // Read after abierto, which may connect and so set the attachment tra will belong to.
    impl_->generacion = conexion.impl_->generacion;
    std::optional<unsigned> segundos;
    if (espera) {
        // The engine counts whole seconds, and 0 would mean waiting without limit.
        segundos = static_cast<unsigned>(std::max<long long>(1, espera->count()));
    }
    impl_->tra = enlace.iniciar(segundos);
}

Transaccion::~Transaccion() {
    deshacer();
}

long Transaccion::ejecutar(std::string_view sql, const Parametros& parametros) {
    return impl_->vigente().ejecutar(impl_->tra, sql, parametros);
}

void Transaccion::abrir(ResultSet& destino, std::string_view sql, const Parametros& parametros) {
    destino.cerrar();
    impl_->vigente().consultar(impl_->tra, sql, parametros, destino.descripcion_, destino.filas_);
    destino.pos_ = 0;
    destino.activo_ = true;
}

void Transaccion::confirmar() {
    impl_->vigente().confirmar(impl_->tra);
    // Reached only when the commit succeeded; after a throw tra is kept, so the caller can still
    // roll back.
    impl_->tra = nullptr;
}

void Transaccion::deshacer() noexcept {
    if (fb::Enlace* e = impl_->enlace()) {
        e->deshacer(impl_->tra);
    }
    // Cleared even when the attachment is gone, so a second call does nothing.
    impl_->tra = nullptr;
}

bool Transaccion::activa() const {
    return impl_->enlace() != nullptr;
}

}  // namespace fe::db
