/*
 * Writes the withholdings, with the total left to pay after them, and closes the invoice's JSON
 * object. It therefore has to be the last block, placed after a member that ends without a comma,
 * as "allTaxTotals" does.
 */
#include "channels/plemsi/construccion.h"
#include "channels/plemsi/lista_objetos.h"

namespace fe::plemsi {
namespace {

void retencion(Construccion& c, ListaObjetos& lista, const char* tax_id, Monto monto,
               Monto porcentaje, Monto base) {
    if (monto.es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    lista.abrir("         {");
    e.linea("         \"tax_id\": ", tax_id, ",");
    e.linea("         \"tax_amount\": ", c.plano(monto), ",");
    e.linea("         \"percent\": ", c.plano(porcentaje), ",");
    e.linea("         \"taxable_amount\": ", c.plano(base), "");
    e.linea("         }");
}

}  // namespace

void escribir_retenciones(Construccion& c) {
    EscritorLineas& e = c.e;
    const Monto rtefte = c.monto("RTEFTEMONTO");
    const Monto rteiva = c.monto("RTEIVAMONTO");
    const Monto rteica = c.monto("RTEICAMONTO");
    // With no withholding at all, neither the list nor "finalTotalToPay" is written, only the
    // closing brace.
    if (!rtefte.es_cero() || !rteiva.es_cero() || !rteica.es_cero()) {
        e.linea_coma("         \"allHoldingsTaxTotals\": [");
        ListaObjetos lista(e);
        const Monto subtotal = c.monto("SUBTOTAL");
        retencion(c, lista, "6", rtefte, c.monto("RTEFTEPORC"), subtotal);
        // This one is charged on the VAT, not on the subtotal: with SUBTOTAL 1000 and IVAMONTO 190
        // its base is 190, while the other two show 1000.
        retencion(c, lista, "5", rteiva, c.monto("RTEIVAPORC"), c.monto("IVAMONTO"));
        retencion(c, lista, "7", rteica, c.monto("RTEICAPORC"), subtotal);
        e.linea("         ],");
        e.linea("    \"finalTotalToPay\": ", c.plano(c.monto("TOTALPAGAR")), "");
    }
    // Outside the condition, because it closes the brace that escribir_encabezado opened.
    e.linea("}");
}

}  // namespace fe::plemsi
