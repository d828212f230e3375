// The record of addresses that stopped answering: which failures are the transport's, what an
// address is, and three failures in a row through the real clients.

#include "http/vigia_transporte.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

TEST(FallaDeTransporte, OnlyNoConnectionTlsAndTimeOutsCount) {
    struct Caso {
        int error;
        std::optional<std::string> causa;
    };
    const Caso casos[] = {
        {CURLE_OK, std::nullopt},
        {CURLE_COULDNT_CONNECT, "sin conexi\xF3n"},
        {CURLE_COULDNT_RESOLVE_HOST, "sin conexi\xF3n"},
        {CURLE_RECV_ERROR, "sin conexi\xF3n"},
        {CURLE_OPERATION_TIMEDOUT, "tiempo agotado"},
        {CURLE_PEER_FAILED_VERIFICATION, "falla de TLS"},
        {CURLE_SSL_CONNECT_ERROR, "falla de TLS"},
        // The provider was reached: these are not its silence.
        {CURLE_FILESIZE_EXCEEDED, std::nullopt},
        {CURLE_TOO_MANY_REDIRECTS, std::nullopt},
        {CURLE_URL_MALFORMAT, std::nullopt},
        {CURLE_BAD_FUNCTION_ARGUMENT, std::nullopt},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(falla_de_transporte(c.error), c.causa) << c.error;
    }
}

TEST(DireccionDe, SchemeHostAndPortInLowerCase) {
    EXPECT_EQ(direccion_de("https://Proveedor.Example.com/api/v1"),
              "https://proveedor.example.com:443");
    EXPECT_EQ(direccion_de("https://127.0.0.1:8443/billing/invoice"), "https://127.0.0.1:8443");
    EXPECT_EQ(direccion_de("HTTPS://127.0.0.1:8443"), "https://127.0.0.1:8443");
    EXPECT_EQ(direccion_de("billing/invoice"), "");  // PLEMSI without AUTO_URL
    EXPECT_EQ(direccion_de(""), "");
}

TEST(Vigia, ThreeFailuresInARowStopAnAddressUntilTheNextRun) {
    VigiaTransporte v;
    const std::string a = "https://a.example/x";
    const std::string b = "https://b.example/y";
    v.registrar(a, CURLE_OPERATION_TIMEDOUT);
    v.registrar(a, CURLE_OPERATION_TIMEDOUT);
    v.registrar(a, CURLE_OK);  // an answer starts the count again
    v.registrar(a, CURLE_OPERATION_TIMEDOUT);
    v.registrar(a, CURLE_FILESIZE_EXCEEDED);  // so does any answer that came
    v.registrar(a, CURLE_COULDNT_CONNECT);
    v.registrar(b, CURLE_OPERATION_TIMEDOUT);
    EXPECT_FALSE(v.caida(a));
    EXPECT_TRUE(v.nuevas_caidas().empty());

    v.registrar(a, CURLE_OPERATION_TIMEDOUT);
    v.registrar(a + "/otra/ruta", CURLE_OPERATION_TIMEDOUT);  // the same address
    ASSERT_TRUE(v.caida(a));
    EXPECT_EQ(v.caida(a)->direccion, "https://a.example:443");
    EXPECT_EQ(v.caida(a)->causa, "tiempo agotado");
    EXPECT_FALSE(v.caida(b));
    const auto nuevas = v.nuevas_caidas();
    ASSERT_EQ(nuevas.size(), 1u);
    EXPECT_EQ(nuevas[0].direccion, "https://a.example:443");
    EXPECT_TRUE(v.nuevas_caidas().empty());  // named once

    v.registrar(a, CURLE_OK);  // settled for this run
    EXPECT_TRUE(v.caida(a));
    v.reiniciar();
    EXPECT_FALSE(v.caida(a));
}

// A port of 127.0.0.1 that nothing listens on.
int puerto_cerrado() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    close(s);
    return ntohs(dir.sin_port);
}

class VigiaTransporteHttp : public IntercambioPrueba {};

// Every request of the transport is counted: a refused connection and an untrusted certificate
// are the transport's failures, the simulator's answers are not.
TEST_F(VigiaTransporteHttp, TheTransportCountsEveryRequest) {
    cuerpo = documento_dispapeles(1);
    const std::string cerrada = "https://127.0.0.1:" + std::to_string(puerto_cerrado()) + "/";
    for (int i = 0; i < VigiaTransporte::kFallosSeguidos; ++i) {
        EXPECT_FALSE(transporte->vigia().caida(cerrada)) << i;
        pedir(peticion_dispapeles(cerrada));
    }
    ASSERT_TRUE(transporte->vigia().caida(cerrada));
    EXPECT_EQ(transporte->vigia().caida(cerrada)->causa, "sin conexi\xF3n");

    for (int i = 0; i < VigiaTransporte::kFallosSeguidos; ++i) {
        sim.control(i == 1 ? "estado-500" : "acepta");
        pedir(peticion_dispapeles(sim.url("/")));
    }
    EXPECT_FALSE(transporte->vigia().caida(sim.url("/")));

    ajustes_transporte.certificados_ca = (carpeta_certificados() / "ca-ajena.pem").string();
    crear_transporte();
    for (int i = 0; i < VigiaTransporte::kFallosSeguidos; ++i) {
        pedir(peticion_dispapeles(sim.url("/")));
    }
    ASSERT_TRUE(transporte->vigia().caida(sim.url("/")));
    EXPECT_EQ(transporte->vigia().caida(sim.url("/"))->causa, "falla de TLS");
}

}  // namespace
}  // namespace fe::prueba
