/*
 * Passes the shared sending routine its two steps, building the document and exchanging it; the
 * second refers to the context and this channel, so both must stay alive while it runs.
 */
#include "channels/plemsi/canal_plemsi.h"

#include "channels/comun/factura.h"
#include "channels/plemsi/documento.h"
#include "channels/plemsi/intercambio.h"

namespace fe::plemsi {

Tarea<Resultado> CanalPlemsi::enviar(ContextoCanal& contexto) {
    return enviar_documento(contexto, construir_documento, [&](const auto& documento) {
        return intercambiar(contexto, transporte_, documento);
    });
}

}  // namespace fe::plemsi
