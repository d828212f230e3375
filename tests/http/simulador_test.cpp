// The provider simulator checks what it receives the way a provider would, and remembers the
// documents it accepted, across a restart when it records to a folder.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "services/text/base64.h"
#include "tests/http/intercambio_prueba.h"
#include "tests/support/procesos.h"

namespace fe::prueba {
namespace {

// Only the folio varies, so two calls with the same one give identical documents, which is how the
// tests repeat an invoice number.
std::string xml_factura(const std::string& folio) {
    return "<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n<Encabezado>\r\n"
           "\t<nitemisor>900123456</nitemisor>\r\n\t<nitreceptor>800111222</nitreceptor>\r\n"
           "\t<prefijo>SIM</prefijo>\r\n\t<folio>" +
           folio +
           "</folio>\r\n\t<fecha>2024-03-15</fecha>\r\n\t<total>119000.00</total>\r\n"
           "</Encabezado>\r\n</Factura>\r\n";
}

// The key must include the quote that opens the value, with the spacing of the answer: for
// "StatusCode" : "01" the key ends after that quote and the result is 01. The value runs to the
// next quote, escaped or not. A missing key gives "<absent>", so that it differs from a field that
// is present but empty.
std::string valor(const std::string& respuesta, const std::string& clave) {
    const auto p = respuesta.find(clave);
    if (p == std::string::npos) {
        return "<absent>";
    }
    const auto desde = p + clave.size();
    return respuesta.substr(desde, respuesta.find('"', desde) - desde);
}

bool es_cufe(const std::string& s) {
    return std::regex_match(s, std::regex("[0-9a-f]{96}"));
}

class Simulador : public IntercambioPrueba {
protected:
    // Starts as the shared simulator's address; a test that runs its own process points it there.
    std::string url_ = sim.url("/");

    // Returns the HTTP status, which does not tell whether the invoice was accepted: a wrong
    // password or broken XML in the body is also answered with 200, so callers must read the
    // answer's fields. Base64 keeps the quotes and line breaks of the XML out of the JSON; the
    // password goes in unescaped.
    int factura(const std::string& documento,
                const std::string& clave = SimuladorCompartido::kClave) {
        cuerpo = std::string("{ \"usuario\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"contrasena\": \"" + clave + "\", \"sucursal\": \"\", \"base64doc\": \"" +
                 base64(documento) + "\" }";
        return pedir(peticion_factura1(url_));
    }
    std::string respuesta() const { return ultima.cuerpo; }
};

TEST_F(Simulador, TokenAnswerHasTheProvidersForm) {
    autenticar();
    EXPECT_TRUE(std::regex_match(ultima.cuerpo, std::regex(R"(\{ "token" : "[0-9a-f]{40}" \})")))
        << ultima.cuerpo;
}

TEST_F(Simulador, Factura1RepeatedNumberIsAnsweredAsExistingWithTheSameCufe) {
    autenticar();
    ASSERT_EQ(factura(xml_factura("10")), 200);
    const std::string cufe = valor(respuesta(), "\"cufe\" : \"");
    EXPECT_TRUE(es_cufe(cufe)) << respuesta();
    EXPECT_EQ(valor(respuesta(), "\"StatusCode\" : \""), "00");

    // Another number in between shows that the CUFE differs by invoice and that the simulator
    // remembers more than the last one.
    ASSERT_EQ(factura(xml_factura("11")), 200);
    EXPECT_NE(valor(respuesta(), "\"cufe\" : \""), cufe);

    ASSERT_EQ(factura(xml_factura("10")), 200);
    // The first 17 characters are exactly "Factura existente"; the rest of the message is left
    // open.
    EXPECT_EQ(valor(respuesta(), "\"error\" : \"").substr(0, 17), "Factura existente");
    EXPECT_EQ(valor(respuesta(), "\"StatusCode\" : \""), "01");
    EXPECT_EQ(valor(respuesta(), "\"cufe\" : \""), cufe);
}

TEST_F(Simulador, RestartedOnTheSameFolderStillKnowsAcceptedNumbers) {
    CarpetaTemporal carpeta("fe-sim-memoria");
    // The recording folder is what both processes have in common; each has its own port.
    const std::vector<std::string> opciones = {"--record",   (carpeta / "g").string(),
                                               "--user",     SimuladorCompartido::kUsuario,
                                               "--password", SimuladorCompartido::kClave};
    std::string cufe;
    for (int vez = 0; vez < 2; ++vez) {
        // Destroyed at the end of each round, so the first process has stopped before the second
        // opens the same folder.
        ProcesoSimulador otro(opciones);
        url_ = otro.url("/");
        cuerpo = std::string("{ \"username\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"password\": \"" + SimuladorCompartido::kClave + "\"}";
        ASSERT_EQ(pedir(peticion_autenticacion(url_)), 200);
        // Each round asks the process it has just started for a token, which the invoice request
        // then needs.
        token = valor(ultima.cuerpo, "\"token\" : \"");
        ASSERT_EQ(factura(xml_factura("20")), 200);
        if (vez == 0) {
            cufe = valor(respuesta(), "\"cufe\" : \"");
            EXPECT_EQ(valor(respuesta(), "\"StatusCode\" : \""), "00");
        } else {
            EXPECT_EQ(valor(respuesta(), "\"StatusCode\" : \""), "01");
            EXPECT_EQ(valor(respuesta(), "\"cufe\" : \""), cufe);
        }
    }
    // Had both answers lacked the field, "<absent>" would have equalled itself in the loop; this
    // check rules that out.
    EXPECT_TRUE(es_cufe(cufe));
}

TEST_F(Simulador, Factura1ChecksCredentialsTokenAndDocument) {
    // The user is the right one, so the password alone causes the 401.
    cuerpo = "{ \"username\": \"usuario-fe\", \"password\": \"otra\"}";
    EXPECT_EQ(pedir(peticion_autenticacion(url_)), 401);

    token = "no-emitido";
    EXPECT_EQ(factura(xml_factura("30")), 401);

    autenticar();
    // The token is valid here and the password inside the body is wrong, so the refusal comes in
    // the error field under status 200, unlike the 401 for the token above.
    ASSERT_EQ(factura(xml_factura("31"), "otra"), 200);
    EXPECT_EQ(valor(respuesta(), "\"error\" : \""), "Usuario o contrasena invalidos");

    ASSERT_EQ(factura("<Factura><Encabezado>"), 200);
    EXPECT_EQ(valor(respuesta(), "\"error\" : \"").substr(0, 12), "XML invalido");
    // An empty result means that the field is there without a value; a missing field would give
    // "<absent>".
    EXPECT_EQ(valor(respuesta(), "\"cufe\" : \""), "");
}

TEST_F(Simulador, DispapelesAcceptsWithCufeAndAuthorityDateAndTime) {
    cuerpo = documento_dispapeles(40);
    ASSERT_EQ(pedir(peticion_dispapeles(url_)), 200);
    const std::string r = respuesta();
    // rfind with position 0 tests whether the answer starts with this text.
    EXPECT_EQ(r.rfind("{\"estadoProceso\":1,", 0), 0u) << r;
    EXPECT_TRUE(es_cufe(valor(r, "\"cufe\":\""))) << r;
    // Each \\n stands for a backslash and an n: the line breaks are still escaped inside a JSON
    // string, because the answer is compared raw.
    EXPECT_NE(r.find("\\nFecFac: 2024-03-15\\nHorFac: 10:20:30-05:00\\n"), std::string::npos) << r;

    cuerpo = documento_dispapeles(41);
    // If the document did not contain the password, p would be npos and replace would throw, so
    // the test cannot go on with an unchanged document.
    const auto p = cuerpo.find(SimuladorCompartido::kClave);
    cuerpo.replace(p, std::string(SimuladorCompartido::kClave).size(), "otra");
    EXPECT_EQ(pedir(peticion_dispapeles(url_)), 401);
    EXPECT_EQ(valor(respuesta(), "\"message\":\""), "Credenciales invalidas");

    // A rejection keeps status 200; estadoProceso 0 and two messages carry the outcome.
    sim.control("rechazo");
    cuerpo = documento_dispapeles(42);
    ASSERT_EQ(pedir(peticion_dispapeles(url_)), 200);
    EXPECT_EQ(respuesta().rfind("{\"estadoProceso\":0,\"descripcionProceso\":\"", 0), 0u);
    EXPECT_EQ(veces(respuesta(), "\"descripcionMensaje\":\""), 2);
}

TEST_F(Simulador, PlemsiChecksTheBearerToken) {
    const std::string url = sim.url("/api/ubl2.1/billing/invoice");
    cuerpo = documento_plemsi(50);
    token_api = "otro";
    EXPECT_EQ(pedir(peticion_plemsi(url)), 401);

    token_api = SimuladorCompartido::kToken;
    ASSERT_EQ(pedir(peticion_plemsi(url)), 200);
    EXPECT_NE(respuesta().find("\"success\":true"), std::string::npos) << respuesta();
    // PLEMSI names the field cude, but the value has the same 96 hexadecimal digits.
    EXPECT_TRUE(es_cufe(valor(respuesta(), "\"cude\":\""))) << respuesta();

    // The address runs the path into its last segment when AUTO_URL lacks the final "/".
    EXPECT_EQ(pedir(peticion_plemsi(sim.url("/api/ubl2.1billing/invoice"))), 404);
}

// Accepted answers written the ways that the channels must not recognise.
TEST_F(Simulador, AcceptedAnswersWithOtherSpacing) {
    autenticar();
    sim.control("sin-blancos");
    // Without the blanks around the colons the keys passed to valor elsewhere would not match, so
    // the whole answer is compared.
    ASSERT_EQ(factura(xml_factura("60")), 200);
    EXPECT_TRUE(std::regex_match(
        respuesta(), std::regex(R"(\{"error":"","StatusCode":"00","cufe":"[0-9a-f]{96}"\})")))
        << respuesta();

    sim.control("con-blanco");
    cuerpo = documento_dispapeles(60);
    ASSERT_EQ(pedir(peticion_dispapeles(url_)), 200);
    EXPECT_EQ(respuesta().rfind("{\"estadoProceso\": 1,\"descripcionProceso\":\"", 0), 0u)
        << respuesta();

    token_api = SimuladorCompartido::kToken;
    cuerpo = documento_plemsi(60);
    // This scenario also changes the status: an accepted invoice gets 201 here and 200 in the
    // PLEMSI test above.
    ASSERT_EQ(pedir(peticion_plemsi(sim.url("/billing/invoice"))), 201);
    EXPECT_EQ(respuesta().rfind("{\"success\": true,\"message\":\"", 0), 0u) << respuesta();

    sim.control("rechazo99");
    EXPECT_EQ(pedir(peticion_plemsi(sim.url("/billing/invoice"))), 500);
}

// Requests are answered side by side: eight requests that each wait 1 s take far less than the
// 8 s of one after the other, and the simulator records that it held all eight at once.
TEST_F(IntercambioPrueba, TheSimulatorAnswersConcurrentlyAndCountsTheMostHeldAtOnce) {
    CarpetaTemporal carpeta("fe-sim-simultaneas");
    const auto grabacion = carpeta / "g";
    const ProcesoSimulador lento({"--record", grabacion.string(), "--latency", "1"});
    cuerpo = documento_plemsi(70);
    int respondidas = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
        // The callback holds references to locals of the test, so the loop below has to see all
        // eight answers before the test returns.
        transporte->iniciar(peticion_plemsi(lento.url("/billing/invoice")), [&](RespuestaHttp r) {
            EXPECT_EQ(r.estado, 200) << r.entrada_log;
            ++respondidas;
        });
    }
    while (respondidas < 8) {
        bucle.girar(std::chrono::seconds(1));
    }
    const auto tardo = std::chrono::steady_clock::now() - inicio;
    // The lower limit proves that the latency was applied; without it a simulator that ignored the
    // option would also pass the upper one.
    EXPECT_GE(tardo, std::chrono::milliseconds(1000));
    EXPECT_LT(tardo, std::chrono::milliseconds(4000));  // one after the other: 8 s
    std::ifstream f(grabacion / "simultaneas.txt");
    // Stays 0 when the file is missing or holds no number, which fails the check below.
    int maximo = 0;
    f >> maximo;
    // All eight at once: none of the connections waits in a short queue to be retried later.
    EXPECT_EQ(maximo, 8);
}

// Delays take fractions of a second; a value the simulator cannot read is refused, never taken
// for 0.
TEST(SimuladorOpciones, SecondsWithFractionsAndNothingElse) {
    CarpetaTemporal carpeta("fe-sim-opciones");
    // "0,3" and "0.3s" begin with a readable number, and strtod would take "1e9" and "nan" whole,
    // so a conversion that did not check its result would let them through.
    for (const char* malo : {"abc", "0,3", "-1", "0.3s", "", "1e9", "nan"}) {
        const Resultado r = ejecutar_programa(
            programa_simulador(),
            {"--cert", (carpeta_certificados() / "servidor.pem").string(), "--key",
             (carpeta_certificados() / "servidor.key").string(), "--delay", malo},
            {}, carpeta.ruta());
        EXPECT_EQ(r.estado, 2) << malo;
        EXPECT_NE(r.error.find("demora: not a number of seconds"), std::string::npos)
            << malo << ": " << r.error;
    }
    // The constructor throws unless the program prints its port, so getting past this line already
    // shows that both fractions were accepted.
    const ProcesoSimulador bueno({"--delay", "0.3", "--latency", "0.05"});
    EXPECT_GT(bueno.puerto(), 0);
}

}  // namespace
}  // namespace fe::prueba
