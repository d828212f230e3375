#pragma once

#include <string>
#include <string_view>

#include "channels/comun/factura.h"
#include "channels/comun/formas.h"
#include "channels/comun/tarifas.h"
#include "channels/factura1/escritor.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"

namespace fe::factura1 {

// What the blocks of one document share while it is written: the invoice, the open file and the
// number patterns in the host's regional settings.
class Construccion : public FormasValor {
public:
    Construccion(Factura& factura, Escritor& escritor);

    Factura& f;
    ContextoCanal& contexto;
    db::ResultSet& CImpfactura;
    Escritor& e;
    const std::string& id;      // fact_id of the selection, as text
    const std::string& pref;    // PREF
    const std::string& numero;  // NUMERO as read
    const std::string& num;     // NUMERO as a whole number
    SumasIva sumas;             // filled by the header

    db::ResultSet& consulta(std::string_view sql, const db::Parametros& parametros) {
        return f.consulta(sql, parametros);
    }
    std::string texto(std::string_view columna) const { return f.texto(columna); }
    Monto monto(std::string_view columna) const { return f.monto(columna); }
    LectorColumna columnas() const { return f.columnas(); }
    Cociente dividir(Monto numerador, Monto denominador, const std::string& causa) const {
        return f.dividir(numerador, denominador, causa);
    }
};

// The blocks of the document, in document order.
void escribir_encabezado(Construccion& c);
void escribir_detalle(Construccion& c);
void escribir_impuestos(Construccion& c);
void escribir_descuentos(Construccion& c);
void escribir_cargos(Construccion& c);

}  // namespace fe::factura1
