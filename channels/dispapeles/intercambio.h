#pragma once

#include "channels/canal.h"
#include "channels/dispapeles/documento.h"
#include "http/transporte_http.h"

namespace fe::dispapeles {

// Posts a finished document to the authorization's AUTO_URL with the DISPAPELES header lines, logs
// the exchange in LOGREST.TXT (credentials masked) before the answer is read, and returns the CUFE
// and FACT_FECHADIAN of an accepted invoice, or the refusal's message; after an answer other than
// 200 or 201 its follow-up blocks the invoice's point of sale when the company asks for it.
// Nothing is sent, logged or reported when AUTO_URL is empty. Database errors are thrown.
Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoDispapeles& documento);

}  // namespace fe::dispapeles
