// The small rules of the FACTURA1 document, case by case.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/comun/producto.h"
#include "channels/comun/sumas_tarifa.h"
#include "channels/factura1/hora_emision.h"
#include "services/text/numeros.h"

namespace fe::factura1 {
namespace {

// The result of a_monto is dereferenced without a check, so pass only literals that it can parse.
Monto m(const char* texto) {
    return *a_monto(texto);
}

// The invoice-level columns of an impr_factura row.
LectorColumna columnas(std::map<std::string, Monto> valores) {
    // The closure owns the map, so the reader stays valid after columnas returns. A column that is
    // not in the map gives nullopt, which is different from a column present with the amount 0.
    return [valores = std::move(valores)](const std::string& nombre) -> std::optional<Monto> {
        auto it = valores.find(nombre);
        if (it == valores.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

// The gaps matter as much as the amounts: SUMA0, SUMA7 and SUMA9 are absent so that the error
// tests can ask for them. IVA5 is present with 0, so code 5 has both its columns.
const LectorColumna kFila = columnas({{"SUMA1", m("84700")},
                                      {"IVA1", m("17423")},
                                      {"SUMA2", m("128000")},
                                      {"IVA2", m("6400")},
                                      {"SUMA3", m("100000.55")},
                                      {"IVA3", m("16000.11")},
                                      {"SUMA5", m("10000")},
                                      {"IVA5", m("0")},
                                      {"SUMAEX", m("30000")}});

// Amounts stay as text here and become Monto through m inside the test body.
struct CasoTarifas {
    std::vector<std::string> codigos;
    const char* base;
    const char* impuesto;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoTarifas. The quotes keep an empty code visible in a failure message.
void PrintTo(const CasoTarifas& c, std::ostream* os) {
    *os << "codigos";
    for (const std::string& codigo : c.codigos) {
        *os << " '" << codigo << "'";
    }
}

class SumasDeTarifa : public ::testing::TestWithParam<CasoTarifas> {};

// Each code picks a SUMA column for the base and the IVA column of the same number for the tax.
// Codes 1 and 3 give 84700 + 100000.55 = 184700.55 and 17423 + 16000.11 = 33423.11.
TEST_P(SumasDeTarifa, SumaLasColumnasDeCadaCodigoNoVacio) {
    const CasoTarifas& c = GetParam();
    const SumaTarifa s = sumar_tarifas(c.codigos, kFila);
    EXPECT_EQ(s.base, m(c.base));
    EXPECT_EQ(s.impuesto, m(c.impuesto));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SumasDeTarifa,
    ::testing::Values(CasoTarifas{{}, "0", "0"},                         // no code at the rate
                      CasoTarifas{{"1"}, "84700", "17423"},              // one code
                      CasoTarifas{{"1", "3"}, "184700.55", "33423.11"},  // every code adds up
                      CasoTarifas{{"", "2", ""}, "128000", "6400"},      // empty codes are skipped
                      CasoTarifas{{"2", "2"}, "256000", "12800"}));  // a code twice counts twice

TEST(SumasDeTarifa, UnCodigoSinSuColumnaEsUnError) {
    // Codes run from 0 to 8 and SUMA0 does not exist: a rate-0 code among the 19 % ones.
    EXPECT_THROW(sumar_tarifas({"1", "0"}, kFila), std::runtime_error);
    EXPECT_THROW(sumar_tarifas({"9"}, kFila), std::runtime_error);
    // EXPECT_THROW discards the exception, so a try block is needed to check that the message
    // names the missing column.
    try {
        sumar_tarifas({"7"}, kFila);
        // Without this, a call that returned normally would let the test pass.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("SUMA7"), std::string::npos) << e.what();
    }
}

struct CasoExenta {
    std::vector<std::string> exentos;
    std::vector<std::string> tarifa_cero;
    const char* base;
};

// Only the list sizes are printed, and an empty code counts: the last case reads "2 exentos, 2 de
// tarifa cero -> 40000".
void PrintTo(const CasoExenta& c, std::ostream* os) {
    *os << c.exentos.size() << " exentos, " << c.tarifa_cero.size() << " de tarifa cero -> "
        << c.base;
}

class BaseExenta : public ::testing::TestWithParam<CasoExenta> {};

// Exempt codes add their own SUMA columns, while a non-empty rate-0 code brings in SUMAEX: 10000 +
// 30000 = 40000. The rate-0 code is not looked up as a column itself, since kFila has no SUMA0 and
// these cases still succeed.
TEST_P(BaseExenta, SumaLosExentosYSumaexSiHayTarifaCero) {
    const CasoExenta& c = GetParam();
    EXPECT_EQ(base_exenta(c.exentos, c.tarifa_cero, kFila), m(c.base));
}

INSTANTIATE_TEST_SUITE_P(Casos, BaseExenta,
                         ::testing::Values(CasoExenta{{"5"}, {"0"}, "40000"},
                                           CasoExenta{{"5"}, {}, "10000"},  // rate 0 excluded
                                           CasoExenta{{}, {"0"}, "30000"},
                                           CasoExenta{{}, {""}, "0"},  // empty code
                                           CasoExenta{{}, {}, "0"},
                                           CasoExenta{{"5", ""}, {"", "0"}, "40000"}));

TEST(BaseExenta, SinColumnaSumaexEsUnError) {
    // With no exempt codes, SUMAEX is the only column whose absence can cause the error.
    EXPECT_THROW(base_exenta({}, {"0"}, columnas({})), std::runtime_error);
    // Without a rate-0 code the column is not needed.
    EXPECT_EQ(base_exenta({}, {}, columnas({})), Monto());
}

// The invoice's own time, the sending time, and the time expected in the document.
struct CasoHora {
    const char* factura;
    const char* actual;
    const char* escrita;
};

void PrintTo(const CasoHora& c, std::ostream* os) {
    *os << "'" << c.factura << "' a las " << c.actual;
}

class HoraEmision : public ::testing::TestWithParam<CasoHora> {};

TEST_P(HoraEmision, UnaHoraPosteriorAlEnvioSeReemplazaPorLaActual) {
    const CasoHora& c = GetParam();
    EXPECT_EQ(hora_emision(c.factura, c.actual), c.escrita);
}

// In the "9:00:00" case the first characters decide: '9' is greater than '1', so the invoice time
// counts as later and is replaced. An empty text sorts before any other, so it stays empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, HoraEmision,
    ::testing::Values(CasoHora{"23:59:59", "14:05:09", "14:05:09"},  // later: the sending time
                      CasoHora{"14:05:09", "14:05:09", "14:05:09"},  // equal: stays
                      CasoHora{"10:30:00", "14:05:09", "10:30:00"},  // earlier: stays
                      CasoHora{"14:05:10", "14:05:09", "14:05:09"},
                      // The texts are compared, not the times: "9:00:00" sorts after "10:00:00".
                      CasoHora{"9:00:00", "10:00:00", "10:00:00"}, CasoHora{"", "14:05:09", ""}));

// The third field is the product rounded to two decimals, in the same unit as the factors and not
// a count of cents: 1000 x 3 is "3000".
struct CasoProducto {
    const char* a;
    const char* b;
    const char* centavos;
};

void PrintTo(const CasoProducto& c, std::ostream* os) {
    *os << c.a << " x " << c.b;
}

class ProductoACentavos : public ::testing::TestWithParam<CasoProducto> {};

// The factors go in as one list and rounding comes after the exact product: 12345.6789 x 2.5 =
// 30864.19725, which becomes 30864.20.
TEST_P(ProductoACentavos, RedondeaUnaSolaVezLaCifraExacta) {
    const CasoProducto& c = GetParam();
    EXPECT_EQ(producto_centavos({m(c.a), m(c.b)}), m(c.centavos));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ProductoACentavos,
    ::testing::Values(CasoProducto{"1000", "3", "3000"}, CasoProducto{"5000", "3", "15000"},
                      CasoProducto{"0.01", "0.4995", "0"},    // 0.004995: rounding to four
                                                              // decimals first would give 0.01
                      CasoProducto{"0.01", "0.5", "0.01"},    // half a cent goes up
                      CasoProducto{"-0.01", "0.5", "-0.01"},  // and away from zero
                      CasoProducto{"12345.6789", "2.5", "30864.2"}, CasoProducto{"0", "7", "0"}));

}  // namespace
}  // namespace fe::factura1
