#pragma once

#include "channels/comun/canal_rest.h"
#include "http/transporte_http.h"

namespace fe::plemsi {

// The PLEMSI channel: builds the invoice's JSON document in memory and posts it with the bearer
// token. An invoice whose document cannot be written correctly is reported with its prefix and
// number and stays pending; any other error ends the run.
class CanalPlemsi : public CanalRest {
public:
    explicit CanalPlemsi(TransporteHttp& transporte) : CanalRest(transporte, "PLEMSI") {}
    Tarea<Resultado> enviar(ContextoCanal& contexto) override;
};

}  // namespace fe::plemsi
