// What goes on the wire: each provider's header lines, byte for byte as the simulator received
// them, the body in UTF-8, and what the transport writes into the request-log entry.

#include <gtest/gtest.h>

#include "services/text/base64.h"
#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

// WIN1252 text: "Facturación año" is 15 characters, 17 bytes once UTF-8 encoded.
const std::string kCuerpoAcentos = "{\"nota\": \"Facturaci\xF3n a\xF1o\"}";
// The same text with \xF3 and \xF1 each turned into two bytes: 27 WIN1252 bytes become 29, which
// is the Content-Length that the header cases expect.
const std::string kCuerpoAcentosUtf8 = "{\"nota\": \"Facturaci\xC3\xB3n a\xC3\xB1o\"}";

// Expected in the FACTURA1 and DISPAPELES cases, whose channels supply it; the PLEMSI and
// LineasPropias cases expect the transport's own Mozilla/4.0 instead.
constexpr const char* kAgente = "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)";

// Picks the fixture's builder in the switch below. The two factura1 values share one builder and
// differ in the Operacion passed to it.
enum class Tipo { factura1_envio, factura1_adjunto, autenticacion, dispapeles, plemsi, propias };

struct CasoCabeceras {
    std::string nombre;
    Tipo tipo;
    // For FACTURA1 and DISPAPELES the channel's request line wins over this path: "/servicio/"
    // still goes out as "POST /v2/archFACT". For the other two the path, query included, appears
    // in the request line.
    std::string ruta;                    // path of the request's address
    std::vector<std::string> esperadas;  // "{PORT}" stands for the simulator's port
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// CasoCabeceras. Without it a failure would print the parameter as raw bytes.
void PrintTo(const CasoCabeceras& c, std::ostream* os) {
    *os << c.nombre;
}

class CabecerasEnElCable : public IntercambioPrueba,
                           public ::testing::WithParamInterface<CasoCabeceras> {};

// Sends one request per case and compares what the simulator recorded. The status returned by
// pedir is ignored, because these made-up tokens serve the comparison of lines and not acceptance.
TEST_P(CabecerasEnElCable, ReceivedExactlyAsTheSetSays) {
    const auto& c = GetParam();
    token = "tok-prueba-1";
    token_api = "bearer-prueba-9";
    // Must be set before a builder runs: the builder copies it into the request and measures it
    // with largo_utf8 for the channel's Content-Length.
    cuerpo = kCuerpoAcentos;
    const std::string url = sim.url(c.ruta);
    switch (c.tipo) {
        case Tipo::factura1_envio:
            pedir(peticion_factura1(url));
            break;
        case Tipo::factura1_adjunto:
            pedir(peticion_factura1(url, factura1::Operacion::adjunto));
            break;
        case Tipo::autenticacion:
            pedir(peticion_autenticacion(url));
            break;
        case Tipo::dispapeles:
            pedir(peticion_dispapeles(url));
            break;
        case Tipo::plemsi:
            pedir(peticion_plemsi(url));
            break;
        case Tipo::propias:
            pedir(peticion_propias(url));
            break;
    }

    // The simulator is shared between tests, so this takes what arrived after SetUp. The count is
    // asserted because the next step indexes the first element, and a second request would mean a
    // retry or redirection.
    const auto recibidas = peticiones_nuevas();
    ASSERT_EQ(recibidas.size(), 1u) << log_rest;
    const PeticionGrabada p = partir_peticion(recibidas[0]);
    std::vector<std::string> esperadas = c.esperadas;
    // The port is known at run time, so the placeholder is filled in on a copy; the test parameter
    // itself is const. The 6 is the length of "{PORT}".
    for (auto& l : esperadas) {
        if (const auto i = l.find("{PORT}"); i != std::string::npos) {
            l.replace(i, 6, std::to_string(sim.puerto()));
        }
    }
    // Comparing whole lists checks order, spelling and count together, so one additional or
    // swapped line fails the case.
    EXPECT_EQ(p.lineas, esperadas);
    EXPECT_EQ(p.cuerpo, kCuerpoAcentosUtf8);
}

// The order of the lines is part of each expectation. PLEMSI's Authorization comes last because
// its request sets tras_lineas_propias, while FACTURA1's authorization sits in fourth place, where
// its channel lists it. The case names become part of the test names, so they must be unique and
// hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Proveedores, CabecerasEnElCable,
    ::testing::Values(
        CasoCabeceras{
            "Factura1Envio",
            Tipo::factura1_envio,
            "/",
            {"POST /v2/factura HTTP/1.1", "Host: factura1.prueba.test",
             "Content-Type: application/json;charset=utf-8", "authorization: tok-prueba-1", kAgente,
             "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{
            "Factura1Adjunto",
            Tipo::factura1_adjunto,
            "/servicio/",
            {"POST /v2/archFACT HTTP/1.1", "Host: factura1.prueba.test",
             "Content-Type: application/json;charset=utf-8", "authorization: tok-prueba-1", kAgente,
             "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Factura1Autenticacion",
                      Tipo::autenticacion,
                      "/",
                      {"POST /authV2 HTTP/1.1", "Host: factura1.prueba.test",
                       "Content-Type: application/json;charset=utf-8", kAgente,
                       "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Dispapeles",
                      Tipo::dispapeles,
                      "/",
                      {"POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json "
                       "HTTP/1.1",
                       "Host: dispapeles.prueba.test", "Content-Type: application/json",
                       "Accept: */*", "Accept-Encoding: gzip, deflate, br", kAgente,
                       "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Plemsi",
                      Tipo::plemsi,
                      "/api/ubl2.1/billing/invoice",
                      {"POST /api/ubl2.1/billing/invoice HTTP/1.1", "Host: 127.0.0.1:{PORT}",
                       "Content-Type: application/json", "Accept: *.*", "User-Agent: Mozilla/4.0",
                       "Content-Length: 29", "Authorization: Bearer bearer-prueba-9"}},
        // Nothing added: the transport's own lines.
        CasoCabeceras{"LineasPropias",
                      Tipo::propias,
                      "/api/billing/invoice?modo=1",
                      {"POST /api/billing/invoice?modo=1 HTTP/1.1", "Host: 127.0.0.1:{PORT}",
                       "Content-Type: application/json", "Accept: *.*", "User-Agent: Mozilla/4.0",
                       "Content-Length: 29"}}),
    [](const auto& info) { return info.param.nombre; });

// A header list that the transport must reject, with the name shown for it in the test results.
struct CasoSinLinea {
    std::string nombre;
    std::vector<std::string> cabeceras;
};

void PrintTo(const CasoSinLinea& c, std::ostream* os) {
    *os << c.nombre;
}

class SinLineaDePeticion : public IntercambioPrueba,
                           public ::testing::WithParamInterface<CasoSinLinea> {};

// Header lines without a request line are not sent at all.
TEST_P(SinLineaDePeticion, NothingReachesTheProvider) {
    const auto& c = GetParam();
    cuerpo = "{}";
    log_rest = "Inicio\r\n";
    // Built by hand, since the fixture's channel builders would add a valid request line. The list
    // goes in exactly as the case gives it.
    const int estado =
        pedir(PeticionHttp{.url = sim.url("/"), .cuerpo = cuerpo, .cabeceras = c.cabeceras});

    // Rules out the two success codes without fixing which failure value comes back; the empty
    // recording and the log text below carry the real check.
    EXPECT_NE(estado, 200);
    EXPECT_NE(estado, 201);
    EXPECT_TRUE(peticiones_nuevas().empty());
    EXPECT_NE(
        log_rest.find(
            "\r\nRequest failed: Error: La lista de cabeceras no tiene l\xEDnea de petici\xF3n"),
        std::string::npos)
        << log_rest;
}

// Covers a list with headers alone, one whose first line has the method in lower case, and an
// empty one. The lower-case "post" shows that the method is matched by case, so such a line does
// not count as a request line.
INSTANTIATE_TEST_SUITE_P(
    Casos, SinLineaDePeticion,
    ::testing::Values(
        CasoSinLinea{"SinLineaDePeticion", {"Host: factura1.prueba.test", "Content-Length: 2"}},
        CasoSinLinea{"LineaQueNoEsDePeticion", {"post /v2/factura HTTP/1.1", "Content-Length: 2"}},
        CasoSinLinea{"ListaVacia", {}}),
    [](const auto& info) { return info.param.nombre; });

// Checks the entry as pedir leaves it in memory, before agregar_log_rest masks credentials, which
// is why the body is expected here with its password readable.
TEST_F(IntercambioPrueba, LogHoldsRequestLineBodyHeadersAndAnswerInOrder) {
    log_rest = "Autenticacion envio de FACTURA SETT1\r\n";
    cuerpo = "{ \"username\": \"usuario-fe\", \"password\": \"Clave-Secreta-77\"}";
    const std::string url = sim.url("/");
    ASSERT_EQ(pedir(peticion_autenticacion(url)), 200);

    const std::string& log = log_rest;
    // pedir strips the final CR LF from log_rest before sending, and the transport's entry puts it
    // back, followed by a blank line, the full address and the body.
    const std::string inicio =
        "Autenticacion envio de FACTURA SETT1\r\n\r\nPOST " + url + "\r\n" + cuerpo + "\r\n";
    EXPECT_EQ(log.substr(0, inicio.size()), inicio);
    // The length 59 is that of the body above, which is plain ASCII, so characters and bytes
    // agree.
    const std::string cabeceras =
        "\r\nHeaders:\"POST /authV2 HTTP/1.1\",\"Host: factura1.prueba.test\","
        "\"Content-Type: application/json;charset=utf-8\","
        "\"User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)\",\"Content-Length: 59\","
        "\"Connection: Keep-Alive\",\"Cache-Control: no-cache\"";
    // Searched for rather than expected right after the body, because lines about the connection
    // can stand between the two.
    const auto en_cabeceras = log.find(cabeceras);
    ASSERT_NE(en_cabeceras, std::string::npos) << log;
    const std::string fin = "\r\nRequest done, StatusCode 200\r\n" + ultima.cuerpo;
    // Guards the subtraction below: the sizes are unsigned, so a log shorter than the expected
    // ending would wrap around to a huge position.
    ASSERT_GE(log.size(), fin.size());
    EXPECT_EQ(log.substr(log.size() - fin.size()), fin);
    // Together with the prefix and suffix checks this fixes the order: request line and body, then
    // headers, then answer.
    EXPECT_LT(en_cabeceras, log.size() - fin.size());
    // One list of headers per request sent, so a second one would reveal a redirection.
    EXPECT_EQ(veces(log, "Headers:"), 1);
}

// Runs the two-step FACTURA1 exchange: autenticar stores the token from the first answer, and
// peticion_factura1 puts it into the header of the second request.
TEST_F(IntercambioPrueba, Factura1SignInThenInvoiceIsAccepted) {
    autenticar();
    const std::string xml =
        "<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n<Encabezado>\r\n"
        "\t<nitemisor>900123456</nitemisor>\r\n\t<nitreceptor>800111222</nitreceptor>\r\n"
        "\t<prefijo>SETT</prefijo>\r\n\t<folio>1001</folio>\r\n\t<fecha>2024-03-15</fecha>\r\n"
        "\t<total>119000.00</total>\r\n</Encabezado>\r\n</Factura>\r\n";
    // autenticar leaves its own entry and body in log_rest and cuerpo, so both are replaced before
    // the invoice is built.
    log_rest = "Envio de FACTURA SETT1001\r\n";
    // The invoice XML travels as base64 inside the JSON, so its quotes and line breaks need no
    // escaping.
    cuerpo = std::string("{ \"usuario\": \"") + SimuladorCompartido::kUsuario +
             "\", \"contrasena\": \"" + SimuladorCompartido::kClave +
             "\", \"sucursal\": \"\", \"base64doc\": \"" + base64(xml) + "\" }";
    ASSERT_EQ(pedir(peticion_factura1(sim.url("/"))), 200);

    const std::string& r = ultima.cuerpo;
    // A 200 status alone does not prove acceptance; the answer must also carry an empty error and
    // the code "00" ahead of the cufe.
    EXPECT_NE(r.find("\"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \""), std::string::npos)
        << r;
    const auto recibidas = peticiones_nuevas();
    ASSERT_EQ(recibidas.size(), 2u);
    // Entry 0 is the sign-in and entry 1 the invoice. Index 3 is the authorization line, after the
    // request line, Host and Content-Type.
    EXPECT_EQ(partir_peticion(recibidas[1]).lineas[3], "authorization: " + token);
}

}  // namespace
}  // namespace fe::prueba
