#pragma once

#include <string>

#include "channels/canal.h"

namespace fe::dispapeles {

// The finished JSON document of one invoice, as the exchange needs it. It exists only in memory.
struct DocumentoDispapeles {
    std::string pref;      // impr_factura PREF, as read
    std::string numero;    // impr_factura NUMERO, as read
    long long puntovta{};  // impr_factura PUNTOVTA: the point of sale the invoice was made at
    std::string cuerpo;    // the document, WIN1252 text, lines joined by CR LF
};

// Builds the document of the context's invoice: sets proveedor to "DISPAPELES", loads the invoice
// through impr_factura and writes it line by line. An invoice whose document cannot be written
// correctly (a divisor of zero, a bare value that is no number) throws DocumentoNoEnviable;
// database errors and a NUMERO that is not an integer are thrown and end the run.
DocumentoDispapeles construir_documento(ContextoCanal& contexto);

}  // namespace fe::dispapeles
