/*
 * Turns amounts, quotients and date or time fields into document text by pairing each form with a
 * pattern and the regional format held by the object. The same value can therefore read
 * differently under the host's format and under the one regional_json derives from it.
 */
#include "channels/comun/formas.h"

#include "services/text/fechas.h"

namespace fe {

std::string FormasValor::dos(Monto valor) const {
    return formatear(valor, Patron::dos_decimales, regional_);
}

std::string FormasValor::dos(Cociente valor) const {
    return formatear(valor, Patron::dos_decimales, regional_);
}

std::string FormasValor::miles(Monto valor) const {
    return formatear(valor, Patron::miles_dos_decimales, regional_);
}

std::string FormasValor::cuatro(Monto valor) const {
    return formatear(valor, Patron::cuatro_decimales, regional_);
}

std::string FormasValor::cuatro(Cociente valor) const {
    return formatear(valor, Patron::cuatro_decimales, regional_);
}

std::string FormasValor::plano(Monto valor) const {
    return texto_plano(valor, regional_);
}

std::string FormasValor::fecha_corta(const db::Campo& campo) const {
    return campo.es_nulo() ? "" : formatear_fecha(campo.fecha(), regional_);
}

std::string FormasValor::fecha(const db::Campo& campo) const {
    return barras_a_guiones(fecha_corta(campo));
}

std::string FormasValor::hora(const db::Campo& campo) const {
    return formatear_hora(campo.hora(), regional_);
}

FormatoRegional regional_json(FormatoRegional host) {
    host.separador_decimal = '.';
    // A host that groups with "." would otherwise write 1234.5 as "1.234.50" once the decimal
    // separator is "."; the swap gives "1,234.50".
    if (host.separador_miles == '.') {
        host.separador_miles = ',';
    }
    return host;
}

}  // namespace fe
