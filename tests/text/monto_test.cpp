/*
 * Checks the fixed-point amount type, which holds a whole number of ten-thousandths in 64 bits.
 * The tests build amounts from raw units, scaled integers and doubles, then compare the raw units
 * that result, so no text formatting is involved. Two rules recur: halves round away from zero,
 * and a value that does not fit throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "services/text/monto.h"

namespace fe {
namespace {

// The argument is in raw units: d(25000) is 2.5.
Monto d(std::int64_t diezmilesimas) {
    return Monto::desde_diezmilesimas(diezmilesimas);
}

TEST(Monto, ProductoRedondeaMitadLejosDeCero) {
    struct Caso {
        std::int64_t a, b, esperado;
    };
    const Caso casos[] = {
        {25000, 30000, 75000},                      // 2.5 * 3 = 7.5
        {1, 5000, 1},                               // 0.0001 * 0.5 = 0.00005 -> 0.0001
        {-1, 5000, -1},                             // -0.00005 -> -0.0001
        {1, 4999, 0},                               // 0.00004999 -> 0
        {-1, -5000, 1},                             // sign of the product
        {33333, 30000, 99999},                      // 3.3333 * 3
        {1190000, 1900, 226100},                    // 119 * 0.19 = 22.61
        {123456789012345, 10000, 123456789012345},  // times one, beyond 2^32
    };
    for (const Caso& c : casos) {
        EXPECT_EQ((d(c.a) * d(c.b)).diezmilesimas(), c.esperado) << c.a << " * " << c.b;
    }
}

TEST(Monto, ProductoQueNoCabeLanzaEnVezDeDarLaVuelta) {
    // Half the maximum fits by itself; three times it is about 1.5 times the limit, so only the
    // product can overflow.
    const Monto grande = d(std::numeric_limits<std::int64_t>::max() / 2);
    EXPECT_THROW(grande * Monto::desde_entero(3), std::overflow_error);
}

TEST(Monto, DesdeEscalado) {
    struct Caso {
        std::int64_t valor;
        int escala;
        std::int64_t esperado;
    };
    // The scale is a power of ten, so raw units are valor * 10^(escala + 4). 1234 at -2 is
    // multiplied by 100; 123455 at -5 is divided by 10, and 12345.5 rounds to 12346.
    const Caso casos[] = {
        {1234, -2, 123400},                                              // NUMERIC(15,2) 12.34
        {-1234, -2, -123400},  {12345678, -4, 12345678}, {7, 0, 70000},  // INTEGER
        {123455, -5, 12346},                                             // 1.23455 -> 1.2346
        {-123455, -5, -12346},                                           // halves away from zero
        {123454, -5, 12345},   {1999999, -6, 20000},                     // 1.999999 -> 2.0000
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Monto::desde_escalado(c.valor, c.escala).diezmilesimas(), c.esperado)
            << c.valor << "e" << c.escala;
    }
    // At scale 0 the value must be multiplied by 10000, which the 64-bit maximum cannot take.
    EXPECT_THROW(Monto::desde_escalado(std::numeric_limits<std::int64_t>::max(), 0),
                 std::overflow_error);
}

TEST(Monto, DesdeDobleRedondeaElTextoDecimal) {
    struct Caso {
        double valor;
        std::int64_t esperado;
    };
    const Caso casos[] = {
        {0.0, 0},
        {19.0, 190000},
        {0.1, 1000},
        {1.23445, 12345},  // binary 1.2344499999... still rounds as the decimal shows it
        {-1.23445, -12345},
        {2.00005, 20001},
        {1.00004999, 10000},
        {123456789.12345, 1234567891235},
        {1e-300, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Monto::desde_doble(c.valor).diezmilesimas(), c.esperado) << c.valor;
    }
    EXPECT_THROW(Monto::desde_doble(1e300), std::overflow_error);
    // NaN is reported with the same exception type as a value that is too large.
    EXPECT_THROW(Monto::desde_doble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

// What the user reads when an amount cannot be held: a Spanish sentence in the code page.
TEST(Monto, LosErroresSonFrasesEnEspanol) {
    // Returns the exception's text, or "no error" when nothing is thrown, so a missing exception
    // fails the comparison instead of passing unnoticed.
    const auto mensaje = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string fuera_de_rango = "El monto est\xE1 fuera de rango";
    const Monto grande = d(std::numeric_limits<std::int64_t>::max() / 2);
    EXPECT_EQ(mensaje([&] { (void)(grande * Monto::desde_entero(3)); }), fuera_de_rango);
    EXPECT_EQ(mensaje([] { Monto::desde_escalado(std::numeric_limits<std::int64_t>::max(), 0); }),
              fuera_de_rango);
    EXPECT_EQ(mensaje([] { Monto::desde_doble(std::numeric_limits<double>::infinity()); }),
              fuera_de_rango);
    // The scale itself is rejected, although a value of 1 this small would otherwise round to
    // zero.
    EXPECT_EQ(mensaje([] { Monto::desde_escalado(1, -19); }), "No se admite la escala decimal -19");
}

}  // namespace
}  // namespace fe
