/*
 * Writes the footer discount and the footer charge, each as a block that is left out when its
 * amount calls for none. Both read invoice-level amounts from the current row of the lines, so
 * they run after the detail block has left the result on its last row. The discount rate is taken
 * as stored in DTOPORC, while the charge rate is worked out here.
 */
#include "channels/factura1/construccion.h"

namespace fe::factura1 {

void escribir_descuentos(Construccion& c) {
    const Monto dtomonto = c.monto("DTOMONTO");
    if (dtomonto.es_cero()) {
        return;
    }
    Escritor& e = c.e;
    e.linea("\t    <Descuentos>");
    e.linea("\t      <Des>");
    e.linea("\t\t    <llaveComprobante>1</llaveComprobante>");
    e.linea("\t\t    <razon>Descuento pie de factura</razon>");
    e.linea("\t\t    <coddescuento>01</coddescuento>");
    e.elemento("\t\t\t  <porcentaje>", c.plano(c.monto("DTOPORC")), "</porcentaje>");
    e.elemento("\t\t\t  <basedescuento>", c.plano(c.monto("SUBTOTAL")), "</basedescuento>");
    e.elemento("\t\t\t  <importe>", c.dos(dtomonto), "</importe>");
    e.linea("\t      </Des>");
    e.linea("\t    </Descuentos>");
}

void escribir_cargos(Construccion& c) {
    const Monto extra = c.monto("EXTRA");
    if (extra <= Monto()) {
        return;  // a negative extra value is already among the header's discounts
    }
    const Monto subtotal = c.monto("SUBTOTAL");
    // EXTRA 50 on SUBTOTAL 2000 gives 2.5. The division comes before the first tag, so a zero
    // SUBTOTAL is met with no Cargos block begun.
    const Cociente porcentaje =
        c.dividir(extra * Monto::desde_entero(100), subtotal,
                  "el SUBTOTAL es cero: no hay porcentaje del valor adicional");
    Escritor& e = c.e;
    e.linea("\t    <Cargos>");
    e.linea("\t      <Car>");
    e.linea("\t\t    <llaveComprobante>1</llaveComprobante>");
    e.linea("\t\t    <razon>Valor Adicional Factura</razon>");
    e.linea("\t\t    <coddescuento>02</coddescuento>");
    e.elemento("\t\t\t  <porcentaje>", c.dos(porcentaje), "</porcentaje>");
    e.elemento("\t\t\t  <baserecargo>", c.plano(subtotal), "</baserecargo>");
    e.elemento("\t\t\t  <importe>", c.dos(extra), "</importe>");
    e.linea("\t      </Car>");
    e.linea("\t    </Cargos>");
}

}  // namespace fe::factura1
