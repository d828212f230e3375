#pragma once

#include <string>

#include "channels/comun/factura.h"
#include "services/text/monto.h"

namespace fe {

// The lookups that more than one document makes, each one query on the scratch object. An absent
// row gives empty values.

// The customer's place, from CIUDAD_TERCERO.
struct Lugar {
    std::string ciudad;         // CIU
    std::string departamento;   // DPTO
    std::string codigo_ciudad;  // CODCIU
    std::string pais;           // PAISCOD
    std::string nombre_pais;    // PAISNOM
    std::string codigo_postal;  // CODPT
};
Lugar leer_lugar(Factura& f, const std::string& nit);

// The customer's accounting NIT and its check digit.
struct NitContable {
    std::string nit;  // TERC_NITCONTA
    std::string dv;   // TERC_DVDIAN
};
NitContable leer_nit_contable(Factura& f, const std::string& nit);

// The customer as the JSON documents read it: TERCEROS with its TIPO_ID.
struct Tercero {
    std::string tipo_persona;  // "2" when TIID_NATUR is "N", else "1"
    std::string tipo_id;       // TIID_CODIGO
    std::string tipo_id_fe;    // TIID_NOMFE
    std::string nombre;        // TERC_NOM
    std::string zona_postal;   // TERC_ZONAPOSTAL
    std::string email;         // TERC_EMAILFE, or TERC_EMAIL when that is null
    std::string matricula;     // TERC_MATRICULA
    std::string resprut;       // TERC_RESPRUT
    std::string direccion;     // TERC_DIR
};
Tercero leer_tercero(Factura& f, const std::string& nit);

// The invoice's own FACTURAS row, with its currency's ISO code.
struct DatosFactura {
    std::string contado;       // FACT_CONTADO: "S" for a cash sale
    std::string orden_compra;  // FACT_ORDENCLI
    std::string moneda;        // TIMO_CODISO of FACT_MONEDA
    std::string iva_incluido;  // FACT_IVAINC: "S" when the prices include VAT
    // FACT_FACTOR as a four-decimal amount, so that the products with it are exact; null is 0.
    Monto factor;
};
DatosFactura leer_datos_factura(Factura& f);

// FOPA_CODDIAN of the payment form named formap (the impr_factura column FORMAP).
std::string leer_medio_pago(Factura& f, const std::string& formap);

// OBFE_TEXTOP of OBSERVACIONES_FEL row 1 (the footer) or 2 (the heading).
std::string leer_observacion_pie(Factura& f);
std::string leer_observacion_encabezado(Factura& f);

}  // namespace fe
