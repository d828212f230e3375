/*
 * Compares the texts FormasValor gives for the same value under a host regional format and under
 * the one regional_json derives from it. Amounts come from m, the comma-decimal host from
 * coma_decimal, and dates pass through a db::Campo built by hand.
 */
#include <gtest/gtest.h>

#include "channels/comun/formas.h"

namespace fe {
namespace {

Monto m(const char* texto) {
    // Dereferenced unchecked, so the text must be one a_monto accepts.
    return *a_monto(texto);
}

// A host with a comma as the decimal separator and a point for thousands.
FormatoRegional coma_decimal() {
    FormatoRegional r;
    r.separador_decimal = ',';
    r.separador_miles = '.';
    return r;
}

TEST(FormasValor, JsonNumbersUseAPointWhateverTheHostUses) {
    const FormasValor host(coma_decimal());
    const FormasValor json(regional_json(coma_decimal()));
    EXPECT_EQ(host.dos(m("1234.565")), "1234,57");
    // 1234.565 lies halfway between two cents and goes up to .57.
    EXPECT_EQ(json.dos(m("1234.565")), "1234.57");
    EXPECT_EQ(json.plano(m("19.00")), "19");
    EXPECT_EQ(json.plano(m("-0.5")), "-0.5");
    EXPECT_EQ(json.miles(m("1234567.5")), "1,234,567.50");
    EXPECT_EQ(json.dos(Cociente{m("1"), m("3")}), "0.33");
}

TEST(FormasValor, DatesKeepTheHostFormatWithDashes) {
    FormatoRegional r;
    r.fecha_corta = "dd/MM/yyyy";
    const FormasValor f(regional_json(r));
    const db::Columna columna{"FECHA", db::TipoColumna::fecha, 0, 0};
    const db::Valor valor = db::fecha(Fecha{2026, 12, 16});
    EXPECT_EQ(f.fecha(db::Campo(columna, valor)), "16-12-2026");
    EXPECT_EQ(f.fecha_corta(db::Campo(columna, valor)), "16/12/2026");
    // A default db::Valor is null and gives empty text.
    const db::Valor nulo;
    EXPECT_EQ(f.fecha(db::Campo(columna, nulo)), "");
}

}  // namespace
}  // namespace fe
