#pragma once

#include "channels/canal.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/plemsi/documento.h"
#include "channels/plemsi/respuesta.h"
#include "http/transporte_http.h"

namespace fe::plemsi {

// Posts a finished document to AUTO_URL + "billing/invoice" with the bearer token of the
// authorization (AUTO_TOKENEMP), the request made also when AUTO_URL is empty or malformed (it
// then fails and is reported). The exchange is logged in LOGREST.TXT, the token masked, before the
// answer is read. An accepted invoice's result is its code (for FACT_CUFE and FACT_IMPLICA "N");
// every other outcome leaves it pending, with a message that begins with PREF and NUMERO.
// Database errors are thrown.
Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoPlemsi& documento);

}  // namespace fe::plemsi
