/*
 * Writes the "payment" object and, when the invoice has one, the general discount. Both blocks end
 * in a comma, so another member has to follow them.
 */
#include "channels/comun/consultas.h"
#include "channels/comun/json.h"
#include "channels/plemsi/construccion.h"
#include "services/text/numeros.h"

namespace fe::plemsi {

void escribir_pago(Construccion& c) {
    EscritorLineas& e = c.e;
    e.linea("    \"payment\" : {");
    const std::string medio = leer_medio_pago(c.f, c.texto("FORMAP"));
    // A payment form without a method of its own falls back to "1".
    if (!medio.empty()) {
        e.linea("    \"payment_method_id\": \"", escapar_json(medio), "\",");
    } else {
        e.linea("    \"payment_method_id\": \"1\",");
    }
    // Only "S" gives form "1"; any other value, an empty one included, gives "2".
    e.linea("    \"payment_form_id\": \"", c.datos.contado == "S" ? "1" : "2", "\",");
    e.linea("    \"payment_due_date\": \"", c.fecha(c.f.lineas.campo("VENCE")), "\",");
    // An integer column: a null counts as 0, so the member always holds a number.
    e.linea("    \"duration_measure\": ", texto_entero(c.f.lineas.campo("DIASVENCE").entero()), "");
    e.linea("      },");
}

void escribir_descuento_general(Construccion& c) {
    const Monto dtomonto = c.monto("DTOMONTO");
    // escribir_totales makes the same test on DTOMONTO for "allowanceTotal", so the list and its
    // total appear or disappear together; change both alike.
    if (dtomonto.es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    e.linea("    \"generalAllowances\": [{");
    e.linea("    \"allowance_charge_reason\": \"Descuento general\",");
    e.linea("    \"allowance_percent\": ", c.plano(c.monto("DTOPORC")), ",");
    e.linea("    \"amount\": ", c.plano(dtomonto), ",");
    e.linea("    \"base_amount\": ", c.plano(c.monto("SUBTOTAL")), "");
    e.linea("    }],");
}

}  // namespace fe::plemsi
