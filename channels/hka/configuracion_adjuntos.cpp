/*
 * Reads the switches of the attachments from the configuration at each call and keeps no copy of
 * them here.
 */
#include "channels/hka/configuracion_adjuntos.h"

namespace fe::hka {

bool clave_activada(Servicios& servicios, const char* propiedad) {
    return servicios.configuracion.valor("FACTURACION", "FACTURAS", propiedad) == "SI";
}

bool notas_activadas(Servicios& servicios) {
    return clave_activada(servicios, kAnexarPdf) && clave_activada(servicios, kEnviarNotas);
}

}  // namespace fe::hka
