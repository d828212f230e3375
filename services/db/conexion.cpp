/*
 * Keeps the connection's parameters, opens and drops the attachment built from them, and passes
 * statements on to it. A change of parameter reaches the database at the next conectar(), since
 * the open attachment was made with the earlier values.
 */
#include "services/db/conexion.h"

#include "services/db/conexion_impl.h"
#include "services/text/sin_caso.h"

namespace fe::db {

Conexion::Conexion() : impl_(std::make_unique<Impl>()) {}

Conexion::~Conexion() {
    desconectar();
}

void Conexion::parametro(std::string_view nombre, std::string valor) {
    impl_->parametros[minusculas_ascii(nombre)] = std::move(valor);
}

std::string Conexion::parametro(std::string_view nombre) const {
    auto it = impl_->parametros.find(minusculas_ascii(nombre));
    return it == impl_->parametros.end() ? std::string() : it->second;
}

void Conexion::conectar() {
    desconectar();
    impl_->estado = EstadoConexion::conectando;
    try {
        impl_->enlace = std::make_unique<fb::Enlace>(parametro("Database"), parametro("User_Name"),
                                                     parametro("password"));
    } catch (...) {
        // Without this a failed attempt would leave the state at conectando; the caller still gets
        // the exception.
        impl_->estado = EstadoConexion::cerrada;
        throw;
    }
    impl_->estado = EstadoConexion::abierta;
}

void Conexion::desconectar() {
    // Counts only real drops, so disconnecting when already closed does not make a held
    // transaction believe it lost its attachment.
    if (impl_->enlace) {
        ++impl_->generacion;
    }
    impl_->enlace.reset();
    impl_->estado = EstadoConexion::cerrada;
}

EstadoConexion Conexion::estado() const {
    return impl_->estado;
}

long Conexion::ejecutar(std::string_view sql, const Parametros& parametros) {
    return impl_->abierto(*this).ejecutar(sql, parametros);
}

// The counter lives in the attachment, so it reads 0 while closed and a reconnection loses the
// earlier count.
long Conexion::viajes() const {
    return impl_->enlace ? impl_->enlace->viajes() : 0;
}

std::int64_t Conexion::nanos_en_base() const {
    return impl_->enlace ? impl_->enlace->nanos() : 0;
}

}  // namespace fe::db
