// The request-log file: its line form, its place under the installation folder, and that no
// credential reaches it whatever happens to the request.

#include <gtest/gtest.h>

#include "http/log_rest.h"
#include "services/text/base64.h"
#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

class RelojFijo : public Reloj {
public:
    FechaHora ahora() const override { return {{2024, 3, 15}, {10, 20, 30, 0}}; }
};

TEST(LogRest, AppendsDateTimeAndMaskedEntryEndingInCrLf) {
    CarpetaTemporal instalacion;
    std::filesystem::create_directories(instalacion / "facturacion");  // letter case differs
    const RelojFijo reloj;
    agregar_log_rest(instalacion.ruta().string(),
                     "Envio de FACTURA P1\r\n\r\nHeaders:\"authorization: abc\"\r\n"
                     "Request done, StatusCode 200",
                     FormatoRegional{}, reloj);
    agregar_log_rest(instalacion.ruta().string(), "Envio de FACTURA P2\r\n", FormatoRegional{},
                     reloj);

    EXPECT_EQ(leer_archivo(instalacion / "facturacion" / "LOGREST.TXT"),
              "2024/03/15,10:20:30,Envio de FACTURA P1\r\n\r\nHeaders:\"authorization: ****\"\r\n"
              "Request done, StatusCode 200\r\n"
              "2024/03/15,10:20:30,Envio de FACTURA P2\r\n\r\n");
}

TEST(LogRest, MissingFolderWritesNothing) {
    CarpetaTemporal instalacion;
    EXPECT_NO_THROW(
        agregar_log_rest(instalacion.ruta().string(), "Envio\r\n", FormatoRegional{}, RelojFijo{}));
    EXPECT_TRUE(std::filesystem::is_empty(instalacion.ruta()));
}

// Known credentials go through every path a request can take; none of them is in the file.
class SecretosEnElLog : public IntercambioPrueba {
protected:
    void SetUp() override {
        IntercambioPrueba::SetUp();
        std::filesystem::create_directories(instalacion / "Facturacion");
    }
    void escribir() {
        agregar_log_rest(instalacion.ruta().string(), log_rest, FormatoRegional{}, reloj);
    }
    void enviar_factura(int folio) {
        const std::string xml =
            "<Factura><Encabezado><nitemisor>900123456</nitemisor>"
            "<prefijo>SEC</prefijo><folio>" +
            std::to_string(folio) +
            "</folio><fecha>2024-03-15</fecha><total>1.00</total>"
            "</Encabezado></Factura>";
        campos.proveedor = "FACTURA1";
        campos.operacion = "Envio";
        log_rest = "Envio de FACTURA SEC" + std::to_string(folio) + "\r\n";
        cuerpo = std::string("{ \"usuario\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"contrasena\": \"" + SimuladorCompartido::kClave +
                 "\", \"sucursal\": \"\", \"base64doc\": \"" + base64(xml) + "\" }";
        pedir(clientes->HttpRest1, sim.url("/"));
        escribir();
    }

    CarpetaTemporal instalacion;
    RelojFijo reloj;
};

TEST_F(SecretosEnElLog, NoCredentialInAnyEntry) {
    autenticar();  // success, with the token in the answer
    escribir();
    const std::string token = campos.token;
    ASSERT_GE(token.size(), 20u);
    enviar_factura(1);  // password in the body, token in the header

    sim.control("estado-401");
    enviar_factura(2);

    sim.control("redirige");
    enviar_factura(3);  // six requests, six header lists
    campos.proveedor = "PLEMSI";
    campos.token_api = SimuladorCompartido::kToken;
    log_rest = "Enviar FACTURA PL9\r\n";
    cuerpo = documento_plemsi(9);
    EXPECT_EQ(pedir(clientes->HttpRest1, sim.url("/api/billing/invoice")), 200);
    escribir();

    sim.control("acepta");
    campos.proveedor = "DISPAPELES";
    log_rest = "Enviar FACTURA FV9\r\n";
    cuerpo = documento_dispapeles(9);
    EXPECT_EQ(pedir(clientes->HttpRest1, sim.url("/")), 200);
    escribir();

    ajustes2.certificados_ca = (carpeta_certificados() / "ca-ajena.pem").string();
    crear_clientes();
    campos.proveedor = "FACTURA1";
    log_rest = "Autenticacion\r\n";
    cuerpo = std::string("{ \"username\": \"u\", \"password\": \"") + SimuladorCompartido::kClave +
             "\"}";
    EXPECT_EQ(pedir(clientes->HttpRest2, sim.url("/")), 0);
    escribir();

    const std::string log = leer_archivo(instalacion / "Facturacion" / "LOGREST.TXT");
    for (const std::string& secreto : {std::string(SimuladorCompartido::kClave),
                                       std::string(SimuladorCompartido::kToken), token}) {
        EXPECT_EQ(log.find(secreto), std::string::npos) << secreto << " in\n" << log;
    }
    // Every path left its entry, with its credentials masked.
    EXPECT_EQ(veces(log, "\r\n2024/03/15,10:20:30,"), 6);
    EXPECT_EQ(veces(log, "\"token\" : \"****\""), 1);
    EXPECT_GE(veces(log, "\"authorization: ****\""), 8);
    EXPECT_GE(veces(log, "\"contrasena\": \"****\""), 3);
    EXPECT_GE(veces(log, "\"Authorization: Bearer ****\""), 2);
    EXPECT_EQ(veces(log, "\"contrasenia\": \"****\""), 1);
    EXPECT_NE(log.find("Request done, StatusCode 401"), std::string::npos);
    EXPECT_NE(log.find("Request failed: Error: "), std::string::npos);
}

}  // namespace
}  // namespace fe::prueba
