#pragma once

#include <map>
#include <optional>
#include <string>

namespace fe::hka_sim {

// What the simulator does on a call, read again from the control file (named by the environment
// variable HKA_SIM_CONTROL) for every call, so that a test can change it between invoices. The
// file holds "clave=valor" lines:
//   escenario=NAME          the answer to EnviarCustom (below); default 200
//   escenario.PREFNUM=NAME  the answer for one invoice ("escenario.HK501=aborta")
//   cufe=TEXT               the CUFE to give instead of the computed one
//   fecha=TEXT              the date and time to give instead of the current ones
//   adjunto=NAME            the answer to EnviarArchivo: 200, 500, sin-archivo, aborta, cuelga
// Answers of EnviarCustom: 200, 201 (date and time with a fraction), 400 (refused), otra-factura
// (an accepted line about another invoice), dos-lineas (two accepted lines for the invoice),
// sin-archivo (no result file), aborta (abort()), cuelga (never returns), termina (exit(7)).
// Blank lines and lines starting with "#" are ignored, as is a line without "=".
struct Control {
    std::string escenario = "200";
    std::map<std::string, std::string> por_factura;
    std::optional<std::string> cufe;
    std::optional<std::string> fecha;
    std::string adjunto = "200";

    std::string escenario_de(const std::string& factura) const;
};

// The defaults when the variable is unset or the file cannot be read.
Control leer_control();

}  // namespace fe::hka_sim
