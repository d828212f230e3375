/*
 * Turns amounts, ratios and integers into text and parses text back. The pattern formatters round
 * to a whole count of the last decimal shown, then escribir splits that count into integer and
 * fraction. The parsers trim spaces, take the sign off and accumulate digits in 128 bits, so range
 * checks happen before narrowing. Bad input gives nullopt, while a zero divisor throws.
 */
#include "services/text/numeros.h"

#include <stdexcept>
#include <string>

#include "services/text/blancos.h"
#include "services/text/entero128.h"

namespace fe {
namespace {

using detalle::agrupar_miles;
using detalle::digitos;
using detalle::Entero128;

int decimales(Patron patron) {
    return patron == Patron::cuatro_decimales ? 4 : 2;
}

Entero128 potencia_diez(int n) {
    Entero128 p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// v counts units of 10^-dec, already rounded. A value that rounds to zero carries no sign.
std::string escribir(Entero128 v, int dec, bool agrupado, const FormatoRegional& regional) {
    // The sign is taken after rounding, so -0.004 with two decimals prints "0.00".
    const bool negativo = v < 0;
    const Entero128 a = negativo ? -v : v;
    const Entero128 unidad = potencia_diez(dec);
    std::string entero = digitos(a / unidad);
    std::string fraccion = digitos(a % unidad);
    // Restores the zeros the remainder lost: 105 with two decimals leaves 5, written "05". dec
    // must be at least 1, or the subtraction would wrap.
    fraccion.insert(0, static_cast<std::size_t>(dec) - fraccion.size(), '0');
    std::string r = negativo ? "-" : "";
    r += agrupado ? agrupar_miles(entero, regional.separador_miles) : entero;
    r += regional.separador_decimal;
    r += fraccion;
    return r;
}

}  // namespace

std::string formatear(Monto valor, Patron patron, const FormatoRegional& regional) {
    const int dec = decimales(patron);
    // For two decimals the divisor is 100: 12350 becomes 124, printed "1.24".
    const Entero128 v = detalle::dividir_redondeando(valor.diezmilesimas(), potencia_diez(4 - dec));
    return escribir(v, dec, patron == Patron::miles_dos_decimales, regional);
}

std::string formatear(Cociente valor, Patron patron, const FormatoRegional& regional) {
    if (valor.denominador.es_cero()) {
        throw std::domain_error("No se puede dividir por cero");
    }
    const int dec = decimales(patron);
    // Both amounts carry the same scale, which cancels out. For 1 / 3 with two decimals, 10000 *
    // 100 / 30000 rounds to 33, printed "0.33".
    const Entero128 v = detalle::dividir_redondeando(
        static_cast<Entero128>(valor.numerador.diezmilesimas()) * potencia_diez(dec),
        valor.denominador.diezmilesimas());
    return escribir(v, dec, patron == Patron::miles_dos_decimales, regional);
}

std::string texto_plano(Monto valor, const FormatoRegional& regional) {
    const std::int64_t d = valor.diezmilesimas();
    const bool negativo = d < 0;
    // Widened before negating, because the negated INT64_MIN does not fit in 64 bits.
    const Entero128 a = negativo ? -static_cast<Entero128>(d) : static_cast<Entero128>(d);
    std::string r = negativo ? "-" : "";
    r += digitos(a / Monto::kEscala);
    std::string fraccion = digitos(a % Monto::kEscala);
    // The leading zeros must be in place before the trailing ones are stripped: 1.05 leaves 500,
    // then "0500", then "05".
    fraccion.insert(0, 4 - fraccion.size(), '0');
    while (!fraccion.empty() && fraccion.back() == '0') {
        fraccion.pop_back();
    }
    if (!fraccion.empty()) {
        r += regional.separador_decimal;
        r += fraccion;
    }
    return r;
}

std::string texto_entero(long long valor) {
    return std::to_string(valor);
}

namespace {

bool es_digito(char c) {
    return c >= '0' && c <= '9';
}

// Takes an optional sign off the front; true when it was "-".
bool quitar_signo(std::string_view& t) {
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        const bool negativo = t.front() == '-';
        t.remove_prefix(1);
        return negativo;
    }
    return false;
}

}  // namespace

std::optional<long long> a_entero(std::string_view texto) {
    std::string_view t = sin_blancos(texto);
    const bool negativo = quitar_signo(t);
    if (t.empty()) {
        return std::nullopt;
    }
    Entero128 v = 0;
    for (char c : t) {
        if (!es_digito(c)) {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
        // Allows one past INT64_MAX so that the digits of INT64_MIN get through. Checking at each
        // digit also keeps a long text from overflowing v.
        if (v > static_cast<Entero128>(INT64_MAX) + 1) {
            return std::nullopt;
        }
    }
    if (negativo) {
        v = -v;
    }
    // Without a minus sign, 9223372036854775808 passed the loop but does not fit.
    if (v > INT64_MAX) {
        return std::nullopt;
    }
    return static_cast<long long>(v);
}

// The decimal mark read here is the point, whatever the regional settings say.
std::optional<Monto> a_monto(std::string_view texto) {
    std::string_view t = sin_blancos(texto);
    const bool negativo = quitar_signo(t);
    Entero128 v = 0;
    int cifras = 0;
    int decimales_leidos = 0;
    bool punto = false;
    bool redondear_arriba = false;
    for (char c : t) {
        // A second point falls through to the digit test and is refused.
        if (c == '.' && !punto) {
            punto = true;
            continue;
        }
        if (!es_digito(c)) {
            return std::nullopt;
        }
        // Counting digits lets ".5" and "5." pass but refuses a lone point, a lone sign or an
        // empty text.
        ++cifras;
        if (!punto) {
            v = v * 10 + (c - '0');
            if (v > static_cast<Entero128>(INT64_MAX)) {
                return std::nullopt;
            }
        } else if (decimales_leidos < 4) {
            v = v * 10 + (c - '0');
            ++decimales_leidos;
        } else if (decimales_leidos == 4) {
            // Only the fifth decimal decides a rounding half away from zero.
            redondear_arriba = c >= '5';
            // Moving on to 5 makes later decimals count for nothing, though they must still be
            // digits.
            ++decimales_leidos;
        }
    }
    if (cifras == 0) {
        return std::nullopt;
    }
    // Brings the value to ten-thousandths: "12.5" has v = 125 and one decimal read, so three zeros
    // make 125000.
    for (; decimales_leidos < 4; ++decimales_leidos) {
        v *= 10;
    }
    // Done on the magnitude, before the sign, so -0.00005 becomes -0.0001.
    if (redondear_arriba) {
        ++v;
    }
    if (negativo) {
        v = -v;
    }
    if (v > INT64_MAX || v < INT64_MIN) {
        return std::nullopt;
    }
    return Monto::desde_diezmilesimas(static_cast<std::int64_t>(v));
}

namespace detalle {

// The body runs once even for zero, which yields "0".
std::string digitos(Entero128 v) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v > 0);
    return s;
}

std::string agrupar_miles(const std::string& entero, char separador) {
    std::string r;
    const std::size_t n = entero.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts digits left, not digits written: with seven, separators go before indexes 1 and
        // 4, as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) {
            r += separador;
        }
        r += entero[i];
    }
    return r;
}

}  // namespace detalle

}  // namespace fe
