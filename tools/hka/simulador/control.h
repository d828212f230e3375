#pragma once

#include <chrono>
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
//   campo10=TEXT            field 10 of the result line instead of "FV" PREF NUM
//   adjunto=NAME            the answer to EnviarArchivo: 200, 500, eco (a refusal that repeats
//                           the user and password given), sin-archivo, aborta, cuelga
//   adjunto.KIND=NAME       the answer for one kind of attachment (position 8: 1 the graphic
//                           representation, 2 a note file)
//   demora=SECONDS          how long every call takes before it answers, as the provider's
//                           would (fractions allowed: 0.3); a value that cannot be read ends the
//                           call with a message on standard error and the exit status 3
// An EnviarArchivo whose file (position 10) cannot be read is answered "0|404|..." whatever the
// scenario, as the real component cannot send it.
// Answers of EnviarCustom: 200, 201 (date and time with a fraction), 400 (refused), eco (refused,
// repeating the user and password given), otra-factura
// (an accepted line about another invoice), dos-lineas (two accepted lines for the invoice),
// sin-archivo (no result file), aborta (abort()), cuelga (never returns), termina (exit(7)).
// Blank lines and lines starting with "#" are ignored, as is a line without "=".
struct Control {
    std::string escenario = "200";
    std::map<std::string, std::string> por_factura;
    std::optional<std::string> cufe;
    std::optional<std::string> fecha;
    std::optional<std::string> campo10;
    std::string adjunto = "200";
    std::map<std::string, std::string> adjunto_por_tipo;
    std::chrono::milliseconds demora{0};

    std::string escenario_de(const std::string& factura) const;
    std::string adjunto_de(const std::string& tipo) const;
};

// The defaults when the variable is unset or the file cannot be read.
Control leer_control();

}  // namespace fe::hka_sim
