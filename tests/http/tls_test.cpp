// A server certificate that fails the check means no request: no body reaches the server.

#include <gtest/gtest.h>

#include "tests/http/intercambio_prueba.h"

namespace fe::prueba {
namespace {

class Tls : public IntercambioPrueba {
protected:
    void esperar_fallo(const std::string& url) {
        log_rest = "Enviar FACTURA FV1\r\n";
        cuerpo = documento_dispapeles(1);
        const int estado = pedir(peticion_dispapeles(url));
        EXPECT_NE(estado, 200);
        EXPECT_NE(estado, 201);
        EXPECT_NE(log_rest.find("\r\nRequest failed: Error: "), std::string::npos) << log_rest;
    }
};

TEST_F(Tls, UntrustedCertificateGetsNoRequest) {
    // A session from a trusted handshake is in the shared cache: it must not be resumed by a
    // transport that would not trust the server.
    autenticar();
    const auto antes = peticiones_nuevas().size();

    for (const std::string& ca : {(carpeta_certificados() / "ca-ajena.pem").string(),
                                  std::string() /* the system's roots */}) {
        ajustes_transporte.certificados_ca = ca;
        crear_transporte();
        esperar_fallo(sim.url("/"));
    }
    EXPECT_EQ(peticiones_nuevas().size(), antes);
}

TEST_F(Tls, WrongHostNameGetsNoRequest) {
    CarpetaTemporal carpeta("fe-otro-host");
    const auto grabacion = carpeta / "grabacion";
    ProcesoSimulador otro({"--cert", (carpeta_certificados() / "otro-host.pem").string(), "--key",
                           (carpeta_certificados() / "otro-host.key").string(), "--record",
                           grabacion.string()});
    esperar_fallo(otro.url("/"));
    EXPECT_TRUE(std::filesystem::is_empty(grabacion));
}

}  // namespace
}  // namespace fe::prueba
