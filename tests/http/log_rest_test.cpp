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

// An answer up to 64 KiB is kept whole; of a longer one the entry keeps the first 64 KiB, never
// half a character, and says how much it left out.
TEST(LogRest, AnAnswerIsKeptUpTo64KiBAndTheRestIsCounted) {
    const std::string a64k(kMaximoRespuestaLog, 'a');
    const std::string e_acento = "\xC3\xA9";  // é in UTF-8, \xE9 in WIN1252
    const struct {
        const char* nombre;
        std::string respuesta;
        std::string esperado;
    } casos[] = {
        {"short", "{\"ok\":\"s\xC3\xAD\"}", "{\"ok\":\"s\xED\"}"},
        {"exactly 64 KiB", a64k, a64k},
        {"one byte more", a64k + "b",
         a64k + "\r\n<Respuesta cortada: se omitieron 1 de 65537 bytes>"},
        // The limit falls inside the two bytes of an é: it goes whole to the part left out.
        {"cut inside a character", std::string(kMaximoRespuestaLog - 1, 'a') + e_acento + "z",
         std::string(kMaximoRespuestaLog - 1, 'a') +
             "\r\n<Respuesta cortada: se omitieron 3 de 65538 bytes>"},
        {"character just before the limit",
         std::string(kMaximoRespuestaLog - 2, 'a') + e_acento + "z",
         std::string(kMaximoRespuestaLog - 2, 'a') + "\xE9" +
             "\r\n<Respuesta cortada: se omitieron 1 de 65537 bytes>"},
    };
    for (const auto& c : casos) {
        std::string log = "Request done, StatusCode 200\r\n";
        agregar_respuesta_log(log, c.respuesta);
        EXPECT_EQ(log, "Request done, StatusCode 200\r\n" + c.esperado) << c.nombre;
    }
}

// A 2 MB answer leaves an entry of about 64 KiB in the file.
TEST_F(IntercambioPrueba, ALargeAnswerLeavesA64KiBEntry) {
    sim.control("grande", "tamano=2000000\n");
    log_rest = "Enviar FACTURA PL1\r\n";
    cuerpo = documento_plemsi(1);
    ASSERT_EQ(pedir(peticion_plemsi(sim.url("/api/billing/invoice"))), 200);
    EXPECT_EQ(ultima.cuerpo.size(), 2000000u);

    CarpetaTemporal instalacion;
    std::filesystem::create_directories(instalacion / "Facturacion");
    agregar_log_rest(instalacion.ruta().string(), log_rest, FormatoRegional{}, RelojFijo{});
    const auto tamano = std::filesystem::file_size(instalacion / "Facturacion" / "LOGREST.TXT");
    EXPECT_GT(tamano, kMaximoRespuestaLog);
    EXPECT_LT(tamano, kMaximoRespuestaLog + 2000);
    EXPECT_TRUE(log_rest.ends_with("\r\n<Respuesta cortada: se omitieron " +
                                   std::to_string(2000000 - kMaximoRespuestaLog) +
                                   " de 2000000 bytes>"))
        << log_rest.substr(log_rest.size() - 200);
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
        log_rest = "Envio de FACTURA SEC" + std::to_string(folio) + "\r\n";
        cuerpo = std::string("{ \"usuario\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"contrasena\": \"" + SimuladorCompartido::kClave +
                 "\", \"sucursal\": \"\", \"base64doc\": \"" + base64(xml) + "\" }";
        pedir(peticion_factura1(sim.url("/")));
        escribir();
    }

    CarpetaTemporal instalacion;
    RelojFijo reloj;
};

TEST_F(SecretosEnElLog, NoCredentialInAnyEntry) {
    autenticar();  // success, with the token in the answer
    escribir();
    const std::string token_firmado = token;
    ASSERT_GE(token_firmado.size(), 20u);
    enviar_factura(1);  // password in the body, token in the header

    sim.control("estado-401");
    enviar_factura(2);

    sim.control("redirige");
    enviar_factura(3);  // six requests, six header lists
    log_rest = "Enviar FACTURA PL9\r\n";
    cuerpo = documento_plemsi(9);
    EXPECT_EQ(pedir(peticion_plemsi(sim.url("/api/billing/invoice"))), 200);
    escribir();

    sim.control("acepta");
    log_rest = "Enviar FACTURA FV9\r\n";
    cuerpo = documento_dispapeles(9);
    EXPECT_EQ(pedir(peticion_dispapeles(sim.url("/"))), 200);
    escribir();

    ajustes_transporte.certificados_ca = (carpeta_certificados() / "ca-ajena.pem").string();
    crear_transporte();
    log_rest = "Autenticacion\r\n";
    cuerpo = std::string("{ \"username\": \"u\", \"password\": \"") + SimuladorCompartido::kClave +
             "\"}";
    EXPECT_EQ(pedir(peticion_autenticacion(sim.url("/"))), 0);
    escribir();

    const std::string log = leer_archivo(instalacion / "Facturacion" / "LOGREST.TXT");
    for (const std::string& secreto : {std::string(SimuladorCompartido::kClave),
                                       std::string(SimuladorCompartido::kToken), token_firmado}) {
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
