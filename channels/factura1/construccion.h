#pragma once

#include <string>
#include <string_view>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "channels/factura1/escritor.h"
#include "channels/factura1/sumas_tarifa.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"
#include "services/text/numeros.h"
#include "services/text/regional.h"

namespace fe::factura1 {

// The VAT sums of the invoice that both the header and the tax summary use, read once.
struct SumasIva {
    Monto base_exenta;
    SumaTarifa al_19;  // rate-group sums over the codes at 19 %
    SumaTarifa al_5;   // rate-group sums over the codes at 5 %
};

// What the blocks of one document share while it is written: the invoice rows, the open file,
// the scratch query and the text patterns.
class Construccion {
public:
    Construccion(ContextoCanal& contexto, db::ResultSet& CImpfactura, Escritor& escritor,
                 const DocumentoFactura1& documento);

    ContextoCanal& contexto;
    db::ResultSet& CImpfactura;
    Escritor& e;
    const std::string& id;      // fact_id of the selection, as text
    const std::string& pref;    // PREF
    const std::string& numero;  // NUMERO as read
    const std::string& num;     // NUMERO as a whole number
    SumasIva sumas;             // filled by the header

    // Opens one small query on the scratch object (closing the one before) and returns it.
    db::ResultSet& consulta(std::string_view sql, const db::Parametros& parametros);

    // Columns of the current impr_factura row.
    std::string texto(std::string_view columna) const;
    Monto monto(std::string_view columna) const;
    LectorColumna columnas() const;

    // The number patterns in the host's regional settings.
    std::string dos(Monto valor) const {
        return formatear(valor, Patron::dos_decimales, regional_);
    }
    std::string dos(Cociente valor) const {
        return formatear(valor, Patron::dos_decimales, regional_);
    }
    std::string miles(Monto valor) const {
        return formatear(valor, Patron::miles_dos_decimales, regional_);
    }
    std::string cuatro(Monto valor) const {
        return formatear(valor, Patron::cuatro_decimales, regional_);
    }
    std::string cuatro(Cociente valor) const {
        return formatear(valor, Patron::cuatro_decimales, regional_);
    }
    std::string plano(Monto valor) const { return texto_plano(valor, regional_); }
    const FormatoRegional& regional() const { return regional_; }

    // numerador / denominador, or DocumentoNoEnviable naming the zero value when the divisor is 0:
    // the document cannot carry a correct value, so the invoice is not sent.
    Cociente dividir(Monto numerador, Monto denominador, const std::string& causa) const;

private:
    const FormatoRegional& regional_;
};

// The blocks of the document, in document order.
void escribir_encabezado(Construccion& c);
void escribir_detalle(Construccion& c);
void escribir_impuestos(Construccion& c);
void escribir_descuentos(Construccion& c);
void escribir_cargos(Construccion& c);

}  // namespace fe::factura1
