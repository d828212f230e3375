#pragma once

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/sim/control.h"

namespace fe::sim {

// The answer a service gives, before the transport scenarios (gzip, cut, slow) act on it.
struct Respuesta {
    Respuesta() = default;
    Respuesta(int e, std::string c, std::string t = "application/json")
        : estado(e), cuerpo(std::move(c)), tipo(std::move(t)) {}

    int estado = 200;
    std::string cuerpo;
    std::string tipo = "application/json";
    std::vector<std::pair<std::string, std::string>> cabeceras;
};

// A request as the services see it.
struct Peticion {
    const httplib::Request& req;
    const Control& control;
    std::string escenario;
};

// An object written the way FACTURA1 writes its answers: "{ ", members as "key" : "value" joined
// by ", ", then " }". Values are JSON string literals.
std::string objeto_factura1(const std::vector<std::pair<std::string, std::string>>& miembros);

// The fixed answers that do not depend on the service: the HTTP error statuses and the PDF.
// Empty when the scenario is not one of them.
std::optional<Respuesta> respuesta_fija(const std::string& escenario);

}  // namespace fe::sim
