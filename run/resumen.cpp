#include "run/resumen.h"

namespace fe {

std::string linea_resumen(const ResumenEnvio& r) {
    const char* fin = !r.terminada ? "interrumpido por un error"
                      : r.detenida ? "detenido"
                                   : "terminado";
    return std::string("Env\u00edo ") + fin + ": " + std::to_string(r.enviadas) + " enviadas, " +
           std::to_string(r.rechazadas) + " rechazadas, " + std::to_string(r.omitidas) +
           " omitidas, " + std::to_string(r.pendientes) + " pendientes";
}

}  // namespace fe
