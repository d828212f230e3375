/*
 * Writes the listaDetalle array, one object per row of the invoice's result set. escribir_detalle
 * moves the shared cursor c.lineas, and the helpers read their columns from whichever row is
 * current, so they make sense only inside its loop. One Consultas lives for the whole invoice, so
 * an article that repeats does not repeat its price query. The amounts scaled by c.datos.factor
 * rely on the header block having filled c.datos first. When the loop ends the cursor is put on
 * the last row, for the blocks that follow.
 */
#include <map>
#include <optional>
#include <set>
#include <string>

#include "channels/comun/catalogo.h"
#include "channels/comun/json.h"
#include "channels/comun/producto.h"
#include "channels/dispapeles/construccion.h"

namespace fe::dispapeles {
namespace {

// What the lines look up in other tables, asked once per invoice or article rather than once per
// line.
class Consultas : public CatalogoLineas {
public:
    explicit Consultas(Construccion& c) : CatalogoLineas(c.f), c_(c) {}

    // The article's smallest non-zero fixed price, as the database writes it; "" when it has none.
    std::string precio_referencia(const std::string& articulo) {
        auto it = precios_.find(articulo);
        // An empty price is stored as well, so an article without one is still queried a single
        // time.
        if (it == precios_.end()) {
            // MIN without GROUP BY returns one row even when no price matches, so there is a row
            // to read the field from.
            std::string precio = c_.consulta(
                                       "SELECT MIN(PRAR_FIJO) AS PRAR_FIJO FROM PRECIOS_ARTICULO "
                                       "WHERE ARTI_COD = ? AND PRAR_FIJO <> 0",
                                       {db::texto(articulo)})
                                     .campo("PRAR_FIJO")
                                     .texto();
            it = precios_.emplace(articulo, std::move(precio)).first;
        }
        return it->second;
    }

private:
    Construccion& c_;
    std::map<std::string, std::string> precios_;
};

// Lines 10 to 12: the item price and, for a line given away, the commercial sample.
void escribir_valor_unitario(Construccion& c, Consultas& consultas) {
    EscritorLineas& e = c.e;
    const Monto prunit = c.monto("PRUNIT");
    // A line discount of 100 percent marks the line as given away.
    const bool regalada = c.monto("DTOITPORC") == Monto::desde_entero(100);
    // The real price is kept whenever there is one: PRUNIT 500 with a 100 percent discount writes
    // 500 and the sample fields. PRUNIT 0 without that discount writes the article's reference
    // price and the sample fields. A zero price with the full discount also takes this branch, so
    // no reference price is looked up.
    if (!prunit.es_cero() || regalada) {
        e.linea("            \"valorunitario\": ", c.plano(prunit), ",");
    } else {
        const std::string referencia = consultas.precio_referencia(c.texto("ARTICULO"));
        // Without a usable reference price the line still needs a non-zero value, so the fixed
        // 1.00 goes out.
        if (referencia.empty() || referencia == "0") {
            e.linea("            \"valorunitario\": 1.00,");
        } else {
            e.linea("            \"valorunitario\": ", referencia, ",");
        }
    }
    if (prunit.es_cero() || regalada) {
        e.linea("            \"muestracomercial\": 2,");
        e.linea("            \"muestracomercialcodigo\": 1,");
    }
}

// Line 13.
void escribir_tipo_impuesto(Construccion& c, Consultas& consultas) {
    // The excluded rate is tested first and wins whatever IVAPORC says; a rate that is not
    // excluded gives 1 when its percentage is non-zero and 3 when it is zero. None of the three
    // texts ends in a comma, because the discount list after it is optional and each list brings
    // its own through linea_coma.
    if (consultas.tarifa_excluida(c.texto("TARIFA"))) {
        c.e.linea("            \"tipoImpuesto\": 2");
    } else if (!c.monto("IVAPORC").es_cero()) {
        c.e.linea("            \"tipoImpuesto\": 1");
    } else {
        c.e.linea("            \"tipoImpuesto\": 3");
    }
}

// Line 14: the line's own discount percentage plus the invoice's general one.
void escribir_descuento_linea(Construccion& c) {
    // The percentages are added, not compounded: 10 and 5 give 15.
    const Monto p = c.monto("DTOITPORC") + c.monto("DTOPORC");
    // Each percentage is tested apart, so the list is left out when both are zero, not when their
    // sum happens to be.
    if (c.monto("DTOITPORC").es_cero() && c.monto("DTOPORC").es_cero()) {
        return;
    }
    EscritorLineas& e = c.e;
    e.linea_coma("    \"listaDescuentos\": [{");
    e.linea("    \"codigoDescuento\": \"00\",");
    e.linea("    \"porcentajeDescuento\": ", c.dos(p), ",");
    // The 100 turns the percentage into an amount: 15 percent on 2 units at 1000 is 15 x 2 x 1000
    // / 100 = 300.
    e.linea("    \"descuento\": ",
            c.dos(producto_centavos({p, c.monto("CANT"), c.monto("PRUNIT")}, 100)), ",");
    e.linea("    \"descripcion\": \"Descuento item\"");
    e.linea("    }]");
}

// Line 16: the line's tax objects, the first without a comma before it.
void escribir_impuestos_linea(Construccion& c, Consultas& consultas, Monto base_neta, int numero) {
    EscritorLineas& e = c.e;
    const std::string articulo = c.texto("ARTICULO");
    const Monto cant = c.monto("CANT");
    // Tax per unit, for the taxes charged by quantity: 600 over 3 units gives 200. A quantity of
    // zero makes dividir refuse the invoice with this text, which names the line and the article;
    // lines without such a tax never get here, so a zero quantity does not stop them.
    auto por_unidad = [&](Monto impuesto, const char* nombre) {
        return c.dividir(impuesto, cant,
                         "la cantidad de la l\xEDnea " + std::to_string(numero) +
                             " (art\xED"
                             "culo " +
                             articulo + ") es cero: no hay base por unidad del " + nombre);
    };

    const Monto inalc = c.monto("INALC");
    // Exactly one of the two objects, 01 or 04, is written for each line, even when IVAPORC is
    // zero. The optional objects further down depend on this: they open with a comma without
    // checking whether anything came before.
    if (inalc.es_cero()) {
        e.linea("                {");
        e.linea("                \"codigoImpuestoRetencion\": \"01\",");
        e.linea("                \"porcentaje\": ", c.plano(c.monto("IVAPORC")), ",");
        e.linea("                \"valorImpuestoRetencion\": ",
                c.dos(producto_centavos({c.monto("IVAITMONTO"), c.datos.factor})), ",");
        e.linea("                \"baseimponible\": ", c.dos(base_neta), ",");
        e.linea("                \"isAutoRetenido\": false");
        e.linea("                }");
    } else {
        e.linea("                {");
        e.linea("                \"codigoImpuestoRetencion\": \"04\",");
        e.linea("                \"porcentaje\": ", c.dos(consultas.tasa_inc(articulo)), ",");
        e.linea("                \"valorImpuestoRetencion\": ",
                c.dos(producto_centavos({inalc, c.datos.factor})), ",");
        e.linea("                \"baseimponible\": ", c.dos(base_neta), ",");
        e.linea("                \"isAutoRetenido\": false");
        e.linea("                }");
    }

    const Monto consumo = c.monto("CONSUMO");
    // baseimponible carries the tax per unit and valorImpuestoRetencion the tax of the whole line,
    // so 600 on 3 units is written as 200 and 600.
    if (!consumo.es_cero()) {
        e.linea_coma("                {");
        e.linea("                \"codigoImpuestoRetencion\": \"02\",");
        e.linea("                \"porcentaje\": 0,");
        e.linea("                \"baseimponible\": ",
                c.dos(por_unidad(consumo, "impuesto al consumo")), ",");
        e.linea("                \"valorImpuestoRetencion\": ", c.plano(consumo), ",");
        e.linea("                \"isAutoRetenido\": false");
        e.linea("                }");
    }

    const Monto bolsa = c.monto("IMPBOLSA");
    if (!bolsa.es_cero()) {
        e.linea_coma("             {");
        e.linea("            \"codigoImpuestoRetencion\": \"10\",");
        e.linea("            \"porcentaje\": 0,");
        e.linea("            \"baseimponible\": ",
                c.dos(por_unidad(bolsa, "impuesto a las bolsas")), ",");
        e.linea("            \"valorImpuestoRetencion\": ", c.plano(bolsa), ",");
        e.linea("            \"isAutoRetenido\": false");
        e.linea("            }");
    }

    const Monto bebidas = c.monto("ITIMPBA");
    // The unit value and the base both come straight from the row, so no division takes place and
    // a zero quantity does not matter here.
    if (!bebidas.es_cero()) {
        e.linea_coma("             {");
        e.linea("            \"codigoImpuestoRetencion\": \"34\",");
        e.linea("            \"porcentaje\": ", c.plano(c.monto("ITIMPBAU")), ",");
        e.linea("            \"baseimponible\": ", c.dos(c.monto("ITIMPBAC")), ",");
        e.linea("            \"valorImpuestoRetencion\": ", c.plano(bebidas), ",");
        e.linea("            \"isAutoRetenido\": false");
        e.linea("            }");
    }

    const Monto ultraprocesados = c.monto("ITIMPUPM");
    // The base is the line's net base, from which this same tax has already been subtracted in
    // escribir_linea.
    if (!ultraprocesados.es_cero()) {
        e.linea_coma("                {");
        e.linea("                \"codigoImpuestoRetencion\": \"35\",");
        e.linea("                \"porcentaje\": ", c.plano(c.monto("ITIMPUPP")), ",");
        e.linea("                \"valorImpuestoRetencion\": ",
                c.dos(producto_centavos({ultraprocesados, c.datos.factor})), ",");
        e.linea("                \"baseimponible\": ", c.dos(base_neta), ",");
        e.linea("                \"isAutoRetenido\": false");
        e.linea("                }");
    }
}

void escribir_linea(Construccion& c, Consultas& consultas, int numero) {
    EscritorLineas& e = c.e;
    // Subtotal less the two taxes it includes, then scaled by the factor: 1000 - 50 - 100 = 850 at
    // factor 1. The same figure serves as the price before taxes and as the base of objects 01, 04
    // and 35, so these stay in step.
    const Monto base_neta = producto_centavos(
        {c.monto("SUBTOTIT") - c.monto("ITIMPBA") - c.monto("ITIMPUPM"), c.datos.factor});
    const std::string referencia = c.texto("REFITEM");

    e.linea("            {");
    e.linea("            \"codigoproducto\": \"", escapar_json(c.texto("ARTICULO")), "\",");
    e.linea("            \"tipocodigoproducto\": 999,");
    e.linea("            \"nombreProducto\": \"", escapar_html_json(c.texto("ARTIDES")), "\",");
    // The member sits between others that end in their own comma, so leaving it out keeps the JSON
    // valid.
    if (!referencia.empty()) {
        e.linea("            \"referencia\": \"", escapar_html_json(referencia), "\",");
    }
    e.linea("            \"cantidad\": ", c.plano(c.monto("CANT")), ",");
    e.linea("            \"unidadmedida\": 94,");
    e.linea("            \"preciosinimpuestos\": ", c.dos(base_neta), ",");
    e.linea("            \"preciototal\": ",
            c.dos(producto_centavos({c.monto("TOTAL"), c.datos.factor})), ",");
    escribir_valor_unitario(c, consultas);
    escribir_tipo_impuesto(c, consultas);
    escribir_descuento_linea(c);
    e.linea_coma("            \"listaImpuestos\": [");
    escribir_impuestos_linea(c, consultas, base_neta, numero);
    e.linea("                ]");
    e.linea("            }");
}

}  // namespace

void escribir_detalle(Construccion& c) {
    Consultas consultas(c);
    db::ResultSet& filas = c.lineas;
    c.e.linea("   \"listaDetalle\": [");
    int numero = 0;
    for (filas.primero(); !filas.fin(); filas.siguiente()) {
        // Counted from 1, as the zero quantity message shows it to the user.
        escribir_linea(c, consultas, ++numero);
        // Positions start at 0: with 3 rows the comma follows positions 0 and 1, and the last
        // object gets none.
        if (filas.posicion() + 1 < filas.cantidad()) {
            c.e.texto(",");
        }
    }
    // The closing comma relies on escribir_impuestos, which writes listaImpuestos for every
    // invoice, even with no tax in it.
    c.e.linea("        ],");
    // The invoice's columns are read from here on; they repeat on every row.
    filas.ultimo();
}

}  // namespace fe::dispapeles
