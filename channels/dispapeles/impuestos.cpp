/*
 * Writes the end of the document: the observation, the invoice's listaImpuestos and the closing
 * brace. Each tax is skipped when its deciding amount is zero, and those written share one
 * ListaImpuestos, which places the commas; an invoice with no taxes gets an empty array. The
 * amounts are read from the current row of the invoice, where escribir_detalle leaves the cursor,
 * while divisors and some bases come from further queries on the scratch query.
 */
#include "channels/comun/json.h"
#include "channels/comun/tarifas.h"
#include "channels/dispapeles/construccion.h"

namespace fe::dispapeles {
namespace {

// The invoice's tax objects: the first one written opens without a comma, every later one with a
// leading comma, whichever objects the invoice has.
class ListaImpuestos {
public:
    explicit ListaImpuestos(EscritorLineas& e) : e_(e) {}

    // Writes just the opening brace and marks the list as started. The caller must already be sure
    // of the object, and then writes its members and closing brace, because a skipped object after
    // this call would leave broken JSON.
    void abrir() {
        if (primero_) {
            e_.linea("         {");
        } else {
            e_.linea_coma("         {");
        }
        primero_ = false;
    }

private:
    EscritorLineas& e_;
    // Has to span the whole list, which is why the writers take the one instance by reference.
    bool primero_ = true;
};

// Objects 1 to 3: a VAT rate group.
void escribir_grupo_iva(EscritorLineas& e, ListaImpuestos& lista, const SumaTarifa& suma,
                        const char* porcentaje, const Construccion& c) {
    // The base decides, not the tax: an exempt group with base 1000 and tax 0 must still be
    // listed.
    if (suma.base.es_cero()) {
        return;
    }
    lista.abrir();
    e.linea("         \"codigoImpuestoRetencion\": \"01\",");
    e.linea("         \"valorImpuestoRetencion\": ", c.dos(suma.impuesto), ",");
    // A complete line, with name and comma, rather than a bare rate.
    e.linea(porcentaje);
    e.linea("         \"baseimponible\": ", c.dos(suma.base), ",");
    e.linea("         \"isAutoRetenido\": false");
    e.linea("         }");
}

// Objects 9 to 11: a withholding on the invoice.
void escribir_retencion(EscritorLineas& e, ListaImpuestos& lista, const char* codigo, Monto valor,
                        Monto porcentaje, const std::string& base, const Construccion& c) {
    // Here the withheld amount decides, so a percentage without an amount writes nothing.
    if (valor.es_cero()) {
        return;
    }
    lista.abrir();
    e.linea(codigo);
    e.linea("         \"valorImpuestoRetencion\": ", c.plano(valor), ",");
    e.linea("         \"porcentaje\": ", c.plano(porcentaje), ",");
    // Arrives already formatted, because the callers use different number forms for it.
    e.linea("         \"baseimponible\": ", base, ",");
    e.linea("         \"isAutoRetenido\": true");
    e.linea("         }");
}

// The divisor of object 5: the quantity of the first article group with consumption tax (the bag
// article aside).
Monto cantidad_consumo(Construccion& c, const std::string& bolsa) {
    // Bag lines carry FADE_CONSUMO too, so they are kept out here and counted by cantidad_bolsas,
    // each tax having its own object and divisor.
    return c
        .consulta(
            "SELECT SUM(FADE_CANT) AS CANTIDAD, SUM(FADE_CONSUMO) AS CONSUMO "
            "FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 "
            "AND ARTI_COD <> ? GROUP BY ARTI_COD",
            {db::texto(c.id), db::texto(bolsa)})
        .campo("CANTIDAD")
        .monto();
}

// The divisor of object 6: the quantity of the bag article's lines.
Monto cantidad_bolsas(Construccion& c, const std::string& bolsa) {
    return c
        .consulta(
            "SELECT SUM(FADE_CANT) AS CANTIDAD FROM FACTURAS_DETALLE "
            "WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 AND ARTI_COD = ?",
            {db::texto(c.id), db::texto(bolsa)})
        .campo("CANTIDAD")
        .monto();
}

}  // namespace

void escribir_impuestos(Construccion& c) {
    EscritorLineas& e = c.e;
    const std::string obs = c.texto("OBS");
    // Optional, and placed before the list so that its trailing comma always has a member after
    // it.
    if (!obs.empty()) {
        e.linea("       \"observacion\": \"", escapar_json(obs), "\",");
    }
    // Every amount below is an invoice column, the same on every row; the sums and lookups are
    // made before the list, since each replaces the scratch query's rows.
    const SumasIva sumas = leer_sumas_iva(c.f, ReglaSumaex::cero_no_marcado_excluido);
    // Read once and used for both divisors: left out of the consumption tax quantity, matched for
    // the bag quantity.
    const std::string bolsa =
        c.configuracion("POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    // Base of withholdings 06 and 07, without the consumption tax: 10000 - 400 = 9600.
    const Monto base_retencion = c.monto("SUBTOTAL") - c.monto("TOTCONSUMO");

    e.linea("       \"listaImpuestos\": [");
    ListaImpuestos lista(e);
    // The three rates are fixed texts, each paired with the sum of its own group.
    escribir_grupo_iva(e, lista, sumas.exenta, "         \"porcentaje\": 0,", c);
    escribir_grupo_iva(e, lista, sumas.al_19, "         \"porcentaje\": 19,", c);
    escribir_grupo_iva(e, lista, sumas.al_5, "         \"porcentaje\": 5,", c);

    const Monto base_inc = c.monto("BASEINALC");
    if (!base_inc.es_cero()) {
        lista.abrir();
        e.linea("      \"codigoImpuestoRetencion\": \"04\",");
        e.linea("      \"valorImpuestoRetencion\": ", c.dos(c.monto("TOTINALC")), ",");
        e.linea("      \"porcentaje\": 8,");
        e.linea("      \"baseimponible\": ", c.dos(base_inc), ",");
        e.linea("      \"isAutoRetenido\": false");
        e.linea("      }");
    }

    const Monto consumo = c.monto("TOTCONSUMO");
    if (!consumo.es_cero()) {
        // baseimponible is the tax per unit: 1200 over 4 units writes 300 there and 1200 as the
        // value. A zero quantity makes dividir refuse the invoice.
        const Cociente por_unidad =
            c.dividir(consumo, cantidad_consumo(c, bolsa),
                      "la cantidad de los art\xED"
                      "culos con impuesto al consumo es cero: no hay base por unidad");
        lista.abrir();
        e.linea("         \"codigoImpuestoRetencion\": \"02\",");
        e.linea("         \"porcentaje\": 0,");
        e.linea("         \"baseimponible\": ", c.dos(por_unidad), ",");
        e.linea("         \"valorImpuestoRetencion\": ", c.plano(consumo), ",");
        e.linea("         \"isAutoRetenido\": false");
        e.linea("         }");
    }

    const Monto bolsas = c.monto("TOTIMPBOLSA");
    if (!bolsas.es_cero()) {
        // Same scheme as the consumption tax, with the bag article's quantity as divisor: 150 over
        // 3 bags gives 50.
        const Cociente por_unidad =
            c.dividir(bolsas, cantidad_bolsas(c, bolsa),
                      "la cantidad de bolsas es cero: no hay base por unidad del impuesto a las "
                      "bolsas");
        lista.abrir();
        e.linea("         \"codigoImpuestoRetencion\": \"10\",");
        e.linea("         \"porcentaje\": 0,");
        e.linea("         \"baseimponible\": ", c.dos(por_unidad), ",");
        e.linea("         \"valorImpuestoRetencion\": ", c.plano(bolsas), ",");
        e.linea("         \"isAutoRetenido\": false");
        e.linea("         }");
    }

    const Monto bebidas = c.monto("TOTIMPBA");
    if (!bebidas.es_cero()) {
        // Over the rows in pesos, whatever the invoice's currency.
        const db::ResultSet& r = c.consulta(
            "SELECT MAX(ITIMPBAU) AS ITIMPBAU, SUM(ITIMPBAC) AS ITIMPBAC FROM impr_factura(?, ?)",
            {db::texto(c.id), db::texto("N")});
        // Both figures are taken out at once, because r refers to the scratch query's rows and the
        // next query replaces them. The list shows a single unit value, the highest, and the
        // summed base: rows with 2 and 3 give 5.
        const Monto unidad = r.campo("ITIMPBAU").monto();
        const Monto cantidad = r.campo("ITIMPBAC").monto();
        lista.abrir();
        e.linea("         \"codigoImpuestoRetencion\": \"34\",");
        e.linea("         \"porcentaje\": ", c.plano(unidad), ",");
        e.linea("         \"baseimponible\": ", c.dos(cantidad), ",");
        e.linea("         \"valorImpuestoRetencion\": ", c.plano(bebidas), ",");
        e.linea("         \"isAutoRetenido\": false");
        e.linea("         }");
    }

    const Monto ultraprocesados = c.monto("TOTIMPUP");
    if (!ultraprocesados.es_cero()) {
        const db::ResultSet& r = c.consulta(
            "SELECT SUM(FADE_TOTAL - FADE_IMPUPM - FADE_IVAMONTO) AS BASE, "
            "MAX(FADE_IMPUPP) AS TASA FROM FACTURAS_DETALLE WHERE FACT_ID = ?",
            {db::texto(c.id)});
        // Each line contributes its total less this tax and less VAT: 1340 - 100 - 240 = 1000. MAX
        // then supplies one rate for the whole invoice.
        const Monto base = r.campo("BASE").monto();
        const Monto tasa = r.campo("TASA").monto();
        lista.abrir();
        e.linea("         \"codigoImpuestoRetencion\": \"35\",");
        e.linea("         \"valorImpuestoRetencion\": ", c.dos(ultraprocesados), ",");
        e.linea("         \"baseimponible\": ", c.dos(base), ",");
        e.linea("         \"porcentaje\": ", c.dos(tasa), ",");
        e.linea("         \"isAutoRetenido\": false");
        e.linea("         }");
    }

    escribir_retencion(e, lista, "         \"codigoImpuestoRetencion\": \"06\",",
                       c.monto("RTEFTEMONTO"), c.monto("RTEFTEPORC"), c.dos(base_retencion), c);
    // This withholding is taken on the VAT, so its base is IVAMONTO and not the subtotal used by
    // the other two.
    escribir_retencion(e, lista, "         \"codigoImpuestoRetencion\": \"05\",",
                       c.monto("RTEIVAMONTO"), c.monto("RTEIVAPORC"), c.plano(c.monto("IVAMONTO")),
                       c);
    escribir_retencion(e, lista, "         \"codigoImpuestoRetencion\": \"07\",",
                       c.monto("RTEICAMONTO"), c.monto("RTEICAPORC"), c.dos(base_retencion), c);

    // No comma follows the array, and the last brace matches the one escribir_encabezado opened,
    // so no block can be written after this one.
    e.linea("         ]");
    e.linea("}");
}

}  // namespace fe::dispapeles
