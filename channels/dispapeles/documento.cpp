/*
 * Loads the invoice and lets the block writers fill one shared Construccion in turn.
 */
#include "channels/dispapeles/documento.h"

#include "channels/dispapeles/construccion.h"

namespace fe::dispapeles {

DocumentoDispapeles construir_documento(ContextoCanal& contexto) {
    Factura factura(contexto);
    Construccion c(factura);

    DocumentoDispapeles documento;
    documento.pref = factura.pref;
    documento.numero = factura.numero;
    documento.puntovta = factura.lineas.campo("PUNTOVTA").entero();

    // The order is more than layout: the header fills c.datos for the detail, which leaves the
    // cursor on the last row for the taxes.
    escribir_encabezado(c);
    escribir_adquirente(c);
    escribir_pago(c);
    escribir_descuento_pie(c);
    escribir_cargo_pie(c);
    escribir_detalle(c);
    escribir_impuestos(c);
    documento.cuerpo = c.e.tomar();
    return documento;
}

}  // namespace fe::dispapeles
