/*
 * Runs the fixed rate selections one after another and feeds the codes they return, with the
 * invoice's columns, to the summing functions.
 */
#include "channels/factura1/tarifas.h"

namespace fe::factura1 {

std::vector<std::string> codigos_tarifa(Construccion& c, std::string_view consulta) {
    db::ResultSet& r = c.consulta(consulta, {});
    std::vector<std::string> codigos;
    for (r.primero(); !r.fin(); r.siguiente()) {
        codigos.push_back(r.campo("TAIV_COD").texto());
    }
    return codigos;
}

SumasIva leer_sumas_iva(Construccion& c) {
    const LectorColumna columnas = c.columnas();
    SumasIva s;
    // Held in a local so that this selection runs first; C++ leaves the evaluation order of call
    // arguments open.
    const std::vector<std::string> exentos = codigos_tarifa(c, kCodigosExentos);
    s.base_exenta = base_exenta(exentos, codigos_tarifa(c, kCodigoTarifaCero), columnas);
    s.al_19 = sumar_tarifas(codigos_tarifa(c, kCodigosAl19), columnas);
    s.al_5 = sumar_tarifas(codigos_tarifa(c, kCodigosAl5), columnas);
    return s;
}

}  // namespace fe::factura1
