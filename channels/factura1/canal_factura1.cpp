#include "channels/factura1/canal_factura1.h"

#include "channels/comun/factura.h"
#include "channels/factura1/documento.h"
#include "channels/factura1/intercambio.h"

namespace fe::factura1 {

void CanalFactura1::enviar(ContextoCanal& contexto) {
    if (const auto documento = documento_o_aviso(contexto, construir_documento)) {
        intercambiar(contexto, transporte_, *documento);
    }
}

}  // namespace fe::factura1
