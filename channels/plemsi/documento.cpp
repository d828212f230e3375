/*
 * Loads the invoice and lets each block append its part to one shared writer. The order of the
 * calls is the order of the text, and the body is taken from the writer only after the last block
 * has closed it.
 */
#include "channels/plemsi/documento.h"

#include "channels/comun/factura.h"
#include "channels/plemsi/construccion.h"

namespace fe::plemsi {

DocumentoPlemsi construir_documento(ContextoCanal& contexto) {
    Factura factura(contexto);
    Construccion c(factura);
    escribir_encabezado(c);
    escribir_cliente(c);
    escribir_pago(c);
    escribir_descuento_general(c);
    escribir_items(c);
    escribir_totales(c);
    escribir_impuestos(c);
    escribir_retenciones(c);
    return DocumentoPlemsi{factura.pref, factura.numero, c.e.tomar()};
}

}  // namespace fe::plemsi
