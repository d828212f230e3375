#pragma once

#include <string>
#include <string_view>

#include "channels/comun/construccion.h"
#include "channels/comun/consultas.h"
#include "channels/comun/escritor_lineas.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"

namespace fe::dispapeles {

// What the blocks of one document share while it is written: the invoice, the text so far, the
// value forms (numbers always with "." so that they are JSON numbers), and what the header reads
// that later blocks need again.
class Construccion : public ConstruccionDocumento {
public:
    explicit Construccion(Factura& factura);

    EscritorLineas e{EscritorLineas::Modo::json};
    DatosFactura datos;  // the invoice's FACTURAS row, read with the header
    std::string pais;    // PAISCOD of the customer's place, read with the purchaser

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
