#include "channels/plemsi/intercambio.h"

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/guardar.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/plemsi/cabeceras.h"

namespace fe::plemsi {

void intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                  const DocumentoPlemsi& documento) {
    const Autorizacion& a = contexto.autorizacion;
    IntercambioRest rest(transporte, contexto.servicios, {a.AUTO_TOKENEMP});
    const std::string etiqueta = documento.pref + documento.numero;

    const Respuesta respuesta =
        rest.llamar(PeticionHttp{.url = a.AUTO_URL + "billing/invoice",
                                 .cuerpo = documento.cuerpo,
                                 .cabeceras = {linea_bearer(a.AUTO_TOKENEMP)},
                                 .tras_lineas_propias = true,
                                 .primera_linea_log = "Enviar FACTURA " + etiqueta});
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
