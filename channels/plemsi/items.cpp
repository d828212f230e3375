/*
 * Writes the "items" list, one object for each row of the invoice's result set. escribir_items
 * moves the cursor, and the functions below it read the row it stands on, so none of them may move
 * it. Each object holds the line's own members, then its discount if there is one, then its taxes.
 * At the end the cursor goes back to the first row for the blocks that follow.
 */
#include "channels/comun/json.h"
#include "channels/comun/producto.h"
#include "channels/plemsi/construccion.h"

namespace fe::plemsi {
namespace {

// The line's discount, only when it has one.
void escribir_descuento_item(Construccion& c) {
    const Monto dtoitporc = c.monto("DTOITPORC");
    if (dtoitporc.es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    const Monto cant = c.monto("CANT");
    e.linea("      \"allowance_charges\": [{");
    e.linea("      \"charge_indicator\": false,");
    e.linea("      \"allowance_charge_reason\": \"Descripci\xF3n del descuento\",");
    e.linea("      \"multiplier_factor_numeric\": ", c.plano(dtoitporc), ",");
    // DTOITMONTO is a discount per unit, so it is multiplied by the quantity: 3 units at 150.50
    // give 451.50. The base is the full price before the discount: 3 at 1000 give 3000.
    e.linea("      \"amount\": ", c.dos(producto_centavos({cant, c.monto("DTOITMONTO")})), ",");
    e.linea("      \"base_amount\": ", c.plano(cant * c.monto("PRUNIT")), "");
    e.linea("      }],");
}

// A tax charged per unit (consumption, bags): its total, the value per unit and the quantity.
void escribir_por_unidad(Construccion& c, const char* apertura, const char* tax_id, Monto importe,
                         int linea, const char* impuesto) {
    EscritorLineas& e = c.e;
    const Monto cant = c.monto("CANT");
    // The column holds the tax of the whole line, so the value per unit is a division: 600 over 3
    // units gives 200. The text names the line and article for a quantity of zero. Its literal is
    // split after \xED because the "c" that follows would be read as another hexadecimal digit.
    const Cociente por_unidad =
        c.f.dividir(importe, cant,
                    "la cantidad de la l\xEDnea " + std::to_string(linea) +
                        " (art\xED"
                        "culo " +
                        c.texto("ARTICULO") + ") es cero: no hay valor por unidad del " + impuesto);
    // The leading comma is right because the VAT object always stands before this one.
    e.linea_coma(apertura);
    e.linea("      \"tax_id\": ", tax_id, ",");
    e.linea("      \"unit_measure_id\": 94,");
    e.linea("      \"tax_amount\": ", c.plano(importe), ",");
    e.linea("      \"per_unit_amount\": ", c.dos(por_unidad), ",");
    e.linea("      \"base_unit_measure\": ", c.plano(cant), "");
    e.linea("      }");
}

// The VAT object first, then the consumption and bag taxes the line carries.
void escribir_impuestos_item(Construccion& c, int linea) {
    EscritorLineas& e = c.e;
    // Scales both the VAT and its base, but not the rate: with a factor of 2, a VAT of 19 on 100
    // becomes 38 on 200, still at 19 percent.
    const Monto factor = c.datos.factor;
    // Written even when the VAT is zero; the per-unit taxes count on it for their commas.
    e.linea("      {");
    e.linea("      \"tax_id\": 1,");
    e.linea("      \"percent\": ", c.plano(c.monto("IVAPORC")), ",");
    e.linea("      \"tax_amount\": ", c.dos(producto_centavos({c.monto("IVAITMONTO"), factor})),
            ",");
    e.linea("      \"taxable_amount\": ", c.dos(producto_centavos({c.monto("SUBTOTIT"), factor})),
            "");
    e.linea("      }");
    if (const Monto consumo = c.monto("CONSUMO"); !consumo.es_cero()) {
        escribir_por_unidad(c, "      {", "2", consumo, linea, "impuesto al consumo");
    }
    if (const Monto bolsa = c.monto("IMPBOLSA"); !bolsa.es_cero()) {
        escribir_por_unidad(c, "       {", "10", bolsa, linea, "impuesto a las bolsas");
    }
}

void escribir_item(Construccion& c, int linea) {
    EscritorLineas& e = c.e;
    const Monto prunit = c.monto("PRUNIT");
    const std::string cant = c.plano(c.monto("CANT"));
    e.linea("            {");
    e.linea("      \"code\": \"", c.cadena("ARTICULO"), "\",");
    e.linea("      \"description\": \"", escapar_html_json(c.texto("ARTIDES")), "\",");
    e.linea("      \"base_quantity\": ", cant, ",");
    e.linea("      \"invoiced_quantity\": ", cant, ",");
    e.linea("      \"unit_measure_id\": \"94\",");
    e.linea("      \"price_amount\": ", c.plano(prunit), ",");
    e.linea("      \"line_extension_amount\": ", c.plano(c.monto("SUBTOTIT")), ",");
    // A price of zero is what marks the line as free of charge.
    e.linea(prunit.es_cero() ? "      \"free_of_charge_indicator\": true,"
                             : "      \"free_of_charge_indicator\": false,");
    e.linea("      \"type_item_identification_id\": 4,");
    // Must stay before "tax_totals": the discount ends in a comma, while "tax_totals" is the last
    // member and has none.
    escribir_descuento_item(c);
    e.linea("      \"tax_totals\": [");
    escribir_impuestos_item(c, linea);
    e.linea("                ]");
    e.linea("            }");
}

}  // namespace

void escribir_items(Construccion& c) {
    EscritorLineas& e = c.e;
    db::ResultSet& filas = c.f.lineas;
    e.linea("      \"items\": [");
    int linea = 1;
    // The cursor advances before the comma is decided, so two rows give one comma and the last
    // object has none. With no rows the list stays empty.
    for (filas.primero(); !filas.fin(); ++linea) {
        escribir_item(c, linea);
        filas.siguiente();
        if (!filas.fin()) {
            e.texto(",");
        }
    }
    e.linea("        ],");
    // The invoice's own columns repeat on every row: the blocks after the list read the first.
    filas.primero();
}

}  // namespace fe::plemsi
