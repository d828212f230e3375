/*
 * Opens the invoice document and writes its header element in one pass. Customer, place and
 * invoice data are read first, then amounts, dates and texts go out one element after another
 * through the writer held in the construction object. Several optional elements are left out when
 * they have nothing to carry. Along the way the VAT sums by rate are read and left in c.sumas,
 * which the tax summary relies on, so the header has to be written before the taxes.
 */
#include "channels/factura1/datos_encabezado.h"
#include "channels/factura1/hora_emision.h"
#include "services/numero_a_letras.h"
#include "services/text/codigo.h"
#include "services/text/escape.h"
#include "services/text/fechas.h"

namespace fe::factura1 {
namespace {

// The given value when it is not empty and differs from the invoice's own; otherwise the
// invoice's own.
std::string preferir_distinto(const std::string& otro, const std::string& propio) {
    return !otro.empty() && otro != propio ? otro : propio;
}

// Bases at 19 % and 5 % with the free lines, whose VAT included in the price is taken out. The
// free lines count only for invoices whose FACT_IVAINC is "N" or "S"; the invoice has one value,
// so only the sums for that value are asked for.
Monto base_con_gratis(Construccion& c, const SumaTarifa& suma, int tarifa,
                      const std::string& iva_incluido) {
    Monto base = suma.base;
    if (iva_incluido == "N") {
        base += leer_lineas_gratis(c, tarifa, "N").valor;
    } else if (iva_incluido == "S") {
        const LineasGratis con_iva = leer_lineas_gratis(c, tarifa, "S");
        // The price holds the VAT, so it comes off: a free line of 11900 with 1900 of VAT adds
        // 10000 to the base.
        base += con_iva.valor - con_iva.iva;
    }
    return base;
}

// The free texts a user types (observations, e-mails, the branch address, the purchase order) go
// with "&", "<" and ">" escaped: as stored, one of them would make the document malformed and the
// provider would refuse the invoice on every run.
void escribir_texto_libre(Construccion& c) {
    // Both texts are read before anything is written because together they shape the element:
    // joined by a dash when both are there, either one alone, and no element when both are empty.
    const std::string obs = escapar_xml(c.texto("OBS"));
    const std::string observacion = escapar_xml(leer_observacion_pie(c.f));
    if (!obs.empty()) {
        // OBS goes as stored, line breaks included.
        c.e.texto("\t<textolibre>");
        c.e.texto(obs);
        if (!observacion.empty()) {
            c.e.texto(" - ");
            c.e.texto(observacion);
        }
        c.e.linea("</textolibre>");
    } else if (!observacion.empty()) {
        c.e.elemento("\t<textolibre>", observacion, "</textolibre>");
    }
}

}  // namespace

void escribir_encabezado(Construccion& c) {
    Escritor& e = c.e;
    const DatosSesion& compania = c.contexto.sesion;
    const std::string nit = c.texto("NIT");
    const Receptor receptor = leer_receptor(c, nit);
    const NitContable contable = leer_nit_contable(c.f, nit);
    const Lugar lugar = leer_lugar(c.f, nit);
    const DatosFactura factura = leer_datos_factura(c.f);

    const Monto subtotal = c.monto("SUBTOTAL");
    const Monto dtomonto = c.monto("DTOMONTO");
    // The sign decides where this goes: below zero it joins the discounts, above zero it becomes
    // totalcargos, and at zero it appears in neither.
    const Monto extra = c.monto("EXTRA");
    const Monto totalfac = c.monto("TOTALFAC");
    const Monto totconsumo = c.monto("TOTCONSUMO");
    const Monto totimpbolsa = c.monto("TOTIMPBOLSA");
    const Monto totimpba = c.monto("TOTIMPBA");
    const Monto totinalc = c.monto("TOTINALC");
    // A negative extra value is one more discount.
    const Monto descuentos = extra < Monto() ? dtomonto - extra : dtomonto;

    // Factura stays open when this function returns: only Encabezado is closed here, so that the
    // later sections fall inside the same root.
    e.linea("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">");
    e.linea("<Encabezado>");
    e.linea("<llavecomprobante>1</llavecomprobante>");
    e.elemento("\t<nitemisor>", compania.nit_compania, "</nitemisor>");
    e.linea("\t<codSucursal>1</codSucursal>");
    e.elemento("\t<tiporeceptor>", receptor.tipo_persona, "</tiporeceptor>");
    e.elemento("\t<tipoDocRec>", receptor.tipo_documento, "</tipoDocRec>");
    e.elemento("\t<nitreceptor>", preferir_distinto(contable.nit, nit), "</nitreceptor>");
    const std::string dv = preferir_distinto(contable.dv, c.texto("DV"));
    if (!dv.empty()) {
        e.elemento("\t<digitoverificacion>", dv, "</digitoverificacion>");
    }
    e.elemento("\t<obligacionesfiscalesreceptor>", receptor.responsabilidades,
               "</obligacionesfiscalesreceptor>");
    e.linea("\t<tributoreceptor>01</tributoreceptor>");
    e.elemento("\t<regimenreceptor>", receptor.regimen, "</regimenreceptor>");
    e.elemento("\t<nombrereceptor>", Htmlencode(c.texto("NOMTERCERO")), "</nombrereceptor>");
    if (!receptor.nombre2.empty()) {
        e.elemento("\t<segnombrereceptor>", receptor.nombre2, "</segnombrereceptor>");
    }
    // The blank goes in only with a second surname, so a single surname ends without a trailing
    // space.
    e.elemento("\t<apellidosreceptor>",
               receptor.apellido2.empty() ? receptor.apellido1
                                          : receptor.apellido1 + " " + receptor.apellido2,
               "</apellidosreceptor>");
    e.elemento("\t<nombrecomercialreceptor>", receptor.nombre_comercial,
               "</nombrecomercialreceptor>");
    e.elemento(" <paisreceptor>", lugar.pais, "</paisreceptor>");
    // The first two characters of the city code are the department: 05001 gives 05. A shorter or
    // empty code gives what there is, since substr from position 0 does not throw.
    e.elemento("\t<codigodepartamento>", lugar.codigo_ciudad.substr(0, 2), "</codigodepartamento>");
    e.elemento("\t<departamentoreceptor>", lugar.departamento, "</departamentoreceptor>");
    e.elemento("\t<codigociudadreceptor>", lugar.codigo_ciudad, "</codigociudadreceptor>");
    e.elemento("\t<ciudadreceptor>", win1252_a_utf8(lugar.ciudad), "</ciudadreceptor>");
    e.elemento("\t<codigopostal>", receptor.zona_postal, "</codigopostal>");
    e.elemento("\t<direccionreceptor>", receptor.direccion, "</direccionreceptor>");
    e.elemento("\t<telefonoreceptor>", win1252_a_utf8(c.texto("TELEFONO")), "</telefonoreceptor>");
    e.elemento("\t<telefonomovilreceptor>", win1252_a_utf8(c.texto("CEL")),
               "</telefonomovilreceptor>");
    e.elemento("\t<mailreceptor>", escapar_xml(receptor.email), "</mailreceptor>");
    if (!receptor.email_contacto.empty()) {
        e.elemento("\t<mailreceptorcontacto>", escapar_xml(receptor.email_contacto),
                   "</mailreceptorcontacto>");
    }
    // Only the exact text "CO" gives 01; any other country, an empty one included, gives 02.
    if (lugar.pais == "CO") {
        e.linea("\t<tipocomprobante>01</tipocomprobante>");
    } else {
        e.linea("\t<tipocomprobante>02</tipocomprobante>");
    }
    e.elemento("\t<noresolucion>", c.texto("AUTORIZACION"), "</noresolucion>");
    e.elemento("\t<prefijo>", c.pref, "</prefijo>");
    e.elemento("\t<folio>", c.num, "</folio>");
    e.elemento("\t<fecha>", c.fecha(c.lineas.campo("FECHA")), "</fecha>");
    // Both times are formatted first because hora_emision compares text: the result follows the
    // clock only while the two share one layout.
    e.elemento("\t<hora>",
               hora_emision(c.hora(c.lineas.campo("HORA")),
                            formatear_hora(c.contexto.servicios.reloj.ahora().hora, c.regional())),
               "</hora>");
    e.linea("\t<xslt>2</xslt>");
    if (factura.moneda.empty()) {
        e.linea("\t<moneda>COP</moneda>");
    } else {
        e.elemento("\t<moneda>", factura.moneda, "</moneda>");
    }
    // These four taxes come off the subtotal here and are reported in totalimpuestos instead. With
    // SUBTOTAL 110000, TOTCONSUMO 8000, TOTIMPBOLSA 500, TOTIMPBA 1000 and TOTINALC 500, the
    // element says 100000.
    e.elemento("\t<subtotal>", c.dos(subtotal - totconsumo - totimpbolsa - totimpba - totinalc),
               "</subtotal>");
    e.elemento("\t<metodopago>", factura.contado == "S" ? "1" : "2", "</metodopago>");
    e.elemento("\t<mediopago>", leer_medio_pago(c.f, c.texto("FORMAP")), "</mediopago>");
    e.elemento("\t<fechavencimiento>", c.fecha(c.lineas.campo("VENCE")), "</fechavencimiento>");
    e.elemento("\t<terminospago>", texto_entero(c.lineas.campo("DIASVENCE").entero()),
               "</terminospago>");
    e.elemento("\t<baseimpuesto>", c.dos(leer_base_gravable(c)), "</baseimpuesto>");
    // The discounts are added back to reach the amount before them: TOTALFAC 95000, DTOMONTO 3000
    // and EXTRA -2000 make discounts of 5000 and a total of 100000 here.
    e.elemento("\t<totalsindescuento>", c.dos(totalfac + descuentos), "</totalsindescuento>");
    e.elemento("\t<totaldescuentos>", c.dos(descuentos), "</totaldescuentos>");
    e.elemento("\t<extra1>", c.dos(descuentos), "</extra1>");
    // VAT plus the four taxes taken off the subtotal above, plus TOTIMPUP, which was not taken off
    // there.
    e.elemento("\t<totalimpuestos>",
               c.dos(c.monto("IVAMONTO") + totconsumo + totinalc + totimpbolsa + totimpba +
                     c.monto("TOTIMPUP")),
               "</totalimpuestos>");
    // The withholdings are only reported; the total written next is TOTALFAC as stored, without
    // subtracting them.
    e.elemento("\t<totalimpuestosretenidos>",
               c.dos(c.monto("RTEFTEMONTO") + c.monto("RTEIVAMONTO") + c.monto("RTEICAMONTO")),
               "</totalimpuestosretenidos>");
    e.elemento("\t<total>", c.dos(totalfac), "</total>");
    // The words spell TOTALPAGAR, the same amount as extra3, and not the TOTALFAC of the total
    // element.
    e.elemento("\t<montoletra>",
               numero_a_letras(c.contexto.servicios.configuracion, c.monto("TOTALPAGAR")),
               "</montoletra>");
    e.linea("\t<extra4>0.00</extra4>");
    e.elemento("\t<extra3>", c.miles(c.monto("TOTALPAGAR")), "</extra3>");
    const DireccionSucursal sucursal = leer_direccion_sucursal(c);
    e.elemento("\t<extra5>", escapar_xml(sucursal.direccion), "</extra5>");
    e.elemento("\t<extra6>", sucursal.telefonos, "</extra6>");
    // Has to come before the elements below that print these sums. They stay in c after this
    // function ends, and escribir_impuestos reads them without filling them itself.
    c.sumas = leer_sumas_iva(c.f, ReglaSumaex::codigo_cero_no_excluido);
    e.elemento("\t<extra9>", c.miles(c.sumas.exenta.base), "</extra9>");
    // The free lines enter only the printed figure. c.sumas keeps the base without them, and that
    // is the base the tax blocks use.
    e.elemento("\t<extra7>", c.miles(base_con_gratis(c, c.sumas.al_19, 19, factura.iva_incluido)),
               "</extra7>");
    e.elemento("\t<extra12>", c.miles(c.sumas.al_19.impuesto), "</extra12>");
    e.elemento("\t<extra8>", c.miles(base_con_gratis(c, c.sumas.al_5, 5, factura.iva_incluido)),
               "</extra8>");
    e.elemento("\t<extra13>", c.miles(c.sumas.al_5.impuesto), "</extra13>");
    e.elemento("\t<extra15>", c.miles(totconsumo), "</extra15>");
    e.elemento("\t<extra16>", c.miles(totimpbolsa), "</extra16>");
    escribir_texto_libre(c);
    const std::string encabezado = leer_observacion_encabezado(c.f);
    if (!encabezado.empty()) {
        e.elemento("\t<extra2>", escapar_xml(encabezado), "</extra2>");
    }
    // A rate of 1 means there is nothing to convert, so both elements are left out. The date of
    // the rate is the invoice's own date.
    if (c.monto("TRM") != Monto::desde_entero(1)) {
        e.elemento("\t<tasacambio>", c.dos(c.monto("TRM")), "</tasacambio>");
        e.elemento("\t<fechatasacambio>", c.fecha(c.lineas.campo("FECHA")), "</fechatasacambio>");
    }
    if (extra > Monto()) {
        e.elemento("\t<totalcargos>", c.dos(extra), "</totalcargos>");
    }
    e.linea("\t<tipoOpera>10</tipoOpera>");
    if (!c.monto("ANTICIPO").es_cero()) {
        e.elemento("\t<totalAnticipo>", c.dos(c.monto("ANTICIPO")), "</totalAnticipo>");
    }
    // Each end of the period stands alone: an invoice with FECINI and a null FECFIN gets only the
    // initial date.
    if (!c.lineas.campo("FECINI").es_nulo()) {
        e.elemento("\t<Fechainicial>", c.fecha_corta(c.lineas.campo("FECINI")), "</Fechainicial>");
    }
    if (!c.lineas.campo("FECFIN").es_nulo()) {
        e.elemento("\t<FechaFin>", c.fecha_corta(c.lineas.campo("FECFIN")), "</FechaFin>");
    }
    if (!factura.orden_compra.empty()) {
        e.elemento("\t<ordenCompra>", escapar_xml(factura.orden_compra), "</ordenCompra>");
    }
    e.linea("</Encabezado>");
}

}  // namespace fe::factura1
