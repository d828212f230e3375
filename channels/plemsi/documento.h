#pragma once

#include <string>

#include "channels/canal.h"

namespace fe::plemsi {

// The finished JSON document of one invoice, held in memory only.
struct DocumentoPlemsi {
    std::string pref;    // impr_factura PREF, as text
    std::string numero;  // impr_factura NUMERO, as text
    std::string cuerpo;  // the document, WIN1252 text; the HTTPS layer sends it UTF-8 encoded
};

// Builds the document of the context's invoice: sets proveedor to "PLEMSI", loads the invoice
// through impr_factura and writes every line in document order. The document is always valid
// JSON. A zero quantity under a per-unit tax throws DocumentoNoEnviable; database errors and a
// NUMERO that is not an integer are thrown and end the run.
DocumentoPlemsi construir_documento(ContextoCanal& contexto);

}  // namespace fe::plemsi
