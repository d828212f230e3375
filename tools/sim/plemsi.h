#pragma once

#include "tools/sim/grabacion.h"
#include "tools/sim/respuesta.h"

namespace fe::sim {

// The PLEMSI billing service ("POST .../billing/invoice"): checks the bearer token and the
// document, and answers "success":true with the code in "cude", or the provider's refusal forms.
// A number accepted before is accepted again with the same code.
Respuesta atender_plemsi(const Peticion& p, Grabacion& grabacion);

}  // namespace fe::sim
