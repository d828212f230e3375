#include "channels/hka/argumentos.h"

namespace fe::hka {
namespace {

bool activada(Tfdm& fdm, const char* propiedad) {
    return fdm.configuracion("FACTURACION", "FACTURAS", propiedad) == "SI";
}

}  // namespace

std::string bandera_adjuntos(Tfdm& fdm, long archivos_notas) {
    const bool notas = activada(fdm, "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA") &&
                       activada(fdm,
                                "ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA "
                                "ELECTRONICA") &&
                       archivos_notas > 0;
    if (activada(fdm, "GENERAR REPRESENTACION GRAFICA PERSONALIZADA")) {
        return "11";
    }
    return notas ? "1" : "0";
}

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

}  // namespace fe::hka
