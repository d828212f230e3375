// The DISPAPELES channel in the real send run, against the provider simulator over TLS: what is
// stored, what is logged, which message the user sees and whether the point of sale is blocked,
// for each answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "channels/dispapeles/documento.h"
#include "services/db/resultset.h"
#include "services/text/codigo.h"
#include "services/text/fechas.h"
#include "tests/dispapeles/canal_prueba.h"

namespace fe::dispapeles::prueba {
namespace {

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

std::string iso(const Fecha& f) {
    char texto[11];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
    return texto;
}

using Canal = CanalPrueba;

TEST_F(Canal, ARunSendsEveryPendingInvoiceStoresCufeAndDateAndLogsEachExchangeMasked) {
    enviar(42, 40);

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    const auto aceptadas = proveedor_.aceptadas();
    const struct {
        int id;
        const char* numero;
        const char* hora;
    } facturas[] = {
        {40, "DP2001", "13:15:00"}, {41, "DP7", "18:40:00"}, {42, "DP2003", "10:00:00"}};
    for (const auto& f : facturas) {
        SCOPED_TRACE(f.numero);
        ASSERT_EQ(aceptadas.count(f.numero), 1u);
        EXPECT_EQ(estado(f.id).cufe, aceptadas.at(f.numero));
        EXPECT_EQ(estado(f.id).cufe.size(), 96u);
        // The authority's date and time as the answer gives them: the invoice's own.
        EXPECT_EQ(estado(f.id).fecha_dian, iso(fecha_de(f.id)) + " " + f.hora);
    }

    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 3u);
    for (const auto& p : peticiones) {
        EXPECT_EQ(p.lineas[0], std::string("POST ") + kRuta + " HTTP/1.1");
        EXPECT_EQ(cabecera(p, "Host"), kHost);
        EXPECT_EQ(cabecera(p, "Content-Type"), "application/json");
        EXPECT_EQ(cabecera(p, "Content-Length"), std::to_string(p.cuerpo.size()));
        EXPECT_EQ(cabecera(p, "Authorization"), "");
        const auto j = nlohmann::json::parse(p.cuerpo, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << p.cuerpo;
        EXPECT_EQ(j["usuario"], kUsuario);
        EXPECT_EQ(j["contrasenia"], kClaveCanal);
        EXPECT_EQ(j["token"], kTokenCanal);
    }
    EXPECT_EQ(http_.peticiones(Perfil::json), 3);
    EXPECT_EQ(http_.peticiones(Perfil::formulario), 0);

    const std::string log = log_rest();
    EXPECT_EQ(entradas_log(log), 3);
    for (const char* primera : {"Enviar FACTURA DP2001\r\n", "Enviar FACTURA DP0000007\r\n",
                                "Enviar FACTURA DP2003\r\n"}) {
        EXPECT_EQ(veces(log, primera), 1) << primera;
    }
    EXPECT_EQ(log.find(kClaveCanal), std::string::npos);
    EXPECT_EQ(log.find(kTokenCanal), std::string::npos);
    EXPECT_EQ(veces(log, "\"contrasenia\": \"****\""), 3);
    EXPECT_EQ(veces(log, "\"token\": \"****\""), 3);
}

TEST_F(Canal, TheProviderReceivesTheDocumentAsBuiltInUtf8) {
    enviar(40, 40);

    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 1u);
    const FilaSeleccion fila{"40", "DP", "2001", Monto::desde_entero(1)};
    db::ResultSet consulta;
    const Autorizacion autorizacion{kTokenCanal, kClaveCanal, "N", "DISPAPELES", ""};
    ContextoCanal contexto{fila, autorizacion, sesion_, servicios_, consulta};
    EXPECT_EQ(peticiones[0].cuerpo, win1252_a_utf8(construir_documento(contexto).cuerpo));
    EXPECT_NE(peticiones[0].cuerpo.find("\"nombrevendedor\": \"Carlos G\xC3\xB3mez\""),
              std::string::npos);
}

// One answer of the provider (or a failure to get one) and what it leaves behind, for DP 2003,
// made at point of sale 2.
struct Escenario {
    const char* nombre;
    const char* control;  // the simulator's control lines
    const char* url;      // nullptr: the simulator's address
    bool bloquear;        // the blocking key is "SI"
    std::optional<std::string> mensaje;
    bool guardado;   // the CUFE is stored
    bool con_fecha;  // FACT_FECHADIAN holds the date and time
    bool bloqueado;  // PTVT_BLOQFE of point of sale 2 is "S" afterwards
    int peticiones;  // requests made, one log entry each
};

void PrintTo(const Escenario& e, std::ostream* os) {
    *os << e.nombre;
}

class CanalEscenarios : public CanalPrueba, public ::testing::WithParamInterface<Escenario> {};

const Escenario kEscenarios[] = {
    {"Aceptada", "escenario=acepta", nullptr, true, std::nullopt, true, true, false, 1},
    {"AceptadaSinMarcasDeFecha", "escenario=sin-fecha", nullptr, true, std::nullopt, true, false,
     false, 1},
    {"RechazadaConDosMensajes", "escenario=rechazo", nullptr, true,
     "\"Documento rechazado por la DIAN\"\r\nRegla FAJ43b: el nombre del adquiriente no "
     "coincide\r\nRegla FAU04: el total no coincide con la suma de las lineas",
     false, false, false, 1},
    // An answer that tells neither a code nor a refusal: the invoice is named, not passed over in
    // silence.
    {"SinEstadoProceso", "escenario=sin-estado", nullptr, true,
     "DP2003: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: {\"descripcionProceso\":\"Servicio en mantenimiento\"}",
     false, false, false, 1},
    {"EstadoConBlanco", "escenario=con-blanco", nullptr, true,
     "\"Documento procesado correctamente\"", false, false, false, 1},
    {"AceptadaSinCufe", "escenario=sin-cufe", nullptr, true,
     "DP2003: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: {\"estadoProceso\":1,\"descripcionProceso\":\"Procesado\",\"cufe\":\"\"}",
     false, false, false, 1},
    {"Estado502ConErrorMessage", "escenario=estado-502-mensaje", nullptr, true,
     "Servicio de la DIAN no disponible\"", false, false, true, 1},
    {"Estado502SinBloqueo", "escenario=estado-502", nullptr, false,
     "Error code 502, bad gateway error. Reintente en unos minutos.", false, false, false, 1},
    {"Estado502ConBloqueo", "escenario=estado-502", nullptr, true,
     "Error code 502, bad gateway error. Reintente en unos minutos.", false, false, true, 1},
    {"Estado401ConMessage", "escenario=estado-401", nullptr, true, "Unauthenticated.", false, false,
     true, 1},
    {"CredencialesRechazadas", "clave=otra-clave", nullptr, false, "Credenciales invalidas", false,
     false, false, 1},
    {"SoloErrors", "escenario=estado-422-errores", nullptr, true, "customer.email", false, false,
     true, 1},
    {"Estado500ConTodaLaRespuesta", "escenario=estado-500", nullptr, false, "Internal Server Error",
     false, false, false, 1},
    // Nothing listens on port 1: no answer at all; the message names the cause ("*": the message
    // begins with the text).
    {"FallaDeTransporte", "",
     "https://127.0.0.1:1/DFFacturaElectronicaEnviarDocumentos/"
     "enviarDocumentoRest.json",
     true, "*Sin conexión con el servidor del proveedor (", false, false, true, 1},
    {"RedireccionAOtroServidor", "escenario=redirige-otro-host", nullptr, false,
     "*Redirección a otro servidor rechazada (https://localhost:", false, false, false, 1},
    // A code the invoice row cannot keep: not stored, the invoice named with the cause and the
    // answer.
    {"CufeConNul", "escenario=cufe-nul", nullptr, true,
     "*DP2003: el CUFE recibido contiene un carácter de control (código 0 en la posición 41) y no "
     "se guarda, respuesta: {\"estadoProceso\":1,",
     false, false, false, 1},
    {"CufeConSaltoDeLinea", "escenario=cufe-salto", nullptr, true,
     "*DP2003: el CUFE recibido contiene un carácter de control (código 13 en la posición 49)",
     false, false, false, 1},
    {"CufeDe150", "escenario=cufe-largo", nullptr, true,
     "*DP2003: el CUFE recibido tiene 150 caracteres, más de los 100 que admite la factura", false,
     false, false, 1},
    {"SinDireccion", "", "", true, std::nullopt, false, false, false, 0},
};

TEST_P(CanalEscenarios, LeavesTheMessageTheCufeTheDateAndTheBlockTheAnswerCallsFor) {
    const Escenario& e = GetParam();
    proveedor_.control(e.control);
    if (e.url != nullptr) {
        apuntar_a(e.url);
    }
    configurar("BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA",
               e.bloquear ? "SI" : "NO");

    enviar(42, 42);

    const auto m = mensajes();
    if (e.mensaje) {
        ASSERT_EQ(m.size(), 1u);
        if (!e.mensaje->empty() && e.mensaje->front() == '*') {
            EXPECT_EQ(win1252_a_utf8(m[0]).rfind(e.mensaje->substr(1), 0), 0u)
                << win1252_a_utf8(m[0]);
        } else {
            EXPECT_EQ(win1252_a_utf8(m[0]), *e.mensaje);
        }
    } else {
        EXPECT_TRUE(m.empty()) << m.front();
    }
    const EstadoFactura f = estado(42);
    if (e.guardado) {
        EXPECT_EQ(f.cufe, proveedor_.aceptadas().at("DP2003"));
    } else {
        EXPECT_EQ(f.cufe, "");
    }
    if (e.con_fecha) {
        EXPECT_EQ(f.fecha_dian, iso(fecha_de(42)) + " 10:00:00");
    } else {
        EXPECT_EQ(f.fecha_dian, "");
        // Stored empty with an accepted CUFE, untouched otherwise.
        EXPECT_EQ(f.nula_fecha_dian, !e.guardado);
    }
    EXPECT_EQ(bloqueo(2), e.bloqueado ? "S" : "N");
    EXPECT_EQ(bloqueo(1), "N");
    EXPECT_EQ(entradas_log(log_rest()), e.peticiones);
    EXPECT_EQ(http_.peticiones(Perfil::json), e.peticiones);
    // A message counts the invoice as refused (the exit status of an unattended run).
    EXPECT_EQ(envio_.resumen().rechazadas, e.mensaje && !e.guardado ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, CanalEscenarios, ::testing::ValuesIn(kEscenarios),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Canal, AnInvoiceWhoseAnswerWasLostGetsTheSameCufeOnTheNextRun) {
    // The provider accepts but the state cannot be read: nothing is stored.
    proveedor_.control("escenario=con-blanco");
    enviar(42, 42);
    EXPECT_EQ(estado(42).cufe, "");
    const std::string emitido = proveedor_.aceptadas().at("DP2003");

    proveedor_.control("escenario=acepta");
    enviar(42, 42);
    EXPECT_EQ(estado(42).cufe, emitido);
}

TEST_F(Canal, ADocumentThatCannotBeWrittenIsReportedAndNotSentAndTheRunGoesOn) {
    ejecutar("UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 40 AND FADE_ITEM = 5");
    enviar(42, 40);

    const auto m = mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("DP2001: ", 0), 0u) << m[0];
    EXPECT_EQ(estado(40).cufe, "");
    EXPECT_NE(estado(41).cufe, "");
    EXPECT_NE(estado(42).cufe, "");
    EXPECT_EQ(proveedor_.peticiones().size(), 2u);
}

TEST_F(Canal, CredentialsWithQuotesAndBackslashesReachTheProviderIntactAndStayMasked) {
    const std::string clave = "cla\"ve\\9x";
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ? WHERE PREF_PRE = ?",
             {db::texto(clave), db::texto("DP")});
    proveedor_.control("clave=" + clave);
    enviar(42, 42);

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    EXPECT_NE(estado(42).cufe, "");
    const std::string log = log_rest();
    EXPECT_EQ(log.find("cla\\\"ve"), std::string::npos);
    EXPECT_EQ(log.find("ve\\\\9x"), std::string::npos);
}

}  // namespace
}  // namespace fe::dispapeles::prueba
