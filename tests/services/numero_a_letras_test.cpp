/*
 * Checks the Spanish words for a fixed-point amount of ten-thousandths: the whole part, the long
 * scale up to billones, the rounding of cents and the texts placed around them. The tables go
 * through letras, which takes raw ten-thousandths, or through entero, which takes whole units and
 * scales them. The result has the shape words, currency, cents, ending.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/numero_a_letras.h"

namespace fe {
namespace {

// The parts are joined by single blanks, and the blank around the cents stays when there are none,
// which explains the two blanks in "UN PESOS  M/CTE". With 15000, that is 1.5, it gives "UN PESOS
// 50 CENTAVOS M/CTE".
std::string letras(std::int64_t diezmilesimas) {
    return numero_a_letras(Monto::desde_diezmilesimas(diezmilesimas), "PESOS", "CENTAVOS", "M/CTE");
}

// The product must fit in 64 bits, so n may go up to 922337203685477.
std::string entero(std::int64_t n) {
    return letras(n * Monto::kEscala);
}

// DE comes before the currency when the amount ends in whole millions: 1000000 has it, 2500000
// does not. The currency stays plural after one, and 1000 reads UN MIL.
TEST(NumeroALetras, EjemplosDeLaEmpresa) {
    const std::pair<std::int64_t, const char*> casos[] = {
        {1, "UN PESOS  M/CTE"},
        {15, "QUINCE PESOS  M/CTE"},
        {16, "DIECISEIS PESOS  M/CTE"},
        {20, "VEINTE PESOS  M/CTE"},
        {21, "VEINTIUN PESOS  M/CTE"},
        {35, "TREINTA Y CINCO PESOS  M/CTE"},
        {100, "CIEN PESOS  M/CTE"},
        {101, "CIENTO UN PESOS  M/CTE"},
        {1000, "UN MIL PESOS  M/CTE"},
        {2500000, "DOS MILLONES QUINIENTOS MIL PESOS  M/CTE"},
        {1000000, "UN MILLON DE PESOS  M/CTE"},
        {21000000, "VEINTIUN MILLONES DE PESOS  M/CTE"},
        {1000000000, "UN MIL MILLONES DE PESOS  M/CTE"},
    };
    for (const auto& [n, esperado] : casos) {
        EXPECT_EQ(entero(n), esperado) << n;
    }
}

// Each expected text ends in a blank so that PESOS can be added directly. A thousand millions are
// MIL MILLONES, as in 5000000000, since the next named step is the billon of 10^12.
TEST(NumeroALetras, PalabrasDeCadaCifra) {
    const std::pair<std::int64_t, const char*> casos[] = {
        {10, "DIEZ "},
        {11, "ONCE "},
        {14, "CATORCE "},
        {19, "DIECINUEVE "},
        {22, "VEINTIDOS "},
        {29, "VEINTINUEVE "},
        {30, "TREINTA "},
        {41, "CUARENTA Y UN "},
        {99, "NOVENTA Y NUEVE "},
        {110, "CIENTO DIEZ "},
        {116, "CIENTO DIECISEIS "},
        {200, "DOSCIENTOS "},
        {555, "QUINIENTOS CINCUENTA Y CINCO "},
        {999, "NOVECIENTOS NOVENTA Y NUEVE "},
        {100000, "CIEN MIL "},
        {121000, "CIENTO VEINTIUN MIL "},
        {1001000, "UN MILLON UN MIL "},
        {2000001, "DOS MILLONES UN "},
        {1500000000, "UN MIL QUINIENTOS MILLONES DE "},
        {5000000000, "CINCO MIL MILLONES DE "},
        {999999999999,
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
         "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "},
    };
    for (const auto& [n, palabras] : casos) {
        EXPECT_EQ(entero(n), std::string(palabras) + "PESOS  M/CTE") << n;
    }
}

// DE depends on the last six digits being zero, not on the size: 1000001000000 has it,
// 1000000001000 does not. The last check takes the largest 64-bit value, 922337203685477.5807,
// whose fraction rounds to 58 cents.
TEST(NumeroALetras, BillonesContinuanLaEscala) {
    const std::pair<std::int64_t, const char*> casos[] = {
        {1000000000000, "UN BILLON DE "},
        {2000000000000, "DOS BILLONES DE "},
        {1000000000001, "UN BILLON UN "},
        {1000001000000, "UN BILLON UN MILLON DE "},
        {1001000000000, "UN BILLON UN MIL MILLONES DE "},
        {1000000001000, "UN BILLON UN MIL "},
        {21000000000000, "VEINTIUN BILLONES DE "},
    };
    for (const auto& [n, palabras] : casos) {
        EXPECT_EQ(entero(n), std::string(palabras) + "PESOS  M/CTE") << n;
    }
    // The largest amount the fixed-point form holds.
    EXPECT_EQ(letras(std::numeric_limits<std::int64_t>::max()),
              "NOVECIENTOS VEINTIDOS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
              "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE PESOS 58 "
              "CENTAVOS M/CTE");
}

// Cents are rounded from ten-thousandths, with ties to even, before the words are chosen. So 9949
// is 99.49 and gives 99, while 9950 is 99.5, rounds to 100 and becomes one whole unit; 9999999999
// carries up to a full million and gains its DE.
TEST(NumeroALetras, Centavos) {
    const std::pair<std::int64_t, const char*> casos[] = {
        {15000, "UN PESOS 50 CENTAVOS M/CTE"},
        {5000, "PESOS 50 CENTAVOS M/CTE"},  // no number words at all
        {10100, "UN PESOS 1 CENTAVOS M/CTE"},
        {11250, "UN PESOS 12 CENTAVOS M/CTE"},  // 12.5 -> 12: a tie goes to the even neighbour
        {11350, "UN PESOS 14 CENTAVOS M/CTE"},  // 13.5 -> 14
        {11251, "UN PESOS 13 CENTAVOS M/CTE"},
        {50, "PESOS  M/CTE"},  // 0.5 cents -> 0: no cents written
        {51, "PESOS 1 CENTAVOS M/CTE"},
        // Cents that round to 100 carry into the whole part instead of reading "100 CENTAVOS".
        {19999, "DOS PESOS  M/CTE"},
        {9950, "UN PESOS  M/CTE"},
        {9949, "PESOS 99 CENTAVOS M/CTE"},
        {9999999999, "UN MILLON DE PESOS  M/CTE"},
    };
    for (const auto& [d, esperado] : casos) {
        EXPECT_EQ(letras(d), esperado) << d;
    }
}

// The smallest 64-bit value is included because it has no positive counterpart: negating it would
// overflow, so the sign has to be tested first.
TEST(NumeroALetras, CeroYNegativosSonTextoVacio) {
    for (std::int64_t d : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-15000},
                           std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_EQ(letras(d), "") << d;
    }
}

TEST(NumeroALetras, TextosConfigurados) {
    EXPECT_EQ(numero_a_letras(Monto::desde_diezmilesimas(27500), "DOLARES", "CENTS", "USD"),
              "DOS DOLARES 75 CENTS USD");
    // Empty texts do not remove their separators: three blanks follow TRES.
    EXPECT_EQ(numero_a_letras(Monto::desde_entero(3), "", "", ""), "TRES   ");
}

}  // namespace
}  // namespace fe
