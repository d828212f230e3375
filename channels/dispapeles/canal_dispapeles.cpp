#include "channels/dispapeles/canal_dispapeles.h"

#include "channels/comun/factura.h"
#include "channels/dispapeles/documento.h"
#include "channels/dispapeles/intercambio.h"

namespace fe::dispapeles {

void CanalDispapeles::enviar(ContextoCanal& contexto) {
    DocumentoDispapeles documento;
    try {
        documento = construir_documento(contexto);
    } catch (const DocumentoNoEnviable& e) {
        contexto.fdm.mensaje_FE(e.pref + e.numero + ": " + e.what());
        return;
    }
    intercambiar(contexto, clientes_, documento);
}

}  // namespace fe::dispapeles
