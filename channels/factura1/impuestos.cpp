/*
 * Writes the tax summary of the invoice as a run of numbered blocks inside the Impuestos element.
 * The VAT blocks come first, mostly from the sums the header left in c.sumas, then the other taxes
 * and at the end the withholdings. The amounts decide which blocks appear, while quantities and
 * values per unit come from queries on the invoice lines. One block writer serves the whole
 * summary, so the numbering runs on without gaps whichever blocks are skipped.
 */
#include <optional>
#include <string>
#include <vector>

#include "channels/comun/tarifas.h"
#include "channels/factura1/construccion.h"
#include "services/servicios.h"

namespace fe::factura1 {
namespace {

// The "Imp" blocks of the tax summary, numbered 1, 2, 3 ... in the order written.
class BloquesImp {
public:
    explicit BloquesImp(Construccion& c) : c_(c), e_(c.e) {}

    // Base, rate line, kind and amount line.
    void tasa(Monto base, const std::string& linea_tasa, const char* tipo,
              const std::string& linea_importe) {
        // The rate, kind and amount arrive as whole lines, tags included; only the base is
        // formatted here.
        abrir();
        e_.elemento("\t\t  <baseimpuestos>", c_.dos(base), "</baseimpuestos>");
        e_.linea(linea_tasa);
        e_.linea(tipo);
        e_.linea(linea_importe);
        cerrar();
    }

    // A tax charged per unit: no base nor rate, a value per unit and the quantity.
    void por_unidad(Cociente valor_unidad, const char* tipo, Monto cantidad, Monto importe) {
        abrir();
        e_.linea("\t\t  <baseimpuestos>0.00</baseimpuestos>");
        e_.linea("\t\t  <tasa>0.00</tasa>");
        e_.elemento("\t\t  <ValorporUnidad>", c_.dos(valor_unidad), "</ValorporUnidad>");
        e_.linea(tipo);
        e_.elemento("\t\t  <UnidadMedidaBase>", c_.dos(cantidad), "</UnidadMedidaBase>");
        e_.elemento("\t\t  <importe>", c_.dos(importe), "</importe>");
        cerrar();
    }

    // A withholding: kind first, then its own base line, rate and amount.
    void retencion(const char* tipo, const char* apertura_base, Monto base, const std::string& tasa,
                   Monto importe) {
        abrir();
        e_.linea(tipo);
        e_.elemento(apertura_base, c_.dos(base), "</baseimpuestos>");
        e_.elemento("\t\t  <tasa>", tasa, "</tasa>");
        e_.elemento("\t\t  <importe>", c_.dos(importe), "</importe>");
        cerrar();
    }

    // Gives the complete amount line, indented and closed, in the form tasa() expects for its last
    // argument.
    std::string importe(Monto valor) const {
        return "\t\t  <importe>" + c_.dos(valor) + "</importe>";
    }

private:
    void abrir() {
        e_.linea("\t    <Imp>");
        e_.linea("\t\t  <llaveComprobante>1</llaveComprobante>");
        e_.elemento("\t\t  <idImpuesto>", std::to_string(id_), "</idImpuesto>");
    }
    void cerrar() {
        e_.linea("\t    </Imp>");
        // The number moves on only when a block is closed, so a tax that is skipped uses none up.
        ++id_;
    }

    Construccion& c_;
    Escritor& e_;
    int id_ = 1;
};

constexpr const char* kTipoIva = "\t\t  <tipoImpuesto>01</tipoImpuesto>";

// Blocks 6 and 7: one per article, each with its quantity and tax sums.
void por_articulo(Construccion& c, BloquesImp& imp, const std::string& sql,
                  const db::Parametros& parametros, const char* tipo, const std::string& impuesto) {
    // Read the rows first: dividing may refuse the invoice, and the scratch query is reused.
    struct Grupo {
        std::string articulo;
        Monto cantidad;
        Monto importe;
    };
    // Holds copies of the rows, so nothing below depends on the result set any longer.
    std::vector<Grupo> grupos;
    db::ResultSet& r = c.consulta(sql, parametros);
    for (r.primero(); !r.fin(); r.siguiente()) {
        // The fields are taken by position: the query must select article, quantity and tax in
        // that order.
        grupos.push_back({r.campo(0).texto(), r.campo(1).monto(), r.campo(2).monto()});
    }
    for (const Grupo& g : grupos) {
        // A tax of 3000 over a quantity of 4 gives 750 per unit; a zero quantity has no such
        // value, and the message names the article. The literal is split after the accented letter
        // because the "c" that follows is a hexadecimal digit and would be read as part of the
        // escape.
        const Cociente valor =
            c.dividir(g.importe, g.cantidad,
                      "la cantidad del art\xED"
                      "culo " +
                          g.articulo + " es cero: no hay valor por unidad del " + impuesto);
        imp.por_unidad(valor, tipo, g.cantidad, g.importe);
    }
}

// The article code of the plastic bags, read from the configuration when a block first needs
// it (a missing key shows its message once).
class ArticuloBolsas {
public:
    explicit ArticuloBolsas(Construccion& c) : c_(c) {}
    const std::string& operator()() {
        // Tests whether the key was read, not whether it has text: an empty value is kept too and
        // is not asked for again.
        if (!codigo_) {
            codigo_ = c_.contexto.servicios.configuracion.valor(
                "FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
        }
        return *codigo_;
    }

private:
    Construccion& c_;
    std::optional<std::string> codigo_;
};

}  // namespace

void escribir_impuestos(Construccion& c) {
    const db::Parametros id = {db::texto(c.id)};
    const Monto ivamonto = c.monto("IVAMONTO");
    const Monto subtotal = c.monto("SUBTOTAL");
    const Monto totconsumo = c.monto("TOTCONSUMO");
    // Must stay a single object for the whole summary, since it carries the block number.
    BloquesImp imp(c);
    // Shared by the consumption and bag blocks, so the key is read at most once, and not at all
    // when neither is written.
    ArticuloBolsas articulo_bolsas(c);

    c.e.linea("\t\t<Impuestos>");
    // The second condition keeps a VAT block in an invoice without VAT: with an exempt base of 0
    // and IVAMONTO 0, one block goes out with base, rate and amount at 0.00.
    if (!c.sumas.exenta.base.es_cero() || ivamonto.es_cero()) {
        imp.tasa(c.sumas.exenta.base, "\t\t  <tasa>0.00</tasa>", kTipoIva,
                 "\t\t  <importe>0.00</importe>");
    }
    if (!c.sumas.al_19.base.es_cero()) {
        imp.tasa(c.sumas.al_19.base, "\t\t  <tasa>19.00</tasa>", kTipoIva,
                 imp.importe(c.sumas.al_19.impuesto));
    }
    if (!c.sumas.al_5.base.es_cero()) {
        imp.tasa(c.sumas.al_5.base, "\t\t  <tasa>5.00</tasa>", kTipoIva,
                 imp.importe(c.sumas.al_5.impuesto));
    }
    // Only the first code at 16 % counts.
    const std::vector<std::string> al_16 = codigos_tarifa(c.f, kCodigosAl16);
    // There may be no code at all, or an empty one; in both cases there is nothing to add up.
    if (!al_16.empty() && !al_16.front().empty()) {
        const SumaTarifa suma = sumar_tarifas({al_16.front()}, c.columnas());
        if (!suma.base.es_cero()) {
            imp.tasa(suma.base, "\t\t  <tasa>16.00</tasa>", kTipoIva, imp.importe(suma.impuesto));
        }
    }
    const Monto totinalc = c.monto("TOTINALC");
    if (!totinalc.es_cero()) {
        imp.tasa(c.monto("BASEINALC"), "\t\t  <tasa>8.00</tasa>",
                 "\t\t  <tipoImpuesto>04</tipoImpuesto>", imp.importe(totinalc));
    }
    // The bags' tax is also kept in FADE_CONSUMO, so their article is excluded here and gets its
    // own block further down; otherwise it would be reported twice.
    if (!totconsumo.es_cero()) {
        por_articulo(c, imp,
                     "SELECT ARTI_COD, SUM(FADE_CANT), SUM(FADE_CONSUMO) FROM FACTURAS_DETALLE "
                     "WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 AND ARTI_COD <> ? "
                     "GROUP BY ARTI_COD ORDER BY ARTI_COD",
                     {db::texto(c.id), db::texto(articulo_bolsas())},
                     "\t\t  <tipoImpuesto>02</tipoImpuesto>", "impuesto al consumo");
    }
    if (!c.monto("TOTIMPBA").es_cero()) {
        por_articulo(c, imp,
                     "SELECT ARTI_COD, SUM(FADE_CANT), SUM(FADE_IMPBA) FROM FACTURAS_DETALLE "
                     "WHERE FACT_ID = ? AND FADE_IMPBA <> 0 GROUP BY ARTI_COD ORDER BY ARTI_COD",
                     id, "\t\t  <tipoImpuesto>34</tipoImpuesto>", "impuesto a las bebidas");
    }
    const Monto totimpup = c.monto("TOTIMPUP");
    if (!totimpup.es_cero()) {
        // The base is what remains of the line totals without VAT and the other taxes: 139000 with
        // 19000 of VAT and 20000 of FADE_IMPUPM leaves 100000. There is one block for all these
        // lines, so MAX settles on one rate, the highest.
        const db::ResultSet& r = c.consulta(
            "SELECT SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPUPM - FADE_CONSUMO - FADE_IMPBA), "
            "MAX(FADE_IMPUPP) FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_IMPUPM <> 0",
            id);
        imp.tasa(r.campo(0).monto(), "\t\t  <tasa>" + c.dos(r.campo(1).monto()) + "</tasa>",
                 "\t\t  <tipoImpuesto>35</tipoImpuesto>", imp.importe(totimpup));
    }
    const Monto totimpbolsa = c.monto("TOTIMPBOLSA");
    if (!totimpbolsa.es_cero()) {
        // The total bag quantity, the divisor of the value per unit. The amount is taken out of
        // the result within the same statement.
        const Monto bolsas = c.consulta(
                                  "SELECT SUM(FADE_CANT) FROM FACTURAS_DETALLE "
                                  "WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 AND ARTI_COD = ?",
                                  {db::texto(c.id), db::texto(articulo_bolsas())})
                                 .campo(0)
                                 .monto();
        imp.por_unidad(c.dividir(totimpbolsa, bolsas,
                                 "la cantidad de bolsas es cero: no hay valor por unidad del "
                                 "impuesto a las bolsas"),
                       "\t\t  <tipoImpuesto>22</tipoImpuesto>", bolsas, totimpbolsa);
    }
    const Monto rtefte = c.monto("RTEFTEMONTO");
    if (!rtefte.es_cero()) {
        // The consumption tax is left out of the base of this withholding, while the ICA one below
        // uses the whole subtotal.
        imp.retencion("\t\t  <tipoImpuesto>06</tipoImpuesto>", "         <baseimpuestos>",
                      subtotal - totconsumo, c.cuatro(c.monto("RTEFTEPORC")), rtefte);
    }
    const Monto rteiva = c.monto("RTEIVAMONTO");
    if (!rteiva.es_cero()) {
        // This withholding is a share of the VAT, so its base is the VAT amount and not the
        // subtotal.
        imp.retencion("\t\t  <tipoImpuesto>05</tipoImpuesto>", "     <baseimpuestos>", ivamonto,
                      c.dos(c.monto("RTEIVAPORC")), rteiva);
    }
    const Monto rteica = c.monto("RTEICAMONTO");
    if (!rteica.es_cero()) {
        // The ICA rate is kept per thousand.
        imp.retencion("\t\t  <tipoImpuesto>07</tipoImpuesto>", "     <baseimpuestos>", subtotal,
                      c.cuatro(Cociente{c.monto("RTEICAPORC"), Monto::desde_entero(10)}), rteica);
    }
    c.e.linea("\t\t</Impuestos>");
}

}  // namespace fe::factura1
