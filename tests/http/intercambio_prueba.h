#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/canales_programa.h"
#include "http/clientes_http.h"
#include "services/ajustes.h"
#include "services/campos_ventana.h"
#include "tests/http/simulador_prueba.h"

namespace fe::prueba {

inline constexpr const char* kHostFactura1 = "factura1.prueba.test";
inline constexpr const char* kHostDispapeles = "dispapeles.prueba.test";

// The program's settings for these tests: the two provider hosts and the test CA.
inline Ajustes ajustes_prueba() {
    Ajustes a;
    a.host_factura1 = kHostFactura1;
    a.host_dispapeles = kHostDispapeles;
    a.certificados_ca = (carpeta_certificados() / "ca.pem").string();
    return a;
}

// The window fields and the two clients, against the shared simulator. A test may change
// ajustes1/ajustes2 (time-out, largest answer, CA) and call crear_clientes() again.
class IntercambioPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        sim.control("acepta");
        ajustes1.tiempo_max = std::chrono::seconds(10);
        ajustes2.tiempo_max = std::chrono::seconds(10);
        crear_clientes();
        antes_ = sim.peticiones().size();
    }

    void crear_clientes() {
        clientes =
            std::make_unique<ClientesHttp>(campos, cabeceras_programa(ajustes), ajustes1, ajustes2);
    }

    // Posts `cuerpo` through the client the way a channel does: log_rest holds the entry's first
    // line and CR LF before, and the whole entry after.
    int pedir(TSslHttpRest& cliente, const std::string& url) {
        std::string primera = log_rest;
        if (primera.size() >= 2 && primera.compare(primera.size() - 2, 2, "\r\n") == 0) {
            primera.resize(primera.size() - 2);
        }
        PeticionHecha hecha = clientes->enviar(cliente, url, primera, cuerpo);
        log_rest = std::move(hecha.log_rest);
        return hecha.estado;
    }

    // The requests the simulator received since the test began.
    std::vector<std::string> peticiones_nuevas() const {
        auto todas = sim.peticiones();
        return std::vector<std::string>(todas.begin() + static_cast<long>(antes_), todas.end());
    }

    // Signs in to FACTURA1 with the simulator's credentials and leaves the token in campos.token.
    void autenticar() {
        campos.proveedor = "FACTURA1";
        log_rest = "Autenticacion\r\n";
        cuerpo = std::string("{ \"username\": \"") + SimuladorCompartido::kUsuario +
                 "\", \"password\": \"" + SimuladorCompartido::kClave + "\"}";
        ASSERT_EQ(pedir(clientes->HttpRest2, sim.url("/")), 200);
        const std::string& r = clientes->HttpRest2.respuesta();
        const auto p = r.find("\"token\" : \"");
        ASSERT_NE(p, std::string::npos) << r;
        campos.token = r.substr(p + 11, r.find('"', p + 11) - (p + 11));
    }

    SimuladorCompartido& sim = SimuladorCompartido::instancia();
    CamposVentana campos;
    std::string cuerpo;    // the body of the next request
    std::string log_rest;  // the request-log entry
    Ajustes ajustes = ajustes_prueba();
    AjustesHttp ajustes1 = ajustes_HttpRest1(ajustes);
    AjustesHttp ajustes2 = ajustes_HttpRest2(ajustes);
    std::unique_ptr<ClientesHttp> clientes;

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
