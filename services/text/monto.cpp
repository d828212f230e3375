/*
 * Builds amounts from scaled integers and doubles, and multiplies them. Work is done in 128 bits
 * or on decimal text, and a result that does not fit in 64 bits throws instead of wrapping.
 */
#include "services/text/monto.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "services/text/entero128.h"
#include "services/text/numeros.h"

namespace fe {

using detalle::Entero128;

Monto Monto::desde_escalado(std::int64_t valor, int escala) {
    if (escala > 0 || escala < -18) {
        throw std::invalid_argument("No se admite la escala decimal " + std::to_string(escala));
    }
    Entero128 r = valor;
    if (escala >= -4) {
        // Scale -2 needs two more zeros: 1234 (12.34) becomes 123400.
        for (int i = 0; i < 4 + escala; ++i) {
            r *= 10;
        }
    } else {
        // Scale -6 divides by 100: 1234567 becomes 12346, that is 1.2346.
        Entero128 divisor = 1;
        for (int i = 0; i < -escala - 4; ++i) {
            divisor *= 10;
        }
        r = detalle::dividir_redondeando(r, divisor);
    }
    return Monto(detalle::a_int64(r));
}

Monto Monto::desde_doble(double valor) {
    if (!std::isfinite(valor)) {
        throw std::overflow_error("El monto est\xE1 fuera de rango");
    }
    // The shortest decimal text that reads back as the same double is what the database shows
    // for the column; rounding that text (not the binary value) keeps 1.23445 at 1.2345.
    std::array<char, 1200> texto;
    // Fixed notation is required because a_monto accepts no exponent.
    auto [fin, ec] =
        std::to_chars(texto.data(), texto.data() + texto.size(), valor, std::chars_format::fixed);
    if (ec != std::errc()) {
        throw std::overflow_error("El monto est\xE1 fuera de rango");
    }
    std::optional<Monto> m = a_monto(std::string_view(texto.data(), fin - texto.data()));
    if (!m) {
        throw std::overflow_error("El monto est\xE1 fuera de rango");
    }
    return *m;
}

Monto Monto::operator*(Monto o) const {
    // The product counts units of 10^-8, so one division by kEscala restores the scale: 15000 *
    // 25000 / 10000 = 37500, or 1.5 * 2.5 = 3.75.
    const Entero128 producto = static_cast<Entero128>(d_) * o.d_;
    return Monto(detalle::a_int64(detalle::dividir_redondeando(producto, kEscala)));
}

}  // namespace fe
