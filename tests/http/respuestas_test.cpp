// The answers as the transport takes them: decoding, what the log shows of them, and the failures
// (time-out, cut connection, oversized answer, redirections, bad addresses).

#include <gtest/gtest.h>

#include <chrono>

#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

// Each sending helper starts a fresh log entry and body, so the checks on log_rest see one request
// alone, even when a test sends several.
class Respuestas : public IntercambioPrueba {
protected:
    int enviar_dispapeles(int consecutivo) {
        log_rest = "Enviar FACTURA FV" + std::to_string(consecutivo) + "\r\n";
        cuerpo = documento_dispapeles(consecutivo);
        return pedir(peticion_dispapeles(sim.url("/")));
    }
    int enviar_plemsi(int numero) {
        log_rest = "Enviar FACTURA PL" + std::to_string(numero) + "\r\n";
        cuerpo = documento_plemsi(numero);
        return pedir(peticion_plemsi(sim.url("/api/ubl2.1/billing/invoice")));
    }
    // The size is compared first because the unsigned subtraction would wrap around for a log
    // shorter than the expected ending.
    bool termina_con(const std::string& fin) const {
        const std::string& log = log_rest;
        return log.size() >= fin.size() &&
               log.compare(log.size() - fin.size(), fin.size(), fin) == 0;
    }
};

// The body must begin with readable JSON, which shows it was decompressed, and the log must end
// with that same decoded text.
TEST_F(Respuestas, GzipAnswerIsDecodedForTheCallerAndTheLog) {
    sim.control("gzip");
    ASSERT_EQ(enviar_dispapeles(201), 200);
    const std::string& r = ultima.cuerpo;
    EXPECT_EQ(r.rfind("{\"estadoProceso\":1,", 0), 0u) << r;
    EXPECT_TRUE(termina_con("\r\nRequest done, StatusCode 200\r\n" + r)) << log_rest;
}

// libcurl's own size limit sees only the compressed length; the decoded answer counts.
TEST_F(Respuestas, DecodedAnswerOverTheLimitFails) {
    // The first request measures the decoded length, so the test does not depend on a fixed size
    // for the simulator's answer.
    sim.control("gzip");
    ASSERT_EQ(enviar_dispapeles(202), 200);
    const auto decodificado = static_cast<long long>(ultima.cuerpo.size());

    // One byte below the measured length, the tightest limit that must fail. The transport is
    // created again so that it works with the changed settings.
    ajustes_transporte.json.cuerpo_max = decodificado - 1;
    crear_transporte();
    // 202 and 203 have the same number of digits, which keeps the two answers equally long.
    const int estado = enviar_dispapeles(203);  // same length of answer, one byte over the limit
    EXPECT_EQ(estado, -1);
    EXPECT_TRUE(ultima.cuerpo.empty());
    EXPECT_TRUE(termina_con("\r\nRequest failed: Error: Respuesta de m\xE1s de " +
                            std::to_string(decodificado - 1) + " bytes - 200 OK"))
        << log_rest;
}

// The answer is five times the limit. The caller gets -1 and an empty body although the provider
// said 200, and that status survives only at the end of the log entry.
TEST_F(Respuestas, OversizedAnswerFailsWithoutKeepingIt) {
    sim.control("grande", "tamano=50000\n");
    ajustes_transporte.json.cuerpo_max = 10000;
    crear_transporte();
    EXPECT_EQ(enviar_plemsi(301), -1);
    EXPECT_TRUE(ultima.cuerpo.empty());
    EXPECT_TRUE(
        termina_con("\r\nRequest failed: Error: Respuesta de m\xE1s de 10000 bytes - 200 OK"))
        << log_rest;
}

// The caller receives the PDF bytes, while the entry gets a placeholder naming the content type,
// so binary data stays out of the text log.
TEST_F(Respuestas, PdfAnswerIsLoggedAsNonTextual) {
    sim.control("pdf");
    ASSERT_EQ(enviar_plemsi(302), 200);
    EXPECT_EQ(ultima.cuerpo.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(termina_con(
        "\r\nRequest done, StatusCode 200\r\n<Non-textual content received: application/pdf>"))
        << log_rest;
    EXPECT_EQ(log_rest.find("%PDF"), std::string::npos);
}

// Here the type is binary too, but the body of a 401 is written out all the same, since it tells
// why the provider refused.
TEST_F(Respuestas, Status401IsLoggedWithItsBodyWhateverItsType) {
    sim.control("estado-401-binario");
    EXPECT_EQ(enviar_plemsi(303), 401);
    EXPECT_EQ(ultima.tipo_contenido, "application/octet-stream");
    EXPECT_TRUE(
        termina_con("\r\nRequest done, StatusCode 401\r\n{\"message\":\"Unauthenticated.\"}"))
        << log_rest;
}

// The simulator waits 4 s and the transport gives up after 1 s. The 3 s bound leaves room for a
// slow machine and still proves that the call did not wait for the answer.
TEST_F(Respuestas, SlowAnswerEndsAtTheTimeOut) {
    sim.control("lento", "demora=4\n");
    ajustes_transporte.tiempo_max = std::chrono::seconds(1);
    crear_transporte();
    const auto inicio = std::chrono::steady_clock::now();
    const int estado = enviar_dispapeles(204);
    const auto duracion = std::chrono::steady_clock::now() - inicio;
    // A request that got no answer at all returns 0, unlike the -1 of an answer that began and
    // could not be used.
    EXPECT_EQ(estado, 0);
    EXPECT_LT(duracion, std::chrono::milliseconds(3000));
    EXPECT_EQ(ultima.fallo, "Tiempo de espera agotado: el proveedor no respondi\xF3 en 1 s");
    // The entry ends in "- 0 " with a trailing space: the status is 0 and no reason phrase follows
    // it.
    EXPECT_TRUE(
        termina_con("\r\nRequest failed: Error: Tiempo de espera agotado: el proveedor no "
                    "respondi\xF3 en 1 s - 0 "))
        << log_rest;
}

TEST_F(Respuestas, ConnectionClosedMidAnswerIsNoUsableAnswer) {
    sim.control("cortada");
    // The status line had already arrived, as the "200 OK" at the end of the entry shows, but a
    // partial body must not pass for success.
    EXPECT_EQ(enviar_dispapeles(205), -1);
    // Matched up to the parenthesis, leaving the detail inside it unchecked.
    EXPECT_NE(
        log_rest.find("\r\nRequest failed: Error: Se cort\xF3 la conexi\xF3n con el servidor ("),
        std::string::npos)
        << log_rest;
    EXPECT_TRUE(termina_con(" - 200 OK")) << log_rest;
}

// The transport's own lines are written again for the new address; the request's own follow.
TEST_F(Respuestas, RedirectionIsFollowedWithTheLinesWrittenAgain) {
    sim.control("redirige");
    ASSERT_EQ(enviar_plemsi(304), 200);
    EXPECT_NE(ultima.cuerpo.find("\"success\":true"), std::string::npos);

    // One list of headers for the original address and one for the redirected one.
    EXPECT_EQ(veces(log_rest, "\r\nHeaders:"), 2) << log_rest;
    const auto recibidas = peticiones_nuevas();
    ASSERT_EQ(recibidas.size(), 2u);
    const auto segunda = partir_peticion(recibidas[1]);
    EXPECT_EQ(segunda.lineas[0], "POST /redirigido/api/ubl2.1/billing/invoice HTTP/1.1");
    // The bearer line is sent again and still comes last, after the lines the transport rewrote
    // for the new address.
    EXPECT_EQ(segunda.lineas.back(),
              std::string("Authorization: Bearer ") + SimuladorCompartido::kToken);
    // A 307 redirection repeats the method and the body, so both recorded bodies must be equal.
    EXPECT_EQ(segunda.cuerpo, partir_peticion(recibidas[0]).cuerpo);
}

// The FACTURA1 lines write their own request line, so a redirection asks for the same path again
// until the limit.
TEST_F(Respuestas, RedirectionLoopStopsAfterFiveRedirections) {
    sim.control("redirige");
    cuerpo = "{}";
    // The result is the status of the last redirection, so a caller sees 307 and not a success
    // code.
    EXPECT_EQ(pedir(peticion_factura1(sim.url("/"))), 307);
    // Six requests are the first one plus the five redirections allowed. All of them ask for
    // /v2/factura, so none reaches the redirected path.
    EXPECT_EQ(veces(log_rest, "\r\nHeaders:\"POST /v2/factura HTTP/1.1\""), 6) << log_rest;
    EXPECT_EQ(peticiones_nuevas().size(), 6u);
    EXPECT_TRUE(
        termina_con("\r\nRequest failed: Error: Se alcanz\xF3 el m\xE1ximo de redirecciones (5) - "
                    "307 Temporary Redirect"))
        << log_rest;
}

// The address has no scheme or host, so the call returns -1 before connecting. The entry comes
// back with its first line alone, without even a failure message.
TEST_F(Respuestas, AddressNotBeginningWithHttpIsRefusedAtOnce) {
    log_rest = "Enviar FACTURA PL1\r\n";
    cuerpo = "{}";
    EXPECT_EQ(pedir(peticion_plemsi("billing/invoice")), -1);
    EXPECT_EQ(log_rest, "Enviar FACTURA PL1\r\n");
    EXPECT_TRUE(peticiones_nuevas().empty());
}

// Credentials never travel in the clear.
TEST_F(Respuestas, PlainHttpAddressIsNotUsed) {
    // Uses the simulator's real port, so the refusal comes from the scheme and not from an
    // unreachable server. Unlike the address without a scheme, this one returns 0 and logs a
    // reason.
    const std::string url = "http://127.0.0.1:" + std::to_string(sim.puerto()) + "/billing/invoice";
    cuerpo = "{}";
    EXPECT_EQ(pedir(peticion_plemsi(url)), 0);
    EXPECT_NE(
        log_rest.find("\r\nRequest failed: Error: Direcci\xF3n no admitida: solo se usa https"),
        std::string::npos)
        << log_rest;
    EXPECT_TRUE(peticiones_nuevas().empty());
}

TEST_F(Respuestas, NoServerListeningIsNoConnection) {
    cuerpo = "{}";
    // Port 1 on the local machine is expected to have no listener, so the connection is refused
    // quickly instead of running into the time-out.
    EXPECT_EQ(pedir(peticion_plemsi("https://127.0.0.1:1/billing/invoice")), 0);
    // Compares the beginning alone, because the text in parentheses can vary with the system.
    EXPECT_EQ(ultima.fallo.rfind("Sin conexi\xF3n con el servidor del proveedor (", 0), 0u)
        << ultima.fallo;
}

// The body and the headers go only where the address points: a redirection to another server
// (here the same simulator under another name, which its certificate covers) is a failure.
TEST_F(Respuestas, RedirectionToAnotherServerIsRefusedAndNothingIsSentThere) {
    // The new address says localhost where the first said 127.0.0.1. Both lead to the same
    // simulator, so a request sent there would show up in the recording and raise the count to
    // two.
    sim.control("redirige-otro-host");
    const int estado = enviar_plemsi(307);
    // The caller gets the redirection's own status with an empty body, and the log names the
    // address that was turned down.
    EXPECT_EQ(estado, 307);
    EXPECT_TRUE(ultima.cuerpo.empty());
    EXPECT_EQ(peticiones_nuevas().size(), 1u);
    EXPECT_EQ(veces(log_rest, "\r\nHeaders:"), 1) << log_rest;
    EXPECT_TRUE(termina_con(
        "\r\nRequest failed: Error: Redirecci\xF3n a otro servidor rechazada (https://localhost:" +
        std::to_string(sim.puerto()) +
        "/redirigido/api/ubl2.1/billing/invoice) - 307 Temporary Redirect"))
        << log_rest;
}

TEST_F(Respuestas, ConnectionIsReusedAndTlsSessionResumedAcrossKinds) {
    // The first request opens the connection; the second must find it still open. Its helper
    // replaces log_rest, so the checks below concern the second request alone.
    ASSERT_EQ(enviar_plemsi(305), 200);
    ASSERT_EQ(enviar_plemsi(306), 200);
    EXPECT_NE(log_rest.find("\r\nConexi\xF3n reutilizada"), std::string::npos) << log_rest;
    // A new connection would log "Conectado a", so its absence confirms the reuse.
    EXPECT_EQ(log_rest.find("Conectado a"), std::string::npos) << log_rest;

    // The other kind of request opens its own connection and resumes the session of the first.
    log_rest.clear();
    // The sign-in request sets Perfil::formulario, which the PLEMSI builder does not, and that
    // makes it the other kind of request.
    autenticar();
    EXPECT_NE(log_rest.find("\r\nConectado a 127.0.0.1 puerto "), std::string::npos) << log_rest;
    EXPECT_NE(log_rest.find(", sesi\xF3n reanudada"), std::string::npos) << log_rest;
}

}  // namespace
}  // namespace fe::prueba
