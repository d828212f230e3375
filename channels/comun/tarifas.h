#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "channels/comun/factura.h"
#include "channels/comun/sumas_tarifa.h"

namespace fe {

// The fixed rate selections of TARIFA_IVA.
inline constexpr std::string_view kCodigosExentos =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 0 AND TAIV_COD <> 0 AND TAIV_EXCLUIDO = 'N'";
inline constexpr std::string_view kCodigoTarifaCero =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_COD = 0 and TAIV_EXCLUIDO = 'N'";
inline constexpr std::string_view kExclusionTarifaCero =
    "SELECT TAIV_EXCLUIDO FROM TARIFA_IVA WHERE TAIV_COD = 0";
inline constexpr std::string_view kCodigosAl19 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 19";
inline constexpr std::string_view kCodigosAl5 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 5";
inline constexpr std::string_view kCodigosAl16 =
    "SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 16";

// The codes a rate selection returns, in its order, as text.
std::vector<std::string> codigos_tarifa(Factura& f, std::string_view consulta);

// When SUMAEX (the rate-0 base) joins the exempt base.
enum class ReglaSumaex {
    // The rate-0 selection (kCodigoTarifaCero) gives a non-empty code: FACTURA1, PLEMSI.
    codigo_cero_no_excluido,
    // TAIV_EXCLUIDO of code 0 (kExclusionTarifaCero) is not exactly "S": DISPAPELES.
    cero_no_marcado_excluido,
};

// The rate-group sums of the invoice's VAT.
struct SumasIva {
    SumaTarifa exenta;  // the exempt codes, with SUMAEX by the rule
    SumaTarifa al_19;
    SumaTarifa al_5;
};
SumasIva leer_sumas_iva(Factura& f, ReglaSumaex regla);

}  // namespace fe
