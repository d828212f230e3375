#pragma once

#include <string>

#include "services/db/conexion.h"
#include "services/db/resultset.h"

namespace fe {

class Ui;

// The company's CONFIGURACION table, held in memory from one load to the next: a switch changed in
// the ERP is seen after the next sign-in.
class Configuracion {
public:
    Configuracion(db::Conexion& compania, Ui& ui);
    Configuracion(const Configuracion&) = delete;
    Configuracion& operator=(const Configuracion&) = delete;

    // Reloads the whole table from the company connection.
    void cargar();
    // The value of (module, category, property), exact match; the configuration error box and the
    // empty text when the key is absent. Throws db::Error(uso) before the first load.
    std::string valor(const std::string& modulo, const std::string& categoria,
                      const std::string& propiedad);

private:
    db::Conexion& compania_;
    Ui& ui_;
    db::ResultSet filas_;
};

}  // namespace fe
