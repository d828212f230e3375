#pragma once

#include <string>

#include "channels/canal.h"

namespace fe::hka {

// What the channel takes from the invoice's print rows, and the customer's e-mail.
struct EncabezadoHka {
    std::string PREF;
    std::string NUMERO;    // as read
    std::string NUM;       // NUMERO as a whole number without leading zeros
    std::string VENDEDOR;  // the seller code, as text
    std::string NIT;
    std::string email;  // TERC_EMAILFE of the customer; empty without a TERCEROS row
};

// The first impr_factura row of the invoice (flag "S" when the exchange rate is not 1) and the
// customer's row, through the scratch query. A NUMERO that is not a whole number ends the run.
EncabezadoHka leer_encabezado(ContextoCanal& contexto);

}  // namespace fe::hka
