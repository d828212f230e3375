// The simulator's PLEMSI billing service: it parses the document, refuses one it cannot read with
// an answer that says why, and gives a repeated invoice the code it issued the first time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "channels/plemsi/cabeceras.h"
#include "http/transporte_http.h"
#include "services/bucle_esperas.h"
#include "tests/plemsi/canal_prueba.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::plemsi::prueba {
namespace {

class PlemsiSimulador : public ::testing::Test {
protected:
    PlemsiSimulador()
        : proveedor_(dir_ / "sim", opciones_proveedor()), transporte_(esperas_, ajustes()) {}

    static AjustesHttp ajustes() {
        Ajustes a;
        a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
        return ajustes_http(a);
    }

    // Posts a body with the bearer token; the answer as JSON.
    nlohmann::json enviar(const std::string& cuerpo, int estado_esperado) {
        const RespuestaHttp r = transporte_.enviar(PeticionHttp{
            .url = proveedor_.url("/billing/invoice"),
            .cuerpo = cuerpo,
            .cabeceras = {linea_bearer(token_)},
            .tras_lineas_propias = true,
        });
        EXPECT_EQ(r.estado, estado_esperado) << r.cuerpo;
        auto j = nlohmann::json::parse(r.cuerpo, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.cuerpo;
        return j;
    }

    fe::prueba::CarpetaTemporal dir_{"fe-plemsi-sim"};
    ProveedorPlemsi proveedor_;
    BucleEsperas esperas_;
    TransporteHttp transporte_;
    std::string token_ = kToken;
};

std::string documento(const std::string& numero, const std::string& nit) {
    return "{\"prefix\": \"PL\", \"number\": " + numero +
           ", \"date\": \"2025-03-14\", \"customer\": {\"identification_number\": \"" + nit +
           "\"}, \"totalToPay\": 1000}";
}

TEST_F(PlemsiSimulador, RefusesADocumentItCannotReadSayingWhy) {
    // A member without its value, as the three purchase-order lines of the old layout leave.
    const std::string roto =
        "{\"prefix\": \"PL\",\r\n    {\r\n    \"order_reference\": \"OC\"\r\n}";
    EXPECT_EQ(enviar(roto, 422)["message"], "The body must be a valid JSON document.");
    EXPECT_EQ(enviar(documento("7", ""), 422)["message"],
              "The customer.identification_number field is required.");
    EXPECT_TRUE(proveedor_.aceptadas().empty());
}

TEST_F(PlemsiSimulador, ARepeatedInvoiceGetsTheCodeItIssuedTheFirstTime) {
    const auto primera = enviar(documento("3001", "900765432"), 200);
    EXPECT_EQ(primera["success"], true);
    const std::string cude = primera["cude"];
    EXPECT_EQ(cude.size(), 96u);

    const auto otra = enviar(documento("3009", "900765432"), 200);
    EXPECT_NE(otra["cude"], cude);

    const auto repetida = enviar(documento("3001", "900765432"), 200);
    EXPECT_EQ(repetida["cude"], cude);
    EXPECT_EQ(repetida["message"], "El documento ya fue procesado");
    EXPECT_EQ(proveedor_.aceptadas().size(), 2u);
}

TEST_F(PlemsiSimulador, RefusesAnotherTokenEchoingIt) {
    token_ = "token-ajeno";
    EXPECT_EQ(enviar(documento("3001", "900765432"), 401)["message"],
              "Unauthenticated: the token token-ajeno is not valid.");
    EXPECT_TRUE(proveedor_.aceptadas().empty());
}

}  // namespace
}  // namespace fe::plemsi::prueba
