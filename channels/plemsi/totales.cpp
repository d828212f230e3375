/*
 * Writes the authorization, the notes that have a text, and the invoice's totals. The amounts come
 * from the invoice's columns, and the intermediate totals are derived from them here. Every line
 * ends in a comma, so another member must follow.
 */
#include "channels/comun/consultas.h"
#include "channels/comun/json.h"
#include "channels/plemsi/construccion.h"

namespace fe::plemsi {
namespace {

// A note line, only when the note has a text.
void nota(EscritorLineas& e, std::string_view antes, const std::string& texto) {
    if (!texto.empty()) {
        e.linea(antes, escapar_json(texto), "\",");
    }
}

}  // namespace

void escribir_totales(Construccion& c) {
    EscritorLineas& e = c.e;
    e.linea("    \"resolution\": \"", c.cadena("AUTORIZACION"), "\",");
    e.linea("    \"resolutionText\": \"", escapar_json(texto_resolucion(c)), "\",");
    nota(e, "       \"head_note\": \"", leer_observacion_encabezado(c.f));
    nota(e, "       \"foot_note\": \"", leer_observacion_pie(c.f));
    nota(e, "       \"notes\": \"", c.texto("OBS"));

    const Monto subtotal = c.monto("SUBTOTAL");
    const Monto dtomonto = c.monto("DTOMONTO");
    const Monto adicional = c.monto("ADICIONAL");
    const Monto totalfac = c.monto("TOTALFAC");
    // The subtotal includes the per-unit taxes, which are taken out: 1000 - 50 - 20 = 930.
    const Monto base = subtotal - c.monto("TOTCONSUMO") - c.monto("TOTIMPBOLSA");
    if (!dtomonto.es_cero()) {
        e.linea("       \"allowanceTotal\": ", c.plano(dtomonto), ",");
    }
    e.linea("       \"invoiceBaseTotal\": ", c.dos(base), ",");
    // With a discount of 100 and an additional charge of 30, this is 930 - 100 + 30 = 860.
    e.linea("       \"invoiceTaxExclusiveTotal\": ", c.dos(base - dtomonto + adicional), ",");
    // Undoes the discount and the charge in the final total: 1100 + 100 - 30 = 1170, while
    // "totalToPay" stays 1100.
    e.linea("       \"invoiceTaxInclusiveTotal\": ", c.dos(totalfac + dtomonto - adicional), ",");
    e.linea("       \"totalToPay\": ", c.plano(totalfac), ",");
}

}  // namespace fe::plemsi
