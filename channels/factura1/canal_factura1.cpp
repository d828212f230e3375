#include "channels/factura1/canal_factura1.h"

#include "channels/factura1/documento.h"
#include "channels/factura1/intercambio.h"

namespace fe::factura1 {

void CanalFactura1::enviar(ContextoCanal& contexto) {
    DocumentoFactura1 documento;
    try {
        documento = construir_documento(contexto);
    } catch (const DocumentoNoEnviable& e) {
        contexto.fdm.mensaje_FE(e.pref + e.numero + ": " + e.what());
        return;
    }
    intercambiar(contexto, clientes_, documento);
}

}  // namespace fe::factura1
