#pragma once

// The inside of a Conexion, shared by the files of this layer only.

#include <map>
#include <memory>
#include <string>

#include "services/db/conexion.h"
#include "services/db/enlace.h"

namespace fe::db {

struct Conexion::Impl {
    std::map<std::string, std::string> parametros;  // names in lower case
    EstadoConexion estado = EstadoConexion::cerrada;
    std::unique_ptr<fb::Enlace> enlace;  // while open
    // Counts the attachments dropped, so that a held transaction knows when its own is gone.
    unsigned long generacion = 0;
    // While a LecturasAgrupadas lives: queries share one read transaction.
    bool agrupar_lecturas = false;

    // The open attachment; a closed connection connects first, as the ERP's datasets do.
    fb::Enlace& abierto(Conexion& c) {
        if (!enlace) {
            c.conectar();
        }
        return *enlace;
    }
};

}  // namespace fe::db
