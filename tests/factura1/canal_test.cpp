// The FACTURA1 channel in the real send run, against the provider simulator over TLS: what is
// stored, which files stay, what is logged and which message the user sees for each answer.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <regex>
#include <set>

#include "run/diario.h"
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
    EXPECT_EQ(http_.peticiones(Perfil::formulario), 5);
    EXPECT_EQ(http_.peticiones(Perfil::json), 5);
    EXPECT_GT(http_.nanos_en_peticiones(), 0);
    EXPECT_GT(servicios_.conexiones.compania.nanos_en_base(), 0);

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
    int llamadas;         // calls made, one log entry each
    int peticiones = -1;  // requests the simulator received, when not one per call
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
    // Answers that tell neither a code nor a refusal: the invoice is named, not passed over in
    // silence ("*": the message begins with the text).
    {"existente_02", "escenario=existente-02", nullptr,
     "*FE105: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: { \"error\" : \"Factura existente",
     false, true, 2},
    {"intermitencia_666", "escenario=intermitencia", nullptr, kIntermitencia, false, true, 2},
    {"rechazo_99_con_descripcion", "escenario=rechazo-99", nullptr,
     "FE105: Regla FAU14: el valor \"total\" no cuadra", false, true, 2},
    {"rechazo_99_sin_descripcion", "escenario=rechazo-99-sin-descripcion", nullptr,
     "FE105: { \"error\" : \"\", \"StatusCode\" : \"99\", \"cufe\" : \"\" }", false, true, 2},
    {"texto_de_error", "escenario=error-texto", nullptr,
     "FE105: El NIT del adquiriente no esta registrado", false, true, 2},
    {"sin_cufe", "escenario=sin-cufe", nullptr,
     "FE105: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: { \"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \"\" }",
     false, true, 2},
    {"claves_sin_blancos", "escenario=sin-blancos", nullptr,
     "FE105: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: {\"error\":\"\",\"StatusCode\":\"00\",\"cufe\":\"{CUFE}\"}",
     false, true, 2},
    {"estado_500", "escenario=estado-500", nullptr, "FE105: Internal Server Error", false, false,
     2},
    {"autenticacion_rechazada", "escenario=auth-rechazada", nullptr,
     "FE105: Error, respuesta:401-{ \"message\" : \"Usuario o clave incorrectos\" }", false, false,
     1},
    // The sign-in answer is not quoted: a token under another key would be shown.
    {"autenticacion_sin_token", "escenario=sin-token", nullptr,
     "FE105: respuesta de autenticación del proveedor sin token; la factura queda pendiente", false,
     false, 1},
    // A transfer that brings no answer: the message names its cause ("*": the message begins
    // with the text).
    {"sin_conexion", "", "https://127.0.0.1:1/",
     "*FE105: Error, respuesta:0-Sin conexión con el servidor del proveedor (", false, false, 1},
    {"tiempo_agotado", "escenario.factura=lento\ndemora=9", nullptr,
     "FE105: Tiempo de espera agotado: el proveedor no respondió en 5 s", false, false, 2},
    {"respuesta_demasiado_grande", "escenario.factura=grande\ntamano=1500000", nullptr,
     "FE105: Respuesta de más de 1000000 bytes", false, false, 2},
    {"bucle_de_redirecciones", "escenario.factura=redirige", nullptr,
     "FE105: Se alcanzó el máximo de redirecciones (5)", false, false, 2, 7},
    // The credentials are not handed to another server, nor is its answer taken.
    {"redireccion_a_otro_servidor", "escenario.factura=redirige-otro-host", nullptr,
     "*FE105: Redirección a otro servidor rechazada (https://localhost:", false, false, 2},
    {"autenticacion_redirigida_a_otro_servidor", "escenario.auth=redirige-otro-host", nullptr,
     "*FE105: Error, respuesta:307-Redirección a otro servidor rechazada (https://localhost:",
     false, false, 1},
    // A code the invoice row cannot keep is not stored: the cause and the answer are given.
    {"cufe_con_nul", "escenario.factura=cufe-nul", nullptr,
     "*FE105: el CUFE recibido contiene un carácter de control (código 0 en la posición 41) y no "
     "se guarda, respuesta: { \"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \"",
     false, true, 2},
    {"cufe_con_salto_de_linea", "escenario.factura=cufe-salto", nullptr,
     "*FE105: el CUFE recibido contiene un carácter de control (código 13 en la posición 49) y no "
     "se guarda, respuesta: { \"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \"",
     false, true, 2},
    {"cufe_de_150", "escenario.factura=cufe-largo", nullptr,
     "*FE105: el CUFE recibido tiene 150 caracteres, más de los 100 que admite la factura, y no se "
     "guarda, respuesta: { \"error\" : \"\", \"StatusCode\" : \"00\", \"cufe\" : \"{CUFE}",
     false, true, 2},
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
    const bool inicio = !esperados.empty() && esperados[0].front() == '*';
    if (inicio) {
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].rfind(esperados[0].substr(1), 0), 0u) << mensajes()[0];
    } else {
        EXPECT_EQ(mensajes(), esperados);
    }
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
    // A message about an invoice left pending counts it as refused (the exit status of an
    // unattended run).
    EXPECT_EQ(envio_.resumen().rechazadas, e.mensaje != nullptr && !e.guardado ? 1 : 0);
    if (e.url == nullptr) {
        EXPECT_EQ(proveedor_.peticiones().size(),
                  static_cast<std::size_t>(e.peticiones < 0 ? e.llamadas : e.peticiones));
    }
}

INSTANTIATE_TEST_SUITE_P(Respuestas, CanalEscenarios, ::testing::ValuesIn(kEscenarios),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A program killed between the commit of FE 105's code and the removal of its answer file: the
// journal line written before the update names the file, and the next run removes it as it
// settles the entry; the invoice is not sent again.
TEST_F(Canal, AnAnswerFileLeftByAKillAfterTheCommitGoesWithTheJournalEntry) {
    ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = 'CUFE-GUARDADO', FACT_IMPLICA = 'N' WHERE "
        "FACT_ID = 5");
    fe::prueba::escribir_archivo(facturacion() / "FVFE105.TXT", "{ \"StatusCode\":\"00\" }\r\n");
    fe::prueba::escribir_archivo(
        instalacion_ / "DIARIOCUFE.TXT",
        "2026/01/02 "
        "03:04:05|5|FE|105|FACTURA1|CUFE-GUARDADO|N||S||IFacturacion\\FVFE105.TXT||\r\n");

    enviar_105();

    EXPECT_FALSE(fs::exists(facturacion() / "FVFE105.TXT"));
    EXPECT_EQ(DiarioCufe(instalacion_ / "DIARIOCUFE.TXT").leer(), std::vector<EntradaDiario>{});
    EXPECT_EQ(estado(5).cufe, "CUFE-GUARDADO");
    EXPECT_TRUE(proveedor_.peticiones().empty());
    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
}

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

// The texts a user types go into the document with "&", "<" and ">" escaped: as they stand, the
// document would not be XML and the provider would refuse the invoice on every run. The provider
// parses it and reads back exactly what was typed.
TEST_F(Canal, TypedTextsWithAmpersandAndAnglesReachTheProviderAsTyped) {
    const struct {
        const char* que;
        const char* sql;
        std::string valor;
    } valores[] = {
        {"OBS", "UPDATE FACTURAS SET FACT_OBS = ? WHERE FACT_ID = 5", "Entregar a A&B <bodega 2>"},
        {"orden de compra", "UPDATE FACTURAS SET FACT_ORDENCLI = ? WHERE FACT_ID = 5", "OC-1&2<3>"},
        {"correo", "UPDATE TERCEROS SET TERC_EMAIL = ?, TERC_EMAILFE = NULL", "a&b<c>@x.co"},
        {"direccion de la sucursal", "UPDATE SUCURSALES SET SUCU_DIRECCION = ?",
         "Cra 7 # 12 <L2> & 3"},
        {"lote", "UPDATE FACTURAS_DETALLE SET FADE_LOTE = ? WHERE FACT_ID = 5", "L&1<2>"},
        {"observacion de pie", "UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = ? WHERE OBFE_ID = 1",
         "Somos <grandes> contribuyentes & autorretenedores"},
        {"observacion de encabezado",
         "UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = ? WHERE OBFE_ID = 2", "Res. 1&2 <2024>"},
    };
    for (const auto& v : valores) {
        ejecutar(v.sql, {db::texto(v.valor)});
    }
    // A new article whose code holds the three characters, on every line of the invoice.
    const std::string articulo = "A&B<1>";
    ejecutar(
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_NOMBRE, TAIV_COD, ARTI_INALC) "
        "SELECT CAST(? AS VARCHAR(15)), ARTI_NOMBRE, TAIV_COD, ARTI_INALC FROM ARTICULO "
        "WHERE ARTI_COD = ?",
        {db::texto(articulo), db::texto("CUA-100")});
    ejecutar("UPDATE FACTURAS_DETALLE SET ARTI_COD = ? WHERE FACT_ID = 5", {db::texto(articulo)});

    enviar_105();

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    ASSERT_EQ(proveedor_.aceptadas().count("FE105"), 1u) << "refused";
    EXPECT_EQ(estado(5).cufe, proveedor_.aceptadas().at("FE105"));

    const std::string xml = archivo("FE105.XML");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size())) << xml;
    const pugi::xml_node e = doc.child("Factura").child("Encabezado");
    EXPECT_EQ(std::string(e.child_value("textolibre")),
              valores[0].valor + " - " + valores[5].valor);
    EXPECT_EQ(std::string(e.child_value("ordenCompra")), valores[1].valor);
    EXPECT_EQ(std::string(e.child_value("mailreceptor")), valores[2].valor);
    EXPECT_EQ(std::string(e.child_value("mailreceptorcontacto")), valores[2].valor);
    EXPECT_EQ(std::string(e.child_value("extra5")), valores[3].valor);
    EXPECT_EQ(std::string(e.child_value("extra2")), valores[6].valor);
    int lineas = 0;
    for (const pugi::xml_node det : doc.child("Factura").child("Detalle").children("Det")) {
        ++lineas;
        EXPECT_EQ(std::string(det.child_value("identificacionproductos")), articulo);
        EXPECT_TRUE(std::string(det.child_value("descripcion")).ends_with("\tlote:L&1<2>\n"))
            << det.child_value("descripcion");
    }
    EXPECT_GT(lineas, 0);
    // A value without them is written as it stands.
    EXPECT_NE(xml.find("\t<prefijo>FE</prefijo>\r\n"), std::string::npos);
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
