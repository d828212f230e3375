#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fe::sim {

// What the simulator does with the next request: the scenario and the credentials it expects.
// Set from the command line and, when a control file is named, from that file, which is read again
// for every request (tests rewrite it between requests). The file holds "clave=valor" lines:
//   escenario=NAME              for every service but the FACTURA1 sign-in
//   escenario.SERVICE=NAME      for one service: auth, factura, adjunto, dispapeles, plemsi
//   usuario=, clave=, token=    the credentials expected (unset: any non-empty value passes)
//   demora=SECONDS              how long the "lento" answer waits (fractions allowed: 0.3)
//   latencia=SECONDS            how long every answer waits, as a distant provider's would
//   tamano=BYTES                the size of the "grande" answer
// Lines starting with "#" and blank lines are ignored.
struct Control {
    std::string escenario = "acepta";
    std::map<std::string, std::string> por_servicio;
    std::optional<std::string> usuario;
    std::optional<std::string> clave;
    std::optional<std::string> token;
    std::chrono::milliseconds demora{5000};
    std::chrono::milliseconds latencia{0};
    long long tamano = 110000000;
};

// The base with the file's lines applied; the base alone when the file cannot be read. Throws
// std::invalid_argument for a line it does not understand.
Control leer_control(const Control& base, const std::filesystem::path& archivo);
// Applies one "clave=valor" setting. Throws std::invalid_argument for an unknown setting or a
// value it cannot read.
void aplicar_ajuste(Control& control, const std::string& clave, const std::string& valor);

// A number of seconds as the settings write it ("5", "0.3"): from 0 to 3600, in milliseconds.
// Throws std::invalid_argument naming the setting for anything else.
std::chrono::milliseconds leer_segundos(const std::string& clave, const std::string& valor);

// The scenario for a service. The sign-in ("auth") follows only its own setting or the scenarios
// that concern it (auth-rechazada, sin-token), so that a scenario meant for the invoice call does
// not stop the sign-in before it.
std::string escenario_para(const Control& control, const std::string& servicio);

// Whether a received credential passes: equal to the expected one, or non-empty when none is set.
bool credencial_valida(const std::optional<std::string>& esperada, const std::string& recibida);

}  // namespace fe::sim
