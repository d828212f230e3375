/*
 * Converts numbers between text, scaled integers (valor times ten to the power escala), doubles
 * and ten-thousandths. Plain decimal text is trimmed, split by partir, gathered into an unsigned
 * magnitude by magnitud and given its sign by con_signo, without passing through floating point;
 * only text with an exponent goes through a double. Integer results round ties away from zero, and
 * a result that does not fit in 64 bits throws instead of wrapping. No state is kept between
 * calls.
 */
#include "services/db/conversion.h"

#include <ibase.h>
#include <iberror.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "services/db/error.h"
#include "services/text/blancos.h"

namespace fe::db {
namespace {

// Wide enough for 10^19, which a signed 64-bit integer cannot hold, and for a 53-bit mantissa
// times 10000.
__extension__ typedef __int128 Entero128;

constexpr std::uint64_t kMaxMagnitud = std::uint64_t{1} << 63;  // |INT64_MIN|

[[noreturn]] void error_conversion(std::string_view texto) {
    throw Error(TipoError::conversion,
                "No se pudo convertir el texto \"" + std::string(texto) + "\" en n\xFAmero",
                isc_convert_error);
}

[[noreturn]] void error_rango() {
    throw Error(TipoError::conversion, "El valor num\xE9rico est\xE1 fuera de rango",
                isc_arith_except);
}

// Magnitude and sign to a signed value, checking the range.
std::int64_t con_signo(std::uint64_t magnitud, bool negativo) {
    if (negativo) {
        if (magnitud > kMaxMagnitud) {
            error_rango();
        }
        // The lowest value is returned apart, because its magnitude, 2^63, has no positive
        // counterpart to negate.
        return magnitud == kMaxMagnitud ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitud);
    }
    if (magnitud > kMaxMagnitud - 1) {
        error_rango();
    }
    return static_cast<std::int64_t>(magnitud);
}

// Divides by 10^n rounding half away from zero.
std::int64_t dividir_redondeando(std::int64_t v, int n) {
    // Even the largest magnitude, about 9.22 * 10^18, is under half of 10^20, so the result rounds
    // to 0. With n = 19 it can still round to 1.
    if (n > 19) {
        return 0;
    }
    Entero128 d = 1;
    for (int i = 0; i < n; ++i) {
        d *= 10;
    }
    Entero128 a = v < 0 ? -static_cast<Entero128>(v) : static_cast<Entero128>(v);
    Entero128 q = a / d;
    // Works on the absolute value so both signs round alike: 150 and -150 with n = 2 leave a
    // remainder of 50, twice that reaches 100, and the results are 2 and -2.
    if ((a % d) * 2 >= d) {
        ++q;
    }
    return static_cast<std::int64_t>(v < 0 ? -q : q);
}

// Multiplies by 10^n one step at a time, so that an overflow is caught at the step where it
// happens.
std::int64_t multiplicar(std::int64_t v, int n) {
    std::int64_t r = v;
    for (int i = 0; i < n; ++i) {
        if (__builtin_mul_overflow(r, 10, &r)) {
            error_rango();
        }
    }
    return r;
}

bool es_digito(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number split into its parts; nullopt when the text is not one.
struct Decimal {
    // The sign is kept apart from the digits because "-0.5" has the integer part "0", which could
    // not carry it. The two views point into the text given to partir, which must outlive them.
    bool negativo = false;
    std::string_view entera;
    std::string_view fraccion;
    bool exponente = false;
};

// Takes an optional sign, digits with an optional point, and an optional exponent. ".5" and "5."
// are numbers; ".", "1e" and anything with characters left over are not. The exponent is only
// noted, since leer_doble reads the text again.
std::optional<Decimal> partir(std::string_view s) {
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        d.negativo = s[i] == '-';
        ++i;
    }
    std::size_t inicio = i;
    while (i < s.size() && es_digito(s[i])) {
        ++i;
    }
    d.entera = s.substr(inicio, i - inicio);
    if (i < s.size() && s[i] == '.') {
        ++i;
        inicio = i;
        while (i < s.size() && es_digito(s[i])) {
            ++i;
        }
        d.fraccion = s.substr(inicio, i - inicio);
    }
    if (d.entera.empty() && d.fraccion.empty()) {
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        inicio = i;
        while (i < s.size() && es_digito(s[i])) {
            ++i;
        }
        if (i == inicio) {
            return std::nullopt;
        }
        d.exponente = true;
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    return d;
}

// Integer part plus `decimales` fraction digits as one magnitude, rounded half away from zero
// on the next digit.
std::uint64_t magnitud(const Decimal& d, int decimales) {
    std::uint64_t m = 0;
    auto sumar = [&m](char c) {
        if (__builtin_mul_overflow(m, std::uint64_t{10}, &m) ||
            __builtin_add_overflow(m, static_cast<std::uint64_t>(c - '0'), &m)) {
            error_rango();
        }
    };
    for (char c : d.entera) {
        sumar(c);
    }
    for (int i = 0; i < decimales; ++i) {
        sumar(i < static_cast<int>(d.fraccion.size()) ? d.fraccion[i] : '0');
    }
    if (static_cast<int>(d.fraccion.size()) > decimales && d.fraccion[decimales] >= '5') {
        if (__builtin_add_overflow(m, std::uint64_t{1}, &m)) {
            error_rango();
        }
    }
    return m;
}

// Expects text that partir has accepted, because from_chars alone would also take "inf" and "nan".
// The messages quote the original, untrimmed text.
double leer_doble(std::string_view s, std::string_view original) {
    bool negativo = false;
    // from_chars refuses a leading plus, so the sign is taken off here and applied at the end.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
        error_rango();
    }
    if (ec != std::errc() || fin != s.data() + s.size()) {
        error_conversion(original);
    }
    return negativo ? -v : v;
}

// Without the 0x prefix it returns nullopt and the caller goes on to read a decimal; with the
// prefix, bad digits throw. "0xFF" gives 255 and sixteen F digits give -1.
std::optional<std::int64_t> hexadecimal(std::string_view s) {
    if (s.size() < 2 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) {
        return std::nullopt;
    }
    std::string_view cifras = s.substr(2);
    std::uint64_t v = 0;
    auto [fin, ec] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), v, 16);
    if (cifras.empty() || cifras.size() > 16 || ec != std::errc() ||
        fin != cifras.data() + cifras.size()) {
        error_conversion(s);
    }
    // The database reads up to sixteen hex digits as the integer's bits.
    return static_cast<std::int64_t>(v);
}

}  // namespace

// "12.5" gives 13 and "-12.5" gives -13. Empty text throws here, while the conversions to
// ten-thousandths and to double take it as 0.
std::int64_t entero_de_texto(std::string_view texto) {
    std::string_view s = sin_blancos(texto);
    if (auto h = hexadecimal(s)) {
        return *h;
    }
    auto d = partir(s);
    if (!d) {
        error_conversion(texto);
    }
    if (d->exponente) {
        double v = leer_doble(s, texto);
        // Negated so that NaN would fail as well; the bound is 2^63 once stored as a double.
        if (!(std::fabs(v) < 9223372036854775807.0)) {
            error_rango();
        }
        return std::llround(v);
    }
    return con_signo(magnitud(*d, 0), d->negativo);
}

// Four decimals are kept, so the largest amount is 922337203685477.5807. Hexadecimal text is not
// accepted.
std::int64_t diezmilesimas_de_texto(std::string_view texto) {
    std::string_view s = sin_blancos(texto);
    if (s.empty()) {
        return 0;
    }
    auto d = partir(s);
    if (!d) {
        error_conversion(texto);
    }
    if (d->exponente) {
        return diezmilesimas_de_doble(leer_doble(s, texto));
    }
    return con_signo(magnitud(*d, 4), d->negativo);
}

double doble_de_texto(std::string_view texto) {
    std::string_view s = sin_blancos(texto);
    if (s.empty()) {
        return 0;
    }
    if (!partir(s)) {
        error_conversion(texto);
    }
    return leer_doble(s, texto);
}

// The value already carries -escala decimals and needs four: 1234 with scale -2 is multiplied by
// 100 to 123400, while 1234567 with scale -6 is divided by 100 and rounds to 12346.
std::int64_t diezmilesimas_de_escalado(Escalado e) {
    if (e.escala >= -4) {
        return multiplicar(e.valor, 4 + e.escala);
    }
    return dividir_redondeando(e.valor, -4 - e.escala);
}

// 1250 with scale -2, that is 12.5, gives 13.
std::int64_t entero_de_escalado(Escalado e) {
    if (e.escala >= 0) {
        return multiplicar(e.valor, e.escala);
    }
    return dividir_redondeando(e.valor, -e.escala);
}

std::int64_t diezmilesimas_de_doble(double d) {
    if (!std::isfinite(d)) {
        throw Error(TipoError::conversion, "El valor en punto flotante no es un n\xFAmero finito",
                    isc_arith_except);
    }
    if (d == 0) {
        return 0;
    }
    // d = mantisa * 2^exponente exactly; the product by 10000 fits in 128 bits, so the rounding
    // is decided on the exact value and not on a rounded product.
    int exponente = 0;
    // frexp gives a fraction in [0.5, 1), so scaling it by 2^53 yields a whole mantissa with
    // nothing lost. For 2.5 the exponent ends at -51, and shifting the product right by 51 gives
    // 25000.
    double fraccion = std::frexp(std::fabs(d), &exponente);
    auto mantisa = static_cast<std::int64_t>(std::ldexp(fraccion, 53));
    exponente -= 53;
    Entero128 p = static_cast<Entero128>(mantisa) * Monto::kEscala;
    Entero128 q = 0;
    if (exponente >= 0) {
        if (exponente > 64) {
            error_rango();
        }
        q = p << exponente;
        // Shifting back shows whether high bits were lost on the way up.
        if (q >> exponente != p) {
            error_rango();
        }
    } else if (-exponente < 100) {
        int desplazamiento = -exponente;
        q = p >> desplazamiento;
        Entero128 resto = p - (q << desplazamiento);
        if (resto * 2 >= (static_cast<Entero128>(1) << desplazamiento)) {
            ++q;
        }
    }
    if (q > static_cast<Entero128>(std::numeric_limits<std::int64_t>::max())) {
        error_rango();
    }
    auto r = static_cast<std::int64_t>(q);
    return d < 0 ? -r : r;
}

std::string texto_escalado(Escalado e) {
    bool negativo = e.valor < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose signed
    // negation would overflow.
    std::uint64_t m = negativo ? std::uint64_t{0} - static_cast<std::uint64_t>(e.valor)
                               : static_cast<std::uint64_t>(e.valor);
    std::string cifras = std::to_string(m);
    if (e.escala > 0 && m != 0) {
        cifras.append(static_cast<std::size_t>(e.escala), '0');
    } else if (e.escala < 0) {
        auto decimales = static_cast<std::size_t>(-e.escala);
        // Leaves at least one digit before the point: 5 with scale -2 becomes "005" and then
        // "0.05".
        if (cifras.size() <= decimales) {
            cifras.insert(0, decimales - cifras.size() + 1, '0');
        }
        cifras.insert(cifras.size() - decimales, 1, '.');
        // Drops trailing zeros and then a bare point, so -150 with scale -2 gives "-1.5" and 0
        // gives "0". The point inserted above stops the loop before it reaches the integer digits.
        while (cifras.back() == '0') {
            cifras.pop_back();
        }
        if (cifras.back() == '.') {
            cifras.pop_back();
        }
    }
    return (negativo && m != 0 ? "-" : "") + cifras;
}

std::string texto_doble(double d) {
    // Negative zero also compares equal to 0, so it never prints as "-0".
    if (d == 0) {
        return "0";
    }
    char buf[64];
    // Fifteen significant digits hide binary noise: the sum 0.1 + 0.2 prints as "0.3".
    auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    if (ec != std::errc()) {
        return {};
    }
    return std::string(buf, fin);
}

double doble_de_escalado(Escalado e) {
    if (e.escala >= 0) {
        return static_cast<double>(e.valor) * std::pow(10.0, e.escala);
    }
    // Divides by the power instead of multiplying by its inverse, since 0.01 has no exact double
    // and 100 does.
    return static_cast<double>(e.valor) / std::pow(10.0, -e.escala);
}

}  // namespace fe::db
