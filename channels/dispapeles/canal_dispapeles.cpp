/*
 * Hands the shared sending routine its two steps: construir_documento, and a lambda that posts the
 * finished document over this channel's transport.
 */
#include "channels/dispapeles/canal_dispapeles.h"

#include "channels/comun/factura.h"
#include "channels/dispapeles/documento.h"
#include "channels/dispapeles/intercambio.h"

namespace fe::dispapeles {

Tarea<Resultado> CanalDispapeles::enviar(ContextoCanal& contexto) {
    return enviar_documento(contexto, construir_documento, [&](const auto& documento) {
        return intercambiar(contexto, transporte_, documento);
    });
}

}  // namespace fe::dispapeles
