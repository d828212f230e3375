#pragma once

#include <string>
#include <string_view>

#include "channels/comun/construccion.h"
#include "channels/comun/tarifas.h"
#include "channels/factura1/escritor.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"

namespace fe::factura1 {

// What the blocks of one document share while it is written: the invoice, the open file and the
// number patterns in the host's regional settings.
class Construccion : public ConstruccionDocumento {
public:
    Construccion(Factura& factura, Escritor& escritor);

    Escritor& e;
    const std::string& pref;    // PREF
    const std::string& numero;  // NUMERO as read
    const std::string& num;     // NUMERO as a whole number
    SumasIva sumas;             // filled by the header
};

// The blocks of the document, in document order.
void escribir_encabezado(Construccion& c);
void escribir_detalle(Construccion& c);
void escribir_impuestos(Construccion& c);
void escribir_descuentos(Construccion& c);
void escribir_cargos(Construccion& c);

}  // namespace fe::factura1
