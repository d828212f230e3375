#include "tools/hka/simulador/control.h"

#include <cstdlib>
#include <fstream>

namespace fe::hka_sim {

std::string Control::escenario_de(const std::string& factura) const {
    const auto it = por_factura.find(factura);
    return it != por_factura.end() ? it->second : escenario;
}

std::string Control::adjunto_de(const std::string& tipo) const {
    const auto it = adjunto_por_tipo.find(tipo);
    return it != adjunto_por_tipo.end() ? it->second : adjunto;
}

Control leer_control() {
    Control c;
    const char* archivo = std::getenv("HKA_SIM_CONTROL");
    if (archivo == nullptr) {
        return c;
    }
    std::ifstream entrada(archivo);
    std::string linea;
    while (std::getline(entrada, linea)) {
        if (!linea.empty() && linea.back() == '\r') {
            linea.pop_back();
        }
        const std::size_t igual = linea.find('=');
        if (linea.empty() || linea.front() == '#' || igual == std::string::npos) {
            continue;
        }
        const std::string clave = linea.substr(0, igual);
        std::string valor = linea.substr(igual + 1);
        if (clave == "escenario") {
            c.escenario = std::move(valor);
        } else if (clave.starts_with("escenario.")) {
            c.por_factura[clave.substr(10)] = std::move(valor);
        } else if (clave == "cufe") {
            c.cufe = std::move(valor);
        } else if (clave == "fecha") {
            c.fecha = std::move(valor);
        } else if (clave == "campo10") {
            c.campo10 = std::move(valor);
        } else if (clave == "adjunto") {
            c.adjunto = std::move(valor);
        } else if (clave.starts_with("adjunto.")) {
            c.adjunto_por_tipo[clave.substr(8)] = std::move(valor);
        }
    }
    return c;
}

}  // namespace fe::hka_sim
