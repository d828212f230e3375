#pragma once

#include <string>
#include <string_view>

#include "channels/comun/construccion.h"
#include "channels/comun/consultas.h"
#include "channels/comun/escritor_lineas.h"
#include "services/text/monto.h"

namespace fe::plemsi {

// What the blocks of one document share while it is written: the invoice, the line writer and the
// value forms with "." as the decimal separator, so that every number is a JSON number.
class Construccion : public ConstruccionDocumento {
public:
    explicit Construccion(Factura& factura);

    EscritorLineas e{EscritorLineas::Modo::json};
    DatosFactura datos;  // the invoice's FACTURAS row: payment form, purchase order, factor

    // A column as the content of a JSON string: written as read, JSON-escaped so that the
    // document stays valid JSON whatever the value holds (an ordinary value is unchanged).
    std::string cadena(std::string_view columna) const;
};

// The blocks of the document, in document order. Each one writes its fixed fragments.
void escribir_encabezado(Construccion& c);         // "{" to "customer", the purchase order
void escribir_cliente(Construccion& c);            // the customer's members
void escribir_pago(Construccion& c);               // "payment"
void escribir_descuento_general(Construccion& c);  // "generalAllowances"
void escribir_items(Construccion& c);              // "items", one object per line of the invoice
void escribir_totales(Construccion& c);            // "resolution" to "totalToPay"
void escribir_impuestos(Construccion& c);          // "allTaxTotals"
void escribir_retenciones(Construccion& c);        // "allHoldingsTaxTotals", the closing brace

// The liability code PLEMSI takes for a TERC_RESPRUT value; any other text goes unchanged.
std::string tipo_responsabilidad(const std::string& resprut);

// The resolution text of the invoice's authorization, with its validity in months of 30 days when
// the company asks for it; empty when no authorization row matches.
std::string texto_resolucion(Construccion& c);

}  // namespace fe::plemsi
