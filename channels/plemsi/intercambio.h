#pragma once

#include <optional>
#include <string>

#include "channels/canal.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/plemsi/documento.h"
#include "http/clientes_http.h"

namespace fe::plemsi {

// Posts a finished document to AUTO_URL + "billing/invoice" with the bearer token of the
// authorization (AUTO_TOKENEMP), the request made also when AUTO_URL is empty or malformed (it
// then fails and is reported). The exchange is logged in LOGREST.TXT, the token masked, before the
// answer is read. An accepted invoice gets its code in FACT_CUFE and FACT_IMPLICA "N"; every
// other outcome leaves it pending, with a message that begins with PREF and NUMERO. Database
// errors are thrown.
void intercambiar(ContextoCanal& contexto, ClientesHttp& clientes,
                  const DocumentoPlemsi& documento);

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
