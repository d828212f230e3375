#pragma once

#include <optional>
#include <string>

#include "channels/comun/respuesta_rest.h"

namespace fe::plemsi {

// What an answer leads to.
struct AccionRespuesta {
    std::string cude;                    // to store; empty: nothing is stored
    std::optional<std::string> mensaje;  // the text after the invoice label and ": "
};
// 200 or 201: the code cut from "cude" when the answer holds "success":true exactly, else the
// answer as the message (cut as cita cuts it). Any other status: the cause of a failed transfer,
// or else the refusal message rules.
AccionRespuesta accion_respuesta(const Respuesta& respuesta);

}  // namespace fe::plemsi
