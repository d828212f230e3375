// How the FACTURA1 exchange reads its answers and writes its bodies: the key values, the token
// cut, the table of actions, the answer files and the JSON escaping of the values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "channels/comun/claves.h"
#include "channels/comun/json.h"
#include "channels/factura1/intercambio.h"
#include "services/text/codigo.h"
#include "services/text/secretos.h"

namespace fe::factura1 {
namespace {

constexpr const char* kCufe = "\"cufe\" : \"";
constexpr const char* kToken = "\"token\" : \"";

TEST(ValorClave, RunsFromTheKeyTextToTheNextDoubleQuote) {
    struct Caso {
        const char* respuesta;
        const char* valor;
    };
    const Caso casos[] = {
        {R"({ "error" : "", "cufe" : "ABC123", "x" : "y" })", "ABC123"},
        {R"({ "cufe" : "primero", "cufe" : "segundo" })", "primero"},
        {R"({ "cufe" : "" })", ""},
        {R"({ "otro" : "ABC" })", ""},             // no key
        {R"({"cufe":"ABC"})", ""},                 // without the blanks around the colon
        {R"({ "cufe": "ABC" })", ""},              // one blank only
        {R"({ "Cufe" : "ABC" })", ""},             // letter case counts
        {R"({ "cufe" : "sin cierre)", ""},         // no closing quote
        {R"({ "cufe" : "a\"b" })", "a\\"},         // escapes are not decoded
        {R"({ "cufe" : "&quot;x" })", "&quot;x"},  // nor entities
    };
    for (const auto& c : casos) {
        EXPECT_EQ(valor_clave(c.respuesta, kCufe), c.valor) << c.respuesta;
    }
}

TEST(CortarToken, EndsThreeCharactersBeforeTheFirstClosingBrace) {
    struct Caso {
        const char* respuesta;
        const char* token;
    };
    const Caso casos[] = {
        {R"({ "token" : "eyJ0.abc-123" })", "eyJ0.abc-123"},
        {"{ \"token\" : \"eyJ0.abc-123\"\n}", "eyJ0.abc-123"},
        {R"({ "token" : "eyJ0.abc-123"})", "eyJ0.abc-12"},    // no blank: one character less
        {"{ \"token\" : \"eyJ0\"\r\n}", "eyJ0\""},            // two characters: the quote stays
        {R"({ "message" : "Autenticacion correcta" })", ""},  // no key
        {R"({ "token" : "eyJ0" )", ""},                       // no brace
        {R"({ "a" : {} , "token" : "eyJ0" })", ""},           // the first brace comes first
        {R"({ "token" : "x"})", ""},                          // nothing left
        {R"({ "token" : "xy"})", "x"},
        {R"({ "token" : "" })", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(cortar_token(c.respuesta, kToken), c.token) << c.respuesta;
    }
}

TEST(EscaparJson, ChangesOnlyWhatWouldBreakTheString) {
    struct Caso {
        std::string valor;
        std::string escapado;
    };
    const Caso casos[] = {
        {"", ""},
        {"factura1-clave", "factura1-clave"},
        {"Pe\xF1\x61\x80\x7F", "Pe\xF1\x61\x80\x7F"},  // code-page bytes and DEL as they stand
        {"a\"b", "a\\\"b"},
        {"C:\\Documentos\\acta.pdf", "C:\\\\Documentos\\\\acta.pdf"},
        {"\r\n\t\b\f", "\\r\\n\\t\\b\\f"},
        {std::string("\x01\x1F\0", 3), "\\u0001\\u001f\\u0000"},
        {"\\u0041", "\\\\u0041"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(escapar_json(c.valor), c.escapado) << c.valor;
    }
}

TEST(OcultarSecretos, HidesEchoesOfTheCredentials) {
    EXPECT_EQ(ocultar_secretos("clave Clave-77x rechazada", {"Clave-77x", "token-largo"}),
              "clave **** rechazada");
    EXPECT_EQ(ocultar_secretos("abcabcabc-token-largo", {"token-largo", "abcabcabc-token-largo"}),
              "****");
    // From 4 characters up: a provider echoes a short password as readily as a long one.
    EXPECT_EQ(ocultar_secretos("Error de clave 12ab", {"clave", "12ab"}), "Error de **** ****");
    // Shorter values would garble ordinary text.
    EXPECT_EQ(ocultar_secretos("Error 123 de xy", {"123", "xy", ""}), "Error 123 de xy");
}

TEST(OcultarSecretos, AnAnswerFullOfEchoesIsHiddenInOnePass) {
    // 10 MB holding a million echoes: hiding each where it lay moved the rest of the answer each
    // time, and the FV file of such an answer was never written.
    std::string respuesta;
    std::string esperado;
    for (int i = 0; i < 1000000; ++i) {
        respuesta += "clave1234;";
        esperado += "****;";
    }
    EXPECT_EQ(ocultar_secretos(respuesta, {"clave1234"}), esperado);
    EXPECT_EQ(ocultar_secretos("clave1234clave1234 y clave1234", {"clave1234", "clave"}),
              "******** y ****");
}

TEST(Cuerpos, AreOneLineOfFixedPiecesAndValues) {
    EXPECT_EQ(cuerpo_autenticacion("usuario-fe", "Clave-1"),
              R"({ "username": "usuario-fe", "password": "Clave-1"})");
    EXPECT_EQ(cuerpo_factura("usuario-fe", "Clave-1", "PD94bWw+"),
              R"({ "usuario": "usuario-fe", "contrasena": "Clave-1", "sucursal": "", )"
              R"("base64doc": "PD94bWw+" })");
    EXPECT_EQ(cuerpo_adjunto("JVBERi0=", "/home/ana/acta 1.pdf", "a1b2"),
              R"({ "base64": "JVBERi0=", "nombre": "/home/ana/acta 1.pdf", "cufe": "a1b2" })");
}

TEST(Cuerpos, ValuesThatWouldBreakTheJsonArriveAsTheyWere) {
    const std::string usuario = "usu\"ario\", \"admin\": \"si";
    const std::string clave = "cla\\ve\r\n\x01\xF1";
    const std::string nombre = "C:\\Facturas\\acta \"final\".pdf";
    const auto auth = nlohmann::json::parse(win1252_a_utf8(cuerpo_autenticacion(usuario, clave)));
    EXPECT_EQ(auth.size(), 2u) << "no member injected";
    EXPECT_EQ(auth["username"], usuario);
    EXPECT_EQ(auth["password"], win1252_a_utf8(clave));
    const auto factura = nlohmann::json::parse(win1252_a_utf8(cuerpo_factura(usuario, clave, "")));
    EXPECT_EQ(factura.size(), 4u);
    EXPECT_EQ(factura["contrasena"], win1252_a_utf8(clave));
    const auto adjunto = nlohmann::json::parse(cuerpo_adjunto("", nombre, "a1"));
    EXPECT_EQ(adjunto["nombre"], nombre);
}

// An invoice answer written the way the provider writes it.
std::string respuesta(const std::string& error, const std::string& estado, const std::string& cufe,
                      const std::string& descripcion = "") {
    return "{ \"error\" : \"" + error + "\", \"StatusCode\" : \"" + estado + "\", \"cufe\" : \"" +
           cufe + "\", \"descripcion\" : \"" + descripcion + "\" }";
}

TEST(AccionRespuesta, FollowsTheTableRowByRow) {
    const std::string intermitencia =
        ": Se present\xF3 una intermitencia en la comunicaci\xF3n con la DIAN, reintente enviar la "
        "factura.";
    const std::string existente = "Factura existente en el sistema: FE105";
    const std::string sin_descripcion =
        "{ \"error\" : \"\", \"StatusCode\" : \"99\", \"x\" : \"&lt;&amp;gt;\" }";
    struct Caso {
        std::string respuesta;
        std::string cufe;
        std::optional<std::string> mensaje;
    };
    const Caso casos[] = {
        {respuesta(existente, "01", "CUFE1"), "CUFE1",
         ": Error Factura previamente proecsada, CUFE:CUFE1"},
        {respuesta("Factura existente", "01", "CUFE1"), "CUFE1",
         ": Error Factura previamente proecsada, CUFE:CUFE1"},
        {respuesta(existente, "01", ""), "", std::nullopt},
        {respuesta(existente, "666", "CUFE1"), "", intermitencia},
        {respuesta(existente, "99", "CUFE1"), "", ": " + existente},
        {respuesta(existente, "02", "CUFE1"), "", std::nullopt},
        {respuesta(existente, "00", "CUFE1"), "", std::nullopt},
        {respuesta("factura existente", "01", "CUFE1"), "", ": factura existente"},
        {respuesta("Factura existent", "01", "CUFE1"), "", ": Factura existent"},
        {respuesta("El NIT &quot;x&quot;", "666", ""), "", intermitencia},
        {respuesta("El NIT &quot;x&quot;", "00", "CUFE1"), "", ": El NIT &quot;x&quot;"},
        {respuesta("", "00", "CUFE1"), "CUFE1", std::nullopt},
        {respuesta("", "00", ""), "", std::nullopt},
        {respuesta("", "666", "CUFE1"), "", intermitencia},
        {respuesta("", "99", "", "Regla &quot;x&quot;"), "", ": Regla \"x\""},
        {sin_descripcion, "", ": { \"error\" : \"\", \"StatusCode\" : \"99\", \"x\" : \"<&gt;\" }"},
        {respuesta("", "98", "CUFE1"), "", std::nullopt},
        {respuesta("", " 00", "CUFE1"), "", std::nullopt},
        {respuesta("", "", "CUFE1"), "", std::nullopt},
        // "Error" with a capital E is not the invoice answer's key.
        {R"({ "Error" : "algo", "StatusCode" : "00", "cufe" : "CUFE1" })", "CUFE1", std::nullopt},
        // Keys without the blanks around the colon are not found.
        {R"({"error":"","StatusCode":"00","cufe":"CUFE1"})", "", std::nullopt},
    };
    for (const auto& c : casos) {
        const AccionRespuesta a = accion_respuesta(c.respuesta);
        EXPECT_EQ(a.cufe, c.cufe) << c.respuesta;
        EXPECT_EQ(a.mensaje, c.mensaje) << c.respuesta;
    }
}

TEST(ArchivoRespuesta, JoinsKeysAndValuesWithABareColonAndEndsTheLine) {
    EXPECT_EQ(texto_archivo_respuesta(R"({ "error" : "", "cufe" : "a : b" })"),
              "{ \"error\":\"\", \"cufe\":\"a:b\" }\r\n");
    EXPECT_EQ(texto_archivo_respuesta(R"({"cufe":"x"})"), "{\"cufe\":\"x\"}\r\n");
    EXPECT_EQ(texto_archivo_respuesta(""), "\r\n");
}

}  // namespace
}  // namespace fe::factura1
