// What goes on the wire: each provider's header set, byte for byte as the simulator received it,
// the body in UTF-8, and what the events write into log_rest.

#include <gtest/gtest.h>

#include "services/text/base64.h"
#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

// WIN1252 text: "Facturación año" is 15 characters, 17 bytes once UTF-8 encoded.
const std::string kCuerpoAcentos = "{\"nota\": \"Facturaci\xF3n a\xF1o\"}";
const std::string kCuerpoAcentosUtf8 = "{\"nota\": \"Facturaci\xC3\xB3n a\xC3\xB1o\"}";

constexpr const char* kAgente = "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)";

struct CasoCabeceras {
    std::string nombre;
    std::string proveedor;
    std::string operacion;
    bool autenticacion;                  // through HttpRest2
    std::string ruta;                    // path of the address given to RestRequest
    std::vector<std::string> esperadas;  // "{PORT}" stands for the simulator's port
};

void PrintTo(const CasoCabeceras& c, std::ostream* os) {
    *os << c.nombre;
}

class CabecerasEnElCable : public IntercambioPrueba,
                           public ::testing::WithParamInterface<CasoCabeceras> {};

TEST_P(CabecerasEnElCable, ReceivedExactlyAsTheSetSays) {
    const auto& c = GetParam();
    campos.proveedor = c.proveedor;
    campos.operacion = c.operacion;
    campos.token = "tok-prueba-1";
    campos.token_api = "bearer-prueba-9";
    cuerpo = kCuerpoAcentos;
    TSslHttpRest& cliente = c.autenticacion ? clientes->HttpRest2 : clientes->HttpRest1;
    cliente.RestRequest("POST", sim.url(c.ruta), true, cuerpo);

    const auto recibidas = peticiones_nuevas();
    ASSERT_EQ(recibidas.size(), 1u) << log_rest;
    const PeticionGrabada p = partir_peticion(recibidas[0]);
    std::vector<std::string> esperadas = c.esperadas;
    for (auto& l : esperadas) {
        if (const auto i = l.find("{PORT}"); i != std::string::npos) {
            l.replace(i, 6, std::to_string(sim.puerto()));
        }
    }
    EXPECT_EQ(p.lineas, esperadas);
    EXPECT_EQ(p.cuerpo, kCuerpoAcentosUtf8);
}

INSTANTIATE_TEST_SUITE_P(
    Proveedores, CabecerasEnElCable,
    ::testing::Values(
        CasoCabeceras{
            "Factura1Envio",
            "FACTURA1",
            "Envio",
            false,
            "/",
            {"POST /v2/factura HTTP/1.1", "Host: factura1.prueba.test",
             "Content-Type: application/json;charset=utf-8", "authorization: tok-prueba-1", kAgente,
             "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{
            "Factura1Adjunto",
            "FACTURA1",
            "Adjunto",
            false,
            "/servicio/",
            {"POST /v2/archFACT HTTP/1.1", "Host: factura1.prueba.test",
             "Content-Type: application/json;charset=utf-8", "authorization: tok-prueba-1", kAgente,
             "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Factura1Autenticacion",
                      "FACTURA1",
                      "Envio",
                      true,
                      "/",
                      {"POST /authV2 HTTP/1.1", "Host: factura1.prueba.test",
                       "Content-Type: application/json;charset=utf-8", kAgente,
                       "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Dispapeles",
                      "DISPAPELES",
                      "",
                      false,
                      "/",
                      {"POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json "
                       "HTTP/1.1",
                       "Host: dispapeles.prueba.test", "Content-Type: application/json",
                       "Accept: */*", "Accept-Encoding: gzip, deflate, br", kAgente,
                       "Content-Length: 29", "Connection: Keep-Alive", "Cache-Control: no-cache"}},
        CasoCabeceras{"Plemsi",
                      "PLEMSI",
                      "",
                      false,
                      "/api/ubl2.1/billing/invoice",
                      {"POST /api/ubl2.1/billing/invoice HTTP/1.1", "Host: 127.0.0.1:{PORT}",
                       "Content-Type: application/json", "Accept: *.*", "User-Agent: Mozilla/4.0",
                       "Content-Length: 29", "Authorization: Bearer bearer-prueba-9"}},
        // Any other provider: the client's own lines, nothing added.
        CasoCabeceras{"OtroProveedor",
                      "HKA",
                      "Envio",
                      false,
                      "/api/billing/invoice?modo=1",
                      {"POST /api/billing/invoice?modo=1 HTTP/1.1", "Host: 127.0.0.1:{PORT}",
                       "Content-Type: application/json", "Accept: *.*", "User-Agent: Mozilla/4.0",
                       "Content-Length: 29"}}),
    [](const auto& info) { return info.param.nombre; });

struct CasoSinLinea {
    std::string nombre;
    std::string proveedor;
    std::string operacion;
    bool autenticacion;
};

void PrintTo(const CasoSinLinea& c, std::ostream* os) {
    *os << c.nombre;
}

class SinLineaDePeticion : public IntercambioPrueba,
                           public ::testing::WithParamInterface<CasoSinLinea> {};

// A header set without a request line is not sent at all.
TEST_P(SinLineaDePeticion, NothingReachesTheProvider) {
    const auto& c = GetParam();
    campos.proveedor = c.proveedor;
    campos.operacion = c.operacion;
    cuerpo = "{}";
    log_rest = "Inicio\r\n";
    TSslHttpRest& cliente = c.autenticacion ? clientes->HttpRest2 : clientes->HttpRest1;
    const int estado = pedir(cliente, sim.url("/"));

    EXPECT_NE(estado, 200);
    EXPECT_NE(estado, 201);
    EXPECT_TRUE(peticiones_nuevas().empty());
    EXPECT_NE(
        log_rest.find(
            "\r\nRequest failed: Error: La lista de cabeceras no tiene l\xEDnea de petici\xF3n"),
        std::string::npos)
        << log_rest;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SinLineaDePeticion,
    ::testing::Values(CasoSinLinea{"Factura1SinOperacion", "FACTURA1", "", false},
                      CasoSinLinea{"Factura1OperacionDesconocida", "FACTURA1", "envio", false},
                      CasoSinLinea{"AutenticacionDeOtroProveedor", "PLEMSI", "", true}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(IntercambioPrueba, LogHoldsRequestLineBodyHeadersAndAnswerInOrder) {
    campos.proveedor = "FACTURA1";
    log_rest = "Autenticacion envio de FACTURA SETT1\r\n";
    cuerpo = "{ \"username\": \"usuario-fe\", \"password\": \"Clave-Secreta-77\"}";
    const std::string url = sim.url("/");
    ASSERT_EQ(pedir(clientes->HttpRest2, url), 200);

    const std::string& log = log_rest;
    const std::string inicio =
        "Autenticacion envio de FACTURA SETT1\r\n\r\nPOST " + url + "\r\n" + cuerpo + "\r\n";
    EXPECT_EQ(log.substr(0, inicio.size()), inicio);
    const std::string cabeceras =
        "\r\nHeaders:\"POST /authV2 HTTP/1.1\",\"Host: factura1.prueba.test\","
        "\"Content-Type: application/json;charset=utf-8\","
        "\"User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)\",\"Content-Length: 59\","
        "\"Connection: Keep-Alive\",\"Cache-Control: no-cache\"";
    const auto en_cabeceras = log.find(cabeceras);
    ASSERT_NE(en_cabeceras, std::string::npos) << log;
    const std::string fin =
        "\r\nRequest done, StatusCode 200\r\n" + clientes->HttpRest2.respuesta();
    ASSERT_GE(log.size(), fin.size());
    EXPECT_EQ(log.substr(log.size() - fin.size()), fin);
    EXPECT_LT(en_cabeceras, log.size() - fin.size());
    EXPECT_EQ(veces(log, "Headers:"), 1);
}

TEST_F(IntercambioPrueba, Factura1SignInThenInvoiceIsAccepted) {
    autenticar();
    const std::string xml =
        "<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n<Encabezado>\r\n"
        "\t<nitemisor>900123456</nitemisor>\r\n\t<nitreceptor>800111222</nitreceptor>\r\n"
        "\t<prefijo>SETT</prefijo>\r\n\t<folio>1001</folio>\r\n\t<fecha>2024-03-15</fecha>\r\n"
        "\t<total>119000.00</total>\r\n</Encabezado>\r\n</Factura>\r\n";
    campos.operacion = "Envio";
    log_rest = "Envio de FACTURA SETT1001\r\n";
    cuerpo = std::string("{ \"usuario\": \"") + SimuladorCompartido::kUsuario +
             "\", \"contrasena\": \"" + SimuladorCompartido::kClave +
             "\", \"sucursal\": \"\", \"base64doc\": \"" + base64(xml) + "\" }";
    ASSERT_EQ(pedir(clientes->HttpRest1, sim.url("/")), 200);

    const std::string& r = clientes->HttpRest1.respuesta();
    EXPECT_NE(r.find("\"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \""), std::string::npos)
        << r;
    const auto recibidas = peticiones_nuevas();
    ASSERT_EQ(recibidas.size(), 2u);
    EXPECT_EQ(partir_peticion(recibidas[1]).lineas[3], "authorization: " + campos.token);
}

}  // namespace
}  // namespace fe::prueba
