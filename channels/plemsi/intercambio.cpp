#include "channels/plemsi/intercambio.h"

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/guardar.h"
#include "channels/comun/respuesta_rest.h"

namespace fe::plemsi {

void intercambiar(ContextoCanal& contexto, ClientesHttp& clientes,
                  const DocumentoPlemsi& documento) {
    const Autorizacion& a = contexto.autorizacion;
    contexto.campos.proveedor = "PLEMSI";
    contexto.campos.token_api = a.AUTO_TOKENEMP;
    IntercambioRest rest(clientes, contexto.fdm, {a.AUTO_TOKENEMP});
    const std::string etiqueta = documento.pref + documento.numero;

    const Respuesta respuesta = rest.llamar(clientes.HttpRest1, a.AUTO_URL + "billing/invoice",
                                            "Enviar FACTURA " + etiqueta, documento.cuerpo);
    const AccionRespuesta accion = accion_respuesta(respuesta);
    if (accion.cude.empty() && !accion.mensaje) {
        // A success without its code: the invoice stays pending, and says so.
        rest.mensaje(etiqueta + ": " + sin_estado_del_proceso(respuesta.texto));
        return;
    }
    if (!accion.cude.empty()) {
        try {
            guardar_codigo(contexto,
                           CodigoProveedor{accion.cude, std::nullopt, true, std::nullopt});
        } catch (const CodigoNoValido& e) {
            rest.mensaje(etiqueta + ": " + e.what() +
                         ", respuesta: " + controles_visibles(cita(respuesta.texto)));
            return;
        }
    }
    if (accion.mensaje) {
        rest.mensaje(etiqueta + ": " + *accion.mensaje);
    }
}

}  // namespace fe::plemsi
