#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fe::dispapeles {

// What an answer with status 200 or 201 leads to. The answer is searched for fixed key texts,
// never parsed; letter case and blanks count.
struct LecturaRespuesta {
    // Refused (state other than "1"): the quoted process description, then CR LF and each
    // "descripcionMensaje" in turn.
    std::optional<std::string> mensaje;
    // Accepted with a CUFE: the CUFE and the text for FACT_FECHADIAN.
    std::optional<std::string> cufe;
    std::string fecha_dian;
};
// Nothing at all when the answer has no "estadoProceso", a refusal no "descripcionProceso", or an
// acceptance no CUFE.
LecturaRespuesta leer_respuesta(std::string_view respuesta);

// FACT_FECHADIAN of an accepted answer: the date after "\nFecFac: " up to "\n", one blank, and the
// first eight characters of the time after "\nHorFac:" (up to "\n", blanks trimmed), where "\n"
// are the two characters of a line break escaped in the answer's JSON text. Empty when either
// marker or its value is missing: the CUFE is stored all the same.
std::string fecha_dian(std::string_view respuesta);

}  // namespace fe::dispapeles
