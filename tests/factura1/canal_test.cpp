// The FACTURA1 channel in the real send run, against the provider simulator over TLS: what is
// stored, which files stay, what is logged and which message the user sees for each answer.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "services/text/codigo.h"
#include "tests/factura1/canal_prueba.h"

namespace fe::factura1::prueba {
namespace {

namespace fs = std::filesystem;

int veces(const std::string& texto, const std::string& buscado) {
    int n = 0;
    for (auto p = texto.find(buscado); p != std::string::npos; p = texto.find(buscado, p + 1)) {
        ++n;
    }
    return n;
}

// Entries of LOGREST.TXT: each one ends with the outcome of its request.
int entradas_log(const std::string& log) {
    return veces(log, "Request done, StatusCode ") + veces(log, "Request failed: Error: ");
}

using Canal = CanalPrueba;

TEST_F(Canal, ARunSendsEveryPendingInvoiceStoresItsCufeAndLogsEachExchangeMasked) {
    enviar(5, 1);

    const auto aceptadas = proveedor_.aceptadas();
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE("invoice " + std::to_string(id));
        const std::string numero = "FE10" + std::to_string(id);
        ASSERT_EQ(aceptadas.count(numero), 1u);
        EXPECT_EQ(estado(id).cufe, aceptadas.at(numero));
        EXPECT_EQ(estado(id).implica, "N");
        EXPECT_FALSE(fs::exists(facturacion() / ("FV" + numero + ".TXT")));
    }
    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    EXPECT_FALSE(fs::exists(instalacion_ / "ERRORESFE.TXT"));

    // Each invoice signs in afresh and sends with the token it was just given.
    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 10u);
    std::set<std::string> tokens;
    for (std::size_t i = 0; i < peticiones.size(); i += 2) {
        EXPECT_EQ(peticiones[i].lineas[0], "POST /authV2 HTTP/1.1");
        EXPECT_EQ(peticiones[i + 1].lineas[0], "POST /v2/factura HTTP/1.1");
        EXPECT_EQ(miembro_json(peticiones[i].cuerpo, "username"), kUsuario);
        EXPECT_EQ(miembro_json(peticiones[i + 1].cuerpo, "contrasena"), kClave);
        EXPECT_EQ(miembro_json(peticiones[i + 1].cuerpo, "sucursal"), "");
        tokens.insert(cabecera(peticiones[i + 1], "authorization"));
    }
    EXPECT_EQ(tokens.size(), 5u);
    // What the benchmark counts: one request per call, and time inside them.
    EXPECT_EQ(http_.HttpRest2.peticiones(), 5);
    EXPECT_EQ(http_.HttpRest1.peticiones(), 5);
    EXPECT_GT(http_.HttpRest1.nanos_en_peticiones(), 0);
    EXPECT_GT(fdm_.Norvia.nanos_en_base(), 0);

    const std::string log = archivo("LOGREST.TXT");
    EXPECT_EQ(entradas_log(log), 10);
    EXPECT_EQ(veces(log, "Autenticacion envio de FACTURA FE10"), 5);
    EXPECT_EQ(veces(log, "Envio de FACTURA FE10"), 5);
    EXPECT_EQ(log.find(kClave), std::string::npos);
    for (const auto& t : tokens) {
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(log.find(t), std::string::npos) << "token in the log";
    }
    EXPECT_NE(log.find("\"password\": \"****\""), std::string::npos);
    EXPECT_NE(log.find("\"contrasena\": \"****\""), std::string::npos);
    EXPECT_NE(log.find("authorization: ****"), std::string::npos);
}

TEST_F(Canal, TheDocumentTheProviderReceivesIsTheFileByteForByte) {
    enviar(5, 1);

    std::set<std::string> recibidos;
    for (const auto& p : proveedor_.peticiones()) {
        if (p.lineas[0] == "POST /v2/factura HTTP/1.1") {
            recibidos.insert(decodificar_base64(miembro_json(p.cuerpo, "base64doc")));
        }
    }
    std::set<std::string> archivos;
    for (int numero = 101; numero <= 105; ++numero) {
        archivos.insert(archivo("FE" + std::to_string(numero) + ".XML"));
    }
    EXPECT_EQ(archivos.size(), 5u);
    EXPECT_EQ(recibidos, archivos);
}

// One answer of the provider (or a failure to get one) and what it leaves behind.
struct Escenario {
    const char* nombre;
    const char* control;  // the simulator's control lines
    const char* url;      // nullptr: the simulator's address
    const char* mensaje;  // UTF-8; nullptr: no message; {CUFE} stands for the CUFE issued
    bool guardado;        // the CUFE is stored
    bool archivo_fv;      // the FV answer file stays
    int llamadas;         // requests made, one log entry each
};

void PrintTo(const Escenario& e, std::ostream* os) {
    *os << e.nombre;
}

class CanalEscenarios : public CanalPrueba, public ::testing::WithParamInterface<Escenario> {};

constexpr const char* kIntermitencia =
    "FE105: Se presentó una intermitencia en la comunicación con la DIAN, reintente enviar la "
    "factura.";

const Escenario kEscenarios[] = {
    {"acepta", "escenario=acepta", nullptr, nullptr, true, false, 2},
    {"existente_01", "escenario=existente", nullptr,
     "FE105: Error Factura previamente proecsada, CUFE:{CUFE}", true, false, 2},
    {"existente_02", "escenario=existente-02", nullptr, nullptr, false, true, 2},
    {"intermitencia_666", "escenario=intermitencia", nullptr, kIntermitencia, false, true, 2},
    {"rechazo_99_con_descripcion", "escenario=rechazo-99", nullptr,
     "FE105: Regla FAU14: el valor \"total\" no cuadra", false, true, 2},
    {"rechazo_99_sin_descripcion", "escenario=rechazo-99-sin-descripcion", nullptr,
     "FE105: { \"error\" : \"\", \"StatusCode\" : \"99\", \"cufe\" : \"\" }", false, true, 2},
    {"texto_de_error", "escenario=error-texto", nullptr,
     "FE105: El NIT del adquiriente no esta registrado", false, true, 2},
    {"sin_cufe", "escenario=sin-cufe", nullptr, nullptr, false, true, 2},
    {"claves_sin_blancos", "escenario=sin-blancos", nullptr, nullptr, false, true, 2},
    {"estado_500", "escenario=estado-500", nullptr, "FE105: Internal Server Error", false, false,
     2},
    {"autenticacion_rechazada", "escenario=auth-rechazada", nullptr,
     "FE105: Error, respuesta:401-{ \"message\" : \"Usuario o clave incorrectos\" }", false, false,
     1},
    {"autenticacion_sin_token", "escenario=sin-token", nullptr, nullptr, false, false, 1},
    {"sin_conexion", "", "https://127.0.0.1:1/", "FE105: Error, respuesta:0-", false, false, 1},
    {"sin_direccion", "", "", nullptr, false, false, 0},
};

TEST_P(CanalEscenarios, LeavesTheMessageTheStoredCufeAndTheFilesTheAnswerCallsFor) {
    const Escenario& e = GetParam();
    proveedor_.control(e.control);
    if (e.url != nullptr) {
        ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                 {db::texto(e.url), db::texto("FE")});
    }

    enviar_105();

    const auto aceptadas = proveedor_.aceptadas();
    const std::string cufe = aceptadas.count("FE105") ? aceptadas.at("FE105") : "";
    std::vector<std::string> esperados;
    if (e.mensaje != nullptr) {
        esperados.push_back(utf8_a_win1252(
            std::regex_replace(std::string(e.mensaje), std::regex("\\{CUFE\\}"), cufe)));
    }
    EXPECT_EQ(mensajes(), esperados);
    const std::string errores = fs::exists(instalacion_ / "ERRORESFE.TXT")
                                    ? fe::prueba::leer_archivo(instalacion_ / "ERRORESFE.TXT")
                                    : "";
    EXPECT_EQ(veces(errores, "\r\n"), static_cast<int>(esperados.size()));

    if (e.guardado) {
        ASSERT_FALSE(cufe.empty());
        EXPECT_EQ(estado(5).cufe, cufe);
        EXPECT_EQ(estado(5).implica, "N");
    } else {
        EXPECT_EQ(estado(5).cufe, "");
        EXPECT_EQ(estado(5).implica, "S");
    }

    EXPECT_TRUE(fs::exists(facturacion() / "FE105.XML")) << "the document is written first";
    EXPECT_EQ(fs::exists(facturacion() / "FVFE105.TXT"), e.archivo_fv);
    if (e.archivo_fv) {
        const std::string fv = archivo("FVFE105.TXT");
        EXPECT_EQ(fv.find(" : "), std::string::npos) << fv;
        EXPECT_NE(fv.find("\"StatusCode\":\""), std::string::npos) << fv;
        EXPECT_EQ(fv.substr(fv.size() - 2), "\r\n");
    }

    EXPECT_EQ(entradas_log(archivo("LOGREST.TXT")), e.llamadas);
    if (e.url == nullptr) {
        EXPECT_EQ(proveedor_.peticiones().size(), static_cast<std::size_t>(e.llamadas));
    }
}

INSTANTIATE_TEST_SUITE_P(Respuestas, CanalEscenarios, ::testing::ValuesIn(kEscenarios),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Canal, AnInvoiceWhoseAnswerWasLostIsRecoveredByTheNextRun) {
    // The provider accepts the invoice, but its answer is cut off on the way.
    proveedor_.control("escenario.factura=cortada");
    enviar_105();
    ASSERT_EQ(proveedor_.aceptadas().count("FE105"), 1u);
    const std::string cufe = proveedor_.aceptadas().at("FE105");
    EXPECT_EQ(estado(5).cufe, "");
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].rfind("FE105: ", 0), 0u);

    // The next run sends it again; the provider knows it and gives its CUFE back.
    proveedor_.control("escenario=acepta");
    enviar_105();

    EXPECT_EQ(estado(5).cufe, cufe);
    EXPECT_EQ(estado(5).implica, "N");
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1], "FE105: Error Factura previamente proecsada, CUFE:" + cufe);
    EXPECT_FALSE(fs::exists(facturacion() / "FVFE105.TXT"));
    EXPECT_EQ(proveedor_.peticiones().size(), 4u);
}

TEST_F(Canal, ADocumentThatCannotBeWrittenIsReportedAndNotSent) {
    // An extra value over a zero subtotal has no percentage.
    ejecutar("UPDATE FACTURAS_DETALLE SET FADE_CANT = ?, FADE_TOTAL = ? WHERE FACT_ID = ?",
             {db::entero(0), db::entero(0), db::entero(5)});
    ejecutar("UPDATE FACTURAS SET FACT_EXTRA = ? WHERE FACT_ID = ?",
             {db::entero(1000), db::entero(5)});

    enviar_105();

    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].rfind("FE105: ", 0), 0u) << mensajes()[0];
    EXPECT_NE(mensajes()[0].find("SUBTOTAL"), std::string::npos) << mensajes()[0];
    EXPECT_TRUE(proveedor_.peticiones().empty());
    EXPECT_EQ(estado(5).cufe, "");
    // The document file is left as far as it was written: up to the charge that failed.
    const std::string xml = archivo("FE105.XML");
    EXPECT_NE(xml.find("\t\t</Impuestos>\r\n"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("</Factura>"), std::string::npos) << xml;
}

TEST_F(Canal, CredentialsWithQuotesAndBackslashesReachTheProviderIntact) {
    // As they stand, these would end the JSON string early and the provider would refuse them.
    const std::string usuario = "usu\"ario";
    const std::string clave = "cla\"ve\\1-\\u0041";
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ? WHERE PREF_PRE = ?",
             {db::texto(usuario), db::texto(clave), db::texto("FE")});
    proveedor_.control("usuario=" + usuario + "\nclave=" + clave + "\n");

    enviar_105();

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    EXPECT_EQ(estado(5).cufe, proveedor_.aceptadas().at("FE105"));
    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(miembro_json(peticiones[0].cuerpo, "password"), clave);
    EXPECT_EQ(miembro_json(peticiones[1].cuerpo, "usuario"), usuario);
    const std::string log = archivo("LOGREST.TXT");
    EXPECT_EQ(log.find("cla\\\"ve"), std::string::npos) << "password in the log";
    EXPECT_EQ(log.find("\\u0041"), std::string::npos) << "password in the log";
}

}  // namespace
}  // namespace fe::factura1::prueba
