#pragma once

#include "channels/canal.h"
#include "channels/dispapeles/documento.h"
#include "http/transporte_http.h"

namespace fe::dispapeles {

// Posts a finished document to the authorization's AUTO_URL with the DISPAPELES header lines, logs
// the exchange in LOGREST.TXT (credentials masked) before the answer is read, stores the CUFE and
// FACT_FECHADIAN of an accepted invoice, reports refusals and errors through aviso, and blocks
// the invoice's point of sale after an answer other than 200 or 201 when the company asks for it.
// Nothing is sent, logged or reported when AUTO_URL is empty. Database errors are thrown.
void intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                  const DocumentoDispapeles& documento);

}  // namespace fe::dispapeles
