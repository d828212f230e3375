#pragma once

#include "services/db/conexion.h"

namespace fe {

// The company's two connections, made by the sign-in: the general database (general.fdb, where the
// companies are listed) and the company's own (norvia.fdb, every table the run reads and writes).
struct ConexionesCompania {
    db::Conexion general;
    db::Conexion compania;
};

}  // namespace fe
