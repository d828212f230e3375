#include "channels/comun/producto.h"

#include <stdexcept>

#include "services/text/entero128.h"

namespace fe {

Monto producto_centavos(std::initializer_list<Monto> factores, std::int64_t divisor) {
    using detalle::Entero128;
    // Each factor carries four decimals; the product carries four per factor.
    Entero128 producto = 1;
    Entero128 escala = 1;
    for (const Monto m : factores) {
        if (__builtin_mul_overflow(producto, Entero128{m.diezmilesimas()}, &producto)) {
            throw std::overflow_error("el producto de los importes excede el rango");
        }
        escala *= Monto::kEscala;
    }
    // To cents: value * 100 = producto * 100 / (escala * divisor).
    Entero128 centavos;
    if (__builtin_mul_overflow(producto, Entero128{100}, &centavos)) {
        throw std::overflow_error("el producto de los importes excede el rango");
    }
    centavos = detalle::dividir_redondeando(centavos, escala * divisor);
    return Monto::desde_diezmilesimas(detalle::a_int64(centavos * (Monto::kEscala / 100)));
}

}  // namespace fe
