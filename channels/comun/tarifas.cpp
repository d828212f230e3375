/*
 * Selects VAT rate codes from the database and uses them to pick which invoice columns to sum.
 * Codes are copied into vectors because every selection reuses the same scratch result, while the
 * amounts come from the invoice's own rows.
 */
#include "channels/comun/tarifas.h"

#include <algorithm>

namespace fe {

std::vector<std::string> codigos_tarifa(Factura& f, std::string_view consulta) {
    db::ResultSet& r = f.consulta(consulta);
    std::vector<std::string> codigos;
    for (r.primero(); !r.fin(); r.siguiente()) {
        codigos.push_back(r.campo(0).texto());
    }
    return codigos;
}

SumasIva leer_sumas_iva(Factura& f, ReglaSumaex regla) {
    const LectorColumna columnas = f.columnas();
    SumasIva s;
    const std::vector<std::string> exentos = codigos_tarifa(f, kCodigosExentos);
    if (regla == ReglaSumaex::codigo_cero_no_excluido) {
        s.exenta.base = base_exenta(exentos, codigos_tarifa(f, kCodigoTarifaCero), columnas);
    } else {
        s.exenta.base = sumar_columnas("SUMA", exentos, columnas);
        // Any text but an exact "S" adds SUMAEX, whereas the other rule needs a code returned by
        // its selection.
        if (f.consulta(kExclusionTarifaCero).campo(0).texto() != "S") {
            s.exenta.base += leer_columna("SUMAEX", columnas);
        }
    }
    s.exenta.impuesto = sumar_columnas("IVA", exentos, columnas);
    s.al_19 = sumar_tarifas(codigos_tarifa(f, kCodigosAl19), columnas);
    s.al_5 = sumar_tarifas(codigos_tarifa(f, kCodigosAl5), columnas);
    return s;
}

}  // namespace fe
