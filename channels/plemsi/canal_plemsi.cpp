#include "channels/plemsi/canal_plemsi.h"

#include "channels/comun/factura.h"
#include "channels/plemsi/documento.h"
#include "channels/plemsi/intercambio.h"

namespace fe::plemsi {

void CanalPlemsi::enviar(ContextoCanal& contexto) {
    if (const auto documento = documento_o_aviso(contexto, construir_documento)) {
        intercambiar(contexto, transporte_, *documento);
    }
}

}  // namespace fe::plemsi
