/*
 * Gives the document's blocks their regional settings, their configuration lookups under
 * FACTURACION and the check on values written without quotes.
 */
#include "channels/dispapeles/construccion.h"

#include "channels/comun/numero_json.h"
#include "services/text/numeros.h"

namespace fe::dispapeles {

Construccion::Construccion(Factura& factura)
    : ConstruccionDocumento(factura, regional_json(factura.contexto.servicios.ajustes.regional)) {}

std::string Construccion::configuracion(const std::string& categoria,
                                        const std::string& propiedad) {
    return contexto.servicios.configuracion.valor("FACTURACION", categoria, propiedad);
}

std::string Construccion::entero(std::string_view columna) const {
    return texto_entero(lineas.campo(columna).entero());
}

std::string Construccion::numero_json(std::string valor, const std::string& que) const {
    // The text goes out unquoted, so an empty or non-numeric value would spoil the whole document;
    // the exception carries prefix and number to tell which invoice was held back.
    if (!es_numero_json(valor)) {
        throw DocumentoNoEnviable(f.pref, f.numero,
                                  que + " ('" + valor +
                                      "') no es un n\xFAmero y el documento no ser\xED"
                                      "a JSON v\xE1lido");
    }
    return valor;
}

}  // namespace fe::dispapeles
