/*
 * Sets the connection's grouping flag and restores the earlier value on destruction; with nested
 * objects, only the outermost one ends the shared read.
 */
#include "services/db/lecturas_agrupadas.h"

#include "services/db/conexion_impl.h"

namespace fe::db {

LecturasAgrupadas::LecturasAgrupadas(Conexion& conexion)
    : conexion_(conexion), antes_(conexion.impl_->agrupar_lecturas) {
    conexion.impl_->agrupar_lecturas = true;
}

LecturasAgrupadas::~LecturasAgrupadas() {
    Conexion::Impl& c = *conexion_.impl_;
    c.agrupar_lecturas = antes_;
    if (!antes_ && c.enlace) {
        c.enlace->terminar_lectura();
    }
}

}  // namespace fe::db
