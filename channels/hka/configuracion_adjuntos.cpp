#include "channels/hka/configuracion_adjuntos.h"

namespace fe::hka {

bool clave_activada(Tfdm& fdm, const char* propiedad) {
    return fdm.configuracion("FACTURACION", "FACTURAS", propiedad) == "SI";
}

bool notas_activadas(Tfdm& fdm) {
    return clave_activada(fdm, kAnexarPdf) && clave_activada(fdm, kEnviarNotas);
}

}  // namespace fe::hka
