/*
 * Sends one finished document and turns the answer into a Resultado: a received code, a refusal or
 * no response. The answer passes three checks in order: the HTTP outcome, the presence of a CUFE
 * and the validity of that code. Messages go through rest.ocultar before they are reported,
 * because the credentials are part of the body sent.
 */
#include "channels/dispapeles/intercambio.h"

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/dispapeles/cabeceras.h"
#include "channels/dispapeles/respuesta.h"
#include "services/text/codigo.h"

namespace fe::dispapeles {
namespace {

void bloquear_punto_venta(ContextoCanal& contexto, long long puntovta) {
    // Any value other than exactly "SI", an empty one included, leaves the point of sale open.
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

Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoDispapeles& documento) {
    const Autorizacion& a = contexto.autorizacion;
    if (a.AUTO_URL.empty()) {
        co_return Resultado{};
    }
    // The credentials travel inside the document; a provider may echo them in an answer.
    IntercambioRest rest(transporte, contexto.servicios, {a.AUTO_TOKENPSW, a.AUTO_TOKENEMP});
    // The body is held as WIN1252 but its length is announced in UTF-8 bytes: "año" is 3 bytes in
    // the string and 4 on the wire, so cuerpo.size() would announce too few.
    PeticionHttp peticion{
        .url = a.AUTO_URL,
        .cuerpo = documento.cuerpo,
        .cabeceras = cabeceras_documento(contexto.servicios.ajustes.host_dispapeles,
                                         largo_utf8(documento.cuerpo)),
        .primera_linea_log = "Enviar FACTURA " + documento.pref + documento.numero};
    const Respuesta respuesta = co_await rest.llamar(std::move(peticion));
    const std::string factura = documento.pref + documento.numero;

    Resultado r;
    if (!respuesta.aceptada()) {
        // An empty fallo means that the provider did answer, with a status that is not accepted;
        // otherwise the failure text itself is reported.
        if (respuesta.fallo.empty()) {
            r.desenlace = Rechazada{
                rest.ocultar(cita(mensaje_no_aceptada(respuesta.estado, respuesta.texto)))};
        } else {
            r.desenlace = SinRespuesta{rest.ocultar(respuesta.fallo)};
        }
        // After the refusal's message, as the company asks.
        const long long puntovta = documento.puntovta;
        // puntovta is copied because the follow-up runs after this coroutine has returned, when
        // documento may be gone; contexto is held by reference and must still exist then.
        r.despues = continuar(
            [&contexto, puntovta](AdjuntosDebidos*) { bloquear_punto_venta(contexto, puntovta); });
        co_return r;
    }
    const LecturaRespuesta lectura = leer_respuesta(respuesta.texto);
    if (!lectura.cufe) {
        // A refusal, or neither a code nor a refusal: the invoice stays pending, and says so.
        r.desenlace = Rechazada{rest.ocultar(
            lectura.mensaje ? cita(*lectura.mensaje)
                            : factura + ": " + sin_estado_del_proceso(respuesta.texto))};
        co_return r;
    }
    // Next to a CUFE a message is a notice, not a refusal, so it travels with the result.
    if (lectura.mensaje) {
        r.aviso_previo = rest.ocultar(cita(*lectura.mensaje));
    }
    const CodigoProveedor codigo{*lectura.cufe, lectura.fecha_dian, false, std::nullopt};
    if (const std::optional<std::string> causa = causa_codigo_no_valido(codigo)) {
        // The refusals of this channel name no invoice; this one must say which it was.
        r.desenlace = Rechazada{rest.ocultar(
            factura + ": " + *causa + ", respuesta: " + controles_visibles(cita(respuesta.texto)))};
        co_return r;
    }
    r.desenlace = CodigoRecibido{codigo, {}, std::nullopt};
    co_return r;
}

}  // namespace fe::dispapeles
