#include "channels/plemsi/canal_plemsi.h"

#include "channels/comun/factura.h"
#include "channels/plemsi/documento.h"
#include "channels/plemsi/intercambio.h"

namespace fe::plemsi {

void CanalPlemsi::enviar(ContextoCanal& contexto) {
    DocumentoPlemsi documento;
    try {
        documento = construir_documento(contexto);
    } catch (const DocumentoNoEnviable& e) {
        contexto.fdm.mensaje_FE(e.pref + e.numero + ": " + e.what());
        return;
    }
    intercambiar(contexto, clientes_, documento);
}

}  // namespace fe::plemsi
