#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "channels/factura1/construccion.h"

namespace fe::factura1 {

// The fixed rate selections of TARIFA_IVA.
inline constexpr std::string_view kCodigosExentos =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 0 AND TAIV_COD <> 0 AND TAIV_EXCLUIDO = 'N'";
inline constexpr std::string_view kCodigoTarifaCero =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_COD = 0 and TAIV_EXCLUIDO = 'N'";
inline constexpr std::string_view kCodigosAl19 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 19";
inline constexpr std::string_view kCodigosAl5 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 5";
inline constexpr std::string_view kCodigosAl16 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 16";

// The codes a rate selection returns, in its order, as text.
std::vector<std::string> codigos_tarifa(Construccion& c, std::string_view consulta);

// The exempt base and the 19 % and 5 % rate-group sums of the invoice.
SumasIva leer_sumas_iva(Construccion& c);

}  // namespace fe::factura1
