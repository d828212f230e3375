/*
 * Writes the "allTaxTotals" list from the invoice's totals: the VAT groups by rate first, then the
 * two taxes charged per unit. Entries without an amount are left out, so one list object carries
 * the comma state through all the calls. The closing bracket has no comma, which suits
 * escribir_retenciones, whose first line brings its own.
 */
#include "channels/comun/tarifas.h"
#include "channels/plemsi/construccion.h"
#include "channels/plemsi/lista_objetos.h"

namespace fe::plemsi {
namespace {

// A VAT rate group: members and closing at 9 spaces.
void grupo_iva(Construccion& c, ListaObjetos& lista, const SumaTarifa& suma, const char* percent) {
    // The base decides, not the tax: the exempt group with base 1000 and tax 0 must still be
    // written.
    if (suma.base.es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    lista.abrir("         {");
    e.linea("         \"tax_id\": 1,");
    e.linea("         \"tax_amount\": ", c.dos(suma.impuesto), ",");
    e.linea("         \"percent\": ", percent, ",");
    e.linea("         \"taxable_amount\": ", c.dos(suma.base), "");
    e.linea("         }");
}

// A tax charged per unit over the whole invoice: members and closing at 6 spaces.
void por_unidad(Construccion& c, ListaObjetos& lista, const char* tax_id, Monto total) {
    if (total.es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    lista.abrir("         {");
    e.linea("      \"tax_id\": ", tax_id, ",");
    e.linea("      \"unit_measure_id\": 94,");
    e.linea("      \"tax_amount\": ", c.plano(total), ",");
    e.linea("      \"base_unit_measure\": 1");
    e.linea("      }");
}

}  // namespace

void escribir_impuestos(Construccion& c) {
    const SumasIva sumas = leer_sumas_iva(c.f, ReglaSumaex::codigo_cero_no_excluido);
    c.e.linea("       \"allTaxTotals\": [");
    // Shared by all five calls; a second list object would forget the earlier entries and leave
    // out a comma.
    ListaObjetos lista(c.e);
    grupo_iva(c, lista, sumas.exenta, "0");
    grupo_iva(c, lista, sumas.al_19, "19");
    grupo_iva(c, lista, sumas.al_5, "5");
    por_unidad(c, lista, "2", c.monto("TOTCONSUMO"));
    por_unidad(c, lista, "10", c.monto("TOTIMPBOLSA"));
    c.e.linea("         ]");
}

}  // namespace fe::plemsi
