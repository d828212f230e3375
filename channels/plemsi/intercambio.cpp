/*
 * Posts one finished document and turns the answer into the outcome the run acts on.
 * accion_respuesta first reduces the answer to a code or a message; without a code the invoice is
 * reported as refused or unanswered. A code must then pass the column check before it is handed on
 * as received. Texts that quote the answer go through rest.ocultar, so that secrets stay out of
 * them.
 */
#include "channels/plemsi/intercambio.h"

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/plemsi/cabeceras.h"

namespace fe::plemsi {

// A coroutine that keeps references across the wait: contexto, transporte and documento must
// outlive the returned task.
Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoPlemsi& documento) {
    const Autorizacion& a = contexto.autorizacion;
    IntercambioRest rest(transporte, contexto.servicios, {a.AUTO_TOKENEMP});
    const std::string etiqueta = documento.pref + documento.numero;

    // Named, not a temporary of the wait (see IntercambioRest::llamar).
    PeticionHttp peticion{.url = a.AUTO_URL + "billing/invoice",
                          .cuerpo = documento.cuerpo,
                          .cabeceras = {linea_bearer(a.AUTO_TOKENEMP)},
                          .tras_lineas_propias = true,
                          .primera_linea_log = "Enviar FACTURA " + etiqueta};
    const Respuesta respuesta = co_await rest.llamar(std::move(peticion));
    const AccionRespuesta accion = accion_respuesta(respuesta);
    Resultado r;
    // Also covers an answer with "success":true but no "cude"; there mensaje is null and
    // sin_estado_del_proceso supplies the text.
    if (accion.cude.empty()) {
        // A refusal, or a success without its code: the invoice stays pending, and says so.
        std::string aviso = rest.ocultar(
            etiqueta + ": " +
            (accion.mensaje ? *accion.mensaje : sin_estado_del_proceso(respuesta.texto)));
        // An empty fallo means the provider did answer, so this is a refusal; otherwise the
        // transfer itself failed.
        if (respuesta.fallo.empty()) {
            r.desenlace = Rechazada{std::move(aviso)};
        } else {
            r.desenlace = SinRespuesta{std::move(aviso)};
        }
        co_return r;
    }
    const CodigoProveedor codigo{accion.cude, std::nullopt, true, std::nullopt};
    // Checked before the result is built, so that an unfit code ends as a refusal and is not
    // stored.
    if (const std::optional<std::string> causa = causa_codigo_no_valido(codigo)) {
        r.desenlace = Rechazada{rest.ocultar(etiqueta + ": " + *causa + ", respuesta: " +
                                             controles_visibles(cita(respuesta.texto)))};
        co_return r;
    }
    std::optional<std::string> aviso;
    if (accion.mensaje) {
        aviso = rest.ocultar(etiqueta + ": " + *accion.mensaje);
    }
    r.desenlace = CodigoRecibido{codigo, {}, std::move(aviso)};
    co_return r;
}

}  // namespace fe::plemsi
