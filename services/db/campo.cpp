/*
 * Gives one field's value in the type the caller asks for, whatever type the column delivered.
 * Each getter visits the variant behind valor_, with one case per type it accepts and a catch-all
 * that throws a conversion error naming the column. The arithmetic and rounding are left to the
 * functions of conversion.h. A null does not throw: it gives empty text, zero or a default-built
 * date or time, so callers that must tell it apart ask es_nulo() first.
 */
#include "services/db/resultset.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "services/db/conversion.h"
#include "services/db/error.h"

namespace fe::db {
namespace {

// Joins several lambdas into one object whose call operator is overloaded, as std::visit needs. A
// generic case takes just the types without an exact case: a bool goes to const auto& and not to
// the double case, because an exact match beats a conversion.
template <typename... F>
struct Casos : F... {
    using F::operator()...;
};
// Lets Casos{...} deduce its bases from the lambdas passed to it.
template <typename... F>
Casos(F...) -> Casos<F...>;

// Pads to two digits, so 7 gives "07".
std::string dos(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string texto_fecha(const Fecha& f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
    return buf;
}

std::string texto_hora(const Hora& h) {
    return dos(h.hora) + ":" + dos(h.minuto) + ":" + dos(h.segundo);
}

// Being noreturn, it can be the whole body of a case that declares a return type.
[[noreturn]] void no_convertible(const Columna& c, const char* destino) {
    throw Error(TipoError::conversion,
                "El valor del campo '" + c.nombre + "' no se puede convertir en " + destino);
}

// Copies the bytes as they are, with no change of code page.
std::string como_texto(const Bytes& b) {
    return std::string(b.datos.begin(), b.datos.end());
}

// "yyyy-mm-dd", with blanks around, as a date.
Fecha fecha_de_texto(const Columna& c, const std::string& s) {
    Fecha f;
    char resto = 0;
    // The final %c catches anything but blanks after the day: "2024-03-05 " converts 3 items and
    // passes, while "2024-03-05 10:30" converts 4 and is refused.
    if (std::sscanf(s.c_str(), " %4d-%2d-%2d %c", &f.anio, &f.mes, &f.dia, &resto) != 3) {
        no_convertible(c, "una fecha");
    }
    return f;
}

}  // namespace

bool Campo::es_nulo() const {
    return std::holds_alternative<Nulo>(*valor_);
}

// Numbers come out without trailing zeros, and a date with time as "2024-03-05 07:08:09".
std::string Campo::texto() const {
    return std::visit(
        Casos{
            [](const Nulo&) { return std::string(); },
            [](const std::string& s) { return s; },
            [](const Escalado& e) { return texto_escalado(e); },
            [](double d) { return texto_doble(d); },
            [](const Fecha& f) { return texto_fecha(f); },
            [](const Hora& h) { return texto_hora(h); },
            [](const FechaHora& t) { return texto_fecha(t.fecha) + " " + texto_hora(t.hora); },
            // As the database casts a boolean to text.
            [](bool b) { return std::string(b ? "TRUE" : "FALSE"); },
            [](const Bytes& b) { return como_texto(b); },
        },
        *valor_);
}

long long Campo::entero() const {
    const Columna& c = *columna_;
    return std::visit(
        Casos{
            [](const Nulo&) -> long long { return 0; },
            [](const std::string& s) -> long long { return entero_de_texto(s); },
            [](const Escalado& e) -> long long { return entero_de_escalado(e); },
            [&c](double d) -> long long {
                // Written as a negated comparison so that NaN, which compares false with
                // everything, is refused too. The literal rounds to 2^63 as a double, the first
                // value llround could not return in 64 bits.
                if (!(std::fabs(d) < 9223372036854775807.0)) {
                    no_convertible(c, "un n\xFAmero entero");
                }
                return std::llround(d);
            },
            [&c](const auto&) -> long long { no_convertible(c, "un n\xFAmero entero"); },
        },
        *valor_);
}

// Every accepted type is first brought to ten-thousandths in a 64-bit integer, so the text
// "12.34567" becomes 123457, that is 12.3457. Dates, times, booleans and bytes are refused.
Monto Campo::monto() const {
    const Columna& c = *columna_;
    std::int64_t d = std::visit(
        Casos{
            [](const Nulo&) -> std::int64_t { return 0; },
            [](const std::string& s) -> std::int64_t { return diezmilesimas_de_texto(s); },
            [](const Escalado& e) -> std::int64_t { return diezmilesimas_de_escalado(e); },
            [](double v) -> std::int64_t { return diezmilesimas_de_doble(v); },
            [&c](const auto&) -> std::int64_t { no_convertible(c, "un monto"); },
        },
        *valor_);
    return Monto::desde_diezmilesimas(d);
}

double Campo::flotante() const {
    const Columna& c = *columna_;
    return std::visit(Casos{
                          [](const Nulo&) { return 0.0; },
                          [](const std::string& s) { return doble_de_texto(s); },
                          [](const Escalado& e) { return doble_de_escalado(e); },
                          [](double v) { return v; },
                          [&c](const auto&) -> double { no_convertible(c, "un n\xFAmero"); },
                      },
                      *valor_);
}

// A date with time loses its time part; text is accepted only in the form that fecha_de_texto
// reads.
Fecha Campo::fecha() const {
    const Columna& c = *columna_;
    return std::visit(Casos{
                          [](const Nulo&) { return Fecha{}; },
                          [](const Fecha& f) { return f; },
                          [](const FechaHora& t) { return t.fecha; },
                          [&c](const std::string& s) { return fecha_de_texto(c, s); },
                          [&c](const auto&) -> Fecha { no_convertible(c, "una fecha"); },
                      },
                      *valor_);
}

// Unlike fecha(), it does not accept text.
Hora Campo::hora() const {
    const Columna& c = *columna_;
    return std::visit(Casos{
                          [](const Nulo&) { return Hora{}; },
                          [](const Hora& h) { return h; },
                          [](const FechaHora& t) { return t.hora; },
                          [&c](const auto&) -> Hora { no_convertible(c, "una hora"); },
                      },
                      *valor_);
}

// A value that is not binary gives the characters of its texto() form, so a null gives no bytes
// and the number 15 gives the two characters "15".
Bytes Campo::bytes() const {
    if (const auto* b = std::get_if<Bytes>(valor_)) {
        return *b;
    }
    std::string s = texto();
    return Bytes{std::vector<unsigned char>(s.begin(), s.end())};
}

}  // namespace fe::db
