#pragma once

#include <string>
#include <string_view>

#include "channels/comun/consultas.h"
#include "channels/comun/escritor_lineas.h"
#include "channels/comun/factura.h"
#include "channels/comun/formas.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"

namespace fe::dispapeles {

// What the blocks of one document share while it is written: the invoice, the text so far, the
// value forms (numbers always with "." so that they are JSON numbers), and what the header reads
// that later blocks need again.
class Construccion : public FormasValor {
public:
    explicit Construccion(Factura& factura);

    Factura& f;
    ContextoCanal& contexto;
    db::ResultSet& CImpfactura;
    EscritorLineas e{EscritorLineas::Modo::json};
    const std::string& id;  // fact_id of the selection, as text

    DatosFactura datos;  // the invoice's FACTURAS row, read with the header
    std::string pais;    // PAISCOD of the customer's place, read with the purchaser

    db::ResultSet& consulta(std::string_view sql, const db::Parametros& parametros = {}) {
        return f.consulta(sql, parametros);
    }
    std::string texto(std::string_view columna) const { return f.texto(columna); }
    Monto monto(std::string_view columna) const { return f.monto(columna); }
    Cociente dividir(Monto numerador, Monto denominador, const std::string& causa) const {
        return f.dividir(numerador, denominador, causa);
    }
    std::string configuracion(const std::string& categoria, const std::string& propiedad);

    // An integer column as whole number text (a null is 0).
    std::string entero(std::string_view columna) const;
    // A text that the document writes bare, as a JSON number: refused (DocumentoNoEnviable) when
    // it is not one, since the provider could not read the document.
    std::string numero_json(std::string valor, const std::string& que) const;
};

// The blocks of the document, in document order.
void escribir_encabezado(Construccion& c);
void escribir_adquirente(Construccion& c);
void escribir_pago(Construccion& c);
void escribir_descuento_pie(Construccion& c);
void escribir_cargo_pie(Construccion& c);
void escribir_detalle(Construccion& c);
void escribir_impuestos(Construccion& c);

}  // namespace fe::dispapeles
