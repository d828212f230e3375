#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/dispapeles/cabeceras.h"
#include "channels/factura1/cabeceras.h"
#include "channels/plemsi/cabeceras.h"
#include "http/ajustes_http.h"
#include "http/transporte_http.h"
#include "services/ajustes.h"
#include "services/bucle_esperas.h"
#include "services/text/codigo.h"
#include "tests/http/simulador_prueba.h"

namespace fe::prueba {

inline constexpr const char* kHostFactura1 = "factura1.prueba.test";
inline constexpr const char* kHostDispapeles = "dispapeles.prueba.test";

// The transport's settings for these tests: the test CA and a shorter time-out.
inline AjustesHttp ajustes_transporte_prueba() {
    Ajustes a;
    a.certificados_ca = (carpeta_certificados() / "ca.pem").string();
    AjustesHttp h = ajustes_http(a);
    h.tiempo_max = std::chrono::seconds(10);
    return h;
}

// The transport against the shared simulator, with the requests each provider's channel builds.
// A test may change ajustes_transporte (time-out, largest answer, CA) and call
// crear_transporte() again.
class IntercambioPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        sim.control("acepta");
        crear_transporte();
        antes_ = sim.peticiones().size();
    }

    void crear_transporte() {
        transporte.reset();
        transporte = std::make_unique<TransporteHttp>(bucle, ajustes_transporte);
    }

    // Sends the request the way a channel does: log_rest holds the entry's first line and CR LF
    // before, and the whole entry after; the answer stays in `ultima`.
    int pedir(PeticionHttp peticion) {
        std::string primera = log_rest;
        if (primera.size() >= 2 && primera.compare(primera.size() - 2, 2, "\r\n") == 0) {
            primera.resize(primera.size() - 2);
        }
        peticion.primera_linea_log = std::move(primera);
        ultima = transporte->enviar(std::move(peticion));
        log_rest = ultima.entrada_log;
        return ultima.estado;
    }

    // The requests with `cuerpo` as body, as each channel builds them.
    PeticionHttp peticion_autenticacion(const std::string& url) const {
        return PeticionHttp{
            .perfil = Perfil::formulario,
            .url = url,
            .cuerpo = cuerpo,
            .cabeceras = factura1::cabeceras_autenticacion(kHostFactura1, largo_utf8(cuerpo))};
    }
    PeticionHttp peticion_factura1(
        const std::string& url, factura1::Operacion operacion = factura1::Operacion::envio) const {
        return PeticionHttp{.url = url,
                            .cuerpo = cuerpo,
                            .cabeceras = factura1::cabeceras_envio(operacion, kHostFactura1, token,
                                                                   largo_utf8(cuerpo))};
    }
    PeticionHttp peticion_dispapeles(const std::string& url) const {
        return PeticionHttp{
            .url = url,
            .cuerpo = cuerpo,
            .cabeceras = dispapeles::cabeceras_documento(kHostDispapeles, largo_utf8(cuerpo))};
    }
    PeticionHttp peticion_plemsi(const std::string& url) const {
        return PeticionHttp{.url = url,
                            .cuerpo = cuerpo,
                            .cabeceras = {plemsi::linea_bearer(token_api)},
                            .tras_lineas_propias = true};
    }
    // Only the lines the transport writes itself.
    PeticionHttp peticion_propias(const std::string& url) const {
        return PeticionHttp{.url = url, .cuerpo = cuerpo, .tras_lineas_propias = true};
    }

    // The requests the simulator received since the test began.
    std::vector<std::string> peticiones_nuevas() const {
        auto todas = sim.peticiones();
        return std::vector<std::string>(todas.begin() + static_cast<long>(antes_), todas.end());
    }

    // Signs in to FACTURA1 with the simulator's credentials and leaves the token in `token`.
    void autenticar() {
        log_rest = "Autenticacion\r\n";
        cuerpo = std::string("{ \"username\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"password\": \"" + SimuladorCompartido::kClave + "\"}";
        ASSERT_EQ(pedir(peticion_autenticacion(sim.url("/"))), 200);
        const std::string& r = ultima.cuerpo;
        const auto p = r.find("\"token\" : \"");
        ASSERT_NE(p, std::string::npos) << r;
        token = r.substr(p + 11, r.find('"', p + 11) - (p + 11));
    }

    SimuladorCompartido& sim = SimuladorCompartido::instancia();
    std::string cuerpo;                                   // the body of the next request
    std::string log_rest;                                 // the request-log entry
    std::string token;                                    // the FACTURA1 sign-in's token
    std::string token_api = SimuladorCompartido::kToken;  // PLEMSI's bearer token
    RespuestaHttp ultima;                                 // the answer of the last request
    AjustesHttp ajustes_transporte = ajustes_transporte_prueba();
    BucleEsperas bucle;
    std::unique_ptr<TransporteHttp> transporte;

private:
    std::size_t antes_ = 0;
};

// A small DISPAPELES document with the shared simulator's credentials (WIN1252 text).
inline std::string documento_dispapeles(int consecutivo) {
    return std::string("{\r\n    \"idEmpresa\": \"1001\",\r\n    \"usuario\": \"") +
           SimuladorCompartido::kUsuario + "\",\r\n    \"contrasenia\": \"" +
           SimuladorCompartido::kClave + "\",\r\n    \"token\": \"" + SimuladorCompartido::kToken +
           "\",\r\n    \"prefijo\": \"FV\",\r\n    \"consecutivo\": " +
           std::to_string(consecutivo) +
           ",\r\n    \"fechafacturacion\": \"2024-03-15T10:20:30\",\r\n"
           "    \"listaAdquirentes\": [ {\r\n      \"numeroIdentificacion\": \"800111222\",\r\n"
           "      \"descripcionCiudad\": \"Bogot\xE1\"\r\n      } ],\r\n"
           "    \"pago\": {\r\n       \"totalfactura\": 119000\r\n    }\r\n}";
}

// A small PLEMSI document (WIN1252 text).
inline std::string documento_plemsi(int numero) {
    return "{\r\n    \"prefix\": \"PL\",\r\n    \"date\": \"2024-03-15\",\r\n"
           "    \"time\": \"10:20:30\",\r\n    \"number\": " +
           std::to_string(numero) +
           ",\r\n    \"customer\": {\r\n      \"identification_number\": \"800111222\",\r\n"
           "      \"name\": \"Compa\xF1\xED"
           "a Prueba\"\r\n      },\r\n"
           "    \"legal_monetary_totals\": {\r\n       \"totalToPay\": 119000\r\n    }\r\n}";
}

// Occurrences of a text in another.
inline int veces(const std::string& texto, const std::string& buscado) {
    int n = 0;
    for (auto p = texto.find(buscado); p != std::string::npos; p = texto.find(buscado, p + 1)) {
        ++n;
    }
    return n;
}

}  // namespace fe::prueba
