#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "channels/canal.h"

namespace fe::factura1 {

// The finished XML document of one invoice, as the exchange needs it.
struct DocumentoFactura1 {
    std::string pref;               // impr_factura PREF, as text
    std::string numero;             // impr_factura NUMERO, as text
    std::string num;                // NUMERO as a whole number without leading zeros
    std::filesystem::path archivo;  // INSTALL "\facturacion\" PREF NUM ".XML"
    std::string base64;             // every byte of the file, standard alphabet, no line breaks
};

// A value the document must divide by is zero (a per-unit tax over a zero quantity, a charge
// percentage over a zero subtotal): the invoice cannot be written correctly. The channel reports
// it with the prefix and number and does not send the invoice, which stays pending.
class DocumentoNoEnviable : public std::runtime_error {
public:
    DocumentoNoEnviable(std::string pref, std::string numero, const std::string& causa)
        : std::runtime_error(causa), pref(std::move(pref)), numero(std::move(numero)) {}
    std::string pref;
    std::string numero;
};

// Builds the document of the context's invoice: sets proveedor to "FACTURA1", loads the invoice
// through impr_factura, writes the file and encodes the bytes written. Database errors, a NUMERO
// that is not an integer and a file that cannot be created or written are thrown and end the
// run.
DocumentoFactura1 construir_documento(ContextoCanal& contexto);

}  // namespace fe::factura1
