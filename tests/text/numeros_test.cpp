/*
 * Checks amounts turned into text and text turned into numbers. Amounts go in as raw
 * ten-thousandths and come out through fixed patterns, as quotients or as plain text, with
 * separators taken from the regional settings. The conversions back return an empty optional for
 * text that is not wholly a number or does not fit, rather than throwing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "services/text/numeros.h"

namespace fe {
namespace {

// Raw units again: d(1250) is 0.125.
Monto d(std::int64_t diezmilesimas) {
    return Monto::desde_diezmilesimas(diezmilesimas);
}

struct CasoPatron {
    std::int64_t valor;
    Patron patron;
    const char* esperado;
};

// Two decimals means dividing the raw value by 100 and rounding: 1250 gives 12.5, then 13, written
// "0.13". The sign is decided after rounding, so -49 loses it and -50 keeps it. Grouping also
// follows rounding: 9999999 becomes 100000 hundredths, and the carry creates the digit that needs
// a separator in "1,000.00".
TEST(Patrones, RedondeoSignoYAgrupacion) {
    const FormatoRegional r;
    const CasoPatron casos[] = {
        {1250, Patron::dos_decimales, "0.13"},  // 0.125: half away from zero
        {-1250, Patron::dos_decimales, "-0.13"},
        {1249, Patron::dos_decimales, "0.12"},
        {0, Patron::dos_decimales, "0.00"},
        {-49, Patron::dos_decimales, "0.00"},  // rounds to zero: no sign
        {-50, Patron::dos_decimales, "-0.01"},
        {190000, Patron::dos_decimales, "19.00"},
        {12345678900000, Patron::dos_decimales, "1234567890.00"},
        {99950, Patron::dos_decimales, "10.00"},  // carry into the whole part
        {12345678900000, Patron::miles_dos_decimales, "1,234,567,890.00"},
        {-12345678900000, Patron::miles_dos_decimales, "-1,234,567,890.00"},
        {9999999, Patron::miles_dos_decimales, "1,000.00"},
        {9994999, Patron::miles_dos_decimales, "999.50"},
        {1000000, Patron::miles_dos_decimales, "100.00"},
        {5, Patron::miles_dos_decimales, "0.00"},
        {12345, Patron::cuatro_decimales, "1.2345"},
        {-5, Patron::cuatro_decimales, "-0.0005"},
        {0, Patron::cuatro_decimales, "0.0000"},
        {190000, Patron::cuatro_decimales, "19.0000"},
        {std::numeric_limits<std::int64_t>::max(), Patron::miles_dos_decimales,
         "922,337,203,685,477.58"},
    };
    for (const CasoPatron& c : casos) {
        EXPECT_EQ(formatear(d(c.valor), c.patron, r), c.esperado) << c.valor;
    }
}

// The separators are swapped from the defaults. The miles separator appears only with the grouping
// pattern, while the decimal one applies to the other patterns and to plain text too.
TEST(Patrones, SeparadoresRegionales) {
    FormatoRegional r;
    r.separador_decimal = ',';
    r.separador_miles = '.';
    EXPECT_EQ(formatear(d(12345678912), Patron::miles_dos_decimales, r), "1.234.567,89");
    EXPECT_EQ(formatear(d(12345678912), Patron::dos_decimales, r), "1234567,89");
    EXPECT_EQ(formatear(d(12345), Patron::cuatro_decimales, r), "1,2345");
    EXPECT_EQ(texto_plano(d(5000), r), "0,5");
}

// The quotient must be rounded straight to the pattern's decimals, from the exact division. The
// sign comes from both operands, so a negative divisor gives a negative text.
TEST(Patrones, CocienteSeRedondeaUnaSolaVez) {
    const FormatoRegional r;
    struct Caso {
        std::int64_t num, den;
        Patron patron;
        const char* esperado;
    };
    const Caso casos[] = {
        {10000, 30000, Patron::cuatro_decimales, "0.3333"},  // 1 / 3
        {20000, 30000, Patron::cuatro_decimales, "0.6667"},
        {20000, 30000, Patron::dos_decimales, "0.67"},
        {10000, 80000, Patron::dos_decimales, "0.13"},  // 0.125
        {-10000, 80000, Patron::dos_decimales, "-0.13"},
        {10000, -80000, Patron::dos_decimales, "-0.13"},
        {10050, 80400, Patron::dos_decimales, "0.13"},  // 1.005 / 8.04 = 0.125
        // 1.0049 / 8.04 = 0.124987...: a quotient first rounded to 0.1250 would give 0.13.
        {10049, 80400, Patron::dos_decimales, "0.12"},
        {1234567890000, 10000, Patron::miles_dos_decimales, "123,456,789.00"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(formatear(Cociente{d(c.num), d(c.den)}, c.patron, r), c.esperado)
            << c.num << "/" << c.den;
    }
    try {
        // A default Monto is zero. The call must throw; if it returns, the next line records the
        // failure, since no comparison would run.
        formatear(Cociente{d(1), Monto()}, Patron::dos_decimales, r);
        ADD_FAILURE() << "divided by zero";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "No se puede dividir por cero");
    }
}

// Plain text drops trailing zeros after the decimal point, and the point itself when nothing
// follows, but keeps those of the whole part: 1000000000 is "100000", without grouping.
TEST(Patrones, TextoPlano) {
    const FormatoRegional r;
    const std::pair<std::int64_t, const char*> casos[] = {
        {190000, "19"},    {5000, "0.5"},          {0, "0"},
        {123400, "12.34"}, {1, "0.0001"},          {-5000, "-0.5"},
        {-10000, "-1"},    {1000000000, "100000"}, {123456789, "12345.6789"},
    };
    for (const auto& [valor, esperado] : casos) {
        EXPECT_EQ(texto_plano(d(valor), r), esperado) << valor;
    }
}

TEST(Conversiones, TextoAEntero) {
    EXPECT_EQ(texto_entero(0), "0");
    EXPECT_EQ(texto_entero(-42), "-42");
    // Outer spaces, leading zeros and a plus sign are accepted; inner spaces and trailing
    // characters are not. Both limits of long long must parse, and the minimum has a magnitude one
    // above the maximum, so it cannot be read as a positive number and then negated.
    const std::pair<const char*, std::optional<long long>> casos[] = {
        {"12", 12},
        {"  007 ", 7},
        {"-15", -15},
        {"+3", 3},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(a_entero(texto), esperado) << "'" << texto << "'";
    }
}

TEST(Conversiones, TextoAMonto) {
    // Digits past the fourth decimal round instead of being refused: 1.23456789 is 12345.6789 raw
    // units, hence 12346. Either side of the point may be empty, but not both. The comma is
    // refused, as the call receives no regional settings.
    const std::pair<const char*, std::optional<std::int64_t>> casos[] = {
        {"12.5", 125000},      {"-0.0001", -1},       {" 19 ", 190000},
        {"0.00005", 1},        {"-0.00005", -1},      {"0.000049999", 0},
        {"1.23456789", 12346}, {".5", 5000},          {"3.", 30000},
        {"", std::nullopt},    {".", std::nullopt},   {"1.2.3", std::nullopt},
        {"1,5", std::nullopt}, {"abc", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos) {
        std::optional<Monto> m = a_monto(texto);
        // Stops the test on a mismatch, so that below, a value in m guarantees one in esperado
        // before it is dereferenced.
        ASSERT_EQ(m.has_value(), esperado.has_value()) << "'" << texto << "'";
        if (m) {
            EXPECT_EQ(m->diezmilesimas(), *esperado) << "'" << texto << "'";
        }
    }
}

}  // namespace
}  // namespace fe
