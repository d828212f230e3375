/*
 * Writes the payment part of the invoice's JSON: the totals, due date and payment means, then the
 * optional footer discount and footer charge. The sign of EXTRA links the three functions: below
 * zero it can give a discount list, above zero it gives a charge list, at zero neither. The
 * percentages use the first row's TOTAL, so the calls belong before the lines are walked. Each
 * block closes with a comma, so another member must follow it in the document.
 */
#include <optional>
#include <stdexcept>

#include "channels/comun/consultas.h"
#include "channels/comun/json.h"
#include "channels/dispapeles/construccion.h"
#include "services/text/numeros.h"

namespace fe::dispapeles {
namespace {

const Monto kCien = Monto::desde_entero(100);

}  // namespace

void escribir_pago(Construccion& c) {
    EscritorLineas& e = c.e;
    if (c.pais == "CO") {
        e.linea("    \"tipodocumento\": \"1\",");
        e.linea("    \"codigoPlantillaPdf\": 7,");
    } else {
        // An export invoice.
        e.linea("    \"tipodocumento\": \"4\",");
        e.linea("    \"codigoPlantillaPdf\": 19,");
    }
    e.linea("    \"tipoOperacion\": \"10\",");

    // SUBTOTAL 1000, TOTCONSUMO 50, TOTIMPBOLSA 10, DTOMONTO 40 and ADICIONAL 20 give 920, which
    // goes out both as the gross and as the taxable amount.
    const Monto bruto = c.monto("SUBTOTAL") - c.monto("TOTCONSUMO") - c.monto("TOTIMPBOLSA") -
                        c.monto("DTOMONTO") + c.monto("ADICIONAL");
    const Monto extra = c.monto("EXTRA");
    const Monto trm = c.monto("TRM");
    e.linea("    \"pago\" : {");
    e.linea("       \"moneda\" : \"COP\",");
    e.linea("       \"totalimportebruto\": ", c.dos(bruto), ",");
    e.linea("       \"totalbaseimponible\": ", c.dos(bruto), ",");
    // EXTRA is taken back out: TOTALFAC 1190, ADICIONAL 20 and EXTRA -30 give 1240, while
    // totalfactura below keeps the 1190.
    e.linea("       \"totalbaseconimpuestos\": ",
            c.dos(c.monto("TOTALFAC") + c.monto("ADICIONAL") - extra), ",");
    e.linea("       \"totalfactura\": ", c.plano(c.monto("TOTALFAC")), ",");
    e.linea(c.datos.contado == "S" ? "       \"tipocompra\": 1," : "       \"tipocompra\": 2,");
    e.linea("       \"periododepagoa\": ", c.entero("DIASVENCE"), ",");
    // No comma here, since this can be the last member; the optional ones below begin with
    // linea_coma.
    e.linea("       \"fechavencimiento\": \"", c.fecha(c.lineas.campo("VENCE")), "\"");
    // A TRM of exactly 1 leaves out the three exchange fields; moneda stays COP either way.
    if (trm != Monto::desde_entero(1)) {
        e.linea_coma("       \"trm\": \"", c.dos(trm), "\",");
        e.linea("       \"fechaTasaCambio\": \"", c.fecha(c.lineas.campo("FECHA")), "\",");
        e.linea("       \"codigoMonedaCambio\": \"", escapar_json(c.texto("MONEDA")), "\"");
    }
    if (extra < Monto()) {
        e.linea_coma("       \"totalDescuento\": \"", c.dos(-extra), "\"");
    }
    if (extra > Monto()) {
        e.linea_coma("       \"totalCargos\": \"", c.dos(extra), "\"");
    }
    e.linea("      },");

    const std::string medio = leer_medio_pago(c.f, c.texto("FORMAP"));
    e.linea("    \"listaMediosPagos\" : [{");
    if (medio.empty()) {
        e.linea("       \"medioPago\": 1");
    } else {
        // The text names the value for numero_json. It is split after \xF3 because the hex escape
        // would otherwise take in the d that follows.
        e.linea("       \"medioPago\": ",
                c.numero_json(medio,
                              "el c\xF3"
                              "digo DIAN de la forma de pago " +
                                  c.texto("FORMAP")),
                "");
    }
    e.linea("         }],");
}

void escribir_descuento_pie(Construccion& c) {
    const Monto extra = c.monto("EXTRA");
    // The setting is read only for a negative EXTRA, and any value but the exact text SI writes
    // nothing.
    if (!(extra < Monto()) ||
        c.configuracion("POS", "DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA") !=
            "SI") {
        return;
    }
    // TOTAL is the first row's: the result has not been walked yet.
    const Cociente porcentaje =
        c.dividir(-extra * kCien, c.monto("TOTAL") - extra,
                  "el TOTAL de la primera l\xEDnea menos el valor extra es cero: no hay "
                  "porcentaje del descuento de pie de factura");
    EscritorLineas& e = c.e;
    e.linea("    \"listaDescuentos\": [{");
    e.linea("       \"codigoDescuento\": \"00\",");
    // The base is the total before the discount: EXTRA -50 and TOTAL 950 give 5000 / 1000 = 5.
    e.linea("       \"porcentajeDescuento\": ", c.dos(porcentaje), ",");
    e.linea("       \"descuento\": ", c.dos(-extra), ",");
    e.linea("       \"descripcion\": \"Descuento final\"");
    e.linea("       }],");
}

void escribir_cargo_pie(Construccion& c) {
    const Monto extra = c.monto("EXTRA");
    if (!(extra > Monto())) {
        return;
    }
    const std::string propina = c.configuracion(
        "FACTURAS", "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA");
    const std::optional<Monto> porcentaje_propina = a_monto(propina);
    // The configured tip only picks the description below, yet a value that is no number stops the
    // document before the list is opened.
    if (!porcentaje_propina) {
        throw std::runtime_error("El porcentaje de propina configurado ('" + propina +
                                 "') no es un n\xFAmero");
    }
    // Here the base is TOTAL itself: EXTRA 80 on a TOTAL of 1000 gives 8.
    const Cociente porcentaje =
        c.dividir(extra * kCien, c.monto("TOTAL"),
                  "el TOTAL de la primera l\xEDnea es cero: no hay porcentaje del cargo de pie de "
                  "factura");
    EscritorLineas& e = c.e;
    e.linea("    \"listaCargos\": [{");
    e.linea("       \"codigoCargo\": \"01\",");
    e.linea(porcentaje_propina->es_cero() ? "       \"descripcion\": \"Valor Extra\","
                                          : "       \"descripcion\": \"Propina\",");
    e.linea("       \"porcentajeCargo\": ", c.dos(porcentaje), ",");
    e.linea("       \"valorCargo\": ", c.dos(extra), "");
    e.linea("       }],");
}

}  // namespace fe::dispapeles
