/*
 * Turns the control file into a Control value and answers lookups on it. leer_control starts from
 * the defaults and lets each recognised line overwrite one setting, so the last of two equal keys
 * wins; no state is kept between calls. escenario_de and adjunto_de then prefer the answer set for
 * one invoice or attachment kind and fall back to the general one.
 */
#include "tools/hka/simulador/control.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fe::hka_sim {

namespace {

// Seconds as the control file writes them ("2", "0.3"), from 0 to 3600. A value that cannot be
// read ends the call: a delay silently taken for 0 would make a measurement meaningless.
std::chrono::milliseconds leer_demora(const std::string& valor) {
    double segundos = 0;
    const char* fin = valor.data() + valor.size();
    const auto [p, error] = std::from_chars(valor.data(), fin, segundos);
    // from_chars stops at the first character it cannot use, so p != fin refuses "2s"; it also
    // reads "inf" and "nan", which isfinite refuses.
    if (valor.empty() || error != std::errc() || p != fin || !std::isfinite(segundos) ||
        segundos < 0 || segundos > 3600) {
        std::fprintf(stderr, "simulador HKA: demora ilegible: \"%s\"\n", valor.c_str());
        std::exit(3);
    }
    // Rounded to the nearest millisecond: "0.3" gives 300 and "0.0004" gives 0.
    return std::chrono::milliseconds(std::lround(segundos * 1000));
}

}  // namespace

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
        // getline leaves the "\r" of a CRLF file in place, and "aborta\r" would match no scenario.
        if (!linea.empty() && linea.back() == '\r') {
            linea.pop_back();
        }
        // Only the first "=" separates, so a value may contain more of them: "cufe=a=b" gives the
        // value "a=b".
        const std::size_t igual = linea.find('=');
        if (linea.empty() || linea.front() == '#' || igual == std::string::npos) {
            continue;
        }
        const std::string clave = linea.substr(0, igual);
        std::string valor = linea.substr(igual + 1);
        // A key that matches no branch is passed over without a message.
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
        } else if (clave == "demora") {
            c.demora = leer_demora(valor);
        }
    }
    return c;
}

}  // namespace fe::hka_sim
