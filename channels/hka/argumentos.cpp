/*
 * Builds the positional text lists the component's two calls take, and the flag that announces
 * attachments within the invoice call. Values are placed as they come, without checks or escaping,
 * so the order of each list is the whole contract with the component.
 */
#include "channels/hka/argumentos.h"

#include "channels/hka/configuracion_adjuntos.h"

namespace fe::hka {

std::string bandera_adjuntos(Servicios& servicios, long archivos_notas) {
    const bool notas = notas_activadas(servicios) && archivos_notas > 0;
    // The representation decides alone: with it on, the result is "11" whether or not there are
    // notes.
    if (clave_activada(servicios, kGenerarRepresentacion)) {
        return "11";
    }
    return notas ? "1" : "0";
}

// Some positions join several pieces with "%%". The separators stay when pieces are empty, so
// three empty pieces still give "%%%%" and the position of each piece is kept.
std::vector<std::string> argumentos_EnviarCustom(const std::string& url_servicio,
                                                 const Autorizacion& autorizacion,
                                                 const PiezasHka& p, const std::string& bandera,
                                                 const std::string& archivo_resultado) {
    return {
        url_servicio,
        autorizacion.AUTO_TOKENEMP,
        autorizacion.AUTO_TOKENPSW,
        p.CADCLIENTE,
        p.CADENCABEZA,
        p.CADANTICIPO + "%%" + p.CADAUTORIZADO + "%%" + p.CADDESCUENTO,
        p.CADCONDPAGO,
        p.CADENTREGA,
        p.CADIMPTOS,
        p.CADPAGO + "%%" + p.CADORDEN,
        p.CADTRM,
        p.CADEXTRA,
        p.detalle,
        bandera,
        "%%%%%",
        archivo_resultado,
    };
}

std::vector<std::string> argumentos_EnviarArchivo(const std::string& url_adjuntos,
                                                  const std::string& usuario,
                                                  const std::string& clave,
                                                  const std::string& factura,
                                                  const std::string& email, const Adjunto& a) {
    return {
        url_adjuntos, usuario, clave, factura, a.ultimo, "PDF", a.nombre, a.tipo, email, a.ruta,
    };
}

}  // namespace fe::hka
