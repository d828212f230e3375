/*
 * Builds the settings for a request and answers what they mean for one service or credential.
 * leer_control copies the base and passes each file line to aplicar_ajuste, which writes one
 * field; what it cannot accept ends in an exception that leaves the base untouched. escenario_para
 * and credencial_valida then only read the finished Control.
 */
#include "tools/sim/control.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace fe::sim {

void aplicar_ajuste(Control& control, const std::string& clave, const std::string& valor) {
    if (clave == "escenario") {
        control.escenario = valor;
    } else if (clave.rfind("escenario.", 0) == 0) {
        // The prefix "escenario." is 10 characters long, so "escenario.auth" is stored under
        // "auth".
        control.por_servicio[clave.substr(10)] = valor;
    } else if (clave == "usuario") {
        control.usuario = valor;
    } else if (clave == "clave") {
        control.clave = valor;
    } else if (clave == "token") {
        control.token = valor;
    } else if (clave == "demora") {
        control.demora = leer_segundos(clave, valor);
    } else if (clave == "latencia") {
        control.latencia = leer_segundos(clave, valor);
    } else if (clave == "tamano") {
        control.tamano = std::stoll(valor);
    } else {
        // A misspelt key stops the reading instead of leaving a default in force unnoticed.
        throw std::invalid_argument("unknown control setting: " + clave);
    }
}

std::chrono::milliseconds leer_segundos(const std::string& clave, const std::string& valor) {
    double segundos = 0;
    const char* fin = valor.data() + valor.size();
    const auto [p, error] = std::from_chars(valor.data(), fin, segundos);
    if (valor.empty() || error != std::errc() || p != fin || !std::isfinite(segundos) ||
        segundos < 0 || segundos > 3600) {
        throw std::invalid_argument(clave + ": not a number of seconds from 0 to 3600: \"" + valor +
                                    "\"");
    }
    return std::chrono::milliseconds(std::lround(segundos * 1000));
}

Control leer_control(const Control& base, const std::filesystem::path& archivo) {
    // Working on a copy means that a line removed from the file falls back to the base value at
    // the next reading.
    Control r = base;
    std::ifstream f(archivo);
    std::string linea;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') {
            linea.pop_back();
        }
        // Tested after the "\r" is gone, so a blank line of a CRLF file counts as blank and not as
        // a line without "=".
        if (linea.empty() || linea.front() == '#') {
            continue;
        }
        const auto igual = linea.find('=');
        if (igual == std::string::npos) {
            throw std::invalid_argument("control line without '=': " + linea);
        }
        aplicar_ajuste(r, linea.substr(0, igual), linea.substr(igual + 1));
    }
    return r;
}

std::string escenario_para(const Control& control, const std::string& servicio) {
    // A setting for the service itself wins over the sign-in rules below, for "auth" as for the
    // others.
    if (const auto it = control.por_servicio.find(servicio); it != control.por_servicio.end()) {
        return it->second;
    }
    // The general scenario goes to one side only. With "rechazo", auth gets "acepta" and factura
    // "rechazo"; with "sin-token", auth gets "sin-token" and factura "acepta".
    const bool de_ingreso =
        control.escenario == "auth-rechazada" || control.escenario == "sin-token";
    if (servicio == "auth") {
        return de_ingreso ? control.escenario : "acepta";
    }
    return de_ingreso ? "acepta" : control.escenario;
}

bool credencial_valida(const std::optional<std::string>& esperada, const std::string& recibida) {
    return esperada ? recibida == *esperada : !recibida.empty();
}

}  // namespace fe::sim
