/*
 * Writes the detail block, one Det element per invoice line. escribir_detalle walks the lines and
 * escribir_det writes the row the cursor stands on, leaving second taxes, line discount and
 * mandante to helpers that write nothing where they do not apply. They all read that same row, so
 * no helper may move the cursor. One Consultas object serves the whole walk and keeps the
 * mandantes it has loaded. After the walk the cursor is put on the last row, which the later
 * blocks rely on.
 */
#include <map>
#include <optional>
#include <set>
#include <string>

#include "channels/comun/catalogo.h"
#include "channels/comun/producto.h"
#include "channels/factura1/construccion.h"
#include "services/text/escape.h"

namespace fe::factura1 {
namespace {

// Database texts of one line's mandante, written out as they are.
struct Mandante {
    std::string nit;      // FADE_MANDANTE
    std::string tipo_id;  // TIID_COD
    std::string digito;   // TERC_DV
};

// What the lines look up in other tables, asked once per invoice rather than once per line: the
// excluded rates and the INC rate of each article (shared), and the mandantes of the invoice's
// lines.
class Consultas : public CatalogoLineas {
public:
    explicit Consultas(Construccion& c) : CatalogoLineas(c.f), c_(c) {}

    // The mandante of a line with its identification type and check digit; nullptr when the
    // line has none, or its mandante has no third party.
    const Mandante* mandante(const std::string& item) {
        // The first call loads the mandantes of all lines. The map is created even when the query
        // finds no rows, so an invoice without any is not asked again.
        if (!mandantes_) {
            mandantes_.emplace();
            db::ResultSet& r = c_.consulta(
                "SELECT d.FADE_ITEM, d.FADE_MANDANTE, ti.TIID_COD, t.TERC_DV "
                "FROM FACTURAS_DETALLE d "
                "JOIN TERCEROS t ON t.TERC_NIT = d.FADE_MANDANTE "
                "JOIN TIPO_ID ti ON ti.TIID_COD = t.TERC_TIPOID "
                "WHERE d.FACT_ID = ? AND d.FADE_MANDANTE <> ''",
                {db::texto(c_.id)});
            for (r.primero(); !r.fin(); r.siguiente()) {
                // emplace keeps the first row should a FADE_ITEM come twice.
                mandantes_->emplace(
                    r.campo("FADE_ITEM").texto(),
                    Mandante{r.campo("FADE_MANDANTE").texto(), r.campo("TIID_COD").texto(),
                             r.campo("TERC_DV").texto()});
            }
        }
        auto it = mandantes_->find(item);
        // The pointer leads into the map, which does not change after loading, so it holds as long
        // as this object lives.
        return it == mandantes_->end() ? nullptr : &it->second;
    }

private:
    Construccion& c_;
    std::optional<std::map<std::string, Mandante>> mandantes_;
};

void escribir_descripcion(Construccion& c) {
    c.e.texto("\t\t\t <descripcion>");
    c.e.texto(Htmlencode(c.texto("ARTIDES")));
    // Without a batch the closing tag directly follows the description.
    const std::string lote = escapar_xml(c.texto("LOTE"));
    if (!lote.empty()) {
        // The batch ends the first line; the closing tag starts the next one.
        c.e.texto("\tlote:");
        c.e.linea(lote);
    }
    c.e.linea("</descripcion>");
}

// Groups B and C: a tax charged per unit, whose value per unit is the amount over the quantity.
void escribir_por_unidad(Construccion& c, Monto importe, const char* linea_tipo,
                         const std::string& impuesto, int contador) {
    const Monto cant = c.monto("CANT");
    // An amount of 300 over a CANT of 12 gives 25 per unit. contador and ARTICULO serve only the
    // error text, which is split after \xED because the c that follows would count as a hex digit.
    const Cociente por_unidad =
        c.dividir(importe, cant,
                  "la cantidad de la l\xEDnea " + std::to_string(contador) +
                      " (art\xED"
                      "culo " +
                      c.texto("ARTICULO") + ") es cero: no hay valor por unidad del " + impuesto);
    c.e.elemento("\t\t\t <UnidadMedidaBase>", c.dos(cant), "</UnidadMedidaBase>");
    c.e.elemento("\t\t\t <ValorporUnidad>", c.dos(por_unidad), "</ValorporUnidad>");
    c.e.elemento("\t\t\t <impuestolinea2>", c.dos(importe), "</impuestolinea2>");
    c.e.linea("\t\t\t <tasa2>0.00</tasa2>");
    c.e.linea(linea_tipo);
    c.e.linea("\t\t\t <baseimpuestos2>0.00</baseimpuestos2>");
}

// The five checks are independent, so a line can carry several second taxes, written one after
// another with the same tag names; tipo2 tells them apart.
void escribir_segundos_impuestos(Construccion& c, Consultas& consultas, int contador) {
    Escritor& e = c.e;
    const Monto inalc = c.monto("INALC");
    if (!inalc.es_cero()) {
        e.elemento("\t\t\t <baseimpuestos2>", c.dos(c.monto("SUBTOTIT")), "</baseimpuestos2>");
        e.elemento("\t\t\t <impuestolinea2>", c.dos(inalc), "</impuestolinea2>");
        // The rate is looked up by article, not read from the line.
        e.elemento("\t\t\t <tasa2>", c.dos(consultas.tasa_inc(c.texto("ARTICULO"))), "</tasa2>");
        e.linea("\t\t\t <tipo2>04</tipo2>");
    }
    const Monto consumo = c.monto("CONSUMO");
    if (!consumo.es_cero()) {
        escribir_por_unidad(c, consumo, "\t\t\t <tipo2>02</tipo2>", "impuesto al consumo",
                            contador);
    }
    const Monto bolsa = c.monto("IMPBOLSA");
    if (!bolsa.es_cero()) {
        escribir_por_unidad(c, bolsa, "\t\t\t <tipo2>22</tipo2>", "impuesto a las bolsas",
                            contador);
    }
    // Quantity and value per unit come ready from ITIMPBAC and ITIMPBAU, so unlike in
    // escribir_por_unidad nothing is divided and CANT plays no part.
    const Monto bebidas = c.monto("ITIMPBA");
    if (!bebidas.es_cero()) {
        e.elemento("\t\t\t <UnidadMedidaBase>", c.dos(c.monto("ITIMPBAC")), "</UnidadMedidaBase>");
        e.elemento("\t\t\t <ValorporUnidad>", c.dos(c.monto("ITIMPBAU")), "</ValorporUnidad>");
        e.elemento("\t\t\t <impuestolinea2>", c.dos(bebidas), "</impuestolinea2>");
        e.linea("\t\t\t <tasa2>0.00</tasa2>");
        e.linea("\t\t\t <tipo2>34</tipo2>");
        e.linea("\t\t\t <baseimpuestos2>0.00</baseimpuestos2>");
    }
    // Charged as a percentage: base and rate are written, and no value per unit.
    const Monto ultraprocesados = c.monto("ITIMPUPM");
    if (!ultraprocesados.es_cero()) {
        e.elemento("\t\t\t <baseimpuestos2>", c.dos(c.monto("SUBTOTIT")), "</baseimpuestos2>");
        e.elemento("\t\t\t <impuestolinea2>", c.dos(ultraprocesados), "</impuestolinea2>");
        e.elemento("\t\t\t <tasa2>", c.dos(c.monto("ITIMPUPP")), "</tasa2>");
        e.linea("\t\t\t <tipo2>35</tipo2>");
    }
}

void escribir_descuento_linea(Construccion& c, int contador) {
    const Monto dtoitmonto = c.monto("DTOITMONTO");
    if (dtoitmonto.es_cero()) {
        return;
    }
    const Monto cant = c.monto("CANT");
    Escritor& e = c.e;
    e.linea("\t\t   <DescuentosLinea>");
    e.linea("\t\t      <detDesc>");
    e.elemento("\t\t      <idlineaDescuento>", std::to_string(contador), "</idlineaDescuento>");
    // DTOITMONTO and PRSINIVA are taken per unit, so both are multiplied by CANT: 50 and 500 with
    // 3 units give a discount of 150 on a base of 1500.
    e.elemento("         <importedescuentodet>", c.dos(producto_centavos({dtoitmonto, cant})),
               "</importedescuentodet>");
    e.elemento("\t\t      <basedescuentodet>",
               c.dos(producto_centavos({c.monto("PRSINIVA"), cant})), "</basedescuentodet>");
    e.elemento("\t \t\t    <porcentajedescdet>", c.dos(c.monto("DTOITPORC")),
               "</porcentajedescdet>");
    e.linea("\t\t      </detDesc>");
    e.linea("\t\t   </DescuentosLinea>");
}

void escribir_mandante(Construccion& c, Consultas& consultas) {
    // Looked up by the row's ITEM, not by the counter that is written as idConcepto.
    const Mandante* m = consultas.mandante(c.texto("ITEM"));
    if (m == nullptr) {
        return;
    }
    c.e.elemento("\t\t   <TipoDocTercero>", m->tipo_id, "</TipoDocTercero>");
    c.e.elemento("\t\t   <DocTercero>", m->nit, "</DocTercero>");
    c.e.elemento("\t   \t <DVTercero>", m->digito, "</DVTercero>");
}

void escribir_det(Construccion& c, Consultas& consultas, int contador) {
    Escritor& e = c.e;
    const Monto prsiniva = c.monto("PRSINIVA");
    const Monto subtotit = c.monto("SUBTOTIT");
    e.linea("\t\t<Det>");
    e.linea("\t \t\t <llaveComprobante>1</llaveComprobante>");
    e.elemento("\t \t\t <idConcepto>", std::to_string(contador), "</idConcepto>");
    e.elemento("\t \t\t <cantidad>", c.dos(c.monto("CANT")), "</cantidad>");
    e.linea("\t\t\t <unidadmedida>94</unidadmedida>");
    e.elemento("\t\t\t <precioUnitario>", c.dos(prsiniva), "</precioUnitario>");
    // A line whose price without VAT is zero goes out as a sample, with PRUNIT as the sample
    // amount.
    if (prsiniva.es_cero()) {
        e.elemento("\t \t\t  <importemuestra>", c.dos(c.monto("PRUNIT")), "</importemuestra>");
        e.linea("\t\t    <tipomuestra>01</tipomuestra>");
    }
    escribir_descripcion(c);
    e.elemento("\t\t\t <identificacionproductos>", escapar_xml(c.texto("ARTICULO")),
               "</identificacionproductos>");
    e.elemento("\t\t\t <importe>", c.dos(subtotit), "</importe>");
    // An excluded rate only zeroes the base; the amount and rate of the tax are still written from
    // the row.
    if (consultas.tarifa_excluida(c.texto("TARIFA"))) {
        e.linea("\t\t\t <baseimpuestos>0.00</baseimpuestos>");
    } else {
        e.elemento("\t\t\t <baseimpuestos>", c.dos(subtotit), "</baseimpuestos>");
    }
    e.elemento("\t\t\t <impuestolinea>", c.dos(c.monto("IVAITMONTO")), "</impuestolinea>");
    e.elemento("\t\t\t <tasa>", c.dos(c.monto("IVAPORC")), "</tasa>");
    e.linea("\t\t\t <tipo>01</tipo>");
    escribir_segundos_impuestos(c, consultas, contador);
    escribir_descuento_linea(c, contador);
    escribir_mandante(c, consultas);
    e.elemento("\t\t   <extra1>", c.miles(c.monto("TOTAL")), "</extra1>");
    e.linea("\t\t</Det>");
}

}  // namespace

void escribir_detalle(Construccion& c) {
    // Made here so that the loaded mandantes last for one invoice only.
    Consultas consultas(c);
    c.e.linea("<Detalle>");
    int contador = 0;
    for (c.lineas.primero(); !c.lineas.fin(); c.lineas.siguiente()) {
        // Raised before use, so the first row is numbered 1 and the numbers follow the order of
        // the rows.
        ++contador;
        escribir_det(c, consultas, contador);
    }
    // The summary reads the invoice-level columns from the last row, as a dataset walked to its
    // end still shows it.
    c.lineas.ultimo();
    c.e.linea("\t\t</Detalle>");
}

}  // namespace fe::factura1
