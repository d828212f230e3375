// The exact product of amounts rounded once to cents.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "channels/comun/producto.h"
#include "services/text/numeros.h"

namespace fe {
namespace {

Monto m(const char* texto) {
    return *a_monto(texto);
}

// One row of the table: the exact product of factores, divided by divisor, must round to centavos.
// A divisor of 100 turns a percentage factor into a fraction.
struct Caso {
    const char* nombre;
    std::vector<const char*> factores;
    std::int64_t divisor;
    const char* centavos;
};

// GoogleTest finds this by argument lookup and shows the case name instead of the raw bytes of the
// struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class ProductoCentavos : public ::testing::TestWithParam<Caso> {};

TEST_P(ProductoCentavos, RedondeaUnaSolaVezLaCifraExacta) {
    const Caso& c = GetParam();
    std::vector<Monto> f;
    for (const char* t : c.factores) {
        f.push_back(m(t));
    }
    Monto r;
    // producto_centavos takes a braced list, so each number of factors needs its own call. FAIL
    // returns from the test, so r is never compared unset.
    switch (f.size()) {
        case 2:
            r = producto_centavos({f[0], f[1]}, c.divisor);
            break;
        case 3:
            r = producto_centavos({f[0], f[1], f[2]}, c.divisor);
            break;
        default:
            FAIL() << "two or three factors";
    }
    EXPECT_EQ(r, m(c.centavos));
}

// Last case: 12.5 x 1.3333 x 2.01 = 33.4991625, and over 100 that is 0.334991625, so 0.33.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProductoCentavos,
    ::testing::Values(Caso{"Entero", {"9500", "1"}, 1, "9500"},
                      // 0.004995: rounding to four decimals first would give 0.01.
                      Caso{"SinDobleRedondeo", {"0.01", "0.4995"}, 1, "0"},
                      Caso{"MedioCentavoSube", {"0.01", "0.5"}, 1, "0.01"},
                      Caso{"YSeAlejaDelCero", {"-0.01", "0.5"}, 1, "-0.01"},
                      // 8 % of 2 x 5000; 5 % of 1 x 0.10 = 0.005.
                      Caso{"PorcentajeDeCantidadPorPrecio", {"8", "2", "5000"}, 100, "800"},
                      Caso{"PorcentajeConMedioCentavo", {"5", "1", "0.1"}, 100, "0.01"},
                      Caso{"CantidadConCuatroDecimales", {"12.5", "1.3333", "2.01"}, 100, "0.33"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ProductoCentavos, UnProductoQueNoCabeEsUnError) {
    // As ten-thousandths this is 9e18, just under the signed 64-bit limit; the cube passes 128
    // bits too.
    const Monto grande = m("900000000000000");
    EXPECT_THROW(producto_centavos({grande, grande, grande}), std::overflow_error);
}

}  // namespace
}  // namespace fe
