/*
 * Prepares what the blocks share: the base receives the JSON number format first, then the
 * invoice's row is read into datos.
 */
#include "channels/plemsi/construccion.h"

#include "channels/comun/json.h"

namespace fe::plemsi {

Construccion::Construccion(Factura& factura)
    : ConstruccionDocumento(factura, regional_json(factura.contexto.servicios.ajustes.regional)),
      datos(leer_datos_factura(factura)) {}

std::string Construccion::cadena(std::string_view columna) const {
    return escapar_json(f.texto(columna));
}

}  // namespace fe::plemsi
