/*
 * Maps an authorization row to a channel value, and that value to its name, with fixed
 * comparisons.
 */
#include "run/regla_canal.h"

namespace fe {

Proveedor regla_canal(const Autorizacion& a) {
    // "HKA" alone is not enough: with an empty AUTO_TOKENPSW the row fails here, matches no later
    // name and ends as ninguno.
    if (a.AUTO_VALPREVIA == "S" && !a.AUTO_TOKENEMP.empty() && !a.AUTO_TOKENPSW.empty() &&
        (a.AUTO_ARCHFE.empty() || a.AUTO_ARCHFE == "HKA")) {
        return Proveedor::hka;
    }
    if (a.AUTO_ARCHFE == "FACTURA1") {
        return Proveedor::factura1;
    }
    if (a.AUTO_ARCHFE == "DISPAPELES") {
        return Proveedor::dispapeles;
    }
    if (a.AUTO_ARCHFE == "PLEMSI") {
        return Proveedor::plemsi;
    }
    return Proveedor::ninguno;
}

const char* nombre_proveedor(Proveedor proveedor) {
    switch (proveedor) {
        case Proveedor::hka:
            return "HKA";
        case Proveedor::factura1:
            return "FACTURA1";
        case Proveedor::dispapeles:
            return "DISPAPELES";
        case Proveedor::plemsi:
            return "PLEMSI";
        case Proveedor::ninguno:
            break;
    }
    // Reached for ninguno and for a value outside the enumeration.
    return "";
}

}  // namespace fe
