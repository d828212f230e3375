#pragma once

#include "tools/sim/grabacion.h"
#include "tools/sim/respuesta.h"

namespace fe::sim {

// The DISPAPELES document service ("POST /DFFacturaElectronicaEnviarDocumentos/
// enviarDocumentoRest.json"): checks the credentials inside the document ("usuario",
// "contrasenia", "token") and the document itself, and answers with "estadoProceso" 1, the CUFE
// and the authority's QR text (holding "\nFecFac: " and "\nHorFac:"), or with the provider's
// refusal forms. A number accepted before is accepted again with the same CUFE. Scenario
// "sin-fecha" accepts with a QR text that has neither marker.
Respuesta atender_dispapeles(const Peticion& p, Grabacion& grabacion);

}  // namespace fe::sim
