#pragma once

#include <string>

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

// The accounting NIT of the receiver and its check digit.
struct NitContable {
    std::string nit;  // TERC_NITCONTA
    std::string dv;   // TERC_DVDIAN
};
NitContable leer_nit_contable(Construccion& c, const std::string& nit);

// The receiver's place, from CIUDAD_TERCERO.
struct Lugar {
    std::string ciudad;         // CIU
    std::string departamento;   // DPTO
    std::string codigo_ciudad;  // CODCIU
    std::string pais;           // PAISCOD
};
Lugar leer_lugar(Construccion& c, const std::string& nit);

// The invoice's own FACTURAS columns that the header writes, with its currency's ISO code.
struct DatosFactura {
    std::string contado;       // FACT_CONTADO
    std::string orden_compra;  // fact_ordencli
    std::string moneda;        // timo_codiso of fact_moneda
    std::string iva_incluido;  // FACT_IVAINC: "S" when the prices include VAT
};
DatosFactura leer_datos_factura(Construccion& c);

// fopa_coddian of the payment form named formap.
std::string leer_medio_pago(Construccion& c, const std::string& formap);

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

// OBFE_TEXTOP of OBSERVACIONES_FEL row 1 (the footer) or 2 (the heading).
std::string leer_observacion_pie(Construccion& c);
std::string leer_observacion_encabezado(Construccion& c);

}  // namespace fe::factura1
