#pragma once

// The invoice call (EnviarCustom): what it reads from the invoice and the texts it passes.

#include <string>
#include <vector>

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

// The invoice's text pieces as cadena_factelectronica22 computes them, passed on unchanged.
struct PiezasHka {
    std::string CADCLIENTE;
    std::string CADENCABEZA;
    std::string CADANTICIPO;
    std::string CADAUTORIZADO;
    std::string CADIMPTOS;
    std::string detalle;  // CADDETALLE of every row, joined in row order
    std::string CADENTREGA;
    std::string CADDESCUENTO;
    std::string CADCONDPAGO;
    std::string CADPAGO;
    std::string CADTRM;
    std::string CADORDEN;
    std::string CADEXTRA;
};

// Runs the procedure with document type 31 and the selection's prefix and number (bound). The
// pieces other than the detail come from the last row; no rows give empty pieces.
PiezasHka leer_piezas(ContextoCanal& contexto);

// What the invoice tells the component about the attachments that will follow it: "11" when the
// custom graphic representation is configured, "1" when only the note files will be sent (both
// note keys "SI" and at least one note file), "0" otherwise.
std::string bandera_adjuntos(Servicios& servicios, long archivos_notas);

// The 16 texts of EnviarCustom, in order (the final integer 1 is the call's).
std::vector<std::string> argumentos_EnviarCustom(const std::string& url_servicio,
                                                 const Autorizacion& autorizacion,
                                                 const PiezasHka& piezas,
                                                 const std::string& bandera,
                                                 const std::string& archivo_resultado);

}  // namespace fe::hka
