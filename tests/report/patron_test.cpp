// A layout's number patterns, as the fields of FORMATO_DATOS give them.
#include <gtest/gtest.h>

#include "report/patron.h"

namespace fe::report {
namespace {

// Runs amounts through aplicar_patron and compares the text with the one expected. Each case holds
// a pattern, an amount in ten-thousandths and its result, and the suite below makes one test of
// each; a separate test changes the separators.
struct CasoPatron {
    const char* patron;
    std::int64_t diezmilesimas;
    const char* esperado;
};

class Patron : public ::testing::TestWithParam<CasoPatron> {};

TEST_P(Patron, WritesTheValueAsThePatternAsks) {
    const CasoPatron& c = GetParam();
    EXPECT_EQ(
        aplicar_patron(Monto::desde_diezmilesimas(c.diezmilesimas), c.patron, FormatoRegional{}),
        c.esperado);
}

// Amounts are whole ten-thousandths, so 15000 is 1.5. Under two decimals, 50 is 0.005 and rounds
// to 0.01, while 49 falls to 0.00.
INSTANTIATE_TEST_SUITE_P(
    Casos, Patron,
    ::testing::Values(CasoPatron{"#,##0.00", 12345678900, "1,234,567.89"},
                      CasoPatron{"#,##0.00", 0, "0.00"},
                      CasoPatron{"#,##0.00", 50, "0.01"},  // 0.005 rounds away from zero
                      CasoPatron{"#,##0.00", -50, "-0.01"},
                      CasoPatron{"#,##0.00", -49, "0.00"},  // no sign on a zero
                      CasoPatron{"#0.00", 10000000, "1000.00"},
                      CasoPatron{"#0.0000", 12345, "1.2345"},
                      CasoPatron{"#,##0", 15000000, "1,500"}, CasoPatron{"#,##0", 5000, "1"},
                      CasoPatron{"0.##", 15000, "1.5"},  // optional decimals dropped
                      CasoPatron{"0.##", 10000, "1"}, CasoPatron{"000", 70000, "007"},
                      CasoPatron{"$ #,##0.00 COP", 209000000, "$ 20,900.00 COP"},
                      CasoPatron{"#0.000000", 12345, "1.2345"},  // four decimals at most
                      CasoPatron{"sin cifras", 10000, "sin cifras"}));

// The comma and point in a pattern only mark grouping and decimals; the characters written come
// from the regional settings, so the same pattern gives a different text here.
TEST(PatronRegional, UsesTheRegionalSeparators) {
    FormatoRegional r;
    r.separador_decimal = ',';
    r.separador_miles = '.';
    EXPECT_EQ(aplicar_patron(Monto::desde_diezmilesimas(12345678900), "#,##0.00", r),
              "1.234.567,89");
}

}  // namespace
}  // namespace fe::report
