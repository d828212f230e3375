#include "channels/dispapeles/canal_dispapeles.h"

#include "channels/comun/factura.h"
#include "channels/dispapeles/documento.h"
#include "channels/dispapeles/intercambio.h"

namespace fe::dispapeles {

void CanalDispapeles::enviar(ContextoCanal& contexto) {
    if (const auto documento = documento_o_aviso(contexto, construir_documento)) {
        intercambiar(contexto, transporte_, *documento);
    }
}

}  // namespace fe::dispapeles
