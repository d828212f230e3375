// The PLEMSI channel in the real send run against the provider simulator: the fixture's invoices
// sent with the bearer token and their codes stored, every answer branch with its message and the
// invoice row after it, and the token never in clear in the log or a message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/text/codigo.h"
#include "tests/plemsi/canal_prueba.h"
#include "tests/plemsi/documento_prueba.h"

namespace fe::plemsi::prueba {
namespace {

using PlemsiEnvio = CanalPrueba;

bool es_codigo(const std::string& t) {
    return t.size() == 96 && t.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(PlemsiEnvio, SendsTheFixtureInvoicesWithTheBearerTokenAndStoresTheirCodes) {
    enviar(51, 50);

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    const auto aceptadas = proveedor_.aceptadas();
    ASSERT_EQ(aceptadas.size(), 2u);
    for (const auto& [id, etiqueta] : {std::pair{50, "PL3001"}, std::pair{51, "PL3002"}}) {
        SCOPED_TRACE(etiqueta);
        const EstadoFactura e = estado(id);
        EXPECT_TRUE(es_codigo(e.cufe)) << e.cufe;
        EXPECT_EQ(e.cufe, aceptadas.at(etiqueta));
        EXPECT_EQ(e.implica, "N");
        EXPECT_EQ(e.fecha_dian, "");  // PLEMSI gives no issue date
    }

    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 2u);
    for (const auto& p : peticiones) {
        EXPECT_EQ(p.lineas.at(0), "POST /api/ubl2.1/billing/invoice HTTP/1.1");
        EXPECT_EQ(cabecera(p, "Authorization"), std::string("Bearer ") + kToken);
        EXPECT_EQ(cabecera(p, "Content-Type"), "application/json");
        // The document goes as UTF-8 and parses as JSON.
        const auto j = nlohmann::json::parse(p.cuerpo, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << p.cuerpo;
        EXPECT_EQ(j["prefix"], "PL");
    }
    EXPECT_NE(peticiones[0].cuerpo.find("Descripci\xC3\xB3n del descuento"), std::string::npos);

    // One entry per invoice, written with the bearer value masked.
    const std::string log = log_rest();
    EXPECT_NE(log.find("Enviar FACTURA PL3001\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Enviar FACTURA PL3002\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\"Authorization: Bearer ****\""), std::string::npos) << log;
    EXPECT_EQ(log.find(kToken), std::string::npos) << log;
}

TEST_F(PlemsiEnvio, ARepeatedInvoiceGetsTheCodeIssuedTheFirstTime) {
    enviar_3001();
    const std::string primero = estado(50).cufe;
    ASSERT_TRUE(es_codigo(primero));
    ejecutar("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_ID = ?",
             {db::texto("S"), db::entero(50)});

    enviar_3001();
    EXPECT_EQ(proveedor_.peticiones().size(), 2u);
    EXPECT_EQ(estado(50).cufe, primero);
    EXPECT_EQ(estado(50).implica, "N");
    EXPECT_TRUE(mensajes().empty());
}

// A zero quantity under a per-unit tax: the invoice is reported and not sent; the run goes on.
TEST_F(PlemsiEnvio, AnInvoiceThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    ejecutar("UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = ? AND FADE_ITEM = ?",
             {db::entero(50), db::entero(2)});
    enviar(51, 50);

    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0],
              "PL3001: la cantidad de la línea 2 (artículo AGU-750) es cero: no hay valor por "
              "unidad del impuesto al consumo");
    EXPECT_EQ(estado(50).cufe, "");
    EXPECT_TRUE(es_codigo(estado(51).cufe));
    EXPECT_EQ(proveedor_.peticiones().size(), 1u);
    EXPECT_NE(errores_fe().find(",PL3001: la cantidad"), std::string::npos) << errores_fe();
}

// One answer branch per case: what the simulator answers, the message shown (none when empty)
// and whether the code is stored.
struct Escenario {
    const char* nombre = "";
    std::string control{};  // control file lines
    std::string mensaje{};  // expected message; "*" + text: the message starts with the text
    bool guarda = false;
    // "" keeps the simulator's "/api/ubl2.1/"; "/...": another path of the simulator; "-": an
    // empty AUTO_URL; anything else as it stands.
    std::string auto_url = "";
    std::string linea_peticion = "";  // the request line the simulator must receive
};

const Escenario kEscenarios[] = {
    {.nombre = "Accepted", .control = "escenario=acepta\n", .guarda = true},
    // The exact key text is absent: the whole answer, and nothing stored.
    {.nombre = "SuccessWithABlank",
     .control = "escenario=con-blanco\n",
     .mensaje = "*PL3001: {\"success\": true,\"message\":"},
    {.nombre = "NotSuccessful",
     .control = "escenario=rechazo\n",
     .mensaje = "PL3001: {\"success\":false,\"message\":\"Documento rechazado por la DIAN\","
                "\"errors\":{\"FAU04\":[\"Total no cuadra\"]}}"},
    // A success without its code: the invoice is named, not passed over in silence.
    {.nombre = "SuccessWithoutCude",
     .control = "escenario=sin-cufe\n",
     .mensaje = "PL3001: respuesta del proveedor sin estado del proceso; la factura queda "
                "pendiente, respuesta: {\"success\":true,\"message\":\"Documento recibido\"}"},
    {.nombre = "SuccessWithAnEmptyCude",
     .control = "escenario=cude-vacio\n",
     .mensaje = "PL3001: respuesta del proveedor sin estado del proceso; la factura queda "
                "pendiente, respuesta: {\"success\":true,\"message\":\"Documento en "
                "proceso\",\"cude\":\"\"}"},
    // The provider's message wins over the 502 text; its value runs up to the "]".
    {.nombre = "BadGatewayWithErrorMessage",
     .control = "escenario=estado-502-mensaje\n",
     .mensaje = "PL3001: Servicio de la DIAN no disponible\""},
    {.nombre = "ServerErrorWithErrorMessage",
     .control = "escenario=error-mensaje\n",
     .mensaje = "PL3001: Error interno procesando el documento\""},
    {.nombre = "PlainBadGateway",
     .control = "escenario=estado-502\n",
     .mensaje = "PL3001: Error code 502, bad gateway error. Reintente en unos minutos."},
    {.nombre = "UnprocessableWithMessage",
     .control = "escenario=estado-422\n",
     .mensaje = "PL3001: The given data was invalid."},
    {.nombre = "OnlyErrors",
     .control = "escenario=estado-422-errores\n",
     .mensaje = "PL3001: customer.email"},
    {.nombre = "PlainServerError",
     .control = "escenario=estado-500\n",
     .mensaje = "PL3001: Internal Server Error"},
    // The simulator echoes the token it refused: the message hides it.
    {.nombre = "WrongToken",
     .control = "token=otro-token-esperado\n",
     .mensaje = "PL3001: Unauthenticated: the token **** is not valid."},
    // No answer at all: the message names the cause.
    {.nombre = "TransportFailure",
     .mensaje = "*PL3001: Sin conexión con el servidor del proveedor (",
     .auto_url = "https://127.0.0.1:1/api/ubl2.1/"},
    {.nombre = "EmptyAddress",
     .mensaje = "PL3001: La dirección no empieza por http",
     .auto_url = "-"},
    {.nombre = "RedirectionToAnotherServer",
     .control = "escenario=redirige-otro-host\n",
     .mensaje = "*PL3001: Redirección a otro servidor rechazada (https://localhost:"},
    // A code the invoice row cannot keep: not stored; the cause and the answer are given.
    {.nombre = "CodeWithANul",
     .control = "escenario=cufe-nul\n",
     .mensaje =
         "*PL3001: el CUFE recibido contiene un carácter de control (código 0 en la posición "
         "41) y no se guarda, respuesta: {\"success\":true,"},
    {.nombre = "CodeWithALineBreak",
     .control = "escenario=cufe-salto\n",
     .mensaje =
         "*PL3001: el CUFE recibido contiene un carácter de control (código 13 en la posición "
         "49)"},
    {.nombre = "CodeOf150Characters",
     .control = "escenario=cufe-largo\n",
     .mensaje = "*PL3001: el CUFE recibido tiene 150 caracteres, más de los 100 que admite "
                "la factura, y no se guarda, respuesta: "},
    // Joined unchanged: the path runs into the address's last segment, which the service lacks.
    {.nombre = "AddressWithoutTheFinalSlash",
     .mensaje = "PL3001: Not found",
     .auto_url = "/api/ubl2.1",
     .linea_peticion = "POST /api/ubl2.1billing/invoice HTTP/1.1"},
};

// Names the case in failure output.
void PrintTo(const Escenario& e, std::ostream* os) {
    *os << e.nombre;
}

class PlemsiEscenarios : public CanalPrueba, public ::testing::WithParamInterface<Escenario> {};

TEST_P(PlemsiEscenarios, ShowsTheMessageAndStoresOnlyAnAcceptedCode) {
    const Escenario& e = GetParam();
    proveedor_.control(e.control);
    if (e.auto_url == "-") {
        direccion("");
    } else if (e.auto_url.rfind('/', 0) == 0) {
        direccion(proveedor_.url(e.auto_url));
    } else if (!e.auto_url.empty()) {
        direccion(e.auto_url);
    }
    enviar_3001();

    if (!e.linea_peticion.empty()) {
        const auto peticiones = proveedor_.peticiones();
        ASSERT_EQ(peticiones.size(), 1u);
        EXPECT_EQ(peticiones[0].lineas.at(0), e.linea_peticion);
    }

    if (e.mensaje.empty()) {
        EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    } else {
        ASSERT_EQ(mensajes().size(), 1u);
        if (e.mensaje[0] == '*') {
            EXPECT_EQ(mensajes()[0].rfind(e.mensaje.substr(1), 0), 0u) << mensajes()[0];
        } else {
            EXPECT_EQ(mensajes()[0], e.mensaje);
        }
        EXPECT_NE(errores_fe().find(mensajes()[0]), std::string::npos) << errores_fe();
    }
    const EstadoFactura f = estado(50);
    if (e.guarda) {
        EXPECT_EQ(f.cufe, proveedor_.aceptadas().at("PL3001"));
        EXPECT_EQ(f.implica, "N");
    } else {
        EXPECT_EQ(f.cufe, "");
        EXPECT_NE(f.implica, "N");
    }
    // The entry is written for every outcome and never holds the token.
    const std::string log = log_rest();
    EXPECT_EQ(log.find("Enviar FACTURA PL3001\r\n"), 20u) << log;  // after the date and time
    EXPECT_EQ(log.find(kToken), std::string::npos) << log;
    EXPECT_EQ(errores_fe().find(kToken), std::string::npos);
    // A message counts the invoice as refused (the exit status of an unattended run).
    EXPECT_EQ(envio_.resumen().rechazadas, !e.mensaje.empty() && !e.guarda ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, PlemsiEscenarios, ::testing::ValuesIn(kEscenarios),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace fe::plemsi::prueba
