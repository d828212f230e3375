#pragma once

#include <string>

#include "channels/canal.h"

namespace fe::hka {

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

}  // namespace fe::hka
