#pragma once

#include <filesystem>
#include <string>

#include "channels/canal.h"
#include "channels/comun/factura.h"

namespace fe::factura1 {

// The finished XML document of one invoice, as the exchange needs it.
struct DocumentoFactura1 {
    std::string pref;               // impr_factura PREF, as text
    std::string numero;             // impr_factura NUMERO, as text
    std::string num;                // NUMERO as a whole number without leading zeros
    std::filesystem::path archivo;  // INSTALL "\facturacion\" PREF NUM ".XML"
    std::string base64;             // every byte of the file, standard alphabet, no line breaks
};

// Builds the document of the context's invoice: sets proveedor to "FACTURA1", loads the invoice
// through impr_factura, writes the file and encodes the bytes written. Database errors, a NUMERO
// that is not an integer and a file that cannot be created or written are thrown and end the
// run.
DocumentoFactura1 construir_documento(ContextoCanal& contexto);

}  // namespace fe::factura1
