#pragma once

#include <string>

#include "channels/comun/consultas.h"
#include "channels/factura1/construccion.h"
#include "services/text/monto.h"

namespace fe::factura1 {

// The receiver query (TERCEROS with its TIPO_ID), texts escaped or trimmed as the header writes
// them. No row: every value empty.
struct Receptor {
    std::string tipo_persona;    // "2" natural person, "1" otherwise
    std::string tipo_documento;  // TIID_CODIGO, trimmed
    std::string regimen;         // "48" or "49", escaped
    std::string zona_postal;
    std::string email;              // TERC_EMAILFE, or TERC_EMAIL when that is null
    std::string responsabilidades;  // TERC_RESPRUT
    std::string direccion;          // escaped
    std::string apellido1;          // escaped
    std::string apellido2;          // escaped
    std::string nombre2;            // escaped
    std::string nombre_comercial;   // empty for a natural person, else TERC_CONTACTO; escaped
    std::string email_contacto;     // TERC_EMAIL
};
Receptor leer_receptor(Construccion& c, const std::string& nit);

// The taxable base: the three sums over the invoice's lines.
Monto leer_base_gravable(Construccion& c);

// The free-line value at tarifa % of an invoice whose FACT_IVAINC is iva_incluido: the value of
// the lines given away in full and their VAT.
struct LineasGratis {
    Monto valor;
    Monto iva;
};
LineasGratis leer_lineas_gratis(Construccion& c, int tarifa, const std::string& iva_incluido);

// The address and telephones of the prefix's branch, or the company's.
struct DireccionSucursal {
    std::string direccion;
    std::string telefonos;
};
DireccionSucursal leer_direccion_sucursal(Construccion& c);

}  // namespace fe::factura1
