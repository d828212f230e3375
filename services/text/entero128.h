#pragma once

#include <cstdint>
#include <stdexcept>

namespace fe::detalle {

// 128-bit integers keep products of two amounts exact before they are rounded back.
__extension__ typedef __int128 Entero128;

// n / d rounded half away from zero; d must not be zero.
inline Entero128 dividir_redondeando(Entero128 n, Entero128 d) {
    const bool negativo = (n < 0) != (d < 0);
    const Entero128 an = n < 0 ? -n : n;
    const Entero128 ad = d < 0 ? -d : d;
    Entero128 q = an / ad;
    if ((an % ad) * 2 >= ad) {
        ++q;
    }
    return negativo ? -q : q;
}

inline std::int64_t a_int64(Entero128 v) {
    if (v > INT64_MAX || v < INT64_MIN) {
        throw std::overflow_error("El monto est\xE1 fuera de rango");
    }
    return static_cast<std::int64_t>(v);
}

}  // namespace fe::detalle
