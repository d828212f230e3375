/*
 * Holds provider answers to plain text matching, not JSON parsing: a value is whatever lies
 * between a literal key and its delimiter, so blanks around a colon hide the key. The refusal
 * message is built from an answer in the same way, and the last test covers escaping outgoing
 * text.
 */
#include <gtest/gtest.h>

#include "channels/comun/claves.h"
#include "channels/comun/json.h"

namespace fe {
namespace {

TEST(CortarValor, CutsUpToTheDelimiterAndTellsAnAbsentKeyFromAnEmptyValue) {
    EXPECT_EQ(cortar_valor(R"({"cude":"abc","x":1})", "\"cude\":\"", "\""), "abc");
    EXPECT_EQ(cortar_valor(R"({"cude":"","x":1})", "\"cude\":\"", "\""), "");
    EXPECT_EQ(cortar_valor(R"({"cude" : "abc"})", "\"cude\":\"", "\""), std::nullopt);
    // A key with no closing delimiter gives "", the same as an empty value; only a missing key
    // gives nullopt.
    EXPECT_EQ(cortar_valor(R"({"cude":"abc)", "\"cude\":\"", "\""), "");
    EXPECT_EQ(cortar_valor(R"(x\nFecFac: 2026-12-16\nHorFac: 1)", "\\nFecFac: ", "\\n"),
              "2026-12-16");
}

struct CasoMensaje {
    int estado;
    const char* respuesta;
    const char* mensaje;
};

void PrintTo(const CasoMensaje& c, std::ostream* os) {
    *os << c.estado << " " << c.respuesta;
}

class MensajeNoAceptada : public ::testing::TestWithParam<CasoMensaje> {};

TEST_P(MensajeNoAceptada, TheFirstRuleThatMatchesWins) {
    EXPECT_EQ(mensaje_no_aceptada(GetParam().estado, GetParam().respuesta), GetParam().mensaje);
}

// The cases overlap to fix the order: ErrorMessage beats the 502 text, which beats message, which
// beats the first key of errors; with no match the whole answer is returned.
INSTANTIATE_TEST_SUITE_P(
    Reglas, MensajeNoAceptada,
    ::testing::Values(
        CasoMensaje{502, R"({"ErrorMessage":{"string":["Caido"]},"message":"m"})", "Caido\""},
        CasoMensaje{502, R"({"message":"m"})",
                    "Error code 502, bad gateway error. Reintente en unos minutos."},
        CasoMensaje{401, R"({"message":"Token invalido","errors":{"a":1}})", "Token invalido"},
        CasoMensaje{422, R"({"errors":{"customer.dv":["falta"]}})", "customer.dv"},
        CasoMensaje{500, "Internal error", "Internal error"}, CasoMensaje{-1, "", ""},
        CasoMensaje{400, R"({"message" : "con blancos"})", R"({"message" : "con blancos"})"}));

TEST(EscaparHtmlJson, EntitiesFirstThenJsonEscapes) {
    // Were the ampersand replaced last, the & of &lt; would be escaped again.
    EXPECT_EQ(escapar_html_json("A & \"B\" <c>"), "A &amp; &quot;B&quot; &lt;c&gt;");
    EXPECT_EQ(escapar_html_json("C:\\x\r\ny"), "C:\\\\x\\r\\ny");
    EXPECT_EQ(escapar_html_json("Compa\xF1\xED"
                                "a"),
              "Compa\xF1\xED"
              "a");
}

}  // namespace
}  // namespace fe
