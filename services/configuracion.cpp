/*
 * Loads the CONFIGURACION rows through the company connection and looks values up among them by a
 * three-part key, so cargar() has to run before valor().
 */
#include "services/configuracion.h"

#include "services/db/error.h"
#include "services/ui.h"

namespace fe {

Configuracion::Configuracion(db::Conexion& compania, Ui& ui) : compania_(compania), ui_(ui) {}

void Configuracion::cargar() {
    filas_.abrir(compania_, "SELECT * FROM CONFIGURACION");
    filas_.ultimo();
}

std::string Configuracion::valor(const std::string& modulo, const std::string& categoria,
                                 const std::string& propiedad) {
    if (!filas_.activo()) {
        throw db::Error(db::TipoError::uso,
                        "Configuracion: la configuraci\xF3n no est\xE1 cargada");
    }
    // All three columns must match together, since the same property name may stand under another
    // module or category; a missing row is shown to the user and does not throw.
    if (!filas_.locate({{"CONF_MODULO", modulo},
                        {"CONF_CATEGORIA", categoria},
                        {"CONF_PROPIEDAD", propiedad}})) {
        ui_.error_box("No se encontr\xF3 la configuraci\xF3n " + propiedad);
        return "";
    }
    return filas_.campo("CONF_VALOR").texto();
}

}  // namespace fe
