/*
 * Joins the two halves of a send: enviar_documento gets construir_documento to build the file and
 * a lambda that passes the result to intercambiar.
 */
#include "channels/factura1/canal_factura1.h"

#include "channels/comun/factura.h"
#include "channels/factura1/documento.h"
#include "channels/factura1/intercambio.h"

namespace fe::factura1 {

Tarea<Resultado> CanalFactura1::enviar(ContextoCanal& contexto) {
    return enviar_documento(contexto, construir_documento, [&](const auto& documento) {
        return intercambiar(contexto, transporte_, documento);
    });
}

}  // namespace fe::factura1
