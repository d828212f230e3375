#pragma once

#include <string>

#include "services/text/monto.h"

namespace fe::report {

// The values of the authority's QR text of an invoice.
struct DatosQr {
    std::string NumFac;  // PREF + NUM
    std::string FecFac;  // yyyy-mm-dd
    std::string HorFac;  // hh:mm:ss-05:00
    std::string NitFac;  // the company's NIT
    std::string DocAdq;  // the customer's identification
    Monto ValFac;        // before taxes
    Monto ValIva;        // VAT
    Monto ValOtroIm;     // the other taxes
    Monto ValTolFac;     // the invoice's total
    std::string CUFE;
    std::string url_consulta;  // the lookup address's base; the CUFE is appended
};

// The QR text: one "Name: value" line per value, in the order above, amounts with "." and two
// decimals, then the lookup address with the CUFE; lines end with LF. It stays ASCII, so that a
// reader needs no character set marker: any other byte becomes "?".
std::string texto_qr(const DatosQr& datos);

}  // namespace fe::report
