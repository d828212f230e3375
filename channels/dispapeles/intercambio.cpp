#include "channels/dispapeles/intercambio.h"

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/guardar.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/dispapeles/cabeceras.h"
#include "channels/dispapeles/respuesta.h"
#include "services/text/codigo.h"

namespace fe::dispapeles {
namespace {

void bloquear_punto_venta(ContextoCanal& contexto, long long puntovta) {
    if (contexto.servicios.configuracion.valor(
            "FACTURACION", "FACTURAS",
            "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO "
            "FACTURA ELECTRONICA") != "SI") {
        return;
    }
    contexto.servicios.conexiones.compania.ejecutar(
        "UPDATE PUNTO_VENTA SET PTVT_BLOQFE = ? WHERE PTVT_ID = ?",
        {db::texto("S"), db::entero(puntovta)});
}

}  // namespace

void intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                  const DocumentoDispapeles& documento) {
    const Autorizacion& a = contexto.autorizacion;
    if (a.AUTO_URL.empty()) {
        return;
    }
    // The credentials travel inside the document; a provider may echo them in an answer.
    IntercambioRest rest(transporte, contexto.servicios, {a.AUTO_TOKENPSW, a.AUTO_TOKENEMP});
    const Respuesta respuesta = rest.llamar(
        PeticionHttp{.url = a.AUTO_URL,
                     .cuerpo = documento.cuerpo,
                     .cabeceras = cabeceras_documento(contexto.servicios.ajustes.host_dispapeles,
                                                      largo_utf8(documento.cuerpo)),
                     .primera_linea_log = "Enviar FACTURA " + documento.pref + documento.numero});

    if (!respuesta.aceptada()) {
        rest.mensaje(respuesta.fallo.empty()
                         ? cita(mensaje_no_aceptada(respuesta.estado, respuesta.texto))
                         : respuesta.fallo);
        bloquear_punto_venta(contexto, documento.puntovta);
        return;
    }
    const LecturaRespuesta lectura = leer_respuesta(respuesta.texto);
    if (lectura.mensaje) {
        rest.mensaje(cita(*lectura.mensaje));
    }
    if (lectura.cufe) {
        try {
            guardar_codigo(contexto,
                           CodigoProveedor{*lectura.cufe, lectura.fecha_dian, false, std::nullopt});
        } catch (const CodigoNoValido& e) {
            // The refusals of this channel name no invoice; this one must say which it was.
            rest.mensaje(documento.pref + documento.numero + ": " + e.what() +
                         ", respuesta: " + controles_visibles(cita(respuesta.texto)));
        }
    } else if (!lectura.mensaje) {
        // Neither a code nor a refusal: the invoice stays pending, and says so.
        rest.mensaje(documento.pref + documento.numero + ": " +
                     sin_estado_del_proceso(respuesta.texto));
    }
}

}  // namespace fe::dispapeles
